#!/usr/bin/env bash
# Builds Rivlo's browser edition on Debian 12 and tests it:
#   1. installs what it needs (emscripten, node, esbuild, zip; for the browser tests also Chromium, its
#      driver and Selenium; as scripts/install-packages.sh does);
#   2. builds the web preset with Debian's emscripten: core, editing and the window's controller
#      in one WebAssembly module (rivlo-web.mjs and rivlo-web.wasm), and their tests;
#   3. runs those tests under node;
#   4. puts the page (ui/web/page, its modules made one rivlo.mjs), the module, the 62 pictures and
#      the icons into dist/rivlo-<version>-web/, names the service worker's cache after those files and lists
#      them all in it for offline use, and zips that folder as dist/rivlo-<version>-web.zip;
#   5. unless RIVLO_WEB_BROWSER_TESTS=0, builds the tests without the window on Linux beside and
#      runs the page's tests (label web) in headless Chromium against that folder.
# Usage: scripts/build-web.sh [BUILD_DIR]   (default build-web; the browser tests build in
#        BUILD_DIR-browser). RIVLO_JOBS caps the parallel jobs (default: every core).
# Every file of the page is local: it fetches nothing from the network when it runs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-web}
browser_tests=${RIVLO_WEB_BROWSER_TESTS:-1}

if [[ $browser_tests == 0 ]]; then
    scripts/install-packages.sh --only-web
else
    scripts/install-packages.sh --web
fi
source scripts/need.sh
need cmake ctest ninja emcmake em++ node esbuild zip
if [[ $browser_tests != 0 ]]; then
    need g++ chromium chromedriver /usr/bin/python3
fi

jobs=${RIVLO_JOBS:-$(nproc)}
export CTEST_OUTPUT_ON_FAILURE=1
# emscripten's JavaScript optimiser runs under node and takes its modules (acorn) from Debian's.
export NODE_PATH=/usr/share/nodejs
step() { printf '\n==> %s\n' "$*"; }

version=$(sed -n 's/^project(Rivlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [[ -z $version ]]; then
    echo "build-web.sh: no version in project() of CMakeLists.txt" >&2
    exit 1
fi
# The page's own files: its HTML, style, start-up module, service worker and manifest; and the
# modules of js/ that the start-up module imports, which the built page holds in its rivlo.mjs.
page_files=(index.html rivlo.css rivlo.mjs sw.js manifest.webmanifest)
page_modules=()
for file in ui/web/page/js/*.mjs; do
    page_modules+=("js/${file##*/}")
done
if [[ ${#page_modules[@]} -eq 0 || ! -f ui/web/page/${page_modules[0]} ]]; then
    echo "build-web.sh: the page has no modules in ui/web/page/js" >&2
    exit 1
fi
for file in "${page_files[@]}"; do
    if [[ ! -f ui/web/page/$file ]]; then
        echo "build-web.sh: the page has no ui/web/page/$file" >&2
        exit 1
    fi
done

step "WebAssembly module (emscripten $(em++ --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p'), web preset)"
cmake --preset web -B "$build"
cmake --build "$build" -j "$jobs"

step "Core, editing, form and module tests under node"
ctest --test-dir "$build" -j "$jobs" -LE fuzz

step "dist/rivlo-$version-web/"
name=rivlo-$version-web
page=dist/$name
rm -rf "$page"
mkdir -p "$page/pictures" "$page/icons"
cp "${page_files[@]/#/ui/web/page/}" "$page/"
# The start-up module and the modules of js/ it imports as one file, which the browser fetches
# and reads at once instead of one module after the other as it finds their imports; the wasm
# module's script stays apart, as emscripten made it.
esbuild ui/web/page/rivlo.mjs --bundle --format=esm --external:./rivlo-web.mjs --log-level=warning \
    --outfile="$page/rivlo.mjs"
cp "$build/ui/web/rivlo-web.mjs" "$build/ui/web/rivlo-web.wasm" "$page/"
# The pictures as the other builds embed them, here files the page loads by name.
cp assets/pictures/*.bmp "$page/pictures/"
cp assets/icons/rivlo-*.png "$page/icons/"
pictures=$(find "$page/pictures" -name '*.bmp' | wc -l)
if [[ $pictures -ne 62 ]]; then
    echo "build-web.sh: $pictures pictures in $page/pictures, not 62" >&2
    exit 1
fi
# The offline cache is named after what it holds, so a visit after an update keeps no file of the
# build before.
stamp=$(cd "$page" && find . -type f ! -name sw.js -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -c1-12)
if ! grep -q '^const CACHE = "rivlo-v1";$' "$page/sw.js"; then
    echo "build-web.sh: sw.js names its cache otherwise than this script expects" >&2
    exit 1
fi
sed -i "s/^const CACHE = \"rivlo-v1\";\$/const CACHE = \"rivlo-$version-$stamp\";/" "$page/sw.js"
# What it keeps is what the build put into the folder: the page's address and every file, but the
# worker itself, which the browser keeps on its own.
mapfile -t offline < <(cd "$page" && find . -type f ! -path ./sw.js -printf '%P\n' | LC_ALL=C sort)
if ! grep -q '^const FILES = \["\./"\];$' "$page/sw.js"; then
    echo "build-web.sh: sw.js lists its files otherwise than this script expects" >&2
    exit 1
fi
node -e '
const fs = require("fs");
const [worker, ...files] = process.argv.slice(1);
const list = ["./", ...files].map((file) => `    ${JSON.stringify(file)},\n`).join("");
const text = fs.readFileSync(worker, "utf8");
fs.writeFileSync(worker, text.replace(/^const FILES = \["\.\/"\];$/m, () => `const FILES = [\n${list}];`));
' "$page/sw.js" "${offline[@]}"
# The worker's install run under node, as the browser tests run it too: it keeps every file of the
# folder and nothing else, so a build without the browser tests is checked as well.
node tests/web/offline_files.mjs "$page" ui/web/page "$version"

# What a first visit transfers: raw, and gzipped as a server would send it.
sizes() {
    local raw=0 gz=0 file
    for file in "$@"; do
        raw=$((raw + $(wc -c <"$file")))
        gz=$((gz + $(gzip -9 -c "$file" | wc -c)))
    done
    printf '%8d bytes, %8d gzipped\n' "$raw" "$gz"
}
printf '  %-28s' rivlo-web.wasm && sizes "$page/rivlo-web.wasm"
printf '  %-28s' rivlo-web.mjs && sizes "$page/rivlo-web.mjs"
printf '  %-28s' "the page's own files" && sizes "${page_files[@]/#/$page/}"
mapfile -t code < <(find "$page" -type f ! -path "$page/pictures/*" ! -path "$page/icons/*" | sort)
printf '  %-28s' "all but pictures and icons" && sizes "${code[@]}"
mapfile -t everything < <(find "$page" -type f | sort)
printf '  %-28s' "everything" && sizes "${everything[@]}"

archive=dist/$name.zip
rm -f "$archive"
(cd dist && zip -q -X -9 -r "$name.zip" "$name")
ls -l "$archive"

if [[ $browser_tests == 0 ]]; then
    echo "RIVLO_WEB_BROWSER_TESTS=0: the browser tests are left out"
    exit 0
fi

step "The page in headless Chromium (Linux build without the window, label web)"
cmake -S . -B "$build-browser" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVLO_WERROR=ON -DRIVLO_BUILD_GUI=OFF \
    -DRIVLO_BUILD_BENCHMARKS=OFF -DRIVLO_WEB_PAGE="$(realpath "$page")"
cmake --build "$build-browser" -j "$jobs"
ctest --test-dir "$build-browser" -j "$jobs" -L web --no-tests=ignore
