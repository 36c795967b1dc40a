# Private CUPS daemon in a folder, reached over a Unix socket in that folder only; it leaves the
# system's own daemon alone. Sourced by scripts/test.
#   cups_start DIR   starts it, exports CUPS_SERVER and CONFERENCIA_CUPS_DIR, sets CUPS_PID, and
#                    creates the raw queue "Captura" (the default destination), whose "capture"
#                    backend appends each job's bytes to DIR/out/captura.prn.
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
  cat > "$dir/etc/cupsd.conf" <<EOS
LogLevel warn
Listen $dir/cups.sock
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
  /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  CUPS_PID=$!
  local i
  for i in $(seq 1 200); do lpstat -r >/dev/null 2>&1 && break; sleep 0.05; done
  if ! lpstat -r >/dev/null 2>&1; then
    echo "cups: the private daemon did not start" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    return 1
  fi
  cups_queue Captura "$dir/out/captura.prn"
  lpadmin -d Captura
}

cups_queue() {
  lpadmin -p "$1" -E -v "capture:$2" -m raw 2>/dev/null
}
