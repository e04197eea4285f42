#!/usr/bin/env bash
# rivlo.exe's start under Wine beside its floor, a window of the Windows API with one text box
# (tests/win32/one_edit_box.cpp): each started until its window has been painted once, the two
# interleaved round after round on one virtual display (Xvfb) and one Wine server kept running, so
# that neither pays for starting Wine and a drift of the machine hits both alike.
#
# Goal: rivlo.exe within 1.5x of the floor in wall time to its first paint (median of the rounds).
# Also printed: the fastest round, and the processor time (user and system of the program's
# processes, not the Wine server's).
#
# Usage: bench/win32_startup.sh [BUILD_DIR] [ROUNDS]   (a Windows build, default build-windows; 40)
# Needs Wine (wine64), Xvfb and xdotool, as the Windows tests do. Runs as root without a display.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build-windows}")
rounds=${2:-40}
rivlo_exe=$build/app/rivlo.exe
floor_exe=$build/tests/win32/rivlo_one_edit_box.exe
for exe in "$rivlo_exe" "$floor_exe"; do
    if [[ ! -f $exe ]]; then
        echo "win32_startup.sh: $exe is missing: build the targets rivlo and rivlo_one_edit_box first" >&2
        exit 1
    fi
done

wine=${RIVLO_WINE:-/usr/lib/wine/wine64}
wineserver=${wine%64}server
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
export WINEPREFIX=$build/wine-prefix-startup
export WINEDEBUG=-all
export LC_ALL=C.UTF-8

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    # This prefix's Wine server and the display: nothing else.
    "$wineserver" -k 2>/dev/null || true
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

display=90
while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=:$display
for _ in $(seq 100); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

# One Wine server for the whole run, and the prefix made before the first round.
mkdir -p "$WINEPREFIX"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1 || true

# One start of a program: "WALL_MS CPU_MS", or nothing when it did not end well.
run_once() {
    local start end
    local TIMEFORMAT='%U %S'
    start=$(date +%s%N)
    if ! { time "$wine" "$@" >/dev/null 2>&1; } 2>"$scratch/times"; then
        return 0
    fi
    end=$(date +%s%N)
    read -r user sys <"$scratch/times"
    awk -v w="$(((end - start) / 1000))" -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f %.2f\n", w / 1000, (u + s) * 1000 }'
}

# A first start of each, not counted: the files come into the page cache.
run_once "$floor_exe" --exit-after-paint >/dev/null
RIVLO_EXIT_AFTER_FIRST_PAINT=1 run_once "$rivlo_exe" >/dev/null

: >"$scratch/floor"
: >"$scratch/rivlo"
for round in $(seq "$rounds"); do
    # The order alternates too.
    if ((round % 2)); then
        run_once "$floor_exe" --exit-after-paint >>"$scratch/floor"
        RIVLO_EXIT_AFTER_FIRST_PAINT=1 run_once "$rivlo_exe" >>"$scratch/rivlo"
    else
        RIVLO_EXIT_AFTER_FIRST_PAINT=1 run_once "$rivlo_exe" >>"$scratch/rivlo"
        run_once "$floor_exe" --exit-after-paint >>"$scratch/floor"
    fi
done

# Minimum and median of one column of a file of rounds.
stats() {
    cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "nan nan"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.1f %.1f\n", v[1], m }'
}
runs_floor=$(wc -l <"$scratch/floor")
runs_rivlo=$(wc -l <"$scratch/rivlo")
if ((runs_floor != rounds || runs_rivlo != rounds)); then
    echo "win32_startup.sh: of $rounds rounds, $runs_floor floor and $runs_rivlo rivlo.exe starts ended well" >&2
fi
read -r floor_wall_min floor_wall_med <<<"$(stats "$scratch/floor" 1)"
read -r rivlo_wall_min rivlo_wall_med <<<"$(stats "$scratch/rivlo" 1)"
read -r floor_cpu_min floor_cpu_med <<<"$(stats "$scratch/floor" 2)"
read -r rivlo_cpu_min rivlo_cpu_med <<<"$(stats "$scratch/rivlo" 2)"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }

printf 'rivlo.exe start to first paint under Wine, against one text box in a window (%d rounds)\n' "$rounds"
printf '%-24s %10s %10s\n' "" "min ms" "median ms"
printf '%-24s %10s %10s\n' "one text box: wall" "$floor_wall_min" "$floor_wall_med"
printf '%-24s %10s %10s\n' "rivlo.exe: wall" "$rivlo_wall_min" "$rivlo_wall_med"
printf '%-24s %10s %10s\n' "one text box: processor" "$floor_cpu_min" "$floor_cpu_med"
printf '%-24s %10s %10s\n' "rivlo.exe: processor" "$rivlo_cpu_min" "$rivlo_cpu_med"
printf 'wall ratio       %s (median), %s (min)   goal: <= 1.5\n' \
    "$(ratio "$rivlo_wall_med" "$floor_wall_med")" "$(ratio "$rivlo_wall_min" "$floor_wall_min")"
printf 'processor ratio  %s (median), %s (min)\n' \
    "$(ratio "$rivlo_cpu_med" "$floor_cpu_med")" "$(ratio "$rivlo_cpu_min" "$floor_cpu_min")"
