#!/usr/bin/env bash
# player_line_instructions.sh RIVLO_CORE_BENCH: the instructions per player of encoding and of
# cutting and decoding a player line, the field table's code beside the hand-written baseline, and
# their ratios. Counted by callgrind, so the figures repeat exactly from run to run and a busy
# machine does not move them; build rivlo_core_bench in a Release build first.
#
# Each benchmark's loop is counted whole (the call, the result's destruction, the loop itself); the
# making of the benchmark's players is left out. The goals, as in core_player_line_bench.cpp: each
# ratio at most 1.0.
set -euo pipefail
source "$(dirname "$0")/../scripts/need.sh"
need valgrind

bench=${1:?usage: $0 path/to/rivlo_core_bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# per_player BENCHMARK CALLEE: the instructions of one pass of BENCHMARK's loop, counted from its
# collected total and the number of times it called CALLEE (once a pass).
per_player() {
    local benchmark=$1 callee=$2 out="$work/$1.out"
    valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
        --toggle-collect="rivlo::bench::*::$benchmark(*" --toggle-collect='*playerSet*' \
        "$bench" --benchmark_filter="^$benchmark\$" --benchmark_min_time=0.05 >/dev/null 2>&1
    awk -v benchmark="::$benchmark(" -v callee="$callee" '
        function name_of(text,    id, rest) {
            id = text; sub(/\).*/, "", id); sub(/^\(/, "", id)
            rest = text; sub(/^\([0-9]+\) ?/, "", rest)
            if (rest != "") names[id] = rest
            return id
        }
        /^fn=/ { fn = name_of(substr($0, 4)); next }
        /^cfn=/ { cfn = name_of(substr($0, 5)); next }
        /^calls=/ {
            split(substr($0, 7), n, " ")
            if (index(names[fn], benchmark) && index(names[cfn], callee) == 1) passes += n[1]
            next
        }
        /^(summary|totals):/ { total = $2 }
        END {
            if (passes == 0) { print "no pass of the loop was counted" > "/dev/stderr"; exit 1 }
            printf "%.0f\n", total / passes
        }' "$out"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

encode=$(per_player BM_EncodePlayer 'rivlo::core::EncodePlayer(')
encode_base=$(per_player BM_HandWrittenEncodePlayer 'rivlo::bench::hand_written::EncodePlayer(')
decode=$(per_player BM_CutAndDecodePlayer 'rivlo::core::parsePlayerLine(')
decode_base=$(per_player BM_HandWrittenCutAndDecodePlayer 'rivlo::bench::hand_written::parsePlayerLine(')

printf '%-12s %12s %14s %7s %6s\n' "" "field table" "hand-written" ratio goal
printf '%-12s %12s %14s %7s %6s\n' encode "$encode" "$encode_base" "$(ratio "$encode" "$encode_base")" "<= 1.0"
printf '%-12s %12s %14s %7s %6s\n' cut+decode "$decode" "$decode_base" "$(ratio "$decode" "$decode_base")" "<= 1.0"
echo "(instructions per player)"
