#!/usr/bin/env bash
# How rivlo.exe looks under Wine, at 96 and at 144 dpi, on a virtual display of its own (Xvfb),
# judged by the pixels of screenshots and by what rivlo_probe reads back from the window:
#   1. a complete team opened from the command line: the "Valori Totali Squadra" frame shows its
#      caption and its border around the team values, and each outer frame its whole border, also
#      where the next frame begins;
#   2. 182 typed into the height box and the box left: its three digits are drawn whole;
#   3. the text of a combo box sits in the middle of its box, from top to bottom, and the role's
#      longest item, typed, shows whole from its first letter;
#   4. every combo box's drop-down list opens wide enough for its widest item;
#   5. the roster list shows whole lines only, as opened and scrolled to its end;
#   6. rivlo.exe --help lists the roster keys and dropping a file on the window.
# Runs as root and without a display: it starts its own Xvfb.
# Usage: rivlo_exe_look_test.sh RIVLO_EXE WINE_RUN WINE_PREFIX PROBE_EXE
set -euo pipefail

exe=$(realpath "$1")
wine_run=$(realpath "$2")
RIVLO_WINEPREFIX=$(realpath -m "$3")
export RIVLO_WINEPREFIX
probe=$(realpath "$4")

# Room for the window at 144 dpi. A failed look is counted (check) and the next one looked at.
screen_size=1280x1024x24
# shellcheck source=desktop.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

keep_screen() {
    mkdir -p "${TMPDIR:-/tmp}/rivlo-exe-look"
    cp "$1" "${TMPDIR:-/tmp}/rivlo-exe-look/" && echo "   screen kept: ${TMPDIR:-/tmp}/rivlo-exe-look/$(basename "$1")" >&2
}

# A team file of 23 players: Windows-1252, CR LF after every line.
team=$scratch/Tigri.DAT
{
    printf '%s\r\n' "[data]" "intro=Squadra di prova" "id=n12" "longname=Tigri" "shortname=TIG"
    for i in $(seq 23); do
        printf 'p%d=31860084,1792252205,1223215576,Giocatore\r\n' "$i"
    done
} >"$team"
windows_team=$(windows_path "$team")

# The share (in %) of the left, right and bottom sides of a frame on the screenshot where one of
# the side's three outer lines of pixels is not the window's colour (the grey FACE); the sides from
# SKIP pixels below the frame's top, under its caption.
frame_sides() {
    local shot=$1 name=$2 skip=$3 face=$4 x y w h
    read -r x y w h _ <<<"$(probe rect "$name")"
    grey_pixels "$shot" "$x" "$y" "$w" "$h" >"$scratch/sides.txt"
    awk -v w="$w" -v h="$h" -v face="$face" -v top="$skip" '
        $3 != face && $1 <= 2 && $2 >= top { left[$2] = 1 }
        $3 != face && $1 >= w - 3 && $2 >= top { right[$2] = 1 }
        $3 != face && $2 >= h - 3 { bottom[$1] = 1 }
        END {
            l = 0; r = 0; b = 0
            for (y in left) l++
            for (y in right) r++
            for (x in bottom) b++
            printf "%d %d %d\n", 100 * l / (h - top), 100 * r / (h - top), 100 * b / w
        }' "$scratch/sides.txt"
}

look_at_dpi() {
    local dpi=$1
    echo "== $dpi dpi"
    stop_wine
    "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
        fail "could not set the display's DPI to $dpi"
    stop_wine # every program from now on starts at this DPI

    (cd "$scratch" && exec "$wine_run" "$exe" "$windows_team" >"$scratch/program.log" 2>&1) &
    wait_window "^$window_title\$"
    sleep 2 # the team opens once the window is on the screen
    local client
    client=$(probe client)
    read -r _ _ _ _ window_dpi <<<"$client"
    check "the window runs at $dpi dpi (probe: $client)" test "${window_dpi:-0}" -eq "$dpi"

    # 1. The frame of the team values: its caption above the first row, and its border.
    local shot=$scratch/frame-$dpi.png
    import -window root "$shot"
    local fx fy fw fh first_row
    read -r fx fy fw fh _ <<<"$(probe rect fraValori)"
    read -r _ first_row _ <<<"$(probe rect Label36)"
    grey_pixels "$shot" "$fx" "$fy" "$fw" "$fh" >"$scratch/frame.txt"
    # The window's own colour, here and in every frame, is the commonest grey inside the frame.
    local face
    face=$(cut -d' ' -f3 "$scratch/frame.txt" | sort | uniq -c | sort -rn | awk 'NR == 1 { print $2 }')
    local caption_ink
    caption_ink=$(awk -v h=$((first_row - fy)) -v w=$((fw / 2)) '$2 < h && $1 < w && $3 < 100' "$scratch/frame.txt" | wc -l)
    check "caption of the frame drawn ($caption_ink dark pixels above the first row)" test "$caption_ink" -ge 20
    # Each side of the frame below the caption.
    local left right bottom
    read -r left right bottom <<<"$(frame_sides "$shot" fraValori $(((first_row - fy) / 2)) "$face")"
    check "border of the frame drawn (left $left%, right $right%, bottom $bottom% of their length)" \
        test "$left" -ge 90 -a "$right" -ge 90 -a "$bottom" -ge 90
    #    The four outer frames' whole lines, where another frame starts at their edge too.
    local frame
    for frame in Frame4 Frame2 Frame3 Frame1; do
        read -r left right bottom <<<"$(frame_sides "$shot" "$frame" $((dpi / 8)) "$face")"
        check "border of $frame drawn (left $left%, right $right%, bottom $bottom% of their length)" \
            test "$left" -ge 90 -a "$right" -ge 90 -a "$bottom" -ge 90
    done
    [[ $failures -eq 0 ]] || keep_screen "$shot"

    # 2. The height box: 182 typed, the box left; its digits are three dark shapes apart from
    #    each other, none cut by the box's edges.
    local ax ay aw ah ix iy iw ih
    read -r ax ay aw ah ix iy iw ih <<<"$(probe rect txtAlt)"
    xdotool mousemove $((ax + aw / 2)) $((ay + ah / 2)) click 1
    sleep 0.3
    xdotool key --delay 20 End BackSpace BackSpace BackSpace 1 8 2 Tab
    sleep 0.8
    shot=$scratch/height-$dpi.png
    import -window root "$shot"
    local digits
    digits=$(grey_pixels "$shot" "$ix" "$iy" "$iw" "$ih" | awk -v w="$iw" '
        $3 < 140 { ink[$1] = 1 }
        END {
            shapes = 0; edge = (0 in ink) || ((w - 1) in ink)
            for (x = 0; x < w; x++) { if ((x in ink) && !((x - 1) in ink)) shapes++ }
            printf "%d %d\n", shapes, edge
        }')
    local shapes edge
    read -r shapes edge <<<"$digits"
    check "182 in the height box drawn whole ($shapes digits, cut at an edge: $edge)" test "$shapes" -eq 3 -a "$edge" -eq 0
    [[ $shapes -eq 3 && $edge -eq 0 ]] || keep_screen "$shot"

    # 3. The skin colour's combo box shows "A - Bianco" (the opened team's first player) in the
    #    middle of its field: as much room above the letters as below them.
    local cx cy cw ch
    read -r _ _ _ _ cx cy cw ch <<<"$(probe rect cboPelle)"
    local rows
    rows=$(grey_pixels "$shot" "$cx" "$cy" $((cw / 2)) "$ch" | awk -v h="$ch" '
        $3 < 140 { if (first == "" || $2 < first) first = $2; if ($2 > last) last = $2 }
        END { printf "%d %d\n", first, h - 1 - last }')
    local above below
    read -r above below <<<"$rows"
    check "combo box text centred from top to bottom ($above pixels above, $below below)" \
        test $((above - below)) -le 2 -a $((below - above)) -le 2 -a "$above" -gt 0
    [[ $failures -eq 0 ]] || keep_screen "$shot"

    #    The role's longest item, typed into its box, starts inside the box when the box is left.
    read -r ax ay aw ah _ <<<"$(probe rect cboRuolo)"
    xdotool mousemove $((ax + aw / 3)) $((ay + ah / 2)) click 1
    sleep 0.3
    xdotool key --delay 20 End shift+Home
    xdotool type --delay 20 "Centrocampista Difensivo"
    xdotool key Tab
    sleep 0.8
    local first last width
    read -r first last width <<<"$(probe text cboRuolo)"
    check "the role's longest item drawn whole (first letter at $first, last at $last, box $width pixels)" \
        test "${first:--1}" -ge 0 -a "${last:-1000}" -lt "${width:-0}"

    # 4. Every drop-down list: at least as wide as its box, and its items' column (the list less
    #    its border and scroll bar) holds the widest item with an "M" of room either side.
    local name box list column widest room
    for name in cboRuolo cboPelle cboFisico cboCapelli cboColCap cboStlBar cboColBar cboScarpa cboPiede cboOutSide \
        cboAttacco cboDifesa; do
        read -r box list column widest room <<<"$(probe list "$name")"
        check "$name's list (box $box, list $list, items' column $column; widest item $widest, M $room)" \
            test "${list:-0}" -ge "${box:-1}" -a "${column:-0}" -ge $((${widest:-1} + 2 * ${room:-1}))
    done

    # 5. The roster list shows whole lines only: as opened (the first player selected), and
    #    scrolled to its end with End.
    local lines count top inner lowest bottom
    lines=$(probe lines listDat)
    read -r count top inner lowest bottom <<<"$lines"
    check "the roster's lowest line shown whole as opened (line $lowest of $count from $top: bottom $bottom, list $inner)" \
        test "${bottom:-1}" -le "${inner:-0}"
    read -r lx ly lw lh _ <<<"$(probe rect listDat)"
    xdotool mousemove $((lx + lw / 3)) $((ly + 8)) click 1
    sleep 0.3
    xdotool key End
    sleep 0.5
    read -r count top inner lowest bottom <<<"$(probe lines listDat)"
    check "the roster's last line shown whole at its end (line $lowest of $count from $top: bottom $bottom, list $inner)" \
        test "${lowest:-0}" -eq $((${count:-0} - 1)) -a "${bottom:-1}" -le "${inner:-0}"

    xdotool key alt+e
    wait_window "^$window_title\$" gone
}

look_at_dpi 96
look_at_dpi 144

echo "== rivlo.exe --help"
(cd "$scratch" && exec "$wine_run" "$exe" --help >"$scratch/help.log" 2>&1) &
wait_window '^Rivlo$'
sleep 0.5
help=$(probe message Rivlo)
for words in "Ctrl+C" "Ctrl+V" "Ctrl+Z" "Ctrl+Y" "Alt+Su" "Alt+Giù" "trascina"; do
    check "the help names $words" grep -qF -- "$words" <<<"$help"
done
xdotool key Return
wait_window '^Rivlo$' gone

finish
