#!/usr/bin/env bash
# Runs the server benchmark against a throw-away PostgreSQL and tavrel-server, on loopback.
#   bench/server/run.sh BUILD_DIR [LOAD_SECONDS]
# BUILD_DIR must hold the targets tavrel-server and bench_server (configure with
# -DTAVREL_BUILD_TESTS=ON; a Release build gives the meaningful figures).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=$(cd "$1" && pwd)
LOAD_SECONDS=${2:-60}
STATE="$BUILD/bench-server"
FIXTURE="$HERE/../../tests/integration/server_fixture.sh"
trap 'bash "$FIXTURE" stop "$STATE"' EXIT
bash "$FIXTURE" start "$STATE" "$BUILD/bin/tavrel-server" "$HERE/../../tests/integration/data/ai_fixtures.json"
# Other work on the machine moves the figures; say how busy it was.
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
TAVREL_TEST_SERVER_INFO="$STATE/info.json" "$BUILD/bench/bench_server" "$LOAD_SECONDS" || status=$?
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
