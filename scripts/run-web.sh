#!/usr/bin/env bash
# Serves the browser edition's page from dist/ on 127.0.0.1 and prints its address; the page, once
# opened, keeps working with no network and can be installed as an app. Builds the page first
# (scripts/build-web.sh without the browser tests) when dist/ has none.
# Usage: scripts/run-web.sh [PORT]   (default 8642)
set -euo pipefail
cd "$(dirname "$0")/.."

port=${1:-8642}
version=$(sed -n 's/^project(Rivlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
page=dist/rivlo-$version-web
if [[ ! -f $page/index.html || ! -f $page/rivlo-web.wasm ]]; then
    RIVLO_WEB_BROWSER_TESTS=0 scripts/build-web.sh
fi
scripts/install-packages.sh --only-web
source scripts/need.sh
need /usr/bin/python3
exec /usr/bin/python3 scripts/serve_web.py "$page" "$port"
