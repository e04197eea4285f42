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

if [[ ! -f $WINEPREFIX/system.reg ]]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Tests run in parallel: one of them creates the prefix, the others wait for it.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        "$wine" wineboot --init >/dev/null 2>&1 || true
        "${wine%64}server" -w 2>/dev/null || true
    fi
    flock -u 9
    exec 9>&-
fi

exec "$wine" "$@"
