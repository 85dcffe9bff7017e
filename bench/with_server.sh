#!/usr/bin/env bash
# Runs a benchmark program against a throw-away PostgreSQL and tavrel-server, on loopback.
#   bench/with_server.sh BUILD_DIR PROGRAM [ARGS...]
# BUILD_DIR must hold tavrel-server and bench/PROGRAM (configure with -DTAVREL_BUILD_TESTS=ON;
# a Release build gives the meaningful figures).
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=$(cd "$1" && pwd)
PROGRAM=$2
shift 2
STATE="$BUILD/$PROGRAM-server"
FIXTURE="$HERE/../tests/integration/server_fixture.sh"
trap 'bash "$FIXTURE" stop "$STATE"' EXIT
bash "$FIXTURE" start "$STATE" "$BUILD/bin/tavrel-server" "$HERE/../tests/integration/data/ai_fixtures.json"
# Other work on the machine moves the figures; say how busy it was.
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
TAVREL_TEST_SERVER_INFO="$STATE/info.json" "$BUILD/bench/$PROGRAM" "$@" || status=$?
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
