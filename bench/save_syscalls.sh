#!/usr/bin/env bash
# save_syscalls.sh [--breakdown] [--backup] RIVLO_SAVE_SYSCALLS [COUNT]: the system calls of one
# save and read-back of a complete team file (writeTeamFile then readTeamFile), counted by strace over COUNT
# saves (10 unless given) into one new folder, the process's start left out. The figure set beside
# the goal and the one before saving and reading were trimmed is that of each save after the
# first; the first save of a process also does what a process does once (it sets the file-size
# limit's signal), and the mean over all COUNT
# saves is printed beside it. With --breakdown, also the calls by name: per save and read-back over
# all COUNT, for the first save and for each later one. With --backup the saves are the window's
# (saveTeamFile: it keeps the replaced file as .bak and reads the new one back itself), counted
# for what they cost beside the plain save; the goal is the plain save's.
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
mode=
what="writeTeamFile, then readTeamFile"
while [[ ${1:-} == --* ]]; do
    case $1 in
    --breakdown) breakdown=1 ;;
    --backup)
        mode=backup
        what="saveTeamFile, keeping a backup and reading back"
        ;;
    *) break ;;
    esac
    shift
done
usage="usage: $0 [--breakdown] [--backup] path/to/rivlo_save_syscalls [COUNT, 2 or more]"
program=${1:?$usage}
count=${2:-10}
if ! [[ $count =~ ^[0-9]+$ ]] || ((count < 2)); then
    echo "$usage" >&2
    exit 2
fi

goal=15
before=26.6

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
# -qq: no lines of attaching and exiting; -s 32: enough of a string to read the marks.
strace -f -qq -s 32 -o "$work/trace" "$program" "$work/folder" "$count" $mode

awk -v count="$count" -v goal="$goal" -v before="$before" -v breakdown="$breakdown" -v what="$what" -v mode="$mode" '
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
        each = later / (count - 1)
        printf "system calls per save and read-back (%s), %d saves into one folder:\n", what, count
        printf "  now:    %.1f per save and read-back after the first (the first: %d; mean over all %d: %.1f)\n", each, first, count, all / count
        if (mode == "") {
            printf "  goal:   <= %d per save and read-back\n", goal
            printf "  before: %s\n", before
        }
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
        if (mode == "" && each > goal) printf "(above the goal)\n"
    }' "$work/trace"
