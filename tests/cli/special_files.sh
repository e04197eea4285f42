#!/usr/bin/env bash
# rivlo-dat against paths that are not plain files, and against faults while saving. One row per
# case: how its input is built, the exit code and the message expected, and what must stay as it
# was on disk. Every row runs in a folder of its own, with relative paths.
#
# Usage: special_files.sh PATH/TO/rivlo-dat [ROW...]
set -u

EXE=$(realpath "$1")
shift
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
FAILED=0

# 22 players, so that import writes no warning; and the team file they make.
CSV="Nome"
for i in $(seq 1 22); do CSV+=$'\n'"P$i"; done
TEAM_OPTS=(--name Tigri --abbr TIG --id 12 --intro prova)
EARLIER=$'earlier bytes\r\n'
mkdir "$ROOT/reference"
printf '%s\n' "$CSV" >"$ROOT/reference/p.csv"
(cd "$ROOT/reference" && "$EXE" import p.csv "${TEAM_OPTS[@]}" -o team.DAT >/dev/null) || {
    echo "cannot build the reference team file"
    exit 1
}
TEAM="$ROOT/reference/team.DAT"

# --- what a row can check --------------------------------------------------------------------

fail() {
    echo "  FAIL: $*"
    ROW_FAILED=1
}
# run ARGS...: runs rivlo-dat (ending it after 10 s: a FIFO must never make it wait), keeping
# CODE, OUT and ERR.
run() {
    timeout 10 "$EXE" "$@" >out.txt 2>err.txt
    CODE=$?
    OUT=$(cat out.txt)
    ERR=$(cat err.txt)
    rm -f out.txt err.txt
}
# import_to ARGS...: an import of p.csv with ARGS added.
import_to() { run import p.csv "${TEAM_OPTS[@]}" "$@"; }
expect_code() { [[ $CODE == "$1" ]] || fail "exit code $CODE, expected $1 (stderr: $ERR)"; }
expect_err() { [[ $ERR == "$1" ]] || fail "stderr \"$ERR\", expected \"$1\""; }
expect_out() { [[ $OUT == "$1" ]] || fail "stdout \"$OUT\", expected \"$1\""; }
expect_bytes() { cmp -s "$1" "$2" || fail "$1 does not hold the bytes of $2"; }
expect_earlier() { [[ "$(od -c "$1")" == "$(printf '%s' "$EARLIER" | od -c)" ]] || fail "$1 changed"; }
expect_link() { [[ -L $1 && "$(readlink "$1")" == "$2" ]] || fail "$1 is not a link to $2 any more"; }
expect_absent() { [[ ! -e $1 && ! -L $1 ]] || fail "$1 was created"; }
expect_no_temporary() {
    local left
    left=$(find . -name '~rivlo-*.tmp')
    [[ -z $left ]] || fail "temporary files left: $left"
}
earlier() { printf '%s' "$EARLIER" >"$1"; }
refused() { echo "rivlo-dat: Impossibile salvare il file \"$1\": $2. Il file non è stato scritto."; }
created() { echo "File creato con successo: $1 (22 giocatori)"; }

# --- the rows ----------------------------------------------------------------------------------

FIFO_READ='non è un file normale ma una pipe con nome (FIFO)'

row_check_fifo() {
    mkfifo t.DAT
    run check t.DAT
    expect_code 2
    expect_err "rivlo-dat: Impossibile leggere il file \"t.DAT\": $FIFO_READ"
}
row_show_fifo() {
    mkfifo t.DAT
    run show t.DAT
    expect_code 2
    expect_err "rivlo-dat: Impossibile leggere il file \"t.DAT\": $FIFO_READ"
}
row_export_fifo() {
    mkfifo t.DAT
    run export t.DAT
    expect_code 2
    expect_err "rivlo-dat: Impossibile leggere il file \"t.DAT\": $FIFO_READ"
}
row_import_csv_is_fifo() {
    rm p.csv && mkfifo p.csv
    import_to -o out.DAT
    expect_code 2
    expect_err "rivlo-dat: Impossibile leggere il file \"p.csv\": $FIFO_READ"
    expect_absent out.DAT
}
row_link_with_force_saves_through() {
    earlier real.DAT && ln -s real.DAT link.DAT
    import_to -o link.DAT --force
    expect_code 0
    expect_out "$(created link.DAT)"
    expect_link link.DAT real.DAT
    expect_bytes real.DAT "$TEAM"
    expect_earlier real.DAT.bak
    expect_absent link.DAT.bak
    expect_no_temporary
}
row_link_into_another_folder() {
    mkdir sub && earlier sub/real.DAT && ln -s sub/real.DAT link.DAT
    import_to -o link.DAT --force
    expect_code 0
    expect_link link.DAT sub/real.DAT
    expect_bytes sub/real.DAT "$TEAM"
    expect_earlier sub/real.DAT.bak
    expect_no_temporary
}
row_link_without_force_needs_it() {
    earlier real.DAT && ln -s real.DAT link.DAT
    import_to -o link.DAT
    expect_code 1
    expect_err $'rivlo-dat: link.DAT: il file esiste già; usa --force per sostituirlo\nrivlo-dat: 1 problema: nessun file scritto'
    expect_earlier real.DAT
}
row_dangling_link() {
    ln -s missing.DAT link.DAT
    import_to -o link.DAT
    expect_code 2
    expect_err "$(refused link.DAT 'è un collegamento simbolico a "missing.DAT", che non esiste')"
    expect_link link.DAT missing.DAT
    expect_absent missing.DAT
}
row_dangling_link_with_force() {
    ln -s missing.DAT link.DAT
    import_to -o link.DAT --force
    expect_code 2
    expect_err "$(refused link.DAT 'è un collegamento simbolico a "missing.DAT", che non esiste')"
    expect_link link.DAT missing.DAT
    expect_absent missing.DAT
}
row_circular_links() {
    ln -s b.DAT a.DAT && ln -s a.DAT b.DAT
    import_to -o a.DAT --force
    expect_code 2
    expect_err "$(refused a.DAT 'troppi collegamenti simbolici')"
    expect_link a.DAT b.DAT
}
row_fifo_target() {
    mkfifo pipe.DAT
    import_to -o pipe.DAT
    expect_code 2
    expect_err "$(refused pipe.DAT 'non è un file normale ma una pipe con nome (FIFO)')"
    [[ -p pipe.DAT ]] || fail "pipe.DAT is not a FIFO any more"
}
row_fifo_target_with_force() {
    mkfifo pipe.DAT
    import_to -o pipe.DAT --force
    expect_code 2
    expect_err "$(refused pipe.DAT 'non è un file normale ma una pipe con nome (FIFO)')"
    [[ -p pipe.DAT ]] || fail "pipe.DAT is not a FIFO any more"
}
row_link_to_dev_null_with_force() {
    ln -s /dev/null null.DAT
    import_to -o null.DAT --force
    expect_code 2
    expect_err "$(refused null.DAT 'non è un file normale ma un dispositivo')"
    expect_link null.DAT /dev/null
    [[ -c /dev/null ]] || fail "/dev/null is not a device any more"
}
row_device_node_with_force() {
    # A device of our own (the same as /dev/null), so that no run can harm the system's.
    if ! mknod dev.DAT c 1 3 2>/dev/null; then
        SKIPPED=1
        return
    fi
    import_to -o dev.DAT --force
    expect_code 2
    expect_err "$(refused dev.DAT 'non è un file normale ma un dispositivo')"
    [[ -c dev.DAT ]] || fail "dev.DAT is not a device any more"
}
row_folder_with_slash() {
    mkdir d
    import_to -o d/ --force
    expect_code 2
    expect_err "$(refused d/ 'è una cartella, non un file')"
    [[ -z "$(ls -A d)" ]] || fail "something was written into d"
}
row_folder_with_slash_without_force() {
    mkdir d
    import_to -o d/
    expect_code 2
    expect_err "$(refused d/ 'è una cartella, non un file')"
}
row_path_through_a_file() {
    import_to -o p.csv/x.DAT
    expect_code 2
    expect_err "$(refused p.csv/x.DAT 'una parte del percorso non è una cartella')"
}
# stdout and stderr go to a pipe and /dev/null, which the limit does not touch.
import_with_no_file_size() { ERR=$( (ulimit -f 0 && exec timeout 10 "$EXE" import p.csv "${TEAM_OPTS[@]}" "$@" 2>&1 >/dev/null)); CODE=$?; }
row_file_size_limit() {
    import_with_no_file_size -o out.DAT
    expect_code 2
    expect_err "rivlo-dat: Impossibile salvare il file \"out.DAT\": il file è troppo grande. Il file precedente, se c'era, è rimasto com'era."
    expect_absent out.DAT
    expect_no_temporary
}
row_file_size_limit_on_the_backup() {
    # The backup is a second name of the earlier file: nothing of it is written, and the new file
    # meets the limit.
    earlier out.DAT
    import_with_no_file_size -o out.DAT --force
    expect_code 2
    expect_err "rivlo-dat: Impossibile salvare il file \"out.DAT\": il file è troppo grande. Il file precedente, se c'era, è rimasto com'era."
    expect_earlier out.DAT
    expect_absent out.DAT.bak
    expect_no_temporary
}
row_backup_blocked_by_a_folder() {
    earlier out.DAT && mkdir out.DAT.bak
    import_to -o out.DAT --force
    expect_code 2
    expect_err "rivlo-dat: Impossibile salvare il file \"out.DAT\": la copia di sicurezza \"out.DAT.bak\" non si può scrivere: è una cartella, non un file. Il file precedente è rimasto com'era."
    expect_out ""
    expect_earlier out.DAT
    [[ -d out.DAT.bak ]] || fail "out.DAT.bak is no longer a folder"
    expect_no_temporary
}
row_backup_replaced_each_time() {
    printf 'older' >out.DAT.bak && earlier out.DAT
    import_to -o out.DAT --force
    expect_code 0
    expect_earlier out.DAT.bak
    import_to -o out.DAT --force
    expect_code 0
    expect_bytes out.DAT.bak "$TEAM"
    expect_bytes out.DAT "$TEAM"
}
row_owner_group_and_mode_kept() {
    earlier out.DAT && chmod 640 out.DAT
    # As root (as CI runs): another user's file.
    if [[ $(id -u) == 0 ]]; then chown 12345:23456 out.DAT; fi
    local before
    before=$(stat -c '%a %u %g' out.DAT)
    import_to -o out.DAT --force
    expect_code 0
    expect_bytes out.DAT "$TEAM"
    [[ $(stat -c '%a %u %g' out.DAT) == "$before" ]] || fail "mode, owner, group $(stat -c '%a %u %g' out.DAT), were $before"
    expect_earlier out.DAT.bak
    [[ $(stat -c '%a %u %g' out.DAT.bak) == "$before" ]] || fail "backup's mode, owner, group $(stat -c '%a %u %g' out.DAT.bak), were $before"
}
# The temporary name a save of the file named $1 takes at attempt $2 (0 first): "~rivlo-", the
# FNV-1a hash of the name, a NUL byte and the attempt's two bytes in eight hex digits, ".tmp".
temporary_name() {
    local name=$1 attempt=$2 hash=2166136261 i byte
    for ((i = 0; i < ${#name}; ++i)); do
        printf -v byte '%d' "'${name:i:1}"
        hash=$(((hash ^ byte) * 16777619 & 0xFFFFFFFF))
    done
    for byte in 0 $((attempt & 255)) $((attempt >> 8)); do
        hash=$(((hash ^ byte) * 16777619 & 0xFFFFFFFF))
    done
    printf '~rivlo-%08x.tmp' "$hash"
}
row_stale_temporary_files_removed() {
    # What a killed save of out.DAT left an hour ago goes; a recent one (a save running now) stays
    # and the save takes its next name; another file's, and other patterns, are not looked at.
    local stale young other
    stale=$(temporary_name out.DAT 0)
    young=$(temporary_name out.DAT 1)
    other=$(temporary_name other.DAT 0)
    touch -d '-1 hour' "$stale" "$other" '~rivlo-notours.tmp'
    import_to -o out.DAT
    expect_code 0
    expect_absent "$stale"
    expect_bytes out.DAT "$TEAM"
    touch -d '-1 hour' "$stale" && touch "$young"
    import_to -o out.DAT --force
    expect_code 0
    expect_absent "$stale"
    [[ -e $young ]] || fail "a recent temporary file (a save running now) was removed"
    [[ -e $other ]] || fail "another file's temporary file was removed"
    [[ -e '~rivlo-notours.tmp' ]] || fail "a file of another pattern was removed"
    rm -f "$young" "$other" '~rivlo-notours.tmp'
}
row_import_with_full_stdout() {
    timeout 10 "$EXE" import p.csv "${TEAM_OPTS[@]}" -o out.DAT >/dev/full 2>err.txt
    CODE=$?
    ERR=$(cat err.txt) && rm err.txt
    expect_code 0
    expect_err "rivlo-dat: impossibile scrivere sullo standard output"$'\n'"$(created out.DAT)"
    expect_bytes out.DAT "$TEAM"
}
row_export_with_full_stdout() {
    timeout 10 "$EXE" export "$TEAM" >/dev/full 2>err.txt
    CODE=$?
    ERR=$(cat err.txt) && rm err.txt
    expect_code 2
    expect_err "rivlo-dat: impossibile scrivere sullo standard output"
}

# --- running them ------------------------------------------------------------------------------

ROWS=("$@")
if [[ ${#ROWS[@]} == 0 ]]; then
    mapfile -t ROWS < <(declare -F | awk '{print $3}' | grep '^row_' | sed 's/^row_//')
fi
for row in "${ROWS[@]}"; do
    mkdir "$ROOT/$row"
    printf '%s\n' "$CSV" >"$ROOT/$row/p.csv"
    (
        ROW_FAILED=0
        SKIPPED=0
        cd "$ROOT/$row" || exit 1
        "row_$row"
        if ((SKIPPED)); then exit 77; fi
        exit "$ROW_FAILED"
    )
    case $? in
    0) echo "ok   $row" ;;
    77) echo "skip $row" ;;
    *)
        echo "FAIL $row"
        FAILED=1
        ;;
    esac
done
exit $FAILED
