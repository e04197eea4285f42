#!/usr/bin/env bash
# Opens rivlo.exe under Wine on a virtual X display (Xvfb, 96 dpi) and saves a picture of its window,
# caption included, as docs/screenshot-windows.png (or the file given). Wine draws the caption
# itself, in a Wine desktop of its own. With --client the picture holds the client area only
# (794 × 575 at 96 dpi), to lay beside the Qt window's (scripts/screenshot.sh). Wine draws with the
# fonts Windows has (Debian's fonts-wine: Marlett for the caption's buttons, Tahoma).
#
# Usage: scripts/screenshot-windows.sh [--client] [OUTPUT.png]
#   (Windows build folder: build-windows/, or $RIVLO_WINDOWS_BUILD_DIR; scripts/build-windows.sh makes it)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RIVLO_WINDOWS_BUILD_DIR:-"$root/build-windows"}
client=0
if [[ ${1:-} == --client ]]; then
    client=1
    shift
fi
out=$(realpath -m "${1:-"$root/docs/screenshot-windows.png"}")
caption="Create File .DAT Team WE2K2"
wine_fonts=/usr/share/wine/fonts
exe=$build/app/rivlo.exe
if [[ ! -f $exe ]]; then
    echo "screenshot-windows.sh: no $exe; build it first (scripts/build-windows.sh)" >&2
    exit 1
fi

# Inside the virtual display: start the program in a Wine desktop, wait for its window, capture
# it, end it.
if [[ "${RIVLO_SCREENSHOT_INSIDE:-}" == 1 ]]; then
    export RIVLO_WINEPREFIX=$build/wine-prefix-ui
    wine=${RIVLO_WINE:-/usr/lib/wine/wine64}
    trap 'WINEPREFIX=$RIVLO_WINEPREFIX "${wine%64}server" -k 2>/dev/null || true' EXIT
    # Wine's own fonts (fonts-wine) are one of the folders it takes fonts from.
    "$root/cmake/wine-run.sh" reg add 'HKCU\Software\Wine\Fonts' /v Path /t REG_SZ /d "Z:${wine_fonts//\//\\}" /f \
        >/dev/null 2>&1
    "$root/cmake/wine-run.sh" explorer /desktop=Rivlo,820x640 "$exe" >/dev/null 2>&1 &
    for _ in $(seq 300); do
        if xdotool search --onlyvisible --name "^$caption\$" >/dev/null 2>&1; then
            break
        fi
        sleep 0.1
    done
    sleep 2 # let the first paint finish
    # The window's frame lies at the desktop's corner: 3 pixels of border, then the caption.
    eval "$(xdotool search --onlyvisible --name "^$caption\$" getwindowgeometry --shell | head -n 5)"
    if [[ $client == 1 ]]; then
        import -window root -crop "794x575+3+$((HEIGHT - 575 - 3))" +repage "$out"
    else
        import -window root -crop "${WIDTH}x${HEIGHT}+0+0" +repage "$out"
    fi
    exit 0
fi

"$root/scripts/install-packages.sh" --windows
source "$root/scripts/need.sh"
need /usr/lib/wine/wine64 xvfb-run Xvfb xauth xdotool import
# The fonts Windows has: without Marlett, Wine draws the title bar's buttons as the letters "0 1 r".
for font in marlett.ttf tahoma.ttf; do
    if [[ ! -f $wine_fonts/$font ]]; then
        echo "screenshot-windows.sh: Wine has no $font; install the Debian package fonts-wine" \
            "(scripts/install-packages.sh --windows)" >&2
        exit 1
    fi
done

mkdir -p "$(dirname "$out")"
RIVLO_SCREENSHOT_INSIDE=1 xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$root/scripts/screenshot-windows.sh" \
    $([[ $client == 1 ]] && echo --client) "$out"
echo "Saved $out"
