#!/usr/bin/env bash
# How much more than `cat` rivlo-dat takes to go through many team files, and what the Windows
# build costs per file under Wine against the Linux build.
#
#   bench/cli_vs_cat.sh [--files N] [--rounds N] [--wine-rounds N] [--windows RIVLO_DAT_EXE]
#                       [--baseline RIVLO_DAT] [--windows-baseline RIVLO_DAT_EXE] [--keep DIR] [--instructions] [RIVLO_DAT]
#
# Makes N team files (1000 unless told) from the corpus's team files, varied: team and player names,
# accented letters, names that CSV must quote, names too long (warnings), 22-player files and now
# and then a malformed one (errors). Then, in rounds that take turns in a different order each time,
# times `cat` over all of them against `rivlo-dat check` and `rivlo-dat export` over all of them,
# every output thrown away, and prints for each the ratio of its median to cat's, the runs, the
# minimum and the median, with the goal beside them.
#
# With a Windows build (--windows, or build-windows/cli/rivlo-dat.exe or build-win/cli/rivlo-dat.exe
# beside this script's project) and Wine, it also times `rivlo-dat.exe check` under Wine and the
# Linux rivlo-dat over all the files and over one file: the difference, divided by the files less
# one, is what each file costs without the program's start. Without Wine or a Windows build that part
# is skipped, saying why.
#
# --baseline RIVLO_DAT times another build too (say, the one before a change) in the same rounds;
# --windows-baseline RIVLO_DAT_EXE another Windows build, in the Windows build's Wine prefix.
# --keep DIR makes the team files in DIR (a new folder) and leaves them there, to compare builds on.
# --instructions also counts, with valgrind's callgrind, the instructions check and export (and the
# baseline's) take per file: over all the files less over one, divided by the files less one. Unlike
# the times, these do not depend on what else the machine is doing.
# RIVLO_DAT is a Linux rivlo-dat, by default build-release/cli/rivlo-dat, else build-dev/cli/rivlo-dat.
# Figures are only worth comparing from a Release build on an otherwise idle machine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
files=1000
rounds=31
wine_rounds=7
windows_exe=
rivlo_dat=
keep=
baseline=
windows_baseline=
instructions=

usage() {
    sed -n '5,6p' "$0" | sed 's/^#   /usage: /; s/^#/      /' >&2
    exit 2
}
while [[ $# -gt 0 ]]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --wine-rounds) wine_rounds=$2; shift 2 ;;
    --windows) windows_exe=$(realpath "$2"); shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --baseline) baseline=$(realpath "$2"); shift 2 ;;
    --windows-baseline) windows_baseline=$(realpath "$2"); shift 2 ;;
    --instructions) instructions=1; shift ;;
    -h | --help) usage ;;
    -*) usage ;;
    *) rivlo_dat=$1; shift ;;
    esac
done
if [[ -z $rivlo_dat ]]; then
    for candidate in "$root/build-release/cli/rivlo-dat" "$root/build-dev/cli/rivlo-dat"; do
        if [[ -x $candidate ]]; then
            rivlo_dat=$candidate
            break
        fi
    done
fi
if [[ -z $rivlo_dat || ! -x $rivlo_dat ]]; then
    echo "cli_vs_cat.sh: no rivlo-dat to time (give its path)" >&2
    exit 2
fi
rivlo_dat=$(realpath "$rivlo_dat")
# The cost per file is the difference between all files and one, over files less one.
if ! [[ $files =~ ^[0-9]+$ ]] || ((files < 2)); then
    echo "cli_vs_cat.sh: --files takes a whole number from 2 up (got \"$files\")" >&2
    exit 2
fi
for count in "$rounds" "$wine_rounds"; do
    if ! [[ $count =~ ^[1-9][0-9]*$ ]]; then
        echo "cli_vs_cat.sh: --rounds and --wine-rounds take a whole number from 1 up (got \"$count\")" >&2
        exit 2
    fi
done
if [[ -z $windows_exe ]]; then
    for candidate in "$root/build-windows/cli/rivlo-dat.exe" "$root/build-win/cli/rivlo-dat.exe"; do
        if [[ -f $candidate ]]; then
            windows_exe=$candidate
            break
        fi
    done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/rivlo-cli-vs-cat.XXXXXX")
own_prefix=
cleanup() {
    # A prefix made here goes with its server.
    if [[ -n $own_prefix ]]; then
        WINEPREFIX=$own_prefix "${wineserver:-wineserver}" -k 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
teams=$work/teams
if [[ -n $keep ]]; then
    teams=$keep
fi
mkdir "$teams"

# The team files: the corpus's complete team with its names changed file by file; every tenth a
# team of 22 players, every fifty-third a malformed file (check and export report its lines).
perl - "$root/fuzz/corpus/team_file" "$teams" "$files" <<'PERL'
use strict;
use warnings;
my ($corpus, $out, $count) = @ARGV;
sub lines {
    open(my $fh, '<:raw', "$corpus/$_[0]") or die "$corpus/$_[0]: $!";
    local $/;
    my $bytes = <$fh>;
    return split(/\r\n/, $bytes);
}
my @complete = lines('complete_28_lines.DAT');
my @short = lines('22_players.DAT');
my @malformed = lines('malformed_lines.DAT');
# Windows-1252: names CSV must quote, accents that become two UTF-8 bytes, names that --safe
# marks; every seventh file has a name too long (a warning for check).
my @names = ('Ugo Tenni', "Nicol\xF2", 'Rossi, A.', 'Bianchi', "Citt\xE0 Jr", 'O"Neil', 'Verdi',
             "Su\xE1rez", 'Neri', ' Gialli', "M\xFCller", 'Esposito', '=Somma', "Ferr\xE0",
             'Colombo', '-Meno', 'Marino', "'+Piu", 'Bruno', 'Gallo ', 'Conti', 'De Luca', '@Mancini');
for my $i (1 .. $count) {
    my @team = $i % 53 == 0 ? @malformed : $i % 10 == 0 ? @short : @complete;
    if ($i % 53 != 0) {
        $team[1] = "intro=Squadra di prova numero $i";
        $team[2] = 'id=n' . ($i % 256);
        $team[3] = "longname=Squadra $i";
        $team[4] = 'shortname=S' . ($i % 100);
        for my $p (5 .. $#team) {
            my $name = $i % 7 == 0 && $p == 5 + $i % 22 ? 'Costantinopoli' : $names[($i * 7 + $p) % @names];
            $team[$p] =~ s/^(p\d+=-?\d+,-?\d+,-?\d+,).*/$1$name/;
        }
    }
    my $file = sprintf('%s/Squadra%04d.DAT', $out, $i);
    open(my $fh, '>:raw', $file) or die "$file: $!";
    print $fh join('', map { "$_\r\n" } @team);
    close($fh);
}
PERL

cd "$teams"
team_files=(*.DAT)
bytes=$(cat "${team_files[@]}" | wc -c)
echo "${#team_files[@]} team files, $bytes bytes; $rivlo_dat${baseline:+, baseline $baseline}"

# Milliseconds, with three decimals, that a command takes; its output is thrown away.
elapsed() {
    local start=$EPOCHREALTIME end
    "$@" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    echo "$(((${end/./} - ${start/./}) / 1000)).$(printf '%03d' $(((${end/./} - ${start/./}) % 1000)))"
}
# min and median of the numbers on standard input.
stats() {
    sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s %s %d\n", v[1], m, NR }'
}

declare -A times=()
kinds=(cat check export)
if [[ -n $baseline ]]; then
    kinds+=(baseline-check baseline-export)
fi
run_kind() {
    case $1 in
    cat) elapsed cat "${team_files[@]}" ;;
    check | export) elapsed "$rivlo_dat" "$1" "${team_files[@]}" ;;
    baseline-*) elapsed "$baseline" "${1#baseline-}" "${team_files[@]}" ;;
    esac
}
for kind in "${kinds[@]}"; do run_kind "$kind" >/dev/null; done # warm the page cache
for ((round = 0; round < rounds; round++)); do
    for ((k = 0; k < ${#kinds[@]}; k++)); do
        kind=${kinds[(round + k) % ${#kinds[@]}]}
        times[$kind]+="$(run_kind "$kind") "
    done
done

read -r cat_min cat_median runs <<<"$(tr ' ' '\n' <<<"${times[cat]}" | grep . | stats)"
printf '\n%-16s %8s %6s %10s %10s   %s\n' "" ratio runs "min ms" "median ms" goal
printf '%-16s %8s %6d %10.3f %10.3f\n' cat "1.00×" "$runs" "$cat_min" "$cat_median"
for kind in "${kinds[@]:1}"; do
    read -r min median runs <<<"$(tr ' ' '\n' <<<"${times[$kind]}" | grep . | stats)"
    goal=$([[ $kind == *check ]] && echo "≤ 1.0× cat" || echo "≤ 1.5× cat")
    ratio=$(awk -v a="$median" -v b="$cat_median" 'BEGIN { printf "%.2f×", a / b }')
    printf '%-16s %8s %6d %10.3f %10.3f   %s (min against min: %s)\n' "$kind" "$ratio" "$runs" "$min" "$median" \
        "$goal" "$(awk -v a="$min" -v b="$cat_min" 'BEGIN { printf "%.2f×", a / b }')"
done

# Instructions per file, from callgrind.
if [[ -n $instructions ]]; then
    echo
    if ! command -v valgrind >/dev/null; then
        echo "instructions: skipped, valgrind is not installed"
    else
        # A malformed file makes the program exit with 1; its count is wanted all the same.
        counted() {
            { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
                sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
        }
        echo "instructions per file (all ${#team_files[@]} files less one, over $((${#team_files[@]} - 1))):"
        for kind in "${kinds[@]:1}"; do
            program=$rivlo_dat
            [[ $kind == baseline-* ]] && program=$baseline
            all=$(counted "$program" "${kind#baseline-}" "${team_files[@]}")
            single=$(counted "$program" "${kind#baseline-}" "${team_files[0]}")
            printf '  %-16s %10d\n' "$kind" $(((all - single) / (${#team_files[@]} - 1)))
        done
    fi
fi

# The Windows build under Wine, per file, against the Linux build.
echo
wine=${RIVLO_WINE:-/usr/lib/wine/wine64}
[[ -x $wine ]] || wine=$(command -v wine64 || command -v wine || true)
if [[ -z $windows_exe || ! -f $windows_exe ]]; then
    echo "Wine: skipped, no Windows build (--windows PATH/rivlo-dat.exe)"
    exit 0
fi
if [[ -z $wine ]]; then
    echo "Wine: skipped, Wine is not installed"
    exit 0
fi
wineserver=${wine%64}server
[[ -x $wineserver ]] || wineserver=$(command -v wineserver || echo wineserver)
windows_exe=$(realpath "$windows_exe")
# The Windows build's own prefix (RIVLO_WINEPREFIX, or wine-prefix/ in its build folder, or a new
# one), made and its server started as its tests do; the server is kept up meanwhile so that each
# run does not start one.
if [[ -z ${RIVLO_WINEPREFIX:-} ]]; then
    dir=$(dirname "$windows_exe")
    while [[ $dir != / && ! -f $dir/CMakeCache.txt ]]; do dir=$(dirname "$dir"); done
    if [[ -f $dir/CMakeCache.txt ]]; then
        RIVLO_WINEPREFIX=$dir/wine-prefix
    else
        RIVLO_WINEPREFIX=$work/wine-prefix
        own_prefix=$RIVLO_WINEPREFIX
    fi
fi
export RIVLO_WINEPREFIX
"$root/cmake/wine-run.sh" "$windows_exe" --version >/dev/null
export WINEPREFIX=$RIVLO_WINEPREFIX WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
[[ $(locale charmap 2>/dev/null) == UTF-8 ]] || export LC_ALL=C.UTF-8
"$wineserver" -p300 </dev/null >/dev/null 2>&1 || true

declare -A wtimes=()
one=${team_files[0]}
run_wine() {
    case $1 in
    linux-all) elapsed "$rivlo_dat" check "${team_files[@]}" ;;
    linux-one) elapsed "$rivlo_dat" check "$one" ;;
    wine-all) elapsed "$wine" "$windows_exe" check "${team_files[@]}" ;;
    wine-one) elapsed "$wine" "$windows_exe" check "$one" ;;
    baseline-all) elapsed "$wine" "$windows_baseline" check "${team_files[@]}" ;;
    baseline-one) elapsed "$wine" "$windows_baseline" check "$one" ;;
    esac
}
wkinds=(linux-all linux-one wine-all wine-one)
if [[ -n $windows_baseline ]]; then
    wkinds+=(baseline-all baseline-one)
fi
for kind in "${wkinds[@]}"; do run_wine "$kind" >/dev/null; done
for ((round = 0; round < wine_rounds; round++)); do
    for ((k = 0; k < ${#wkinds[@]}; k++)); do
        kind=${wkinds[(round + k) % ${#wkinds[@]}]}
        wtimes[$kind]+="$(run_wine "$kind") "
    done
done
declare -A wmedian=() wmin=()
for kind in "${wkinds[@]}"; do
    read -r min median runs <<<"$(tr ' ' '\n' <<<"${wtimes[$kind]}" | grep . | stats)"
    wmin[$kind]=$min
    wmedian[$kind]=$median
done
per_file() { awk -v a="$1" -v b="$2" -v n="${#team_files[@]}" 'BEGIN { printf "%.4f", (a - b) / (n - 1) }'; }
linux_per_file=$(per_file "${wmedian[linux-all]}" "${wmedian[linux-one]}")
printf 'check per file, from medians of %d runs (all %d files less one file, over %d):\n' "$runs" \
    "${#team_files[@]}" "$((${#team_files[@]} - 1))"
line() {
    printf '  %-24s %8s ms per file %7s   (all: min %.1f median %.1f ms; one: min %.1f median %.1f ms)\n' \
        "$1" "$2" "$3" "${wmin[$4-all]}" "${wmedian[$4-all]}" "${wmin[$4-one]}" "${wmedian[$4-one]}"
}
line "Linux rivlo-dat" "$linux_per_file" "" linux
for side in wine baseline; do
    [[ -n ${wmedian[$side-all]:-} ]] || continue
    per=$(per_file "${wmedian[$side-all]}" "${wmedian[$side-one]}")
    ratio=$(awk -v a="$per" -v b="$linux_per_file" 'BEGIN { printf "%.1f×", a / b }')
    line "$([[ $side == wine ]] && echo "rivlo-dat.exe, Wine" || echo "baseline .exe, Wine")" "$per" "$ratio" "$side"
done
echo "  goal: rivlo-dat.exe ≤ 15× Linux per file"
