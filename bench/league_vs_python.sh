#!/usr/bin/env bash
# league_vs_python.sh RIVLO_DAT RIVLO_LEAGUE_TOOLS [ROUNDS] [TEAMS]: rivlo-dat on a whole league
# beside a standard-library Python script doing the same work with the same durability (each
# file written to a temporary name, flushed to the disk, renamed; the folder flushed), in
# interleaved rounds (7 unless given; the order of the two swaps each round), on TEAMS complete
# teams (1000 unless given):
#   import  "rivlo-dat import --teams LEAGUE.csv --folder DIR" of a sheet of TEAMS teams into an
#           empty folder, beside bench/league_import.py;
#   adjust  every player's "Velocità" +1 in TEAMS team files, keeping each earlier file as .bak:
#           "rivlo-dat adjust FILE... Velocità+1 --force" where rivlo-dat has adjust, otherwise
#           "rivlo_league_tools adjust" (the same change saved through the same writer import
#           uses), beside bench/league_adjust.py.
# Both sides start each run with the disk flushed (sync), so that neither pays for what the other
# left unwritten; both sides' files are compared byte for byte. Prints every run, the minimum and
# the median of each side, and rivlo's over Python's (the goal: at most 1.0).
set -euo pipefail
source "$(dirname "$0")/../scripts/need.sh"
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v python3 >/dev/null 2>&1; then
    (need python3) || true
    echo "${0##*/}: nothing measured without python3" >&2
    exit 77 # skipped, for ctest
fi
rivlo=${1:?usage: $0 RIVLO_DAT RIVLO_LEAGUE_TOOLS [ROUNDS] [TEAMS]}
tools=${2:?usage: $0 RIVLO_DAT RIVLO_LEAGUE_TOOLS [ROUNDS] [TEAMS]}
rounds=${3:-7}
teams=${4:-1000}

work=$(mktemp -d "${TMPDIR:-/tmp}/rivlo-league-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$tools" fields >"$work/fields.json"
mkdir "$work/teams"
"$tools" teams "$work/teams" "$teams"
"$rivlo" export --teams "$work"/teams/*.DAT >"$work/league.csv"

if "$rivlo" adjust --help >/dev/null 2>&1; then
    adjust_rivlo() { "$rivlo" adjust "$@" Velocità+1 --force >/dev/null; }
    adjust_what="rivlo-dat adjust"
else
    adjust_rivlo() { "$tools" adjust Velocità 1 "$@"; }
    adjust_what="rivlo_league_tools adjust (a stand-in over import's writer: rivlo-dat has no adjust yet)"
fi

now() { date +%s%N; }
# run SIDE TASK ROUND: one timed run, its time in ms appended to $work/TASK.SIDE.
run() {
    local side=$1 task=$2 round=$3 dir="$work/$2.$1.$3" start end
    if [[ $task == import ]]; then
        mkdir "$dir"
        sync
        start=$(now)
        if [[ $side == rivlo ]]; then
            "$rivlo" import --teams "$work/league.csv" --folder "$dir" >/dev/null
        else
            python3 "$here/league_import.py" "$work/fields.json" "$work/league.csv" "$dir" >/dev/null
        fi
        end=$(now)
    else
        cp -r "$work/teams" "$dir"
        sync
        start=$(now)
        if [[ $side == rivlo ]]; then
            adjust_rivlo "$dir"/*.DAT
        else
            python3 "$here/league_adjust.py" "$work/fields.json" Velocità 1 "$dir"/*.DAT
        fi
        end=$(now)
    fi
    echo "$(((end - start) / 1000)) " | awk '{ printf "%.1f\n", $1 / 1000 }' >>"$work/$task.$side"
}

for ((r = 1; r <= rounds; ++r)); do
    for task in import adjust; do
        if ((r % 2)); then order="rivlo python"; else order="python rivlo"; fi
        for side in $order; do
            run "$side" "$task" "$r"
        done
        if ((r == 1)); then
            diff -r "$work/$task.rivlo.1" "$work/$task.python.1" >/dev/null ||
                { echo "${0##*/}: rivlo-dat and the Python script wrote different files ($task)" >&2; exit 1; }
        fi
        rm -rf "$work/$task.rivlo.$r" "$work/$task.python.$r"
    done
done

stats() { sort -n "$1" | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s %s", v[1], m }'; }
echo "$teams teams, $rounds interleaved rounds, times in ms (each run: the whole process)"
for task in import adjust; do
    read -r rmin rmed <<<"$(stats "$work/$task.rivlo")"
    read -r pmin pmed <<<"$(stats "$work/$task.python")"
    if [[ $task == import ]]; then what="rivlo-dat import --teams"; else what=$adjust_what; fi
    echo "$task: $what beside bench/league_$task.py"
    echo "  rivlo:  $(paste -sd' ' "$work/$task.rivlo")  (min $rmin, median $rmed)"
    echo "  python: $(paste -sd' ' "$work/$task.python")  (min $pmin, median $pmed)"
    awk -v a="$rmed" -v b="$pmed" -v c="$rmin" -v d="$pmin" \
        'BEGIN { printf "  rivlo / python: %.2fx by the median, %.2fx by the minimum (goal: <= 1.0x)\n", a / b, c / d }'
done
