#!/usr/bin/env bash
# Installs what the build needs, builds Rivlo (Release, window included, no tests) and opens the
# window. Team files are saved beside the program, in <build>/app/.
#
# Usage: scripts/run.sh            (build folder: build/, or $RIVLO_BUILD_DIR)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RIVLO_BUILD_DIR:-"$root/build"}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "scripts/run.sh: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are empty); run it in a desktop session, or use scripts/screenshot.sh to see the window under Xvfb." >&2
    exit 1
fi

"$root/scripts/install-packages.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVLO_BUILD_GUI=ON -DRIVLO_BUILD_TESTS=OFF \
    -DRIVLO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target rivlo

exec "$build/app/rivlo"
