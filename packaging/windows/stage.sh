#!/usr/bin/env bash
# Puts together what the Windows zip and installer hold, in an empty folder: rivlo.exe and
# rivlo-dat.exe stripped, LEGGIMI.txt (UTF-8 with its mark, which any Notepad reads) and
# LICENSE.txt, both with CR LF.
# Usage: packaging/windows/stage.sh RIVLO_EXE RIVLO_DAT_EXE FOLDER
set -euo pipefail

source=$(cd "$(dirname "$0")/../.." && pwd)
rivlo=$1
rivlo_dat=$2
folder=$3

rm -rf "$folder"
mkdir -p "$folder"
cp "$rivlo" "$folder/rivlo.exe"
cp "$rivlo_dat" "$folder/rivlo-dat.exe"
x86_64-w64-mingw32-strip "$folder/rivlo.exe" "$folder/rivlo-dat.exe"
{
    printf '\xEF\xBB\xBF'
    sed 's/$/\r/' "$source/docs/LEGGIMI.txt"
} >"$folder/LEGGIMI.txt"
sed 's/$/\r/' "$source/LICENSE" >"$folder/LICENSE.txt"
