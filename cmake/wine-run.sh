#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM.exe ARGS...
# The Wine prefix lies in the build folder (RIVLO_WINEPREFIX, or wine-prefix/ beside the
# program's CMakeCache.txt, or the current folder); the first run creates it.
set -euo pipefail

wine=${RIVLO_WINE:-/usr/lib/wine/wine64}
if [[ ! -x $wine ]]; then
    wine=$(command -v wine64 || command -v wine || true)
fi
if [[ -z $wine ]]; then
    echo "wine-run.sh: Wine is not installed (Debian package wine64)" >&2
    exit 127
fi

if [[ -z ${RIVLO_WINEPREFIX:-} ]]; then
    dir=$(cd "$(dirname "$1")" && pwd)
    while [[ $dir != / && ! -f $dir/CMakeCache.txt ]]; do
        dir=$(dirname "$dir")
    done
    [[ -f $dir/CMakeCache.txt ]] || dir=$PWD
    RIVLO_WINEPREFIX=$dir/wine-prefix
fi
export WINEPREFIX=$RIVLO_WINEPREFIX
# Wine turns the command line and file names into UTF-16 by the locale's character set: it must
# be UTF-8, as the text the tests pass is.
if [[ $(LC_ALL=${LC_ALL:-${LC_CTYPE:-${LANG:-}}} locale charmap 2>/dev/null) != UTF-8 ]]; then
    export LC_ALL=C.UTF-8
fi
export WINEDEBUG=-all
# No desktop integration, no Mono or Gecko installers asked for.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

wineserver=${wine%64}server
[[ -x $wineserver ]] || wineserver=$(command -v wineserver || echo wineserver)

# Tests run in parallel. One of them creates the prefix while the others wait, and the server is
# started here, once, before any program: Wine programs that start their own server side by side,
# or that meet a server shutting down between two tests, can lose their connection to it. It stays
# up for a minute after the last program ends.
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    "$wine" wineboot --init >/dev/null 2>&1 || true
    "$wineserver" -w 2>/dev/null || true
fi
# Returns at once when one is running already. The server keeps none of this script's files open,
# or whoever reads this program's output would wait for the server to end.
"$wineserver" -p60 </dev/null >/dev/null 2>&1 9>&- || true
flock -u 9
exec 9>&-

# Wine still drops a program's connection now and then under load ("wine client error: …
# Connection reset by peer"), as a rule while the program starts: that run is repeated, at most
# twice. The program's error output is therefore passed on once it has ended.
errors=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$errors"' EXIT
for attempt in 1 2 3; do
    status=0
    "$wine" "$@" 2>"$errors" || status=$?
    if [[ $status -eq 0 || $attempt -eq 3 ]] || ! grep -q '^wine client error:' "$errors"; then
        break
    fi
    "$wineserver" -p60 </dev/null >/dev/null 2>&1 || true
done
cat "$errors" >&2
exit "$status"
