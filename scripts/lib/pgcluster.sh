# Private PostgreSQL cluster in a folder, reached over a Unix socket in that folder only.
# Sourced by scripts/test, scripts/demo and scripts/bench. As root the server runs as user postgres.
# The cluster trusts whoever reaches its socket, so the folder and the socket are the owner's
# alone (mode 0700): no other local user reaches the server, let alone as its superuser.
#   pgcluster_start DIR   starts it (creating it on first use) and exports PGHOST/PGPORT/PGUSER
#   pgcluster_stop DIR
PG_BIN=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}

_pg_as() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pgcluster_start() {
  local dir=$1 port=${2:-5432}
  mkdir -p "$dir"
  chmod 700 "$dir"
  if [ ! -s "$dir/data/PG_VERSION" ]; then
    install -d -m 700 "$dir/data"
    if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir" "$dir/data"; fi
    _pg_as "$PG_BIN/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  fi
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir"; fi
  if ! _pg_as "$PG_BIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    _pg_as "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/postgres.log" -w -t 60 \
      -o "-k $dir -c unix_socket_permissions=0700 -c listen_addresses='' -p $port ${PGCLUSTER_OPTIONS:-}" start >/dev/null
  fi
  export PGHOST=$dir PGPORT=$port PGUSER=postgres PGDATABASE=postgres
  unset PGPASSWORD PGSERVICE PGHOSTADDR
}

pgcluster_stop() {
  local dir=$1
  _pg_as "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}
