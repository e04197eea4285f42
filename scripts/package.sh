#!/usr/bin/env bash
# Builds the Debian package of Rivlo (the window, rivlo-dat, man pages, desktop entry, icons and
# metainfo) into dist/, and checks that it holds every file.
#
# Usage: scripts/package.sh      (build folder: build-package/, or $RIVLO_PACKAGE_BUILD_DIR)
# Install it with: apt-get install ./dist/rivlo_<version>-1_<arch>.deb
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RIVLO_PACKAGE_BUILD_DIR:-"$root/build-package"}
dist="$root/dist"

"$root/scripts/install-packages.sh"
source "$root/scripts/need.sh"
need cmake ninja g++ dpkg-buildflags dpkg-deb dpkg-shlibdeps file

# Debian's hardening flags (fortified functions, stack protector, read-only relocations, bind now).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DRIVLO_BUILD_GUI=ON \
    -DRIVLO_BUILD_TESTS=OFF -DRIVLO_BUILD_BENCHMARKS=OFF "-DCMAKE_CXX_FLAGS=$cxxflags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" >/dev/null
cmake --build "$build" --target rivlo rivlo-dat rivlo_installed_docs

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
mkdir -p "$dist"
for deb in "$out"/*.deb; do
    cp "$deb" "$dist/"
    version=$(dpkg-deb -f "$deb" Version)
    bash "$root/tests/packaging/deb_contents.sh" "${version%-*}" "$dist/$(basename "$deb")" >/dev/null
    echo "$dist/$(basename "$deb")"
done
