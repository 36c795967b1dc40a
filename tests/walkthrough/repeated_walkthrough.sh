#!/usr/bin/env bash
# The demo's walk-through run three times on one kept database, as a user who runs scripts/demo
# again and again: each run ends with status 0 and leaves its screenshots, receipts and labels,
# the receipt of the count typed at the keyboard holds that count, and the demo data besides the
# walk's own orders is left as it was. Then, with the user's conference rights taken away, a run
# ends with a message and its own exit status instead of a crash.
# With a LANGUAGE (2 Spanish, 3 English) the session is in that language and the walk runs once:
# it finds its way through the translated windows to the same results.
#
#   repeated_walkthrough.sh WALKTHROUGH ERP_LOAD [LANGUAGE]
#
# Needs the throw-away cluster and CUPS daemon of scripts/test (PG*, CONFERENCIA_TEST_TEMPLATE,
# CUPS_SERVER, CONFERENCIA_CUPS_DIR).
set -euo pipefail
walkthrough=$1
load=$2
language=${3:-1}

falha() {
  echo "FALHOU: $*" >&2
  exit 1
}
for var in CONFERENCIA_TEST_TEMPLATE CUPS_SERVER CONFERENCIA_CUPS_DIR; do
  [ -n "${!var:-}" ] || falha "$var is not set: run the tests through scripts/test"
done
command -v pdftotext >/dev/null || falha "pdftotext is not installed (scripts/bootstrap)"

db=walkthrough_$$
queue=Roteiro_$$
work=$(mktemp -d "${CONFERENCIA_TEST_RUN:-/tmp}/walkthrough.XXXXXX")
capture=$CONFERENCIA_CUPS_DIR/out/$queue.prn
cleanup() {
  psql -X -q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true
  lpadmin -x "$queue" 2>/dev/null || true
  rm -rf "$work" "$capture"
}
trap cleanup EXIT

psql -X -q -v ON_ERROR_STOP=1 -d postgres \
  -c "CREATE DATABASE $db TEMPLATE $CONFERENCIA_TEST_TEMPLATE" >/dev/null
"$load" --demo "dbname=$db" >/dev/null
# The labels for "PRN" go to a queue of this test's own, not to the daemon's default one.
lpadmin -p "$queue" -E -v "capture:$capture" -m raw 2>/dev/null
export PRINTER=$queue
# Print files of its own, apart from those of the label tests running meanwhile.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
export QT_QPA_PLATFORM=offscreen

sql() { psql -X -q -tA -v ON_ERROR_STOP=1 -d "$db" -c "$1"; }

# Every row of the order tables but the walk's own orders, as one digest.
demo_data() {
  local t digest=
  for t in ordem_compra item_ordem_compra conferencia_fisica_oc item_conferencia_fisica_oc \
           liberacao_confere_fisica ordem_compra_redespacho; do
    digest+=$(sql "SELECT count(*) || ':' || coalesce(md5(string_agg(t::text, '|' ORDER BY t::text)), '')
                     FROM norax_mat.$t t
                    WHERE (t.ano_ordem_compra, t.numero_ordem_compra) NOT IN
                          (SELECT ano_ordem_compra, numero_ordem_compra FROM norax_mat.ordem_compra
                            WHERE usuario_criacao = 'ROTEIRO')")
    digest+=" "
  done
  echo "$digest"
}

# The quantity on the receipt's line of a material (pdftotext -layout), as a number.
receipt_quantity() {
  pdftotext -layout "$1" - | awk -v m="$2" '$1 == m { q = $NF } END { gsub(/\./, "", q); sub(/,/, ".", q); print q + 0 }'
}

# The release window's title in the session's language, as the log shows it.
case $language in
  1) release_title="Liberar Conferência Física"; runs="1 2 3" ;;
  2) release_title="Registrar llegada para verificación física"; runs=1 ;;
  3) release_title="Check In for Receiving Count"; runs=1 ;;
  *) falha "unknown language $language" ;;
esac

before=$(demo_data)
for run in $runs; do
  out=$work/language$language-run$run
  set +e
  "$walkthrough" "$out" "dbname=$db user=conferente" --language "$language" \
    >"$work/stdout$run" 2>"$work/stderr$run"
  rc=$?
  set -e
  [ "$rc" -eq 0 ] || { cat "$work/stderr$run" "$out/roteiro.txt" >&2 || true; falha "run $run: exit status $rc"; }
  [ "$(tail -n 1 "$work/stdout$run")" = "$(cd "$out" && pwd)" ] || falha "run $run: folder not printed"
  [ "$(tail -n 1 "$out/roteiro.txt")" = "Fim." ] || falha "run $run: roteiro.txt does not end"
  for f in recibo.pdf recibo-contagem.pdf etiqueta-visualizada.png etiqueta-porta.txt; do
    [ -s "$out/$f" ] || falha "run $run: $f missing or empty"
  done
  for shot in compras compras-marcadas compras-liberadas liberacao liberacao-desfeita \
              redespacho-contagem redespacho-fechado conferencia-contagem conferencia-gravada \
              compras-9018-conferido contagem-digitada contagem-gravada recibo-contagem recibo \
              etiqueta-visualizada etiquetas; do
    ls "$out"/[0-9][0-9]-"$shot".png >/dev/null 2>&1 || falha "run $run: screenshot $shot missing"
  done
  grep -q '\[interrompido\]' "$out/roteiro.txt" && falha "run $run: the walk logged an interruption"
  grep -qF "[janela] F_ConferenciaFisicaRedespachoLiberar \"$release_title\"" "$out/roteiro.txt" ||
    falha "run $run: the release window was not titled \"$release_title\""
  # The count typed into the open cell editor before "Gravar" (1985 of material 112).
  quantity=$(receipt_quantity "$out/recibo-contagem.pdf" 112)
  [ "$quantity" = 1985 ] || falha "run $run: the receipt shows $quantity for material 112, not 1985"
  pdftotext "$out/recibo.pdf" - | grep -q '9018' || falha "run $run: recibo.pdf is not order 9018's"
  grep -q '\^XA' "$out/etiqueta-porta.txt" || falha "run $run: etiqueta-porta.txt holds no label"
done

# The walk's own orders, once each, and nothing else touched.
[ "$(sql "SELECT count(*) FROM norax_mat.ordem_compra WHERE usuario_criacao = 'ROTEIRO'")" = 8 ] ||
  falha "the walk's orders were not replaced"
[ "$(sql "SELECT count(*) FROM norax_mat.conferencia_fisica_oc c JOIN norax_mat.ordem_compra o
            USING (ano_ordem_compra, numero_ordem_compra) WHERE o.usuario_criacao = 'ROTEIRO'")" = 5 ] ||
  falha "conferences of earlier runs were left behind"
[ "$(demo_data)" = "$before" ] || falha "the demo data changed"

# The labels for "PRN" reached the queue (each run prints one).
for _ in $(seq 1 300); do
  [ -n "$(lpstat -o "$queue" 2>/dev/null)" ] || break
  sleep 0.2
done
runs_made=$(wc -w <<<"$runs")
[ "$(grep -c '\^XZ' "$capture" 2>/dev/null || true)" -ge "$runs_made" ] || falha "the queue did not get the labels"
[ "$language" = 1 ] || { echo "ok: one run in language $language"; exit 0; }

# Without the user's conference rights the release is not offered: the walk stops and says why.
sql "DELETE FROM norax_mat.parametro_mat_conf_cega WHERE usuario = 'conferente'" >/dev/null
set +e
"$walkthrough" "$work/sem-direitos" "dbname=$db user=conferente" >/dev/null 2>"$work/stderr-sem-direitos"
rc=$?
set -e
[ "$rc" -eq 8 ] || { cat "$work/stderr-sem-direitos" >&2; falha "without rights: exit status $rc, not 8"; }
grep -q 'roteiro interrompido' "$work/stderr-sem-direitos" || falha "without rights: no message on stderr"
grep -q '\[interrompido\]' "$work/sem-direitos/roteiro.txt" || falha "without rights: nothing in the log"
echo "ok: three runs on one database, and a stop with a message"
