#!/usr/bin/env bash
# Builds Rivlo, opens its window on a virtual X display (Xvfb) and saves a picture of the window
# as docs/screenshot-qt.png (or the file given).
#
# Usage: scripts/screenshot.sh [OUTPUT.png]   (build folder: build/, or $RIVLO_BUILD_DIR)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RIVLO_BUILD_DIR:-"$root/build"}
out=$(realpath -m "${1:-"$root/docs/screenshot-qt.png"}")
caption="Create File .DAT Team WE2K2"

# Inside the virtual display: start the program, wait for its window, capture it, end it.
if [[ "${RIVLO_SCREENSHOT_INSIDE:-}" == 1 ]]; then
    "$build/app/rivlo" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
        if xwininfo -name "$caption" >/dev/null 2>&1; then
            break
        fi
        sleep 0.1
    done
    sleep 1 # let the first paint finish
    import -window "$caption" "$out"
    exit 0
fi

"$root/scripts/install-packages.sh"
source "$root/scripts/need.sh"
need cmake ninja g++ xvfb-run Xvfb xauth import

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVLO_BUILD_GUI=ON -DRIVLO_BUILD_TESTS=OFF \
    -DRIVLO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target rivlo

mkdir -p "$(dirname "$out")"
RIVLO_SCREENSHOT_INSIDE=1 xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$root/scripts/screenshot.sh" "$out"
echo "Saved $out"
