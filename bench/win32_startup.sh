#!/usr/bin/env bash
# rivlo.exe's start under Wine beside its floor, a window of the Windows API with one text box
# (tests/win32/one_edit_box.cpp): each started until its window has been painted once, the programs
# interleaved round after round on one virtual display (Xvfb) and one Wine server kept running, so
# that none pays for starting Wine and a drift of the machine hits all alike.
#
# The first paint is seen from outside the program: before each start the probe of the Windows
# tests (rivlo_probe painted) is already watching for the program's window, and the moment the
# window and every control shown in it have nothing left to paint it notes the time; then the
# program is killed, its window on the screen to the end. The wall time of a start runs from
# starting the program to that moment; the processor time is the program's until it was killed.
#
# Goal: rivlo.exe within 1.5x of the floor in wall time to its first paint (median of the rounds).
# Also printed: the fastest round, and the processor time (user and system of the program's
# processes, not the Wine server's).
#
# A third program runs in the same rounds: the floor holding as many drop-down combo boxes of the
# system as rivlo.exe's window (--combo-boxes), what those boxes alone cost, which no drawing of
# the window's own can take away. Each combo box's drop-down list is a window of the desktop's,
# which the X11 driver of Wine looks after at every move.
#
# Last, the requests each program makes of the Wine server in one start (counted from the trace of
# a Wine server started with -d1 for the purpose), by kind: a figure the machine's load does not
# move.
#
# Usage: bench/win32_startup.sh [BUILD_DIR] [ROUNDS]   (a Windows build, default build-windows; 40)
# Needs Wine (wine64), Xvfb and xdotool, as the Windows tests do. Runs as root without a display.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build-windows}")
rounds=${2:-40}
rivlo_exe=$build/app/rivlo.exe
floor_exe=$build/tests/win32/rivlo_one_edit_box.exe
probe_exe=$build/tests/win32/rivlo_probe.exe
for exe in "$rivlo_exe" "$floor_exe" "$probe_exe"; do
    if [[ ! -f $exe ]]; then
        echo "win32_startup.sh: $exe is missing: build the targets rivlo, rivlo_one_edit_box and rivlo_probe first" >&2
        exit 1
    fi
done

wine=${RIVLO_WINE:-/usr/lib/wine/wine64}
wineserver=${wine%64}server
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
export WINEPREFIX=$build/wine-prefix-startup
export WINEDEBUG=-all
export LC_ALL=C.UTF-8

# shellcheck source=tests/support/virtual_display.sh
source tests/support/virtual_display.sh
scratch=$(mktemp -d)
cleanup() {
    # This prefix's Wine server and the display: nothing else.
    "$wineserver" -k 2>/dev/null || true
    stop_virtual_display
    rm -rf "$scratch"
}
trap cleanup EXIT
start_virtual_display 1280x1024x24 "$scratch/xvfb.log" || {
    echo "win32_startup.sh: Xvfb did not start" >&2
    exit 1
}

# One Wine server for the whole run, and the prefix made before the first round.
mkdir -p "$WINEPREFIX"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1 || true

# Processor time, in milliseconds, of the children this shell has waited for, from a file `times`
# wrote.
children_cpu_ms() {
    tail -n 1 "$1" | awk '{
        split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%.0f\n", (u[1] * 60 + u[2] + s[1] * 60 + s[2]) * 1000 }'
}

# One start of a program whose window has the class CLASS, seen painted by the probe and then
# killed (SIGKILL: the window stays on the screen to the end, and no way out of the program is
# counted): "WALL_MS CPU_MS", or nothing when it did not start well. The probe's output (its last
# line: the thread of the program's window and the moment of the paint) is left in $scratch/probe.
run_once() {
    local class=$1 start painted probe program before after
    shift
    "$wine" "$probe_exe" painted "$class" >"$scratch/probe" 2>/dev/null &
    probe=$!
    # The probe's own start is not the program's.
    until grep -q '^ready' "$scratch/probe" 2>/dev/null; do
        if ! kill -0 "$probe" 2>/dev/null; then
            wait "$probe" 2>/dev/null || true
            return 0
        fi
        sleep 0.005
    done
    start=$(($(date +%s%N) / 1000))
    "$wine" "$@" >/dev/null 2>&1 &
    program=$!
    local seen=1
    wait "$probe" || seen=0
    # The processor time of the children waited for so far, then of the program as well.
    times >"$scratch/times-before"
    kill -KILL "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    times >"$scratch/times-after"
    if ((!seen)); then
        return 0
    fi
    read -r _ painted < <(tail -n 1 "$scratch/probe" | tr -d '\r')
    before=$(children_cpu_ms "$scratch/times-before")
    after=$(children_cpu_ms "$scratch/times-after")
    awk -v w="$((painted - start))" -v c="$((after - before))" 'BEGIN { printf "%.2f %.2f\n", w / 1000, c }'
}

# The drop-down combo boxes of rivlo.exe's window.
combo_boxes=26

# One start of each of the three, by name.
start() {
    case $1 in
    floor) run_once RivloOneEditBox "$floor_exe" ;;
    combos) run_once RivloOneEditBox "$floor_exe" --combo-boxes "$combo_boxes" ;;
    rivlo) run_once RivloFrmRivlo "$rivlo_exe" ;;
    esac
}

# A first start of each, not counted: the files come into the page cache.
for program in floor combos rivlo; do
    start "$program" >/dev/null
done

: >"$scratch/floor"
: >"$scratch/combos"
: >"$scratch/rivlo"
for round in $(seq "$rounds"); do
    # The order turns round too.
    case $((round % 3)) in
    0) order="floor combos rivlo" ;;
    1) order="rivlo floor combos" ;;
    *) order="combos rivlo floor" ;;
    esac
    for program in $order; do
        start "$program" >>"$scratch/$program"
    done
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
read -r combos_wall_min combos_wall_med <<<"$(stats "$scratch/combos" 1)"
read -r floor_cpu_min floor_cpu_med <<<"$(stats "$scratch/floor" 2)"
read -r rivlo_cpu_min rivlo_cpu_med <<<"$(stats "$scratch/rivlo" 2)"
read -r combos_cpu_min combos_cpu_med <<<"$(stats "$scratch/combos" 2)"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }

printf 'rivlo.exe start to first paint under Wine, against one text box in a window (%d rounds)\n' "$rounds"
printf '%-28s %10s %10s\n' "" "min ms" "median ms"
printf '%-28s %10s %10s\n' "one text box: wall" "$floor_wall_min" "$floor_wall_med"
printf '%-28s %10s %10s\n' "rivlo.exe: wall" "$rivlo_wall_min" "$rivlo_wall_med"
printf '%-28s %10s %10s\n' "$combo_boxes combo boxes: wall" "$combos_wall_min" "$combos_wall_med"
printf '%-28s %10s %10s\n' "one text box: processor" "$floor_cpu_min" "$floor_cpu_med"
printf '%-28s %10s %10s\n' "rivlo.exe: processor" "$rivlo_cpu_min" "$rivlo_cpu_med"
printf '%-28s %10s %10s\n' "$combo_boxes combo boxes: processor" "$combos_cpu_min" "$combos_cpu_med"
printf 'wall ratio       %s (median), %s (min)   goal: <= 1.5\n' \
    "$(ratio "$rivlo_wall_med" "$floor_wall_med")" "$(ratio "$rivlo_wall_min" "$floor_wall_min")"
printf 'processor ratio  %s (median), %s (min)\n' \
    "$(ratio "$rivlo_cpu_med" "$floor_cpu_med")" "$(ratio "$rivlo_cpu_min" "$floor_cpu_min")"
printf '%d combo boxes alone, wall ratio  %s (median), %s (min)\n' "$combo_boxes" \
    "$(ratio "$combos_wall_med" "$floor_wall_med")" "$(ratio "$combos_wall_min" "$floor_wall_min")"

# Requests to the Wine server: one start of each under a Wine server that traces them. The program
# measured is the process of the window the probe saw painted (the probe's own requests are left
# out); its threads are those it made.
count_requests() {
    local trace=$scratch/requests.trace
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    "$wineserver" -f -d1 -p 2>"$trace" &
    local server=$!
    sleep 0.5
    start "$1" >/dev/null
    local program
    read -r program _ < <(tail -n 1 "$scratch/probe" | tr -d '\r')
    "$wineserver" -k 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    awk -v program="$program" '
        match($0, /^[0-9a-f]+: [a-z_]+\(/) {
            tid = substr($0, 1, index($0, ":") - 1)
            rest = substr($0, index($0, ": ") + 2)
            name = substr(rest, 1, index(rest, "(") - 1)
            reply = substr(rest, length(name) + 1, 4) == "() ="
            if (name == "init_first_thread" && !reply) { owner[tid] = tid }
            if (name == "new_thread" && reply && (tid in owner) && match(rest, /tid=[0-9a-f]+/)) {
                owner[substr(rest, RSTART + 4, RLENGTH - 4)] = owner[tid]
            }
            if ((tid in owner) && !reply) {
                count[owner[tid] SUBSEP name]++
                total[owner[tid]]++
            }
        }
        END {
            measured = owner[program]
            printf "%d", total[measured]
            n = 0
            for (key in count) {
                split(key, part, SUBSEP)
                if (part[1] == measured) kinds[++n] = sprintf("%07d %s", count[key], part[2])
            }
            # The five kinds asked most, largest first.
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (kinds[j] > kinds[i]) { t = kinds[i]; kinds[i] = kinds[j]; kinds[j] = t }
            for (i = 1; i <= n && i <= 5; i++) { split(kinds[i], p, " "); printf "%s %s %d", (i == 1 ? "   (" : ","), p[2], p[1] + 0 }
            printf ")\n"
        }' "$trace"
    "$wineserver" -p
}
printf '\nWine server requests in one start\n'
printf '%-28s %s\n' "one text box" "$(count_requests floor)"
printf '%-28s %s\n' "rivlo.exe" "$(count_requests rivlo)"
printf '%-28s %s\n' "$combo_boxes combo boxes" "$(count_requests combos)"
