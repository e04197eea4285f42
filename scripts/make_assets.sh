#!/usr/bin/env bash
# Builds the asset generator and draws the preview pictures (assets/pictures/*.bmp), the window
# icon (assets/rivlo.ico) and the desktop's icons (assets/icons/rivlo-<SIZE>.png) again. Commit what changes; the test assets_match_generator checks that
# the committed files are exactly what the generator draws.
#
# Usage: scripts/make_assets.sh [BUILD_DIR]   (default: build-tools beside this script's folder)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-tools"}

"$root/scripts/install-packages.sh"
source "$root/scripts/need.sh"
need cmake ninja g++

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVLO_BUILD_GUI=OFF -DRIVLO_BUILD_TESTS=OFF \
    -DRIVLO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target rivlo_make_assets -j 2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/tools/rivlo_make_assets" "$out"

mkdir -p "$root/assets/pictures"
rm -f "$root"/assets/pictures/*.bmp
cp "$out"/*.bmp "$root/assets/pictures/"
cp "$out/rivlo.ico" "$root/assets/rivlo.ico"
mkdir -p "$root/assets/icons"
rm -f "$root"/assets/icons/*.png
cp "$out"/*.png "$root/assets/icons/"
echo "$(ls "$out"/*.bmp | wc -l) pictures, the icon and $(ls "$out"/*.png | wc -l) desktop icons written under $root/assets"
