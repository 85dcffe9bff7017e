#!/usr/bin/env bash
# CTest fixture for the integration tests: a throw-away PostgreSQL cluster and two tavrel-server
# instances on it (one requiring e-mail confirmation, one confirming at once), sharing one set of
# freshly generated keys.
#   server_fixture.sh start STATE_DIR SERVER_BIN AI_FIXTURES
#   server_fixture.sh stop STATE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/server.sh"

stop_all()
{
    local state=$1
    server_stop "$state/main.pid"
    server_stop "$state/autoconfirm.pid"
    if [ -f "$state/pgdir" ]; then
        local pgdir
        pgdir=$(cat "$state/pgdir")
        cluster_stop "$pgdir"
        rm -rf "$pgdir"
    fi
}

write_config()
{
    local file=$1 datadir=$2 confirm=$3
    cat >"$file" <<INI
[server]
bind=127.0.0.1
port=0
data_dir=$datadir
max_body_bytes=4194304
max_connections_per_address=100000

[database]
url="host=$PGDIR/run port=$PGPORT dbname=tavrel user=authenticator"
admin_url="host=$PGDIR/run port=$PGPORT dbname=tavrel user=postgres"
password=$DATABASE_PASSWORD
pool_size=4
max_waiting=100000

[auth]
jwt_secret=$JWT_SECRET
jwt_issuer=$JWT_ISSUER
publishable_key=$PUBLISHABLE_KEY
secret_key=$SECRET_KEY
confirm_email=$confirm
site_url=http://127.0.0.1:3000
outbox_dir=$STATE/outbox
token_rate_limit=100000
sign_in_rate_limit=100000
sign_in_account_rate_limit=100000
user_update_rate_limit=100000
authorize_rate_limit=100000
test_provider_email=oauth-tester@example.com
refresh_reuse_seconds=3

[realtime]
idle_timeout_seconds=8
max_sockets_per_address=100000

[ai]
provider=scripted
fixtures_file=$AI_FIXTURES
daily_calls_per_user=100000
INI
}

command=$1
STATE=$2
case $command in
start)
    SERVER_BIN=$3
    AI_FIXTURES=$4
    stop_all "$STATE" 2>/dev/null || true
    rm -rf "$STATE"
    mkdir -p "$STATE"
    PGDIR="$STATE/pg"
    if ! pg_user_can_reach "$STATE"; then
        PGDIR=$(mktemp -d /tmp/tavrel-test-pg.XXXXXX)
    fi
    echo "$PGDIR" >"$STATE/pgdir"
    CLUSTER_INIT_EXTRA=--no-sync cluster_init "$PGDIR"
    for attempt in 1 2 3 4 5; do
        PGPORT=$(free_port)
        if CLUSTER_START_EXTRA="-c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
            cluster_start "$PGDIR" "$PGPORT"; then
            break
        fi
        [ "$attempt" -lt 5 ] || { cat "$PGDIR/postgresql.log" >&2; exit 1; }
    done
    cluster_create_database "$PGDIR" "$PGPORT" tavrel

    # The servers log in with it (--migrate sets it on the role); tests log in as the superuser
    # by peer, as the fixture's user or root.
    DATABASE_PASSWORD=$(random_text 40)
    JWT_SECRET=$(random_text 48)
    # Both servers and those the tests start are one deployment: a token of one is good at all.
    JWT_ISSUER="http://tavrel-test.invalid/auth/v1"
    PUBLISHABLE_KEY="sb_publishable_$(random_text 31)"
    SECRET_KEY="sb_secret_$(random_text 32)"
    (
        umask 077
        write_config "$STATE/main.ini" "$STATE/main" true
        write_config "$STATE/autoconfirm.ini" "$STATE/autoconfirm" false
    )
    "$SERVER_BIN" --config "$STATE/main.ini" --migrate
    MAIN_URL=$(server_start "$SERVER_BIN" "$STATE/main.ini" "$STATE/main" "$STATE/main.pid" "$STATE/main.log")
    AUTO_URL=$(server_start "$SERVER_BIN" "$STATE/autoconfirm.ini" "$STATE/autoconfirm" "$STATE/autoconfirm.pid" \
        "$STATE/autoconfirm.log")
    cat >"$STATE/info.json" <<JSON
{
  "url": "$MAIN_URL",
  "autoconfirm_url": "$AUTO_URL",
  "publishable_key": "$PUBLISHABLE_KEY",
  "secret_key": "$SECRET_KEY",
  "jwt_secret": "$JWT_SECRET",
  "jwt_issuer": "$JWT_ISSUER",
  "outbox": "$STATE/outbox",
  "test_provider_email": "oauth-tester@example.com",
  "server_bin": "$SERVER_BIN"
}
JSON
    echo "test servers at $MAIN_URL and $AUTO_URL"
    ;;
stop)
    stop_all "$STATE"
    ;;
*)
    echo "usage: $0 start STATE_DIR SERVER_BIN AI_FIXTURES | stop STATE_DIR" >&2
    exit 2
    ;;
esac
