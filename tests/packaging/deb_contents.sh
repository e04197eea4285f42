#!/usr/bin/env bash
# deb_contents.sh VERSION DEB | VERSION --build BUILD_DIR
# Lists the Debian package (dpkg-deb -c) and fails unless it holds exactly the files an installed
# Rivlo needs, with dependencies computed from the programs' libraries and Qt's Italian texts
# recommended. With --build it first makes the package from BUILD_DIR with CPack, into a
# temporary folder. Skips (exit 77), naming the Debian package, without dpkg-deb, dpkg-shlibdeps or
# file (which CPack runs to find the programs among the files).
set -euo pipefail
version=$1
shift
for tool in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev file:file; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        echo "${tool%%:*} is not installed (Debian package ${tool#*:}; scripts/install-packages.sh installs it)" >&2
        exit 77
    fi
done

if [[ $1 == --build ]]; then
    build=$2
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
        cat "$out/cpack.log" >&2
        exit 1
    }
    deb=$(ls "$out"/*.deb)
else
    deb=$1
fi

id=io.github.rivlo.Rivlo
expected=(
    ./usr/bin/rivlo
    ./usr/bin/rivlo-dat
    ./usr/share/applications/$id.desktop
    ./usr/share/doc/rivlo/changelog.Debian.gz
    ./usr/share/doc/rivlo/copyright
    ./usr/share/man/it/man1/rivlo-dat.1.gz
    ./usr/share/man/it/man1/rivlo.1.gz
    ./usr/share/metainfo/$id.metainfo.xml
)
for size in 16 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done

status=0
listing=$(dpkg-deb -c "$deb")
echo "$listing"
actual=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [[ $actual != "$wanted" ]]; then
    echo "the package's files differ from the expected ones:" >&2
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
    status=1
fi

field() { dpkg-deb -f "$deb" "$1"; }
check_field() {
    local name=$1 pattern=$2 value
    value=$(field "$name")
    echo "$name: $value"
    if ! grep -Eq "$pattern" <<<"$value"; then
        echo "$name does not match $pattern" >&2
        status=1
    fi
}
check_field Package '^rivlo$'
check_field Version "^${version//./\\.}-1\$"
check_field Depends 'libqt6widgets6'
check_field Depends 'libc6'
check_field Recommends '^qt6-translations-l10n$'
# The licence, in Debian's machine-readable form, and the text the project ships with it.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/rivlo/copyright)
if ! grep -qx 'License: MIT' <<<"$copyright" || ! grep -q 'Permission is hereby granted, free of charge' <<<"$copyright"; then
    echo "the package's copyright file does not give the MIT licence" >&2
    status=1
fi
exit $status
