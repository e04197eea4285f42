#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Rivlo need. scripts/need.sh
# names the package of each program the scripts run; every one of them is in these lists.
# Usage: scripts/install-packages.sh [--windows] [--web] | --only-windows | --only-web
#   --windows       also what building the Windows programs needs (MinGW-w64, Wine, zip, wixl)
#   --web           also what building the browser page and testing it in a browser needs
#                   (emscripten, node, Chromium and its driver, Selenium, zip)
#   --only-windows  only what scripts/build-windows.sh needs
#   --only-web      only what scripts/build-web.sh needs without the browser tests
# As root it calls apt-get directly (a minimal Debian has no sudo); otherwise it uses sudo,
# and without sudo it prints the exact line to run as root and stops.
set -euo pipefail

# nlohmann-json3-dev: the Linux tests of the page's glue hold its values as JSON values.
linux_packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config zlib1g-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
    xvfb xauth xdotool imagemagick fonts-dejavu-core groff-base
    qt6-translations-l10n desktop-file-utils appstream dpkg dpkg-dev file
    clang-format-14 valgrind strace
)
# The cross compiler, Wine to run the Windows tests, GoogleTest's sources (libgtest-dev) to build
# it for Windows, zlib for Windows (libz-mingw-w64-dev) for the picture generator, and a Linux
# build of rivlo-dat to compare the Windows one with; a virtual display with a keyboard (xvfb,
# xdotool) for the test of rivlo.exe; wixl and msitools for the installer; the fonts of Windows
# that Wine lacks without fonts-wine (Marlett draws the buttons of a window's title bar, Tahoma the
# system's texts), for rivlo.exe to look on the screen as it does on Windows.
windows_packages=(
    cmake ninja-build g++ libgtest-dev
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 fonts-wine zip wixl msitools
    xvfb xdotool
)

# emscripten (clang and its libc++ for WebAssembly; node-acorn for its optimiser comes with it)
# and node to run the module's tests, GoogleTest's sources to build it for WebAssembly, esbuild to
# make the page's modules one file, zip for the page's archive and python3 to serve the page;
# Chromium with its driver and Selenium for the page's tests in a browser.
web_packages=(
    cmake ninja-build libgtest-dev
    emscripten nodejs esbuild zip
    python3 chromium chromium-driver python3-selenium
)

usage() {
    echo "Usage: $0 [--windows] [--web] | --only-windows | --only-web" >&2
    exit 2
}
packages=("${linux_packages[@]}")
if [[ $# -eq 1 && $1 == --only-windows ]]; then
    packages=("${windows_packages[@]}")
elif [[ $# -eq 1 && $1 == --only-web ]]; then
    packages=("${web_packages[@]}")
else
    for option in "$@"; do
        case $option in
        --windows) packages+=("${windows_packages[@]}") ;;
        --web) packages+=("${web_packages[@]}") ;;
        *) usage ;;
        esac
    done
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
elif command -v sudo >/dev/null 2>&1; then
    apt=(sudo env DEBIAN_FRONTEND=noninteractive apt-get)
else
    echo "Run this as root first, then start again:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
"${apt[@]}" update
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
