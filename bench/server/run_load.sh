#!/usr/bin/env bash
# Runs the load test with abusive clients against a throw-away PostgreSQL and tavrel-server.
#   bench/server/run_load.sh BUILD_DIR [SECONDS]
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/../with_server.sh" "$1" bench_server_load "${2:-300}"
