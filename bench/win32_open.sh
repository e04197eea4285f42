#!/usr/bin/env bash
# rivlo.exe's window opening the largest team files it accepts, under Wine on a virtual display
# (Xvfb): the header lines, then lines "p" (CR LF) or empty lines (LF alone) up to the 1024 KB a team
# file may have, about 350,000 and 1,050,000 lines; and the worked team's 28 lines for comparison.
# Each file is opened by rivlo_win32_open.exe (bench/win32_open.cpp) in ROUNDS rounds, each a start
# with the file beside a start without it.
#
# Goal: every file opens in time linear in its size, at most about 1 s for the largest.
#
# Usage: bench/win32_open.sh [BUILD_DIR] [ROUNDS]   (a Windows build, default build-windows; 5)
# Needs Wine (wine64) and Xvfb, as the Windows tests do.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build-windows}")
rounds=${2:-5}
probe=$build/tests/win32/rivlo_win32_open.exe
if [[ ! -f $probe ]]; then
    echo "win32_open.sh: $probe is missing: build the target rivlo_win32_open first" >&2
    exit 1
fi

# shellcheck source=tests/support/virtual_display.sh
source tests/support/virtual_display.sh
scratch=$(mktemp -d)
cleanup() {
    stop_virtual_display
    rm -rf "$scratch"
}
trap cleanup EXIT
start_virtual_display 1280x1024x24 "$scratch/xvfb.log" || {
    echo "win32_open.sh: Xvfb did not start" >&2
    exit 1
}

limit=$((1024 * 1024))
header=$'[data]\r\nintro=\r\nid=n1\r\nlongname=Grande\r\nshortname=GRA\r\n'
make_file() { # NAME LINE: the header, then LINE as often as fits
    local name=$1 line=$2
    python3 - "$scratch/$name" "$limit" "$header" "$line" <<'EOF'
import sys
path, limit, header, line = sys.argv[1], int(sys.argv[2]), sys.argv[3].encode(), sys.argv[4].encode()
with open(path, "wb") as out:
    out.write(header + line * ((limit - len(header)) // len(line)))
EOF
}
make_file p.DAT $'p\r\n'
make_file empty.DAT $'\n'
python3 - "$scratch/worked.DAT" "$header" <<'EOF'
import sys
with open(sys.argv[1], "wb") as out:
    out.write(sys.argv[2].encode() + b"".join(b"p%d=0,0,0,X\r\n" % i for i in range(1, 24)))
EOF

export RIVLO_WINEPREFIX=$build/wine-prefix-open
for name in worked p empty; do
    file=$scratch/$name.DAT
    lines=$(python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); print(d.count(b"\n"))' "$file")
    printf '\n%s.DAT: %d bytes, %d lines\n' "$name" "$(wc -c <"$file")" "$lines"
    cmake/wine-run.sh "$probe" "Z:$file" "$lines" "$rounds" | tail -n 3
done
