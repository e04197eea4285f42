#!/usr/bin/env bash
# Installs what the build needs, builds Rivlo (Release, window included, no tests) and opens the
# window. It builds into a folder of its own, rivlo-run/, never into build/: team files are saved
# beside the program, in rivlo-run/app/, and a routine "rm -rf build" leaves them alone.
#
# Usage: scripts/run.sh [ARGUMENTS...]   (build folder: rivlo-run/, or $RIVLO_RUN_DIR)
#        The arguments go to rivlo: a team file to open, --cartella CARTELLA.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RIVLO_RUN_DIR:-"$root/rivlo-run"}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "scripts/run.sh: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are empty); run it in a desktop session, or use scripts/screenshot.sh to see the window under Xvfb." >&2
    exit 1
fi

"$root/scripts/install-packages.sh"
source "$root/scripts/need.sh"
need cmake ninja g++

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVLO_BUILD_GUI=ON -DRIVLO_BUILD_TESTS=OFF \
    -DRIVLO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target rivlo

folder="$build/app"
for ((i = 1; i <= $#; i++)); do
    case ${!i} in
    --cartella | --folder | -cartella | -folder)
        j=$((i + 1))
        folder=${!j:-$folder}
        ;;
    --cartella=* | --folder=*) folder=${!i#*=} ;;
    esac
done
echo "I file delle squadre saranno salvati in: $folder"
exec "$build/app/rivlo" "$@"
