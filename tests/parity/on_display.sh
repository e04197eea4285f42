#!/usr/bin/env bash
# Runs a Windows program under Wine on a virtual display of its own (Xvfb), in its own Wine prefix:
# on_display.sh WINE_RUN WINE_PREFIX PROGRAM.exe ARGS...
set -euo pipefail

wine_run=$(realpath "$1")
export RIVLO_WINEPREFIX=$2
shift 2

wine=${RIVLO_WINE:-/usr/lib/wine/wine64}
wineserver=${wine%64}server
[[ -x $wineserver ]] || wineserver=$(command -v wineserver || echo wineserver)
xvfb_pid=
cleanup() {
    WINEPREFIX=$RIVLO_WINEPREFIX "$wineserver" -k 2>/dev/null || true
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# The first free display number from 90 on.
display=90
while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=:$display
for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X$display ]] && break
    sleep 0.1
done
"$wine_run" "$@"
