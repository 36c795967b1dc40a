# Private CUPS daemon in a folder, reached over a Unix socket in that folder and, as the server
# of shared printers "\\127.0.0.1\queue", on a free TCP port of 127.0.0.1 only; it leaves the
# system's own daemon alone. Sourced by scripts/test.
#   cups_start DIR   starts it, exports CUPS_SERVER, CONFERENCIA_CUPS_DIR and IPP_PORT (the TCP
#                    port, which libcups takes as the IPP port of every server), sets CUPS_PID,
#                    and creates the raw queue "Captura" (the default destination), whose
#                    "capture" backend appends each job's bytes to DIR/out/captura.prn.
#   cups_queue NAME FILE   adds a raw capture queue writing to FILE.
# A raw queue with a file: device writes nothing, hence the small backend.
cups_start() {
  local dir=$1 d
  rm -rf "$dir"
  mkdir -p "$dir"/{etc/ppd,etc/ssl,run,cache,spool/tmp,log,lib/backend,out}
  for d in filter daemon cgi-bin monitor notifier driver; do
    [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$dir/lib/$d"
  done
  cat > "$dir/lib/backend/capture" <<'EOS'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture to file"'; exit 0; fi
out="${DEVICE_URI#capture:}"
if [ -n "$6" ]; then cat -- "$6" >> "$out"; else cat >> "$out"; fi || exit 1
EOS
  # As root cupsd runs a 0700 backend as root (0755 would run it as user lp).
  if [ "$(id -u)" -eq 0 ]; then chmod 0700 "$dir/lib/backend/capture"; else chmod 0755 "$dir/lib/backend/capture"; fi
  chmod 0777 "$dir/out"
  local group=root
  [ "$(id -u)" -eq 0 ] || group=$(id -gn)
  cat > "$dir/etc/cups-files.conf" <<EOS
SystemGroup $group
ServerRoot $dir/etc
StateDir $dir/run
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/spool/tmp
ServerBin $dir/lib
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/run/printcap
EOS
  local port attempt
  CUPS_PID=
  for attempt in 1 2 3 4 5; do
    port=$(cups_free_port) || break
    cat > "$dir/etc/cupsd.conf" <<EOS
LogLevel warn
Listen $dir/cups.sock
Listen 127.0.0.1:$port
Browsing No
WebInterface No
IdleExitTimeout 0
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOS
    export CUPS_SERVER=$dir/cups.sock
    export CONFERENCIA_CUPS_DIR=$dir
    : >"$dir/log/error_log"
    /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
    CUPS_PID=$!
    local i
    for i in $(seq 1 200); do lpstat -r >/dev/null 2>&1 && break; sleep 0.05; done
    # The port may have been taken in the meantime (then the daemon runs without it, and what
    # answers there is somebody else): then another one.
    if lpstat -r >/dev/null 2>&1 && ! grep -q "Unable to open listen socket" "$dir/log/error_log" &&
      lpstat -h "127.0.0.1:$port" -r >/dev/null 2>&1; then
      export IPP_PORT=$port
      break
    fi
    kill "$CUPS_PID" 2>/dev/null || true
    wait "$CUPS_PID" 2>/dev/null || true
    CUPS_PID=
  done
  if [ -z "${CUPS_PID:-}" ]; then
    echo "cups: the private daemon did not start" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    return 1
  fi
  cups_queue Captura "$dir/out/captura.prn"
  lpadmin -d Captura
}

# A TCP port of 127.0.0.1 that nothing listens on, below the range of outgoing connections.
cups_free_port() {
  local port i
  for i in $(seq 1 100); do
    port=$((20000 + RANDOM % 12000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

cups_queue() {
  lpadmin -p "$1" -E -v "capture:$2" -m raw 2>/dev/null
}
