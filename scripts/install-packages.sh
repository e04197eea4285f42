#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Rivlo need. scripts/need.sh
# names the package of each program the scripts run; every one of them is in these lists.
# Usage: scripts/install-packages.sh [--windows | --only-windows]
#   --windows       also what building the Windows programs needs (MinGW-w64, Wine, zip, wixl)
#   --only-windows  only what scripts/build-windows.sh needs
# As root it calls apt-get directly (a minimal Debian has no sudo); otherwise it uses sudo,
# and without sudo it prints the exact line to run as root and stops.
set -euo pipefail

linux_packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth imagemagick fonts-dejavu-core
    qt6-translations-l10n desktop-file-utils appstream dpkg dpkg-dev file
    clang-format-14 valgrind strace
)
# The cross compiler, Wine to run the Windows tests, GoogleTest's sources (libgtest-dev) to build
# it for Windows, and a Linux build of rivlo-dat to compare the Windows one with; a virtual display
# with a keyboard (xvfb, xdotool) for the test of rivlo.exe; wixl and msitools for the installer.
windows_packages=(
    cmake ninja-build g++ libgtest-dev
    g++-mingw-w64-x86-64-posix wine64 zip wixl msitools
    xvfb xdotool
)

case "${1:-}" in
"") packages=("${linux_packages[@]}") ;;
--windows) packages=("${linux_packages[@]}" "${windows_packages[@]}") ;;
--only-windows) packages=("${windows_packages[@]}") ;;
*)
    echo "Usage: $0 [--windows | --only-windows]" >&2
    exit 2
    ;;
esac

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
