#!/usr/bin/env bash
# Runs the server benchmark against a throw-away PostgreSQL and tavrel-server, on loopback.
#   bench/server/run.sh BUILD_DIR [LOAD_SECONDS]
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/../with_server.sh" "$1" bench_server "${2:-60}"
