#!/usr/bin/env bash
# installed_save.sh [USER]: the installed Rivlo, as a user who is not root (default: nobody), with
# a fresh home folder, started from its desktop entry's Exec line under Xvfb. xdotool types a team
# of 23 players into the real window and saves it; the script then checks the team file landed in
# that user's documents folder plus "Rivlo" and that rivlo-dat finds it sound. Run it as root after
# installing the package (apt-get install ./dist/rivlo_*.deb); it needs xvfb and xdotool.
set -euo pipefail
user=${1:-nobody}
desktop=/usr/share/applications/io.github.rivlo.Rivlo.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ %[fFuU]//')
caption="Create File .DAT Team WE2K2"

home=$(mktemp -d)
chown "$user" "$home"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -ac >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() {
    [[ -n $app ]] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
sleep 1

runuser -u "$user" -- env -i HOME="$home" DISPLAY="$display" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    sh -c "exec $exec_line" >/dev/null 2>&1 &
app=$!
export DISPLAY=$display
window=$(timeout 30 xdotool search --sync --name "$caption" | head -1)
sleep 1
# There is no window manager: a click gives the window the keyboard, and buttons are clicked.
at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
key() { xdotool key "$@"; sleep 0.4; }

at 280 49 # the team name box
xdotool type --delay 20 "Tigri Blu"
at 160 97 # the player's name box
for k in $(seq 1 23); do
    xdotool type --delay 20 "Rossi$k"
    key Return # leaves the name: Next becomes available
    key alt+v  # Next
done
key Return     # closes "Ok dati completi salva il file"
at 160 543     # Salva File
key Return     # closes "File creato con successo"

file=$(ls "$home"/*/Rivlo/*.DAT 2>/dev/null | head -1)
echo "saved: ${file:-nothing}"
ls -l "$(dirname "${file:-$home/x}")" 2>/dev/null || true
[[ -n $file ]]
stat -c '%U %n' "$file"
[[ $(stat -c %U "$file") == "$user" ]]
head -c 120 "$file" | od -c | head -4
rivlo-dat check "$file"
