#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix of its own whose Documents folder lies in the
# build folder too:
#   1. msiexec /i … /qn installs the programs, LEGGIMI.txt, LICENSE.txt and the installed copy's
#      marker into %LOCALAPPDATA%\Programs\Rivlo, the Start menu shortcut "Rivlo" with its icon, the
#      folder at the front of the user's PATH (HKCU\Environment, which holds two folders of the
#      user's already) and the entry in the list of installed programs (name, version, publisher);
#   2. rivlo-dat --version runs through PATH from another folder (cmd /c); a rebuild of the same
#      version replaces the installed package;
#   3. the installed rivlo.exe, typed at on a virtual display: Apri File starts in Documents before
#      the first save and in Documents\Rivlo after it; the team is saved into Documents\Rivlo and
#      nothing beside itself;
#   4. a newer package (the same programs, the version bumped) replaces it: one entry, one PATH
#      entry, one shortcut; installing it again puts back a removed file; an older one is refused;
#   5. msiexec /x removes the files, the folder, the shortcut, the PATH entry and the entry in the
#      list, and leaves the team file as it was and the user's PATH exactly as before the install.
# Usage: rivlo_msi_test.sh RIVLO_EXE RIVLO_DAT_EXE WINE_RUN WINE_PREFIX TYPE_UNICODE_EXE PROBE_EXE VERSION
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
packaging=$here/../../packaging/windows
rivlo_exe=$(realpath "$1")
rivlo_dat_exe=$(realpath "$2")
wine_run=$(realpath "$3")
export RIVLO_WINEPREFIX=$4
type_unicode=$(realpath "$5")
probe=$(realpath "$6")
version=$7
IFS=. read -r major minor patch <<<"$version"
newer=$major.$minor.$((patch + 1))

# shellcheck source=desktop.sh source-path=SCRIPTDIR
source "$here/desktop.sh"

# A fresh prefix, and a home of its own: Wine links the prefix's Documents to $HOME (or to the
# folder the user's XDG settings name), which must not be the real one.
if [[ -d $RIVLO_WINEPREFIX ]]; then
    stop_wine # the programs of an earlier run that did not end go first
fi
rm -rf "$RIVLO_WINEPREFIX" "$RIVLO_WINEPREFIX-home"
mkdir -p "$RIVLO_WINEPREFIX-home"
export HOME=$RIVLO_WINEPREFIX-home
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR

# Wine can be slow on a busy machine: no step waits for ever.
msiexec() {
    timeout 300 "$wine_run" msiexec "$@" >>"$scratch/msiexec.log" 2>&1
}
# A Windows folder of the prefix (a variable such as %LOCALAPPDATA%), and the same as a Linux path.
windows_folder() {
    timeout 120 "$wine_run" cmd /c echo "%$1%" | tr -d '\r'
}
linux_path() {
    timeout 120 "$wine_run" winepath -u "$1" | tr -d '\r'
}
# The values of the entries in the list of installed programs whose name is Rivlo, one entry a
# paragraph. Windows keeps a per-user product's entry under HKCU, Wine under HKLM: both are read.
installed_entries() {
    local root
    for root in HKCU HKLM; do
        timeout 120 "$wine_run" reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null |
            tr -d '\r' || true
    done | awk '/^HKEY_/ { if (entry ~ /DisplayName +REG_SZ +Rivlo\n/) printf "%s\n", entry; entry = ""; next }
                { entry = entry $0 "\n" }
                END { if (entry ~ /DisplayName +REG_SZ +Rivlo\n/) printf "%s\n", entry }'
}
entry_value() {
    sed -n "s/^ *$1 \+REG_[A-Z_]* \+//p" <<<"$2"
}
# The user's own PATH: nothing when there is none; with its type, "REG_EXPAND_SZ C:\uno;C:\due".
user_path_entry() {
    { timeout 120 "$wine_run" reg query 'HKCU\Environment' /v PATH 2>/dev/null || true; } | tr -d '\r' |
        sed -n 's/^ *PATH \+\(REG_[A-Z_]*\) \+/\1 /p'
}
user_path() {
    user_path_entry | sed 's/^[A-Z_]* //'
}

echo "== two packages of the same programs: $version and $newer"
"$packaging/stage.sh" "$rivlo_exe" "$rivlo_dat_exe" "$scratch/stage"
"$packaging/build-msi.sh" "$scratch/stage" "$version" "$scratch/rivlo-$version.msi"
"$packaging/build-msi.sh" "$scratch/stage" "$newer" "$scratch/rivlo-$newer.msi"
# A rebuild of the same version: another product code, the same version and upgrade code.
"$packaging/build-msi.sh" "$scratch/stage" "$version" "$scratch/rivlo-$version-rebuilt.msi"
echo "   $(stat -c %s "$scratch/rivlo-$version.msi") bytes"

# The user's PATH holds two folders of its own, which the removal leaves exactly as they were.
user_path_before='C:\Strumenti;%USERPROFILE%\bin'
timeout 120 "$wine_run" reg add 'HKCU\Environment' /v PATH /t REG_EXPAND_SZ /d "$user_path_before" /f >/dev/null 2>&1 ||
    fail "could not set the user's PATH"
[[ $(user_path_entry) == "REG_EXPAND_SZ $user_path_before" ]] || fail "the user's PATH is '$(user_path_entry)' before the install"

echo "== msiexec /i rivlo-$version.msi /qn"
msiexec /i "$(windows_path "$scratch/rivlo-$version.msi")" /qn || fail "the installation failed: $(cat "$scratch/msiexec.log")"
install_dir_windows="$(windows_folder LOCALAPPDATA)\\Programs\\Rivlo"
install_dir=$(linux_path "$install_dir_windows")
start_menu=$(linux_path "$(windows_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
documents_windows="$(windows_folder USERPROFILE)\\Documents"
documents=$(linux_path "$documents_windows")
[[ -d $install_dir ]] || fail "no folder $install_dir_windows"
installed=$(cd "$install_dir" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | paste -sd ' ')
[[ $installed == "LEGGIMI.txt LICENSE.txt rivlo-dat.exe rivlo-installato.txt rivlo.exe" ]] ||
    fail "$install_dir_windows holds $installed"
for file in rivlo.exe rivlo-dat.exe LEGGIMI.txt LICENSE.txt; do
    cmp -s "$scratch/stage/$file" "$install_dir/$file" || fail "the installed $file is not the packaged one"
done
# The shortcut: its target and its icon, as the link's UTF-16 text names them.
shortcut=$start_menu/Rivlo.lnk
[[ -f $shortcut ]] || fail "no shortcut Rivlo.lnk in the Start menu ($(ls "$start_menu"))"
link_text=$(tr -d '\0' <"$shortcut")
[[ $link_text == *"$install_dir_windows\\rivlo.exe"* ]] || fail "the shortcut does not start $install_dir_windows\\rivlo.exe"
# The icon the installer keeps for the shortcut and the list of installed programs.
icon_windows=$(grep -aoE '[A-Za-z]:\\[^:]*\\rivlo\.ico' <<<"$link_text" | head -n 1 || true)
[[ -n $icon_windows ]] || fail "the shortcut has no icon"
cmp -s "$here/../../assets/rivlo.ico" "$(linux_path "$icon_windows")" || fail "the shortcut's icon $icon_windows is not the program's"
path=$(user_path)
[[ $path == "$install_dir_windows;$user_path_before" || $path == "$install_dir_windows\\;$user_path_before" ]] ||
    fail "the user's PATH is '$path', not $install_dir_windows before $user_path_before"
entries=$(installed_entries)
[[ $(grep -c DisplayName <<<"$entries") -eq 1 ]] || fail "not one Rivlo among the installed programs:
$entries"
[[ $(entry_value DisplayVersion "$entries") == "$version" ]] || fail "the installed programs list Rivlo $(entry_value DisplayVersion "$entries")"
[[ $(entry_value Publisher "$entries") == "The Rivlo developers" ]] || fail "the publisher is '$(entry_value Publisher "$entries")'"
echo "   $installed; Rivlo.lnk with the icon; PATH $path; Rivlo $version by $(entry_value Publisher "$entries")"

echo "== rivlo-dat --version through PATH, from another folder"
mkdir -p "$scratch/elsewhere"
answer=$(cd "$scratch/elsewhere" && timeout 120 "$wine_run" cmd /c rivlo-dat --version | tr -d '\r') ||
    fail "cmd /c rivlo-dat --version failed: $answer"
[[ $answer == "rivlo-dat $version" ]] || fail "rivlo-dat --version says '$answer'"
echo "   $answer"

echo "== a rebuild of $version over it"
msiexec /i "$(windows_path "$scratch/rivlo-$version-rebuilt.msi")" /qn || fail "the rebuild did not install: $(cat "$scratch/msiexec.log")"
entries=$(installed_entries)
[[ $(grep -c DisplayName <<<"$entries") -eq 1 ]] || fail "not one Rivlo among the installed programs after the rebuild:
$entries"
[[ $(grep -oF "$install_dir_windows" <<<"$(user_path)" | wc -l) -eq 1 ]] || fail "after the rebuild the user's PATH is $(user_path)"
echo "   one Rivlo $version, one PATH entry"

# Apri File in the installed rivlo.exe: the folder its dialog shows, which must be WANT.
open_dialog_shows() {
    local want=$1 title shown=
    key alt+a
    wait_window '^(Open|Apri)$'
    title=$(xdotool getwindowname "$(xdotool search --onlyvisible --name '^(Open|Apri)$' | head -n 1)")
    for _ in $(seq 20); do
        shown=$(probe folder "$title") && [[ -n $shown ]] && break
        sleep 0.3
    done
    key Escape
    wait_window '^(Open|Apri)$' gone
    [[ $shown == "$want" ]] || fail "Apri File starts in '$shown', not in $want"
}

echo "== Apri File in the installed rivlo.exe starts in Documents, where Documents\\Rivlo will be"
[[ ! -e $documents/Rivlo ]] || fail "Documents\\Rivlo is there before the first save"
(cd "$install_dir" && exec timeout 600 "$wine_run" "$install_dir/rivlo.exe" >"$scratch/program.log" 2>&1) &
wait_window "^$window_title\$"
focus_window
open_dialog_shows "$documents_windows"
quit_program
echo "   $documents_windows"

echo "== the installed rivlo.exe saves a typed team into Documents\\Rivlo"
mkdir -p "$scratch/input"
expected_file 22 >"$scratch/input/Tigri.DAT"
(cd "$install_dir" && exec timeout 600 "$wine_run" "$install_dir/rivlo.exe" "$(windows_path "$scratch/input/Tigri.DAT")" \
    >"$scratch/program.log" 2>&1) &
wait_window "^$window_title\$"
focus_window
sleep 1 # the file opens once the window is on the screen
close_message none "$msg_team_of_22"
type_named_player "ugo tenni"
key alt+v
close_message none "$msg_complete"
key alt+s
close_message information "$(printf 'File creato con successo\n%s' "$documents_windows\\Rivlo\\Tigri.DAT")"
expected_file 22 "p23=$empty_numbers,Ugo Tenni" >"$scratch/expected.DAT"
compare_saved "$scratch/expected.DAT" "$documents/Rivlo/Tigri.DAT"
[[ ! -e $install_dir/Tigri.DAT ]] || fail "Tigri.DAT saved beside the installed rivlo.exe"
# Once saved into, Documents\Rivlo is where Apri File starts.
open_dialog_shows "$documents_windows\\Rivlo"
quit_program
echo "   $(stat -c %s "$documents/Rivlo/Tigri.DAT") bytes in $documents_windows\\Rivlo\\Tigri.DAT"

echo "== rivlo-$newer.msi over it"
msiexec /i "$(windows_path "$scratch/rivlo-$newer.msi")" /qn || fail "the upgrade failed: $(cat "$scratch/msiexec.log")"
entries=$(installed_entries)
[[ $(grep -c DisplayName <<<"$entries") -eq 1 ]] || fail "not one Rivlo among the installed programs after the upgrade:
$entries"
[[ $(entry_value DisplayVersion "$entries") == "$newer" ]] || fail "after the upgrade the list says Rivlo $(entry_value DisplayVersion "$entries")"
path=$(user_path)
[[ $(grep -oF "$install_dir_windows" <<<"$path" | wc -l) -eq 1 ]] || fail "after the upgrade the user's PATH is $path"
[[ $(find "$start_menu" -iname 'rivlo*.lnk' | wc -l) -eq 1 ]] || fail "not one shortcut after the upgrade"
installed=$(cd "$install_dir" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | paste -sd ' ')
[[ $installed == "LEGGIMI.txt LICENSE.txt rivlo-dat.exe rivlo-installato.txt rivlo.exe" ]] ||
    fail "after the upgrade $install_dir_windows holds $installed"
echo "   one Rivlo $newer, one PATH entry, one shortcut"
# Installing the same package again repairs it.
rm "$install_dir/rivlo-dat.exe"
msiexec /i "$(windows_path "$scratch/rivlo-$newer.msi")" /qn || fail "installing $newer again failed: $(cat "$scratch/msiexec.log")"
cmp -s "$scratch/stage/rivlo-dat.exe" "$install_dir/rivlo-dat.exe" || fail "installing $newer again did not put rivlo-dat.exe back"
echo "   installed again: the removed rivlo-dat.exe is back"
# An older package is refused, and changes nothing.
if msiexec /i "$(windows_path "$scratch/rivlo-$version.msi")" /qn; then
    fail "rivlo-$version.msi installed over $newer"
fi
[[ $(entry_value DisplayVersion "$(installed_entries)") == "$newer" ]] || fail "the older package changed the installed one"
echo "   rivlo-$version.msi refused over $newer"

echo "== msiexec /x rivlo-$newer.msi /qn"
msiexec /x "$(windows_path "$scratch/rivlo-$newer.msi")" /qn || fail "the removal failed: $(cat "$scratch/msiexec.log")"
[[ ! -e $install_dir ]] || fail "$install_dir_windows is still there: $(ls -A "$install_dir")"
[[ ! -e $shortcut ]] || fail "the shortcut is still there"
[[ $(user_path_entry) == "REG_EXPAND_SZ $user_path_before" ]] ||
    fail "the user's PATH is '$(user_path_entry)' after the removal, not REG_EXPAND_SZ $user_path_before as before"
[[ -z $(installed_entries) ]] || fail "Rivlo is still among the installed programs"
compare_saved "$scratch/expected.DAT" "$documents/Rivlo/Tigri.DAT"
echo "   the program's files, folder, shortcut, PATH entry and entry gone; Documents\\Rivlo\\Tigri.DAT kept;"
echo "   the user's PATH as before: $user_path_before"
echo "PASS"
