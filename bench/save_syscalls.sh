#!/usr/bin/env bash
# save_syscalls.sh [--breakdown] RIVLO_SAVE_SYSCALLS [COUNT]: the system calls of one save and
# read-back of a complete team file (writeTeamFile then readTeamFile), counted by strace over COUNT
# saves (10 unless given) into one new folder, the process's start left out. Prints the mean per
# save and read-back beside the goal and the figure before saving and reading were trimmed; with
# --breakdown, also the calls by name: per save and read-back over all COUNT, for the first save
# (which finds the folder new and looks in it for stale temporary files) and for the later ones.
#
# The program marks the start of each save and the end of the last with a write to no file whose
# text begins with "rivlo-mark"; the calls between two marks are one save and read-back.
set -euo pipefail
source "$(dirname "$0")/../scripts/need.sh"
if ! command -v strace >/dev/null 2>&1; then
    (need strace) || true
    echo "${0##*/}: nothing counted without strace" >&2
    exit 77 # skipped, for ctest
fi

breakdown=0
if [[ ${1:-} == --breakdown ]]; then
    breakdown=1
    shift
fi
program=${1:?usage: $0 [--breakdown] path/to/rivlo_save_syscalls [COUNT]}
count=${2:-10}

goal=15
before=26.6

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
# -qq: no lines of attaching and exiting; -s 32: enough of a string to read the marks.
strace -f -qq -s 32 -o "$work/trace" "$program" "$work/folder" "$count"

awk -v count="$count" -v goal="$goal" -v before="$before" -v breakdown="$breakdown" '
    # "PID name(arguments) = result"; signals, exits and resumed halves of a call are not calls.
    !match($0, /^[0-9]+ +[a-z_0-9]+\(/) { next }
    {
        call = $2; sub(/\(.*/, "", call)
        if (call == "write" && index($0, "write(-1, \"rivlo-mark ")) {
            if (index($0, "rivlo-mark end")) { saving = 0 } else { saving = 1; ++save }
            next
        }
        if (!saving) next
        ++all; ++by[call]
        if (save == 1) { ++first; ++firstBy[call] } else { ++later; ++laterBy[call] }
    }
    END {
        if (save != count) { print "expected " count " saves in the trace, found " save > "/dev/stderr"; exit 1 }
        mean = all / count
        printf "system calls per save and read-back, over %d saves into one folder:\n", count
        printf "  now:    %.1f (first save %d", mean, first
        if (count > 1) printf ", later ones %.1f each", later / (count - 1)
        printf ")\n"
        printf "  goal:   <= %d per save and read-back\n", goal
        printf "  before: %s\n", before
        if (breakdown) {
            printf "\n%-16s %8s %8s %8s\n", "call", "mean", "first", "later"
            n = 0
            for (c in by) names[++n] = c
            # by count, most first, then by name
            for (i = 2; i <= n; ++i) for (j = i; j > 1; --j) {
                a = names[j - 1]; b = names[j]
                if (by[a] < by[b] || (by[a] == by[b] && a > b)) { names[j - 1] = b; names[j] = a } else break
            }
            for (i = 1; i <= n; ++i) {
                c = names[i]
                printf "%-16s %8.1f %8d %8s\n", c, by[c] / count, firstBy[c], (count > 1 ? sprintf("%.1f", laterBy[c] / (count - 1)) : "-")
            }
        }
        if (mean > goal) printf "(above the goal)\n"
    }' "$work/trace"
