#!/usr/bin/env bash
# Builds Rivlo and runs every test, from a fresh Debian 12 machine on, once the C++ files are
# checked to follow .clang-format:
#   1. everything (window included) with g++, warnings as errors; unit, window and benchmark
#      smoke tests;
#   2. the tests without the window again under AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. the fuzz targets with clang and libFuzzer, each for a bounded time;
#   4. the Windows programs, cross-built with MinGW-w64 and tested under Wine, compared byte for
#      byte with the Linux build, and packed into dist/ (scripts/build-windows.sh);
#   5. the browser page: the WebAssembly module built with emscripten and tested under node, the
#      page packed into dist/ and tested in headless Chromium (scripts/build-web.sh).
# Build folders go under build-ci/. No display is needed: the window tests run offscreen.
#
# Usage: scripts/test.sh                  everything, as CI runs it
#        scripts/test.sh --only linux     steps 1 to 3 (and the formatting), the Linux packages only
#        scripts/test.sh --only windows   step 4 alone
#        scripts/test.sh --only web       step 5 alone
set -euo pipefail
cd "$(dirname "$0")/.."

only=
if [[ $# -eq 2 && $1 == --only && $2 =~ ^(linux|windows|web)$ ]]; then
    only=$2
elif [[ $# -ne 0 ]]; then
    echo "Usage: $0 [--only linux|windows|web]" >&2
    exit 2
fi
part() { [[ -z $only || $only == "$1" ]]; }

if [[ -z $only ]]; then
    scripts/install-packages.sh --windows --web
elif [[ $only == linux ]]; then
    scripts/install-packages.sh
fi
source scripts/need.sh
if part linux; then
    need cmake ninja g++ clang++ clang-format-14 file dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli groff
fi

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

step() { printf '\n==> %s\n' "$*"; }

if part linux; then
    step "Formatting (clang-format-14, .clang-format at the top)"
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror

    step "Build and test (g++, warnings as errors)"
    cmake -S . -B build-ci/main -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVLO_WERROR=ON
    cmake --build build-ci/main -j "$jobs"
    ctest --test-dir build-ci/main -j "$jobs" -LE fuzz

    step "Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake -S . -B build-ci/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRIVLO_WERROR=ON \
        -DRIVLO_SANITIZE="address;undefined" -DRIVLO_BUILD_GUI=OFF -DRIVLO_BUILD_BENCHMARKS=OFF
    cmake --build build-ci/sanitize -j "$jobs"
    ctest --test-dir build-ci/sanitize -j "$jobs" -L unit

    step "Fuzzing (clang, libFuzzer)"
    cmake -S . -B build-ci/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DRIVLO_FUZZ=ON -DRIVLO_BUILD_GUI=OFF -DRIVLO_BUILD_BENCHMARKS=OFF
    cmake --build build-ci/fuzz -j "$jobs" --target rivlo_fuzz_team_file rivlo_fuzz_player_line rivlo_fuzz_csv
    ctest --test-dir build-ci/fuzz -L fuzz
fi

if part windows; then
    step "Windows programs under Wine"
    windows_start=$SECONDS
    # The Linux rivlo-dat of step 1; alone, build-windows.sh builds one of its own.
    reference=build-ci/main/cli/rivlo-dat
    if [[ -n $only && ! -x $reference ]]; then
        reference=
    fi
    RIVLO_REFERENCE_RIVLO_DAT=$reference scripts/build-windows.sh build-ci/windows
    echo "Windows stage: $((SECONDS - windows_start)) s"
fi

if part web; then
    step "Browser page (emscripten, headless Chromium)"
    web_start=$SECONDS
    scripts/build-web.sh build-ci/web
    echo "Browser stage: $((SECONDS - web_start)) s"
fi

if [[ -z $only ]]; then
    step "All tests passed"
else
    step "The $only tests passed"
fi
