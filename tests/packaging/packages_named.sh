#!/usr/bin/env bash
# packages_named.sh SOURCE_DIR: every package that scripts/need.sh names for a missing program is
# one that scripts/install-packages.sh installs, and every script that installs packages also
# checks its programs with need, so that a new machine learns of a missing package from the
# script it runs, never from a failing test.
set -euo pipefail
root=$1
source "$root/scripts/need.sh"

installed=$(
    eval "$(sed -n '/^linux_packages=(/,/^)/p; /^windows_packages=(/,/^)/p; /^web_packages=(/,/^)/p' \
        "$root/scripts/install-packages.sh")"
    printf '%s\n' "${linux_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}"
)
failed=0
for program in "${!rivlo_package_of[@]}"; do
    package=${rivlo_package_of[$program]}
    if ! grep -qxF "$package" <<<"$installed"; then
        echo "scripts/need.sh names $package for $program, but scripts/install-packages.sh never installs it" >&2
        failed=1
    fi
done
for script in "$root"/scripts/*.sh; do
    case ${script##*/} in install-packages.sh | need.sh) continue ;; esac
    if grep -q 'install-packages.sh' "$script" && ! grep -qE '^\s*need ' "$script"; then
        echo "${script#"$root"/} installs packages but checks none of its programs with need" >&2
        failed=1
    fi
done
# need itself names the package and the line to run, and stops the script.
out=$(bash -c 'source "$1/scripts/need.sh"; need cmake /nonexistent/wine64-of-test 2>&1' _ "$root" || true)
if [[ $out == *"need.sh: no package known"* ]]; then
    : # an unknown program is a fault of the table, said as such
else
    echo "need did not refuse a program missing from its table: $out" >&2
    failed=1
fi
rivlo_package_of[/nonexistent/xdotool]=xdotool
set +e
out=$(need /nonexistent/xdotool 2>&1)
rc=$?
set -e
if [[ $rc -ne 1 || $out != *"/nonexistent/xdotool (Debian package xdotool)"* || $out != *"apt-get install -y --no-install-recommends xdotool"* ]]; then
    echo "need did not name the missing program's package (exit $rc): $out" >&2
    failed=1
fi
exit $failed
