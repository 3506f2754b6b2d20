# A throwaway PostgreSQL 15 server for the tests: its own folder under /tmp,
# a free loopback port, a random password; never the machine's own cluster.
# Sourced by ./run-tests. As root the server runs as the "postgres" user
# (PostgreSQL refuses to run as root).

PG_BIN="${PG_BIN:-/usr/lib/postgresql/15/bin}"

_pg_run() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

_pg_free_port() {
  local port
  for port in $(seq 55432 55632); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

pg_test_server_start() {
  PG_TEST_DIR="$(mktemp -d /tmp/personnel-pg.XXXXXX)"
  PG_TEST_PORT="$(_pg_free_port)"
  PG_TEST_USER=personnel_test
  PG_TEST_PASSWORD="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
  printf '%s\n' "$PG_TEST_PASSWORD" > "$PG_TEST_DIR/pwfile"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R postgres "$PG_TEST_DIR"
  fi
  chmod 700 "$PG_TEST_DIR"
  echo "== PostgreSQL test server: 127.0.0.1:$PG_TEST_PORT in $PG_TEST_DIR"
  _pg_run "$PG_BIN/initdb" -D "$PG_TEST_DIR/data" -U "$PG_TEST_USER" --pwfile="$PG_TEST_DIR/pwfile" \
    --auth=scram-sha-256 -E UTF8 --no-locale >"$PG_TEST_DIR/initdb.log" 2>&1 \
    || { cat "$PG_TEST_DIR/initdb.log" >&2; return 1; }
  rm -f "$PG_TEST_DIR/pwfile"
  _pg_run "$PG_BIN/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w -t 60 \
    -o "-p $PG_TEST_PORT -k $PG_TEST_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || { cat "$PG_TEST_DIR/server.log" >&2; return 1; }
  export PERSONNEL_TEST_PG="host=127.0.0.1 port=$PG_TEST_PORT user=$PG_TEST_USER"
  export PGPASSWORD="$PG_TEST_PASSWORD"
  export PERSONNEL_REQUIRE_PG=1
}

pg_test_server_stop() {
  if [ -n "${PG_TEST_DIR:-}" ] && [ -d "$PG_TEST_DIR" ]; then
    _pg_run "$PG_BIN/pg_ctl" -D "$PG_TEST_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$PG_TEST_DIR"
    echo "== PostgreSQL test server stopped"
  fi
}
