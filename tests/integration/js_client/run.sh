#!/usr/bin/env bash
# Installs the pinned JavaScript client into the build folder, or runs the checks with it.
#   run.sh install SOURCE_DIR MODULES_DIR
#   run.sh check SOURCE_DIR MODULES_DIR   (TAVREL_TEST_SERVER_INFO names the fixture's servers)
set -euo pipefail
command=$1
src=$2
dest=$3

for tool in node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is missing; install the Debian packages nodejs and npm (scripts/test does)" >&2
        exit 1
    fi
done

case $command in
install)
    mkdir -p "$dest"
    # npm ci empties node_modules first; skip it while the pinned versions are in place.
    stamp="$dest/installed-package-lock.json"
    if cmp -s "$src/package-lock.json" "$stamp" && cmp -s "$src/package.json" "$dest/package.json"; then
        echo "JavaScript client already installed in $dest"
        exit 0
    fi
    rm -f "$stamp"
    cp "$src/package.json" "$src/package-lock.json" "$dest/"
    npm ci --prefix "$dest" --no-audit --no-fund --loglevel=error
    cp "$src/package-lock.json" "$stamp"
    ;;
check)
    if [ ! -f "$dest/node_modules/@supabase/supabase-js/package.json" ]; then
        echo "FAIL: the JavaScript client is not installed in $dest" >&2
        exit 1
    fi
    NODE_PATH="$dest/node_modules" exec node "$src/client_test.cjs"
    ;;
*)
    echo "usage: $0 install|check SOURCE_DIR MODULES_DIR" >&2
    exit 2
    ;;
esac
