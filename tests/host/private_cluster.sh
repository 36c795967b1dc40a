#!/bin/sh
# The clusters of scripts/test, scripts/demo and scripts/bench trust whoever reaches their socket:
# a cluster made by scripts/lib/pgcluster.sh is reached by the user who runs it only. Its socket
# folder and socket have mode 0700, as the file system and PostgreSQL report them, also for a
# folder left open by an earlier run, and another local user (nobody, when this runs as root)
# cannot connect.
set -eu
root=$1
. "$root/scripts/lib/pgcluster.sh"
base=$(mktemp -d /tmp/conferencia-cluster.XXXXXX)
chmod 755 "$base"
trap 'pgcluster_stop "$base/pg"; rm -rf "$base"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

install -d -m 755 "$base/pg" # as an earlier run left it
pgcluster_start "$base/pg" 5432
socket=$base/pg/.s.PGSQL.5432

[ "$(stat -c %a "$base/pg")" = 700 ] || fail "socket folder has mode $(stat -c %a "$base/pg")"
[ -S "$socket" ] || fail "no socket at $socket"
[ "$(stat -c %a "$socket")" = 700 ] || fail "socket has mode $(stat -c %a "$socket")"
[ "$("$PG_BIN/psql" -XAtc 'SHOW unix_socket_permissions')" = 0700 ] ||
  fail "the server reports unix_socket_permissions $("$PG_BIN/psql" -XAtc 'SHOW unix_socket_permissions')"
dono=$(id -un)
[ "$(id -u)" -eq 0 ] && dono=postgres
[ "$(stat -c %U "$base/pg")" = "$dono" ] || fail "socket folder belongs to $(stat -c %U "$base/pg")"

if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  if runuser -u nobody -- "$PG_BIN/psql" -XAt -h "$base/pg" -p 5432 -U postgres -c 'SELECT 1' \
    >"$base/outro.txt" 2>&1; then
    fail "another user connected as superuser"
  fi
  grep -q "Permission denied" "$base/outro.txt" || fail "unexpected refusal: $(cat "$base/outro.txt")"
fi
echo "private cluster: folder and socket 0700, owner $dono"
