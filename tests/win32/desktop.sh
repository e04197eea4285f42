# Sourced by the Windows window tests (bash): a virtual display of their own (Xvfb), on which a
# user at the keyboard (xdotool) types into rivlo.exe under Wine, and what the worked examples
# give, to compare the saved team files with. Set before sourcing it: wine_run (cmake/wine-run.sh),
# RIVLO_WINEPREFIX, type_unicode and probe (the helper programs of tests/win32), and screen_size
# when the display is to be other than 1024x768x24. It makes $scratch, a folder that goes at the
# end with the display and the prefix's programs, and two ways to fail: fail stops the test at
# once, showing what rivlo.exe ($scratch/program.log) and the probe ($scratch/probe.log) said;
# check runs a test command, counts it as failed when it fails and goes on, and finish ends a test
# that checks: PASS, or how many checks failed, and exits 1.
# shellcheck shell=bash


window_title='Create File .DAT Team WE2K2'
# xdotool reads the text it types by the locale's character set: "è" needs UTF-8.
export LC_ALL=C.UTF-8
key_delay=12

scratch=$(mktemp -d)
xvfb_pid=
wine=${RIVLO_WINE:-/usr/lib/wine/wine64}
wineserver=${wine%64}server
[[ -x $wineserver ]] || wineserver=$(command -v wineserver || echo wineserver)
# Ends the programs of this prefix only: the next one starts a Wine server of its own.
stop_wine() {
    WINEPREFIX=$RIVLO_WINEPREFIX "$wineserver" -k 2>/dev/null || true
}
cleanup() {
    # The prefix's programs, and the display.
    stop_wine
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    [[ $failures -eq 0 ]] || echo "  checks failed before it: $failures" >&2
    [[ ! -s $scratch/program.log ]] || sed 's/^/  rivlo.exe: /' "$scratch/program.log" >&2
    [[ ! -s $scratch/probe.log ]] || sed 's/^/  probe: /' "$scratch/probe.log" >&2
    if [[ -n ${DISPLAY:-} ]] && command -v import >/dev/null; then
        import -window root "$scratch/failure.png" 2>/dev/null && cp "$scratch/failure.png" "${TMPDIR:-/tmp}/rivlo-exe-failure.png" &&
            echo "screen at the failure: ${TMPDIR:-/tmp}/rivlo-exe-failure.png" >&2
    fi
    exit 1
}
# check WHAT COMMAND…: "ok" when the command succeeds; else a failure, counted, and the test goes on.
check() {
    local what=$1
    shift
    if "$@"; then
        echo "   ok: $what"
    else
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}
finish() {
    if [[ $failures -ne 0 ]]; then
        echo "$failures checks failed" >&2
        if [[ -s $scratch/probe.log ]]; then
            echo "what the probe said:" >&2
            cat "$scratch/probe.log" >&2
        fi
        exit 1
    fi
    echo "PASS"
}

# A display of its own.
# shellcheck source=../support/virtual_display.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../support/virtual_display.sh"
start_virtual_display "${screen_size:-1024x768x24}" "$scratch/xvfb.log" || fail "Xvfb did not start"

key() { xdotool key --delay "$key_delay" "$@"; }
# Letters outside the key map (a bare Xvfb's is American, and changes to it do not hold there) are
# typed from inside Wine as Unicode key presses; the rest through the display's keyboard.
type_text() {
    local text=$1 plain
    while [[ -n $text ]]; do
        plain=${text%%[!\ -~]*}
        [[ -z $plain ]] || xdotool type --delay "$key_delay" -- "$plain"
        text=${text:${#plain}}
        if [[ -n $text ]]; then
            sleep 1 # the keys typed before it reach the window first
            "$wine_run" "$type_unicode" "$(printf '%x' "'${text:0:1}")" || fail "could not type '${text:0:1}'"
            text=${text:1}
        fi
    done
}

# Waits until a window whose title matches the pattern is shown (gone: until none is).
wait_window() {
    local pattern=$1 want=${2:-shown}
    for _ in $(seq 300); do
        if xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; then
            [[ $want == shown ]] && return 0
        else
            [[ $want == gone ]] && return 0
        fi
        sleep 0.1
    done
    fail "window '$pattern' not $want"
}

# A message box titled "Rivlo" comes up; Return presses its OK button. With an icon ("none",
# "information", "warning") and a text, the box must show exactly those; with "another" after
# them, a second message follows it at once.
close_message() {
    wait_window '^Rivlo$'
    if [[ $# -gt 0 ]]; then
        local want_icon=$1 want_text=$2 shown=
        for _ in $(seq 50); do
            shown=$("$wine_run" "$probe" message 2>/dev/null | tr -d '\r') && [[ -n $shown ]] && break
            sleep 0.2
        done
        local want
        want=$(printf 'icon: %s\n%s' "$want_icon" "$want_text")
        [[ $shown == "$want" ]] || fail "message box shows
$shown
instead of
$want"
    fi
    key Return
    if [[ ${3:-} == another ]]; then
        # Another message follows at once: the box is seen to change its text instead of going.
        for _ in $(seq 50); do
            [[ $("$wine_run" "$probe" message 2>/dev/null | tr -d '\r') != "$shown" ]] && return 0
            sleep 0.2
        done
        fail "the message box still shows $shown"
    fi
    wait_window '^Rivlo$' gone
}

# Gives the window the keyboard's focus, the pointer over its middle, once it is shown.
focus_window() {
    local window
    window=$(xdotool search --onlyvisible --name "^$window_title\$" | head -n 1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool mousemove --window "$window" 400 300
    sleep 0.5
}

# What the probe reads back. A probe that printed nothing and failed did not get to run (a start of
# Wine that failed on a busy machine, or the window not found yet): it is asked again. Its own
# complaints go to probe.log.
probe() {
    local answer status attempt
    for attempt in 1 2 3; do
        answer=$("$wine_run" "$probe" "$@" 2>>"$scratch/probe.log") && status=0 || status=$?
        [[ -n $answer || $status -eq 0 ]] && break
        echo "probe $* gave nothing, exit $status (attempt $attempt)" >>"$scratch/probe.log"
        sleep 0.5
    done
    printf '%s\n' "${answer//$'\r'/}"
}

# The screen's pixels in a rectangle, one line each: X Y GREY (0 black … 255 white), X and Y
# counted from the rectangle's corner.
grey_pixels() {
    local png=$1 x=$2 y=$3 w=$4 h=$5
    convert "$png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -depth 8 txt:- |
        sed -n 's/^\([0-9]*\),\([0-9]*\): .*#\([0-9A-F][0-9A-F]\).*/\1 \2 \3/p' |
        while read -r px py hex; do echo "$px $py $((16#$hex))"; done
}

# Puts a text on the clipboard, from inside Wine.
set_clipboard() {
    local text=$1 codes=() i
    for ((i = 0; i < ${#text}; i++)); do
        codes+=("$(printf '%x' "'${text:i:1}")")
    done
    "$wine_run" "$probe" clipboard "${codes[@]}" || fail "could not put '$text' on the clipboard"
}

msg_complete="Ok dati completi salva il file"
msg_team_of_22="Squadra di 22 giocatori,OK devi inserire il 23°"
# "File creato con successo" and, on its second line, where the file went.
msg_created() {
    printf 'File creato con successo\n%s' "$(windows_path "$1")"
}

# A path of the scratch folder as the program sees it under Wine.
windows_path() {
    printf 'Z:%s' "$1" | tr / '\\'
}

# The skills, in the order the focus walks them from cboCurv.
skills=(19 12 18 17 15 14 13 16 19 12 18 13 17 14 16 15)

# The worked example (hairstyle J1, role "Centrocampista Laterale", height 178…), typed from the
# name box: the fields before it backwards with Shift+Tab, then forwards with Enter and Tab.
type_worked_example() {
    local name=$1 out_of_role=$2
    type_text "$name"
    key shift+Tab && type_text "Centrocampista Laterale" # cboRuolo
    key shift+Tab && type_text 1x78                      # txtAlt: digits only, the x never arrives
    key shift+Tab && key Down Down Down Down             # cboFisico: "D 70÷75 Kg", the 4th item
    key shift+Tab && type_text 2a4                       # txtEta: digits only
    key shift+Tab && type_text B                         # cboScarpa
    key shift+Tab && key Down Down                       # cboPiede: "Sinistro", the 2nd item
    key shift+Tab && type_text "$out_of_role"            # cboOutSide
    # Back to the name: cboPiede, cboScarpa, txtEta, cboFisico, txtAlt, cboRuolo, txtName.
    key Return Return Return Return Return Return Return
    key Return && type_text B          # cboStlBar
    key Return && type_text D          # cboColBar
    key Return && type_text "B - Giallo" # cboPelle
    key Return
    for _ in $(seq 24); do key Down; done # cboCapelli: "J1", the 24th item
    key Return && type_text C             # cboColCap
    # Enter moves on to cmdApri (Calcola Valori is disabled); Tab past the buttons to cboCurv.
    key Return Tab Tab Tab
    local first=1
    for value in "${skills[@]}"; do
        [[ $first -eq 1 ]] || key Return
        first=0
        type_text "$value"
    done
}

# A player with only a name: Enter leaves the name, so Next is available.
type_named_player() {
    type_text "$1"
    key Return
}

# The same, then Next pressed with Enter on the button, reached backwards with Shift+Tab: cboRuolo,
# txtAlt, cboFisico, txtEta, cboScarpa, cboPiede, cboOutSide, cmdNext.
type_named_player_enter_on_next() {
    type_text "$1"
    for _ in $(seq 8); do key shift+Tab; done
    key Return
}

typed_names=("ugo tenni" "ROSSI" "mazzè" "de la rosa" bianchi verdi neri gialli conti galli ricci costa greco
    bruno rizzo fabbri moretti barbieri lombardi marini leone serra "")
shown_names=("Ugo Tenni" "Rossi" "Mazzè" "De La rosa" Bianchi Verdi Neri Gialli Conti Galli Ricci Costa Greco
    Bruno Rizzo Fabbri Moretti Barbieri Lombardi Marini Leone Serra "")
worked_numbers=31860084,1792252205,1223215576
worked_si_numbers=-2115623564,1792252205,1223215576
empty_numbers=-2140143616,0,0

type_player() {
    local i=$1
    if [[ $i -eq 22 ]]; then
        key Return # player 23: no name, nothing else
    elif [[ $i -eq 4 ]]; then
        type_named_player_enter_on_next "${typed_names[$i]}"
        return
    elif [[ $((i % 3)) -eq 0 ]]; then
        type_worked_example "${typed_names[$i]}" No
    elif [[ $((i % 3)) -eq 1 ]]; then
        type_named_player "${typed_names[$i]}"
    else
        type_worked_example "${typed_names[$i]}" Si
    fi
    key alt+v
}

# The team file of the first N players: Windows-1252, CR LF after every line.
expected_file() {
    local players=$1 last_line=${2:-}
    {
        printf '%s\r\n' "[data]" "intro=Squadra di prova" "id=n12" "longname=Tigri" "shortname=TIG"
        for ((i = 0; i < players; i++)); do
            local numbers=$empty_numbers
            if [[ $i -ne 22 && $((i % 3)) -eq 0 ]]; then
                numbers=$worked_numbers
            elif [[ $i -ne 22 && $((i % 3)) -eq 2 ]]; then
                numbers=$worked_si_numbers
            fi
            printf 'p%d=%s,%s\r\n' $((i + 1)) "$numbers" "${shown_names[$i]}"
        done
        [[ -z $last_line ]] || printf '%s\r\n' "$last_line"
    } | iconv -f UTF-8 -t WINDOWS-1252
}

compare_saved() {
    local expected=$1 saved=${2:-$scratch/program/Tigri.DAT}
    [[ -f $saved ]] || fail "no Tigri.DAT saved"
    if ! cmp "$expected" "$saved"; then
        diff <(iconv -f WINDOWS-1252 -t UTF-8 "$expected" | cat -A) <(iconv -f WINDOWS-1252 -t UTF-8 "$saved" | cat -A) >&2 || true
        fail "saved file differs from the expected one"
    fi
}

quit_program() {
    key alt+e
    wait_window "^$window_title\$" gone
}
