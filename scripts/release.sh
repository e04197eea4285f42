#!/usr/bin/env bash
# Builds every file of a release into dist/ and runs every test, from a fresh Debian 12 machine on,
# as .github/workflows/release.yml does for a version tag:
#   1. scripts/test.sh: every test; on the way it writes the Windows zip and installer
#      (scripts/build-windows.sh) and the web zip (scripts/build-web.sh) into dist/;
#   2. scripts/package.sh: the Debian package, into dist/;
#   3. checks that the four files are there with the version of project() in CMakeLists.txt, and
#      prints them, one a line.
# Usage: scripts/release.sh [TAG]   TAG, when given, must be v<version> (v0.1.0): a tag that names
#        another version than the sources stops before anything is built.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(Rivlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [[ -z $version ]]; then
    echo "release.sh: no version in project() of CMakeLists.txt" >&2
    exit 1
fi
tag=${1:-}
if [[ -n $tag && $tag != "v$version" ]]; then
    echo "release.sh: the tag $tag does not name the version of CMakeLists.txt, $version (tag it v$version)" >&2
    exit 1
fi

scripts/test.sh
scripts/package.sh

arch=$(dpkg --print-architecture)
shopt -s nullglob
debs=(dist/rivlo_"$version"-*_"$arch".deb)
shopt -u nullglob
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "release.sh: expected one dist/rivlo_${version}-*_$arch.deb, found ${#debs[@]}" >&2
    exit 1
fi
files=(dist/rivlo-"$version"-windows-x64.zip dist/rivlo-"$version"-windows-x64.msi "${debs[0]}"
       dist/rivlo-"$version"-web.zip)
for file in "${files[@]}"; do
    if [[ ! -s $file ]]; then
        echo "release.sh: $file is missing" >&2
        exit 1
    fi
done
printf '\n==> The release files of %s\n' "$version"
printf '%s\n' "${files[@]}"
