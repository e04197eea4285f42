#!/usr/bin/env bash
# Pictures of the roster list's menu and of the two dialogs of its tools, on a virtual X display
# (Xvfb, 96 dpi): the window holding a whole team, its menu opened with the right button, the
# overall's input ("Valutazioni da una media…") and the list of what differs from another team file
# ("Confronta con un file…"). Saved in docs/ as menu-qt.png, media-qt.png and confronto-qt.png, or
# with --windows from rivlo.exe under Wine as menu-windows.png, media-windows.png and
# confronto-windows.png, or with --web from the page in headless Chromium (1024 × 768, as
# scripts/screenshot-web.sh takes it) as menu-web.png, media-web.png and confronto-web.png. Nothing
# is saved by the window: its team folder is a temporary one.
#
# Usage: scripts/screenshot-tools.sh [--windows | --web]
#   (build folder: build/ or $RIVLO_BUILD_DIR; for Windows build-windows/ or $RIVLO_WINDOWS_BUILD_DIR;
#   the built page: $RIVLO_WEB_PAGE, or dist/rivlo-<version>-web)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
view=qt
if [[ ${1:-} == --windows ]]; then
    view=windows
elif [[ ${1:-} == --web ]]; then
    view=web
fi
caption="Create File .DAT Team WE2K2"
wine_fonts=/usr/share/wine/fonts

# A team file (CR LF) named $1, the team called $2, its player 2 $3, with $4 players (23 when not
# given) whose numbers are shifted by $5 from the fifth on.
write_team() {
    local players=${4:-23} shift=${5:-0}
    local names=(Rossi "$3" Mazzè "De La rosa" Bianchi Verdi Neri Gialli Conti Galli Ricci Costa Greco Bruno Rizzo
        Fabbri Moretti Barbieri Lombardi Marini Leone Serra Gallo)
    local numbers=(-2140143616,0,0 31860084,1792252205,1223215576 -2115623564,1792252205,1223215576)
    {
        printf '[data]\r\nintro=Squadra di prova\r\nid=n12\r\nlongname=%s\r\nshortname=TIG\r\n' "$2"
        for k in $(seq "$players"); do
            printf 'p%d=%s,%s\r\n' "$k" "${numbers[$(((k + (k >= 5 ? shift : 0)) % 3))]}" "${names[$((k - 1))]}"
        done
    } | iconv -f UTF-8 -t WINDOWS-1252 >"$1"
}

if [[ "${RIVLO_SCREENSHOT_INSIDE:-}" == 1 ]]; then
    teams=$(mktemp -d)
    write_team "$teams/Tigri.DAT" Tigri "Ugo Tenni"
    write_team "$teams/Leoni.DAT" Leoni "Ugo Terni" 22 1
    if [[ $view == qt ]]; then
        "$RIVLO_BUILD/app/rivlo" --cartella "$teams" "$teams/Tigri.DAT" &
        pid=$!
        trap 'kill "$pid" 2>/dev/null || true; rm -rf "$teams"' EXIT
    else
        export RIVLO_WINEPREFIX=$RIVLO_BUILD/wine-prefix-ui
        wine=${RIVLO_WINE:-/usr/lib/wine/wine64}
        trap 'WINEPREFIX=$RIVLO_WINEPREFIX "${wine%64}server" -k 2>/dev/null || true; rm -rf "$teams"' EXIT
        "$root/cmake/wine-run.sh" reg add 'HKCU\Software\Wine\Fonts' /v Path /t REG_SZ \
            /d "Z:${wine_fonts//\//\\}" /f >/dev/null 2>&1
        "$root/cmake/wine-run.sh" explorer /desktop=Rivlo,1000x700 "$RIVLO_BUILD/app/rivlo.exe" --cartella \
            "Z:${teams//\//\\}" "Z:${teams//\//\\}\\Tigri.DAT" >/dev/null 2>&1 &
    fi
    for _ in $(seq 300); do
        if xdotool search --onlyvisible --name "^$caption\$" >/dev/null 2>&1; then
            break
        fi
        sleep 0.1
    done
    sleep 2 # let the first paint finish
    window=$(xdotool search --onlyvisible --name "^$caption\$" | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window" | head -n 5)"
    # What the window covers, and room below and to the right of it for a menu or a dialog.
    shot() { import -window root -crop "${WIDTH}x$((HEIGHT + 40))+$X+$Y" +repage "$1"; }
    # The roster list: from 6240 to 11535 twips across, from 4320 down; 15 twips a pixel. The
    # second player's line, then the right button a few lines below it.
    xdotool mousemove --window "$window" 560 385 click 1
    sleep 0.3
    xdotool mousemove --window "$window" 520 400 click 3
    sleep 0.8
    shot "$RIVLO_OUT/menu-$view.png"
    xdotool key Escape
    sleep 0.3
    # The overall's input: the menu's V, then 17 typed.
    xdotool mousemove --window "$window" 520 400 click 3
    sleep 0.5
    xdotool key v
    sleep 0.8
    xdotool type --delay 50 17
    sleep 0.3
    shot "$RIVLO_OUT/media-$view.png"
    xdotool key Escape
    sleep 0.3
    # The comparison with Leoni.DAT: the menu's O, the file's name in the file dialog, Enter.
    xdotool mousemove --window "$window" 520 400 click 3
    sleep 0.5
    xdotool key o
    sleep 1.5
    xdotool type --delay 30 Leoni.DAT
    xdotool key Return
    sleep 1.5
    shot "$RIVLO_OUT/confronto-$view.png"
    xdotool key Escape
    exit 0
fi

if [[ $view == web ]]; then
    version=$(sed -n 's/^project(Rivlo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
    page=$(realpath -m "${RIVLO_WEB_PAGE:-"$root/dist/rivlo-$version-web"}")
    if [[ ! -f $page/index.html ]]; then
        echo "screenshot-tools.sh: no page in $page; build it first (scripts/build-web.sh)" >&2
        exit 1
    fi
    python=/usr/bin/python3
    [[ -x $python ]] || python=python3
    teams=$(mktemp -d)
    trap 'rm -rf "$teams"' EXIT
    write_team "$teams/Tigri.DAT" Tigri "Ugo Tenni"
    write_team "$teams/Leoni.DAT" Leoni "Ugo Terni" 22 1
    # The driver's requests: the team dropped on the page, the second player's line clicked, then
    # each picture with the menu or the dialog left open.
    step() { printf '{"do":"send","step":%s}\n' "$1"; }
    key() { printf '{"do":"keys","keys":[{"key":"%s"}]}\n' "$1"; }
    shot() { printf '{"do":"screenshot","path":"%s"}\n' "$root/docs/$1-web.png"; }
    requests() {
        printf '{"do":"start","folder":"%s","width":1024,"height":768}\n' "$teams"
        step '{"what":"Drop","text":"Tigri.DAT"}'
        step '{"what":"ClickLine","number":8}'
        printf '{"do":"holdTools","on":true}\n'
        step '{"what":"RightClick","control":"listDat"}'
        shot menu
        key Escape
        step '{"what":"RightClick","control":"listDat"}'
        key v
        key 1
        key 7
        shot media
        key Escape
        printf '{"do":"prepareFile","path":"%s"}\n' "$teams/Leoni.DAT"
        step '{"what":"RightClick","control":"listDat"}'
        step '{"what":"Key","key":"O","modifiers":{}}'
        shot confronto
        printf '{"do":"stop"}\n'
    }
    answers=$(requests | RIVLO_WEB_PAGE=$page "$python" "$root/tests/web/driver.py")
    if grep -q '"ok": false' <<<"$answers"; then
        grep '"ok": false' <<<"$answers" >&2
        exit 1
    fi
    echo "Saved the pictures of the roster menu and its dialogs in $root/docs"
    exit 0
fi

"$root/scripts/install-packages.sh" $([[ $view == windows ]] && echo --windows)
source "$root/scripts/need.sh"
need xvfb-run Xvfb xauth xdotool import iconv
if [[ $view == qt ]]; then
    need cmake ninja g++
    build=${RIVLO_BUILD_DIR:-"$root/build"}
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVLO_BUILD_GUI=ON -DRIVLO_BUILD_TESTS=OFF \
        -DRIVLO_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$build" --target rivlo
else
    need /usr/lib/wine/wine64
    build=${RIVLO_WINDOWS_BUILD_DIR:-"$root/build-windows"}
    if [[ ! -f $build/app/rivlo.exe ]]; then
        echo "screenshot-tools.sh: no $build/app/rivlo.exe; build it first (scripts/build-windows.sh)" >&2
        exit 1
    fi
fi
RIVLO_SCREENSHOT_INSIDE=1 RIVLO_BUILD=$build RIVLO_OUT="$root/docs" xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" \
    "$root/scripts/screenshot-tools.sh" "$@"
echo "Saved the pictures of the roster menu and its dialogs in $root/docs"
