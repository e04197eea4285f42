#!/usr/bin/env bash
# rivlo.exe end to end under Wine, on a virtual display of its own, driven at the keyboard:
#   1. a team of 23 players typed from an empty window (Tab and Enter between the fields, Shift+Tab
#      back, the arrow keys for three choices, letters typed into the digit-only boxes, Alt+V for
#      Next and once Enter on the focused button, Alt+S to save, once while it is disabled);
#   2. a file of 22 players opened through the open dialog (its path typed, then Return), the 23rd
#      player typed and the team saved;
#   3. a complete file named on the command line with --cartella, the last player moved up twice in
#      the roster list with Alt+Up, the second move undone with Ctrl+Z, and the team saved into
#      that folder; then the last player copied with Ctrl+C, a team of 22 opened, the player pasted
#      with Ctrl+V as the 23rd and saved over the earlier file (kept as .bak);
#   4. a paste taken back at once with Ctrl+Z in the name box, where it left the focus; a height
#      and an age pasted from texts that hold more than digits (Ctrl+V, Shift+Insert); the 23rd
#      player added with a new name and saved; clipboard text that is no player rows refused.
#   5. the team values computed with a click on Calcola Valori, their frame's caption and
#      bars seen drawn on the screen; a height out of range, then a mouse click on Avanti: the
#      warning, and once it is closed the player added; the wheel turned over the hair style's combo
#      box, given the focus by a click on its text.
# Each saved file is compared byte for byte with the file the worked examples give, written down
# here by hand; the messages are read with their icons (the saving one names the file's path).
# Runs as root and without a display: it starts its own Xvfb.
# Usage: rivlo_exe_test.sh RIVLO_EXE WINE_RUN WINE_PREFIX TYPE_UNICODE_EXE PROBE_EXE
set -euo pipefail

exe=$(realpath "$1")
wine_run=$(realpath "$2")
export RIVLO_WINEPREFIX=$3
type_unicode=$(realpath "$4")
probe=$(realpath "$5")

# shellcheck source=desktop.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

# Starts rivlo.exe from a fresh program folder, with the arguments given.
start_program() {
    rm -rf "$scratch/program"
    mkdir -p "$scratch/program"
    cp "$exe" "$scratch/program/rivlo.exe"
    "$wine_run" cmd /c exit >/dev/null 2>&1 || true # the prefix, made once
    local started
    started=$(date +%s.%N)
    (cd "$scratch/program" && exec "$wine_run" "$scratch/program/rivlo.exe" "$@" >"$scratch/program.log" 2>&1) &
    wait_window "^$window_title\$"
    echo "rivlo.exe start-up under Wine: $(awk "BEGIN { printf \"%.2f\", $(date +%s.%N) - $started }") s"
    focus_window
}

echo "== a team of 23 players typed and saved"
start_program
# From Apri File: Tab past New and Esci (Salva File is disabled) to cboCurv, then Enter through
# the skills and txtOffset (the hidden holders and the disabled list are skipped) to txtID.
key Tab Tab Tab
for _ in $(seq 17); do key Return; done
type_text 12 && key Return                  # txtID
type_text tig && key Return                 # txtAbbr
type_text "Squadra di prova" && key Return  # txtIntro
type_text Tigri                             # txtSquadra
# Salva File is disabled until the roster is complete: its key does nothing (a message would stop
# the typing that follows).
key alt+s
# On to the name: cboOutSide (Update and Next are disabled), then the row of the player's boxes.
for _ in $(seq 8); do key Return; done
for i in $(seq 0 22); do
    type_player "$i"
done
close_message none "$msg_complete"
key alt+s
close_message information "$(msg_created "$scratch/program/Tigri.DAT")"
expected_file 23 >"$scratch/expected-23.DAT"
compare_saved "$scratch/expected-23.DAT"
quit_program
echo "   same bytes as the worked examples: $(stat -c %s "$scratch/program/Tigri.DAT") bytes"

echo "== a team of 22 players opened, the 23rd typed and saved"
start_program
expected_file 22 >"$scratch/program/Tigri.DAT"
key alt+a
wait_window '^(Open|Apri)$'
sleep 0.5
type_text "$(windows_path "$scratch/program/Tigri.DAT")"
key Return
wait_window '^(Open|Apri)$' gone
close_message none "$msg_team_of_22"
type_worked_example "ugo tenni" No
key alt+v
close_message none "$msg_complete"
key alt+s
close_message information "$(msg_created "$scratch/program/Tigri.DAT")"
expected_file 22 "p23=$worked_numbers,Ugo Tenni" >"$scratch/expected-22+1.DAT"
compare_saved "$scratch/expected-22+1.DAT"
quit_program
echo "   same bytes as the worked examples"

echo "== a team named on the command line, a player moved and a move undone in the list, saved in --cartella"
mkdir -p "$scratch/input"
cp "$scratch/expected-22+1.DAT" "$scratch/input/Tigri.DAT"
start_program --cartella "$(windows_path "$scratch/teams")" "$(windows_path "$scratch/input/Tigri.DAT")"
sleep 1 # the file opens once the window is on the screen
# A click in the roster list gives it the focus; End selects the last player.
xdotool mousemove --window "$(xdotool search --onlyvisible --name "^$window_title\$" | head -n 1)" 560 420 click 1
sleep 0.5
key End
key alt+Up alt+Up # p23 to line 22, then on to line 21
key ctrl+z        # the second move undone
key alt+s
# Opened from input/, saved by the rule into the --cartella folder: the message says so.
close_message information "$(msg_created "$scratch/teams/Tigri.DAT")"
{
    expected_file 21
    printf '%s\r\n' "p22=$worked_numbers,Ugo Tenni" "p23=$worked_numbers,Serra"
} >"$scratch/expected-moved.DAT"
compare_saved "$scratch/expected-moved.DAT" "$scratch/teams/Tigri.DAT"
[[ ! -e $scratch/program/Tigri.DAT ]] || fail "Tigri.DAT saved in the program's folder, not in --cartella"
cmp -s "$scratch/expected-22+1.DAT" "$scratch/input/Tigri.DAT" || fail "the opened file changed"
echo "   the move and its undo in the saved bytes"
# The last player copied with Ctrl+C in the list, a team of 22 opened (Open goes back to the
# focus on its button), the player pasted there with Ctrl+V as the 23rd and the team saved over
# the earlier file, which stays as Tigri.DAT.bak.
xdotool mousemove --window "$(xdotool search --onlyvisible --name "^$window_title\$" | head -n 1)" 560 420 click 1
sleep 0.5
key End ctrl+c
mkdir -p "$scratch/input-22"
expected_file 22 >"$scratch/input-22/Tigri.DAT"
key alt+a
wait_window '^(Open|Apri)$'
sleep 0.5
type_text "$(windows_path "$scratch/input-22/Tigri.DAT")"
key Return
wait_window '^(Open|Apri)$' gone
close_message none "$msg_team_of_22"
# The focus is in the name box now: a click in the list, and End back to p22.
xdotool mousemove --window "$(xdotool search --onlyvisible --name "^$window_title\$" | head -n 1)" 560 420 click 1
sleep 0.5
key End ctrl+v
close_message none "$msg_complete"
key alt+s
close_message information "$(msg_created "$scratch/teams/Tigri.DAT")"
expected_file 22 "p23=$worked_numbers,Serra" >"$scratch/expected-pasted.DAT"
compare_saved "$scratch/expected-pasted.DAT" "$scratch/teams/Tigri.DAT"
cmp -s "$scratch/expected-moved.DAT" "$scratch/teams/Tigri.DAT.bak" || fail "Tigri.DAT.bak is not the earlier file"
echo "   the copied player pasted through the clipboard, the earlier file kept as .bak"

echo "== a paste undone at once in the name box; a height and an age pasted from text; a refused paste"
# The team of 22 again, the copied player pasted from the list: the focus goes to the name box, where
# Ctrl+Z takes the paste back (the box has nothing of its own to undo) and leaves p22 shown.
key alt+a
wait_window '^(Open|Apri)$'
sleep 0.5
type_text "$(windows_path "$scratch/input-22/Tigri.DAT")"
key Return
wait_window '^(Open|Apri)$' gone
close_message none "$msg_team_of_22"
xdotool mousemove --window "$(xdotool search --onlyvisible --name "^$window_title\$" | head -n 1)" 560 420 click 1
sleep 0.5
key End ctrl+v
close_message none "$msg_complete"
key ctrl+z
# The fields show p22 (the worked example): its height and age are emptied and pasted back from
# texts, through the digit filter: "alt. 1,78 m" gives 178, "età: 24 anni" 24. From the name box
# backwards: cboRuolo, txtAlt (Shift+Tab selects the whole text), then cboFisico, txtEta.
key shift+Tab shift+Tab Delete
set_clipboard "alt. 1,78 m"
key ctrl+v
key shift+Tab shift+Tab Delete
set_clipboard "età: 24 anni"
key shift+Insert
key Return Return Return Return # cboFisico, txtAlt, cboRuolo, txtName: no range message
key End shift+Home && type_text Nuovo
# Next adds the 23rd player only because the paste was taken back: a complete roster takes none.
key alt+v
close_message none "$msg_complete"
key alt+s
close_message information "$(msg_created "$scratch/teams/Tigri.DAT")"
expected_file 22 "p23=$worked_numbers,Nuovo" >"$scratch/expected-undone.DAT"
compare_saved "$scratch/expected-undone.DAT" "$scratch/teams/Tigri.DAT"
# Text on the clipboard that is no player rows: refused, with the warning icon.
xdotool mousemove --window "$(xdotool search --onlyvisible --name "^$window_title\$" | head -n 1)" 560 420 click 1
sleep 0.5
set_clipboard "lista della spesa"
key ctrl+v
close_message warning "Negli appunti non ci sono righe di giocatori da incollare: servono righe separate da tabulazioni, come le copia un foglio di calcolo, con le colonne che scrive rivlo-dat export (la riga dei nomi delle colonne si può tenere)."
quit_program
echo "   the paste undone from the name box, the pasted digits in the saved bytes"

# A left click at a control's place: its centre, or FRACTION (in hundredths) of its width across.
click_control() {
    local x y w h
    read -r x y w h _ <<<"$(probe rect "$1")"
    [[ -n $h ]] || fail "no control $1 on the screen"
    xdotool mousemove $((x + w * ${2:-50} / 100)) $((y + h / 2)) click 1
    sleep 0.5
}
expect_shown() {
    local shown
    shown=$(probe shown "$1")
    [[ $shown == "$2" ]] || fail "$1 shows '$shown' instead of '$2'"
}
# The screen's grey levels in a control's inside, one line each: X Y GREY (0 black … 255 white).
grey_inside() {
    local png=$1 x y w h
    read -r _ _ _ _ x y w h <<<"$(probe rect "$2")"
    grey_pixels "$png" "$x" "$y" "$w" "$h"
}

echo "== the team values drawn after a click on Calcola Valori"
start_program "$(windows_path "$scratch/input/Tigri.DAT")"
sleep 1 # the file opens once the window is on the screen
click_control cmdValori
sleep 0.5
import -window root "$scratch/values.png"
bars=
# The frame's caption: dark pixels in the frame's top strip, above its first row.
read -r _ frame_top _ <<<"$(probe rect fraValori)"
read -r _ first_row _ <<<"$(probe rect Label36)"
caption_ink=$(grey_inside "$scratch/values.png" fraValori | awk -v h=$((first_row - frame_top)) '$2 < h && $3 < 100' | wc -l)
[[ $caption_ink -ge 20 ]] || fail "the caption of the team values is not drawn ($caption_ink dark pixels)"
# Each bar: a part filled in a darker colour than its light inside, from its left, its frame left out.
for bar in pbSpeed pbAtt pbDif pbPot pbTec; do
    filled=$(grey_inside "$scratch/values.png" "$bar" | awk '
        { if ($1 > last) last = $1; if ($2 > bottom) bottom = $2; grey[$1 " " $2] = $3 }
        END {
            y = int(bottom / 2); n = 0
            for (x = 3; x <= last - 3; x++) if (grey[x " " y] < 200) n++
            print int(100 * n / (last - 5))
        }')
    [[ $filled -ge 3 ]] || fail "the bar $bar is not drawn filled ($filled% of its width)"
    bars+=" $bar $filled%"
done
[[ -n $(probe shown lblPcSp) ]] || fail "no percentage beside the speed bar"
echo "   caption and bars drawn ($caption_ink dark pixels in the caption;$bars)"
# What a screen reader reads, from another process: role (0x30 a progress bar, 0x2A a text box,
# 0x2E a combo box), name and value, as the window shows them.
percentage=$(probe shown lblPcSp)
for expected in "pbSpeed 48 Speed $percentage" "txtSquadra 42 Nome Squadra " "cboVel 46 Velocità "; do
    read -r control role name <<<"$expected"
    mapfile -t heard < <(probe read "$control")
    said="${heard[0]:-} ${heard[1]:-}"
    [[ $control != pbSpeed ]] || said+=" ${heard[2]:-}"
    [[ "$said" == "$role $name" ]] || fail "a screen reader reads $control as [$said], not [$role $name]"
done
echo "   read aloud: the speed bar as \"Speed\", $percentage; the team's name box as \"Nome Squadra\""
quit_program

echo "== a click on Avanti after a warning; the wheel over a combo box with the focus"
start_program
click_control txtName
type_text rossi
click_control txtAlt
type_text 999
# The height's rule warns when the press leaves the box; Next then refuses a height the file cannot hold.
click_control cmdNext
close_message none "Attenzione l'altezza deve essere compresa fra 155÷210" another
close_message warning 'Attenzione: "Altezza" vale "999", ma deve essere un numero intero fino a 211 (sotto 155 vale 155)'
expect_shown listDat 0
# 154 is warned of, and is a height the file holds: after the warning the press adds the player.
key End shift+Home && type_text 154
click_control cmdNext
close_message none "Attenzione l'altezza deve essere compresa fra 155÷210"
sleep 0.5
[[ $(probe shown listDat | head -n 1) == 6 ]] || fail "the player was not added after the warning"
# The wheel over the hair style with the focus chooses as the arrow keys do, a notch an item, and
# the picture follows. The system sends it to the box's edit part, where the click left the focus.
click_control cboCapelli 25
key Down
expect_shown cboCapelli A1
xdotool click 5
sleep 0.5
expect_shown cboCapelli A2
expect_shown imgStile A2
xdotool click 4
sleep 0.5
expect_shown cboCapelli A1
expect_shown imgStile A1
quit_program
echo "   the player added after the warning; the wheel chose A2, then A1"
echo "PASS"
