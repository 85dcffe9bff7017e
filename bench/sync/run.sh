#!/usr/bin/env bash
# Runs the sync benchmark against a throw-away PostgreSQL and tavrel-server, on loopback.
#   bench/sync/run.sh BUILD_DIR
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/../with_server.sh" "$1" bench_sync
