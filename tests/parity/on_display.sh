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

# shellcheck source=../support/virtual_display.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../support/virtual_display.sh"
start_virtual_display 1024x768x24 || {
    echo "on_display.sh: Xvfb did not start" >&2
    exit 1
}
"$wine_run" "$@"
