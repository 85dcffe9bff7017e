# Helpers to run a local PostgreSQL cluster and tavrel-server on it. Sourced, not run.
# Used by scripts/server (self-hosting) and by the integration-test fixture.

# The PostgreSQL programs (initdb, pg_ctl) are not on PATH on Debian.
pg_bindir()
{
    local dir
    dir=$(pg_config --bindir 2>/dev/null || true)
    if [ -z "$dir" ] || [ ! -x "$dir/initdb" ]; then
        dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    fi
    echo "$dir"
}

# PostgreSQL refuses to run as root; as root, run its programs as the "postgres" system user.
pg_user()
{
    if [ "$(id -u)" -eq 0 ]; then echo postgres; else id -un; fi
}

as_pg_user()
{
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# Whether the cluster's user can reach a folder (a checkout under /root, for one, it cannot).
pg_user_can_reach()
{
    as_pg_user test -x "$1" 2>/dev/null
}

# Creates a cluster in DIR/data on first use: local socket in DIR/run, TCP on loopback. Only the
# cluster's system user and root log in as the superuser "postgres" (peer, through the socket);
# every other role needs its password (scram-sha-256), through the socket as over TCP.
# With CLUSTER_OPEN_SOCKET=1 other system users may reach the socket too (they still need a
# role's password): for a server that runs as a system user of its own.
cluster_init()
{
    local dir=$1
    mkdir -p "$dir/run"
    if [ "$(id -u)" -eq 0 ]; then
        chown -R postgres: "$dir"
    fi
    if [ "${CLUSTER_OPEN_SOCKET:-0}" = 1 ]; then chmod 711 "$dir" "$dir/run"; else chmod 700 "$dir" "$dir/run"; fi
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        as_pg_user "$(pg_bindir)/initdb" -D "$dir/data" -U postgres --auth-local=peer \
            --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 ${CLUSTER_INIT_EXTRA:-} >"$dir/initdb.log" 2>&1 \
            || { cat "$dir/initdb.log" >&2; return 1; }
    fi
    cluster_write_authentication "$dir/data"
}

CLUSTER_HBA_MARK="# tavrel: the superuser by peer (see pg_ident.conf), every other role by password"

# Writes the cluster's client authentication once. Clusters made by older scripts trusted every
# connection through the socket; they get it at their next start. Later edits are kept.
cluster_write_authentication()
{
    local data=$1
    if as_pg_user grep -qxF "$CLUSTER_HBA_MARK" "$data/pg_hba.conf"; then
        return 0
    fi
    as_pg_user tee "$data/pg_ident.conf" >/dev/null <<IDENT
# The system users that may log in as the superuser "postgres".
admins  $(pg_user)  postgres
admins  root  postgres
IDENT
    as_pg_user tee "$data/pg_hba.conf" >/dev/null <<HBA
$CLUSTER_HBA_MARK
local   all   postgres                  peer map=admins
local   all   all                       scram-sha-256
host    all   all       127.0.0.1/32    scram-sha-256
host    all   all       ::1/128         scram-sha-256
HBA
}

cluster_socket_mode()
{
    if [ "${CLUSTER_OPEN_SOCKET:-0}" = 1 ]; then echo 0777; else echo 0700; fi
}

# Starts the cluster on 127.0.0.1:PORT.
cluster_start()
{
    local dir=$1 port=$2
    as_pg_user "$(pg_bindir)/pg_ctl" -D "$dir/data" -l "$dir/postgresql.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir/run -c unix_socket_permissions=$(cluster_socket_mode) ${CLUSTER_START_EXTRA:-}" \
        start >/dev/null
}

cluster_stop()
{
    local dir=$1
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_pg_user "$(pg_bindir)/pg_ctl" -D "$dir/data" -m fast -w -t 30 stop >/dev/null || true
    fi
}

# Creates the database if it does not exist yet.
cluster_create_database()
{
    local dir=$1 port=$2 name=$3
    if ! as_pg_user psql -h "$dir/run" -p "$port" -U postgres -Atqc \
        "select 1 from pg_database where datname = '$name'" postgres | grep -q 1; then
        as_pg_user psql -h "$dir/run" -p "$port" -U postgres -qc "create database \"$name\"" postgres
    fi
}

# A port that nothing listens on right now.
free_port()
{
    local port
    for _ in $(seq 1 50); do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

# Waits until the tavrel-server with the pid in PIDFILE listens, and prints its URL.
server_wait_listening()
{
    local datadir=$1 pidfile=$2 log=$3
    for _ in $(seq 1 300); do
        if [ -s "$datadir/listening" ]; then
            cat "$datadir/listening"
            return 0
        fi
        if ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then
            echo "tavrel-server stopped; see $log" >&2
            tail -n 20 "$log" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "tavrel-server did not start in time; see $log" >&2
    return 1
}

# Starts tavrel-server in the background with a config file; waits until it listens and prints
# its URL. The pid goes to PIDFILE.
server_start()
{
    local bin=$1 config=$2 datadir=$3 pidfile=$4 log=$5
    rm -f "$datadir/listening"
    "$bin" --config "$config" >>"$log" 2>&1 &
    echo $! >"$pidfile"
    server_wait_listening "$datadir" "$pidfile" "$log"
}

server_stop()
{
    local pidfile=$1 pid
    [ -f "$pidfile" ] || return 0
    pid=$(cat "$pidfile")
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$pidfile"
}

# Adds KEY with a random value to a secrets file of tavrel-server (an INI file whose keys are in
# [General]) unless it has the key already. The value never appears on a command line.
ensure_secret()
{
    local file=$1 key=$2
    if [ -f "$file" ] && grep -q "^$key=" "$file"; then
        return 0
    fi
    touch "$file"
    SECRET_LINE="$key=$(random_text 40)" awk '
        !done && $0 == "[General]" { print; print ENVIRON["SECRET_LINE"]; done = 1; next }
        { print }
        END { if (!done) { print "[General]"; print ENVIRON["SECRET_LINE"] } }' "$file" >"$file.new"
    mv "$file.new" "$file"
}

# A random text for keys and secrets.
random_text()
{
    local length=$1 text
    text=$(head -c 4096 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9')
    echo "${text:0:$length}"
}
