#!/bin/sh
# validate.sh desktop|metainfo FILE: runs the desktop's own validator over FILE and fails on any
# error, warning or note. Skips (exit 77) when the validator is not installed
# (packages desktop-file-utils and appstream; scripts/install-packages.sh installs them).
set -u
kind=$1
file=$2
case $kind in
desktop) tool=desktop-file-validate package=desktop-file-utils ;;
metainfo) tool=appstreamcli package=appstream ;;
*) echo "validate.sh: unknown kind $kind" >&2; exit 2 ;;
esac
if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (Debian package $package; scripts/install-packages.sh installs it)" >&2
    exit 77
fi
if [ "$kind" = desktop ]; then
    out=$(desktop-file-validate "$file" 2>&1)
else
    out=$(appstreamcli validate --no-net --no-color "$file" 2>&1)
fi
rc=$?
printf '%s\n' "$out"
if [ $rc -ne 0 ] || printf '%s\n' "$out" | grep -Eq '^(E|W|I|error|warning|hint):|: (error|warning|hint):'; then
    echo "validate.sh: $tool does not find $file clean" >&2
    exit 1
fi
