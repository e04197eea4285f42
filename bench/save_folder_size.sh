#!/usr/bin/env bash
# save_folder_size.sh RIVLO_SAVE_SYSCALLS [ROUNDS] [ENTRIES]: what one save costs in a folder of
# ENTRIES other files (10000 unless given) beside an empty folder. Each run is a process that
# saves one complete team file and reads it back (rivlo_save_syscalls FOLDER 1: a process's
# first save, the one that would look through its folder), timed whole; the two folders take
# turns, ROUNDS runs each (15 unless given), the disk flushed before every run. Prints every run,
# the minimum and the median of each, and the full folder's over the empty one's (the goal: at
# most 1.1).
set -euo pipefail
program=${1:?usage: $0 RIVLO_SAVE_SYSCALLS [ROUNDS] [ENTRIES]}
rounds=${2:-15}
entries=${3:-10000}

work=$(mktemp -d "${TMPDIR:-/tmp}/rivlo-folder-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty" "$work/full"
# Team files and the temporary files of saves killed long ago, as a folder of a long-used
# installation holds them.
(cd "$work/full" && for ((i = 0; i < entries; ++i)); do printf 'x' >"Squadra $i.DAT"; done)
(cd "$work/full" && for ((i = 0; i < 20; ++i)); do printf 'x' >"$(printf '~rivlo-%08x.tmp' $((i * 7919)))"; done)
touch -d '-1 hour' "$work"/full/~rivlo-*.tmp

now() { date +%s%N; }
for ((r = 1; r <= rounds; ++r)); do
    if ((r % 2)); then order="empty full"; else order="full empty"; fi
    for folder in $order; do
        rm -f "$work/$folder/Tigri.DAT"
        sync
        start=$(now)
        "$program" "$work/$folder" 1
        end=$(now)
        awk -v t=$((end - start)) 'BEGIN { printf "%.2f\n", t / 1e6 }' >>"$work/$folder.times"
    done
done
stats() { sort -n "$1" | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s %s", v[1], m }'; }
read -r emin emed <<<"$(stats "$work/empty.times")"
read -r fmin fmed <<<"$(stats "$work/full.times")"
echo "one save and read-back in a new process, $rounds interleaved rounds, times in ms"
echo "  empty folder:         $(paste -sd' ' "$work/empty.times")  (min $emin, median $emed)"
echo "  folder of $entries files: $(paste -sd' ' "$work/full.times")  (min $fmin, median $fmed)"
awk -v a="$fmed" -v b="$emed" -v c="$fmin" -v d="$emin" \
    'BEGIN { printf "  full / empty: %.2fx by the median, %.2fx by the minimum (goal: <= 1.1x)\n", a / b, c / d }'
