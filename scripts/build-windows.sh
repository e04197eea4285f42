#!/usr/bin/env bash
# Builds Rivlo's Windows programs (64 bit) on Debian 12 and tests them under Wine:
#   1. installs what it needs (MinGW-w64, Wine, zip, wixl and msitools for the installer, and Xvfb
#      with xdotool for the window's test; as scripts/install-packages.sh does);
#   2. cross-compiles a statically linked Release build with the MinGW-w64 toolchain: rivlo-dat.exe
#      and rivlo.exe, the window drawn with the Windows API;
#   3. checks that the programs import only Windows' own DLLs;
#   4. runs the Windows tests under Wine, among them the comparison of rivlo-dat.exe with a Linux
#      build of rivlo-dat on the same team files and CSVs, byte for byte, rivlo.exe driven at the
#      keyboard on a virtual display, and the installer installed, upgraded and removed (labels
#      windows-ui, windows-msi);
#   5. writes dist/rivlo-<version>-windows-x64.zip with the programs, LEGGIMI.txt and LICENSE.txt,
#      and beside it the per-user installer dist/rivlo-<version>-windows-x64.msi.
# Usage: scripts/build-windows.sh [BUILD_DIR]   (default build-windows; the Wine prefix lives in it)
# RIVLO_REFERENCE_RIVLO_DAT names a Linux rivlo-dat already built; without it one is built beside.
# No display is needed: the window's test starts an Xvfb of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}

scripts/install-packages.sh --only-windows
source scripts/need.sh
need cmake ninja g++ x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump x86_64-w64-mingw32-strip \
    /usr/lib/wine/wine64 /usr/lib/wine/wineserver64 zip wixl msibuild msiinfo Xvfb xdotool

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
step() { printf '\n==> %s\n' "$*"; }

version=$(sed -n 's/^project(Rivlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [[ -z $version ]]; then
    echo "build-windows.sh: no version in project() of CMakeLists.txt" >&2
    exit 1
fi

reference=${RIVLO_REFERENCE_RIVLO_DAT:-}
if [[ -z $reference ]]; then
    step "Linux rivlo-dat, the reference the Windows one is compared with"
    cmake -S . -B "$build-linux-reference" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVLO_WERROR=ON \
        -DRIVLO_BUILD_GUI=OFF -DRIVLO_BUILD_TESTS=OFF -DRIVLO_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$build-linux-reference" -j "$jobs" --target rivlo-dat
    reference=$PWD/$build-linux-reference/cli/rivlo-dat
fi

step "Windows build (MinGW-w64, Release, statically linked)"
cmake -S . -B "$build" -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DRIVLO_WERROR=ON -DRIVLO_BUILD_BENCHMARKS=OFF \
    -DRIVLO_REFERENCE_RIVLO_DAT="$(realpath "$reference")"
cmake --build "$build" -j "$jobs"

step "Imported DLLs: Windows' own only"
# What every Windows has: the system's own libraries and the C runtime that comes with it.
system_dll='^(kernel32|user32|gdi32|shell32|advapi32|comdlg32|comctl32|ole32|oleaut32|oleacc|shlwapi|uxtheme|dwmapi|imm32|winmm|version|ws2_32|bcrypt|crypt32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
# The Wine prefixes (wine-prefix, wine-prefix-ui) hold Wine's own programs: not ours.
mapfile -t programs < <(find "$build" -path "$build/wine-prefix*" -prune -o -name '*.exe' -type f -print | sort)
if [[ ${#programs[@]} -eq 0 ]]; then
    echo "build-windows.sh: no programs in $build" >&2
    exit 1
fi
foreign=0
for program in "${programs[@]}"; do
    while read -r dll; do
        if ! grep -qiE "$system_dll" <<<"$dll"; then
            echo "  $program imports $dll, which Windows does not have" >&2
            foreign=1
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
if [[ $foreign -ne 0 ]]; then
    exit 1
fi
echo "${#programs[@]} programs"
for program in cli/rivlo-dat.exe app/rivlo.exe; do
    echo "$(basename "$program") imports:"
    x86_64-w64-mingw32-objdump -p "$build/$program" | sed -n 's/^[[:space:]]*DLL Name: /  /p'
done

step "Windows tests under Wine"
ctest --test-dir "$build" -j "$jobs" -LE fuzz
# The tests' Wine server lingers a minute for the next program: none comes.
WINEPREFIX=$(realpath "$build")/wine-prefix /usr/lib/wine/wineserver -k 2>/dev/null || true

step "dist/rivlo-$version-windows-x64.zip"
package=$build/package
mkdir -p dist
packaging/windows/stage.sh "$build/app/rivlo.exe" "$build/cli/rivlo-dat.exe" "$package"
ls -l "$package"/*.exe
archive=dist/rivlo-$version-windows-x64.zip
rm -f "$archive"
(cd "$package" && zip -q -X -9 "$OLDPWD/$archive" ./*)
ls -l "$archive"
listing=$(zip -sf "$archive")
echo "$listing"
contents=$(awk '/^  / { print $1 }' <<<"$listing" | LC_ALL=C sort | paste -sd ' ')
if [[ $contents != "LEGGIMI.txt LICENSE.txt rivlo-dat.exe rivlo.exe" ]]; then
    echo "build-windows.sh: $archive holds $contents" >&2
    exit 1
fi

step "dist/rivlo-$version-windows-x64.msi"
installer=dist/rivlo-$version-windows-x64.msi
packaging/windows/build-msi.sh "$package" "$version" "$installer"
ls -l "$installer"
contents=$(msiinfo export "$installer" File | awk -F'\t' 'NR > 3 { print $3 }' | LC_ALL=C sort | paste -sd ' ')
if [[ $contents != "LEGGIMI.txt LICENSE.txt rivlo-dat.exe rivlo-installato.txt rivlo.exe" ]]; then
    echo "build-windows.sh: $installer holds $contents" >&2
    exit 1
fi
echo "$contents"
