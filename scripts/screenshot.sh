#!/usr/bin/env bash
# Builds Rivlo, opens its window on a virtual X display (Xvfb) and saves a picture of the window
# as docs/screenshot-qt.png (or the file given).
#
# Usage: scripts/screenshot.sh [OUTPUT.png]   (build folder: build/, or $RIVLO_BUILD_DIR)
#        scripts/screenshot.sh --prima-squadra [OUTPUT.png]
#            types, as the README's first team does, the team, a first player added with Avanti
#            and a second player, and saves that picture as docs/prima-squadra.png (or the file
#            given). Nothing is saved: the window's team folder is a temporary one.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RIVLO_BUILD_DIR:-"$root/build"}
typed=${RIVLO_SCREENSHOT_TYPED:-0}
if [[ ${1:-} == --prima-squadra ]]; then
    typed=1
    shift
fi
if [[ $typed == 1 ]]; then
    out=$(realpath -m "${1:-"$root/docs/prima-squadra.png"}")
else
    out=$(realpath -m "${1:-"$root/docs/screenshot-qt.png"}")
fi
caption="Create File .DAT Team WE2K2"

# Types into the window with the focus where the README's walkthrough puts it: the team from
# "N° Squadra" on, each box left with Enter, and two players.
type_first_team() {
    local window
    window=$(xdotool search --name "$caption" | head -n 1)
    box() { xdotool type --delay 20 "$1"; xdotool key Return; sleep 0.1; }
    pick() { xdotool key --delay 20 $(printf 'Down %.0s' $(seq "$1")) Return; sleep 0.1; }
    # N° Squadra: Frame4 (120 twips from the left) + 7200, 600 twips from the top; 15 twips a pixel
    xdotool mousemove --window "$window" 500 49 click 1
    sleep 0.2
    box 12; box TIG; box "Squadra di prova"; box Tigri
    # Fuori ruolo, Piede preferito, Colore Scarpa, Età, Corporatura, Altezza, Ruolo, Nome
    pick 2; pick 1; pick 1; box 27; pick 5; box 182; pick 8; box "bruno neri"
    xdotool key alt+v
    sleep 0.3
    # The second player, from Nome on: Stile Barba, Colore Barba, Colore Pelle, Stile Capelli,
    # Colore Capelli follow it.
    box "luca verdi"; pick 3; pick 2; pick 2; pick 5; pick 4
    sleep 0.3
}

# Inside the virtual display: start the program, wait for its window, capture it, end it.
if [[ "${RIVLO_SCREENSHOT_INSIDE:-}" == 1 ]]; then
    teams=$(mktemp -d)
    "$build/app/rivlo" --cartella "$teams" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; rm -rf "$teams"' EXIT
    for _ in $(seq 100); do
        if xwininfo -name "$caption" >/dev/null 2>&1; then
            break
        fi
        sleep 0.1
    done
    sleep 1 # let the first paint finish
    if [[ $typed == 1 ]]; then
        type_first_team
    fi
    import -window "$caption" "$out"
    exit 0
fi

"$root/scripts/install-packages.sh"
source "$root/scripts/need.sh"
need cmake ninja g++ xvfb-run Xvfb xauth import
if [[ $typed == 1 ]]; then
    need xdotool
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVLO_BUILD_GUI=ON -DRIVLO_BUILD_TESTS=OFF \
    -DRIVLO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target rivlo

mkdir -p "$(dirname "$out")"
RIVLO_SCREENSHOT_INSIDE=1 RIVLO_SCREENSHOT_TYPED=$typed xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$root/scripts/screenshot.sh" "$out"
echo "Saved $out"
