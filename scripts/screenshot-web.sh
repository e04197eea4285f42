#!/usr/bin/env bash
# Opens the browser edition's page in headless Chromium (96 dpi, one CSS pixel to a pixel, in a
# 1024 × 768 window, where the page draws the window at its own size), types part of a team into
# it, and saves a picture of the page as docs/screenshot-web.png (or the file given).
#
# Usage: scripts/screenshot-web.sh [OUTPUT.png]
#   (the built page: $RIVLO_WEB_PAGE, or dist/rivlo-<version>-web; scripts/build-web.sh makes it)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$(sed -n 's/^project(Rivlo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
page=$(realpath -m "${RIVLO_WEB_PAGE:-"$root/dist/rivlo-$version-web"}")
out=$(realpath -m "${1:-"$root/docs/screenshot-web.png"}")
if [[ ! -f $page/index.html ]]; then
    echo "screenshot-web.sh: no page in $page; build it first (scripts/build-web.sh)" >&2
    exit 1
fi
python=/usr/bin/python3
[[ -x $python ]] || python=python3

team=$(mktemp -d)
trap 'rm -rf "$team"' EXIT
mkdir -p "$(dirname "$out")"

# The driver's requests, one JSON object a line: the header, a player's name and a few of his
# fields typed or chosen from their lists as a user does, then the picture.
step() { printf '{"do":"send","step":%s}\n' "$1"; }
click() { step "{\"what\":\"MouseFocus\",\"control\":\"$1\"}"; }
type() { step "{\"what\":\"Type\",\"text\":\"$1\"}"; }
choose() { step "{\"what\":\"ChooseItem\",\"control\":\"$1\",\"text\":\"$2\"}"; }
requests() {
    printf '{"do":"start","folder":"%s","width":1024,"height":768}\n' "$team"
    click txtSquadra
    type "Tigri"
    click txtAbbr
    type "tig"
    click txtIntro
    type "Squadra di prova"
    click txtID
    type "12"
    click txtName
    type "ugo tenni"
    step '{"what":"Key","key":"Enter","modifiers":{}}'
    step '{"what":"AccessKey","text":"V"}'
    click txtName
    type "mazzè"
    choose cboCapelli J1
    choose cboStlBar B
    choose cboColBar D
    click txtEta
    type "24"
    click txtAlt
    type "178"
    click cboRuolo
    type "Centrocampista Laterale"
    click txtName
    printf '{"do":"screenshot","path":"%s"}\n' "$out"
    printf '{"do":"stop"}\n'
}

answers=$(requests | RIVLO_WEB_PAGE=$page "$python" "$root/tests/web/driver.py")
if grep -q '"ok": false' <<<"$answers"; then
    grep '"ok": false' <<<"$answers" >&2
    exit 1
fi
echo "Saved $out"
