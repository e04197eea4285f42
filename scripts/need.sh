# Sourced by the scripts (bash): `need PROGRAM...` stops the script, before it does anything, when a
# program it runs is missing, and names the Debian package that brings it and the line that
# installs it. scripts/install-packages.sh installs every package named here; a test checks that
# the two lists agree.
# shellcheck shell=bash

# Program (a name looked up on PATH, or an absolute path) -> the Debian 12 package that brings it.
declare -A rivlo_package_of=(
    [cmake]=cmake
    [ctest]=cmake
    [cpack]=cmake
    [ninja]=ninja-build
    [g++]=g++
    [clang++]=clang
    [clang-format-14]=clang-format-14
    [valgrind]=valgrind
    [strace]=strace
    [file]=file
    [dpkg-deb]=dpkg
    [dpkg-buildflags]=dpkg-dev
    [dpkg-shlibdeps]=dpkg-dev
    [desktop-file-validate]=desktop-file-utils
    [appstreamcli]=appstream
    [Xvfb]=xvfb
    [xvfb-run]=xvfb
    [xauth]=xauth
    [xdotool]=xdotool
    [import]=imagemagick
    [groff]=groff-base
    [zip]=zip
    [wixl]=wixl
    [msibuild]=msitools
    [msiinfo]=msitools
    [x86_64-w64-mingw32-g++-posix]=g++-mingw-w64-x86-64-posix
    [x86_64-w64-mingw32-objdump]=g++-mingw-w64-x86-64-posix
    [x86_64-w64-mingw32-strip]=g++-mingw-w64-x86-64-posix
    [/usr/lib/wine/wine64]=wine64
    [/usr/lib/wine/wineserver64]=wine64
    [emcmake]=emscripten
    [em++]=emscripten
    [esbuild]=esbuild
    [node]=nodejs
    [chromium]=chromium
    [chromedriver]=chromium-driver
    [/usr/bin/python3]=python3
)

need() {
    local program missing=() packages=()
    for program in "$@"; do
        if [[ $program == /* ]]; then
            [[ -x $program ]] && continue
        elif command -v "$program" >/dev/null 2>&1; then
            continue
        fi
        local package=${rivlo_package_of[$program]:-}
        if [[ -z $package ]]; then
            echo "need.sh: no package known for $program: add it to scripts/need.sh" >&2
            exit 2
        fi
        missing+=("$program (Debian package $package)")
        packages+=("$package")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    {
        echo "${0##*/}: missing programs:"
        printf '  %s\n' "${missing[@]}"
        echo "Install them with scripts/install-packages.sh --windows, or as root:"
        echo "  apt-get update && apt-get install -y --no-install-recommends $(printf '%s\n' "${packages[@]}" | sort -u | paste -sd ' ')"
    } >&2
    exit 1
}
