/*
 * Builds the PostgreSQL statements for registering, cancelling and reprinting labels; it runs none
 * of them and keeps no state beyond one constant parameter pair. A statement pairs a catalogue
 * name with either SQL text, usually followed by the types of its named parameters, or the name of
 * a sequence. The caller draws the ids first, then inserts the lot, and only then runs the
 * statements that look the lot up, such as the shelf assignment. Several statements come in
 * opposite pairs, one setting flags or a position and the other clearing them. catalogo() returns
 * the whole set as one list.
 */
#include "labels/LabelJobRegistrationSql.h"

namespace LabelJobRegistrationSql {

using T = db::FieldType;

namespace {

// Shared by the statements that bind the lot id. The name must stay equal to the :id_lote_entrada
// placeholder in their SQL, so renaming it here means changing those texts too.
const QPair<QString, T> idLote = {"id_lote_entrada", T::Float};

} // namespace

db::Statement FabricaDaLinha()
{
    return {QStringLiteral("LabelJobRegistration.FabricaDaLinha"),
            QStringLiteral(R"(SELECT lp.codigo_fabrica, lp.codigo_empresa
  FROM norax_pcp.linha_producao lp
 WHERE lp.id_linha_producao = :id_linha_producao)"),
            {{"id_linha_producao", T::Float}}};
}

// Inner join: a company with no settings row yields no row at all, unlike
// ParametrosNumeroReservando. It takes no number from any sequence.
db::Statement ParametrosNumero()
{
    return {QStringLiteral("LabelJobRegistration.ParametrosNumero"),
            QStringLiteral(R"(SELECT p.*, e.sif, p.imprime_empresa
  FROM norax_pcp.parametro_numero_etiqueta p, norax_fis.empresa e
 WHERE p.codigo_empresa = e.codigo_empresa
   AND e.codigo_empresa = :codigo_empresa)"),
            {{"codigo_empresa", T::Float}}};
}

// The nextval subquery is the left side of the join, so the number comes back whatever the company
// has. The parenthesised join makes settings and company match or fail together: without settings,
// p.* and e.sif are all null beside a valid proximo_numero_caixa. Each run uses up a number, and a
// rollback does not give it back. The sequence name arrives as text and the cast to regclass
// raises an error if no such relation exists.
db::Statement ParametrosNumeroReservando()
{
    // Always one row: the number taken, with the company's settings when it has them.
    return {
        QStringLiteral("LabelJobRegistration.ParametrosNumeroReservando"),
        QStringLiteral(R"(SELECT n.sequencial AS proximo_numero_caixa, p.*, e.sif, p.imprime_empresa
  FROM (SELECT nextval(CAST(:sequencia AS regclass)) AS sequencial) n
  LEFT JOIN (norax_pcp.parametro_numero_etiqueta p
             JOIN norax_fis.empresa e ON p.codigo_empresa = e.codigo_empresa)
    ON e.codigo_empresa = :codigo_empresa)"),
        {{"sequencia", T::String}, {"codigo_empresa", T::Float}}};
}

// PostgreSQL folds unquoted names to lower case when it resolves them, so this is the same
// sequence that ProximoNumeroCaixa reads in lower case.
db::Statement SequenciaNumeroCaixa()
{
    return db::Statement::sequence(QStringLiteral("LabelJobRegistration.SequenciaNumeroCaixa"),
                                   QStringLiteral(R"(NORAX_PCP.SQ_NUMERO_CAIXA)"));
}

db::Statement ProximoNumeroCaixa()
{
    // Looks at the next number without taking it, so another session may still take it first. A
    // sequence never drawn from has is_called false and hands out last_value itself: last_value 1
    // gives 1. After a draw the increment is added: last_value 100 with increment 1 gives 101.
    // pg_sequences is compared with string literals, where case matters, hence the lower-case
    // names.
    return {
        QStringLiteral("LabelJobRegistration.ProximoNumeroCaixa"),
        QStringLiteral(
            R"(SELECT CASE WHEN s.is_called THEN s.last_value + q.increment_by ELSE s.last_value END
       AS PROXIMO
  FROM norax_pcp.sq_numero_caixa s, pg_sequences q
 WHERE q.schemaname = 'norax_pcp' AND q.sequencename = 'sq_numero_caixa')")};
}

db::Statement SequenciaLoteEntrada()
{
    return db::Statement::sequence(QStringLiteral("LabelJobRegistration.SequenciaLoteEntrada"),
                                   QStringLiteral(R"(norax_pcp.sq_lote_entrada)"));
}

db::Statement InsereLoteEntrada()
{
    // Columns and values are matched by position, so a new column needs its placeholder at the
    // same place in the second list, and its type entry below if it has one. data_producao,
    // data_validade and data_impressa lose their time of day in the SQL: 14:30 on a day is written
    // as 00:00 of that day. data_abate and data_congelamento are passed as they are, typed Date.
    // numero_caixa, especie_movimento, sexo, codigo_sif, nome_terminal and AGRUPARPROCESSO carry
    // no type entry.
    return {QStringLiteral("LabelJobRegistration.InsereLoteEntrada"),
            QStringLiteral(R"( INSERT INTO /*PRG #8214*/ norax_pcp.lote_entrada
   (id_lote_entrada, numero_caixa, data_producao, sequencial_produto,
    peso, tipo_movimento, especie_movimento, id_parametro_lote,
    data_validade, quantidade, tipo_embalagem, tara_total, reimpressao,
    producao, reprocessamento, tara_embalagem, tara_caixa,
    id_tabela_pcp, id_idioma, id_item_tabela_pcp, data_impressa,
    data_abate, id_lote_anterior, data_congelamento, sexo, codigo_sif,
    id_local_producao, id_linha_producao, id_ordem_venda,
    sequencial_pedido, id_pallet, nome_terminal, peso_padrao_real,
    ID_PROCESSO, AGRUPARPROCESSO, UTILIZA_PROCESSO_PRODUCAO, QTDE_VARA,
    ID_RECIPIENTE_INDUSTRIAL, TARA_TOTAL_VARA, PESO_RECIPIENTE,
    ID_RECEPCAO_ORIGEM, ID_RASTREIO_ORIGEM)
 VALUES
   (:id_lote_entrada, :numero_caixa, date_trunc('day', :data_producao),
    :sequencial_produto, :peso, :tipo_movimento, :especie_movimento,
    :id_parametro_lote, date_trunc('day', :data_validade), :quantidade,
    :tipo_embalagem, :tara_total, :reimpressao, :producao,
    :reprocessamento, :tara_embalagem, :tara_caixa, :id_tabela_pcp,
    :id_idioma, :id_item_tabela_pcp, date_trunc('day', :data_impressa),
    :data_abate, :id_lote_anterior, :data_congelamento, :sexo,
    :codigo_sif, :id_local_producao, :id_linha_producao,
    :id_ordem_venda, :sequencial_pedido, :id_pallet, :nome_terminal,
    :peso_padrao_real, :ID_PROCESSO, :AGRUPARPROCESSO,
    :UTILIZA_PROCESSO_PRODUCAO, :QTDE_VARA, :ID_RECIPIENTE_INDUSTRIAL,
    :TARA_TOTAL_VARA, :PESO_RECIPIENTE, :ID_RECEPCAO_ORIGEM,
    :ID_RASTREIO_ORIGEM))"),
            {idLote,
             {"data_producao", T::DateTime},
             {"sequencial_produto", T::Float},
             {"peso", T::Float},
             {"tipo_movimento", T::Float},
             {"id_parametro_lote", T::Float},
             {"data_validade", T::DateTime},
             {"quantidade", T::Integer},
             {"tipo_embalagem", T::Float},
             {"tara_total", T::Float},
             {"reimpressao", T::Integer},
             {"producao", T::Integer},
             {"reprocessamento", T::Integer},
             {"tara_embalagem", T::Float},
             {"tara_caixa", T::Float},
             {"id_tabela_pcp", T::Float},
             {"id_idioma", T::Float},
             {"id_item_tabela_pcp", T::Float},
             {"data_impressa", T::DateTime},
             {"data_abate", T::Date},
             {"id_lote_anterior", T::Float},
             {"data_congelamento", T::Date},
             {"id_local_producao", T::Float},
             {"id_linha_producao", T::Float},
             {"id_ordem_venda", T::Float},
             {"sequencial_pedido", T::Float},
             {"id_pallet", T::Float},
             {"peso_padrao_real", T::Float},
             {"ID_PROCESSO", T::Float},
             {"UTILIZA_PROCESSO_PRODUCAO", T::Integer},
             {"QTDE_VARA", T::Float},
             {"ID_RECIPIENTE_INDUSTRIAL", T::Float},
             {"TARA_TOTAL_VARA", T::Float},
             {"PESO_RECIPIENTE", T::Float},
             {"ID_RECEPCAO_ORIGEM", T::Float},
             {"ID_RASTREIO_ORIGEM", T::Float}}};
}

// The columns returned have the same names as the parameters of IncluiContaCorrente, so a row read
// here can feed that call. The lot's own codigo_almoxarifado wins, and the material's is used only
// when the lot's is null. The joins are inner: a lot whose product has no matching material gives
// no row.
db::Statement LoteAnterior()
{
    return {QStringLiteral("LabelJobRegistration.LoteAnterior"),
            QStringLiteral(R"(SELECT l.id_lote_entrada, l.sequencial_produto,
       COALESCE(l.codigo_almoxarifado, m.codigo_almoxarifado) codigo_almoxarifado,
       l.numero_caixa, l.data_producao, l.peso, l.tipo_movimento,
       l.especie_movimento
  FROM norax_pcp.lote_entrada l, norax_ven.produto p, norax_mat.material m
 WHERE l.sequencial_produto = p.sequencial_produto
   AND p.codigo_material = m.codigo_material
   AND l.id_lote_entrada = :id_lote_entrada)"),
            {idLote}};
}

// Sets both flags together; DesfazReprocessado is the reverse and must cover the same two columns.
db::Statement MarcaReprocessado()
{
    return {QStringLiteral("LabelJobRegistration.MarcaReprocessado"),
            QStringLiteral(R"(UPDATE NORAX_PCP.LOTE_ENTRADA
   SET REPROCESSAMENTO = 1, CANCELADO = 1
 WHERE ID_LOTE_ENTRADA = :id_lote_entrada)"),
            {idLote}};
}

db::Statement IncluiContaCorrente()
{
    // The arguments are positional, so the nulls hold places and cannot be dropped. The lot id
    // goes in twice, as the first and the twelfth argument. Although it is a SELECT, it is run for
    // what the function does.
    return {QStringLiteral("LabelJobRegistration.IncluiContaCorrente"),
            QStringLiteral(R"(SELECT norax_pcp.pkg_conta_corrente_lote_incluir(
 :id_lote_entrada, NULL, NULL, NULL, NULL, NULL, :sequencial_produto,
 :codigo_almoxarifado, :numero_caixa, :data_producao, :peso,
 :id_lote_entrada, :tipo_movimento, :especie_movimento, NULL, 'S', 0))"),
            {idLote,
             {"sequencial_produto", T::Float},
             {"codigo_almoxarifado", T::Float},
             {"data_producao", T::DateTime},
             {"peso", T::Float},
             {"tipo_movimento", T::Float}}};
}

db::Statement VinculaEtiquetaInterna()
{
    return {QStringLiteral("LabelJobRegistration.VinculaEtiquetaInterna"),
            QStringLiteral(R"(UPDATE norax_pcp.etiqueta_interna
   SET ID_LOTE_ENTRADA = :id_lote_entrada
 WHERE ID_ETIQUETA_INTERNA = :ID_ETIQUETA_INTERNA)"),
            {idLote, {"ID_ETIQUETA_INTERNA", T::Float}}};
}

// A complete query rather than a sequence name like the other sequences here. Its column alias
// matches the :id_producao_automatica parameter of InsereProducaoAutomatica, which needs the id
// beforehand.
db::Statement SequenciaProducaoAutomatica()
{
    return {QStringLiteral("LabelJobRegistration.SequenciaProducaoAutomatica"),
            QStringLiteral(
                R"( select nextval('norax_pcp.sq_producao_automatica') id_producao_automatica)")};
}

db::Statement InsereProducaoAutomatica()
{
    // The creation time and user come from the database, not from parameters: session_user is the
    // role that logged in, so the record shows the connection's user. origem_automatica is fixed
    // at 0.
    return {QStringLiteral("LabelJobRegistration.InsereProducaoAutomatica"),
            QStringLiteral(R"(INSERT INTO norax_pcp.producao_automatica
   (id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada,
    data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro,
    id_tabela_pcp, origem_automatica)
 VALUES (:id_producao_automatica, :id_linha_producao, :id_pre_etiqueta,
    :id_lote_entrada, :data_producao, norax.sysdate(), session_user, :string_plc,
    :mensagem_erro, :id_tabela_pcp, 0))"),
            {{"id_producao_automatica", T::Float},
             {"id_linha_producao", T::Float},
             {"id_pre_etiqueta", T::Float},
             idLote,
             {"data_producao", T::Date},
             {"id_tabela_pcp", T::Float}}};
}

// Adds pieces to the pair of lot and slaughter lot, or creates the pair. The UPDATE returns a row
// when the pair exists, and that row stops the INSERT. With 3 pieces stored and 2 passed, the row
// becomes 5 and nothing is inserted; with no row, one is inserted with 2.
// :id_lote_entrada_lote_abate is used only by the INSERT but has to be bound either way, so an id
// drawn for it goes unused when the UPDATE finds the pair.
db::Statement SomaLoteAbate()
{
    return {QStringLiteral("LabelJobRegistration.SomaLoteAbate"),
            QStringLiteral(R"(WITH atualizado AS (
  update/*prg #8214*/ norax_pcp.lote_entrada_lote_abate
     set quantidade_peca = quantidade_peca + :quantidade_peca
   where id_lote_entrada = :id_lote_entrada
     and id_lote_abate = :id_lote_abate
  returning 1)
insert into norax_pcp.lote_entrada_lote_abate
   (quantidade_peca, id_lote_entrada_lote_abate, id_lote_entrada, id_lote_abate)
select :quantidade_peca, :id_lote_entrada_lote_abate, :id_lote_entrada,
       :id_lote_abate
 where not exists (select 1 from atualizado))"),
            {{"quantidade_peca", T::Float},
             {"id_lote_entrada_lote_abate", T::Float},
             idLote,
             {"id_lote_abate", T::Float}}};
}

db::Statement SequenciaLoteEntradaLoteAbate()
{
    return db::Statement::sequence(QStringLiteral("LabelJobRegistration.SequenciaLoteEntradaLoteAbate"),
                                   QStringLiteral(R"(NORAX_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE)"));
}

// Puts the lot with the given box number in one free shelf position. 'P' considers the shelves of
// the product, 'A' those with no product; another value selects none. While no shelf has its last
// item (highest id_item_prateleira) occupied, the position taken is the one after the highest
// occupied ordem across all the candidate shelves, so gaps stay open. Once any shelf's last item
// is occupied, the lowest free ordem of each shelf becomes eligible. Ties go by corridor, shelf
// number and item id.
db::Statement PosicaoPrateleira()
{
    // Take one shelf with ordem 1 to 5, ids in the same order. With 1 and 3 occupied, the next lot
    // goes to 4 and 2 stays free; once 5 is occupied, the following lot goes to 2. With no
    // eligible position the UPDATE touches no row and raises no error, so the affected row count
    // is what tells. The lot must already be inserted: an unknown box number writes null and
    // leaves the position free, while two lots with the same number make the subquery fail.
    return {QStringLiteral("LabelJobRegistration.PosicaoPrateleira"),
            QStringLiteral(R"(WITH prat AS (
  SELECT ip.id_item_prateleira, ip.ordem, ip.id_lote_entrada,
         p.numero_prateleira, p.corredor
    FROM norax_pcp.item_prateleira ip
    JOIN norax_pcp.prateleira p ON p.id_prateleira = ip.id_prateleira
   WHERE (:tipo_prateleira = 'P' AND p.sequencial_produto = :sequencial_produto)
      OR (:tipo_prateleira = 'A' AND p.sequencial_produto IS NULL)),
ultima AS (
  SELECT DISTINCT ON (numero_prateleira) id_lote_entrada
    FROM prat ORDER BY numero_prateleira, id_item_prateleira DESC),
cheia AS (
  SELECT EXISTS (SELECT 1 FROM ultima WHERE id_lote_entrada IS NOT NULL) cheia),
menor_livre AS (
  SELECT numero_prateleira, MIN(ordem) ordem FROM prat
   WHERE id_lote_entrada IS NULL GROUP BY numero_prateleira),
proxima AS (
  SELECT COALESCE(MAX(ordem), 0) + 1 ordem FROM prat
   WHERE id_lote_entrada IS NOT NULL),
escolhida AS (
  SELECT f.id_item_prateleira FROM prat f, cheia c
   WHERE f.id_lote_entrada IS NULL
     AND ((c.cheia AND (f.numero_prateleira, f.ordem) IN
                       (SELECT numero_prateleira, ordem FROM menor_livre))
       OR (NOT c.cheia AND f.ordem = (SELECT ordem FROM proxima)))
   ORDER BY f.corredor, f.numero_prateleira, f.id_item_prateleira
   LIMIT 1)
UPDATE /*PRG #8214*/ norax_pcp.item_prateleira ip
   SET id_lote_entrada = (SELECT l.id_lote_entrada
                            FROM norax_pcp.lote_entrada l
                           WHERE l.numero_caixa = :numero_caixa)
  FROM escolhida e
 WHERE ip.id_item_prateleira = e.id_item_prateleira)"),
            {{"sequencial_produto", T::Float}}};
}

// Undoes PosicaoPrateleira by emptying the position rather than deleting it, which makes it
// eligible again for a later lot. A lot on no shelf changes nothing.
db::Statement LiberaPrateleira()
{
    return {QStringLiteral("LabelJobRegistration.LiberaPrateleira"),
            QStringLiteral(R"( UPDATE /*PRG #8214*/ norax_pcp.item_prateleira
    SET id_lote_entrada = null
  WHERE id_lote_entrada = :id_lote_entrada)"),
            {idLote}};
}

// The last argument of set_config, true, limits both settings to the current transaction. Whatever
// is to see them, including anything fired by ApagaLoteEntrada, must therefore run later in the
// same transaction; under autocommit they are gone once this statement ends.
db::Statement EstadoCancelando()
{
    return {
        QStringLiteral("LabelJobRegistration.EstadoCancelando"),
        QStringLiteral(
            R"(SELECT set_config('norax_pcp.pkg_lote_entrada.v_cancelando_impressao', '1', true),
       set_config('norax_pcp.pkg_lote_entrada.v_motivo_nao_impressao',
                  :motivo, true))")};
}

db::Statement ApagaLoteEntrada()
{
    return {QStringLiteral("LabelJobRegistration.ApagaLoteEntrada"),
            QStringLiteral(R"(DELETE FROM norax_pcp.lote_entrada
 WHERE id_lote_entrada = :id_lote_entrada)"),
            {idLote}};
}

// Turns the flag off for the rest of the transaction, for work that follows the cancellation. The
// reason text set by EstadoCancelando is left as it is until the transaction ends.
db::Statement EstadoNormal()
{
    return {
        QStringLiteral("LabelJobRegistration.EstadoNormal"),
        QStringLiteral(
            R"(SELECT set_config('norax_pcp.pkg_lote_entrada.v_cancelando_impressao', '0', true))")};
}

// Writes 0 to both flags whatever they held before; it does not restore earlier values.
db::Statement DesfazReprocessado()
{
    return {QStringLiteral("LabelJobRegistration.DesfazReprocessado"),
            QStringLiteral(R"(UPDATE NORAX_PCP.LOTE_ENTRADA
   SET REPROCESSAMENTO = 0, CANCELADO = 0
 WHERE ID_LOTE_ENTRADA = :id_lote_entrada)"),
            {idLote}};
}

// Removes one movement only, the lot's highest id among those created today by the database clock.
// The range runs from midnight to 0.99999 of a day later, which is 23:59:59.136. If the lot has
// none today, MAX gives null, the comparison matches nothing and older movements stay. Running it
// twice removes two movements when there are two.
db::Statement ApagaMovimento()
{
    return {QStringLiteral("LabelJobRegistration.ApagaMovimento"),
            QStringLiteral(R"(DELETE FROM norax_pcp.conta_corrente_lote
 WHERE id_conta_corrente_lote =
       (SELECT MAX(cc2.id_conta_corrente_lote)
          FROM norax_pcp.conta_corrente_lote cc2
         WHERE cc2.id_lote_entrada = :id_lote_entrada
           AND cc2.data_criacao BETWEEN date_trunc('day', norax.sysdate())
               AND date_trunc('day', norax.sysdate()) + interval '0.99999 day'))"),
            {idLote}};
}

// The print mark of the badge's slaughter records: those of its first four digits, the day and
// the company.
db::Statement MarcaRegistroAbate(bool segundaVia)
{
    // Starts with WHERE so that the second-copy statement can append further AND conditions after
    // it. Both sides are cut to four characters: badge 12345678 selects every record whose badge
    // begins with 1234 on that day in that company.
    const QString registros = QStringLiteral(R"( WHERE SUBSTR(CRACHA,1,4) = SUBSTR(:CRACHA,1,4)
   AND DATA_ABATE = :DATA_ABATE
   AND CODIGO_EMPRESA = :CODIGO_EMPRESA)");
    const QList<QPair<QString, T>> tipos = {{"DATA_ABATE", T::Date}, {"CODIGO_EMPRESA", T::Float}};
    // The two forms have different names because their texts differ and both are listed in
    // catalogo().
    if (!segundaVia)
        return {
            QStringLiteral("LabelJobRegistration.MarcaRegistroAbate"),
            QStringLiteral(R"(UPDATE norax_pec.registro_abate SET IMPRIMIU = 1%1)").arg(registros),
            tipos};
    // The first UPDATE marks records already printed and notes the user; a null IMPRIMIU counts as
    // not printed. The second marks a first print, and only when the first found none. If one
    // record of the group is printed and another is not, just the printed one gets SEGUNDA_VIA and
    // the other stays unmarked. One arg() call fills both %1 places, since QString replaces every
    // occurrence of the lowest-numbered marker.
    return {QStringLiteral("LabelJobRegistration.MarcaRegistroAbateSegundaVia"),
            QStringLiteral(R"(WITH segunda AS (
  UPDATE norax_pec.registro_abate
     SET SEGUNDA_VIA = 1, USUARIO_SEGUNDA_VIA = TRIM(session_user)%1
     AND COALESCE(IMPRIMIU,0) = 1
  RETURNING 1)
UPDATE norax_pec.registro_abate SET IMPRIMIU = 1 %1 AND NOT EXISTS (SELECT 1 FROM segunda))")
                .arg(registros),
            tipos};
}

// Selects by box number, whereas InsereSegundaVia takes the lot id, so a caller using both needs
// both values.
db::Statement MarcaSegundaVia()
{
    return {QStringLiteral("LabelJobRegistration.MarcaSegundaVia"),
            QStringLiteral(R"( update /*PRG #8214*/ norax_pcp.lote_entrada
    set segunda_via = 1
  where numero_caixa = :numero_caixa )")};
}

db::Statement InsereSegundaVia()
{
    return {
        QStringLiteral("LabelJobRegistration.InsereSegundaVia"),
        QStringLiteral(
            R"(INSERT INTO norax_pcp.segunda_via (id_lote_entrada, id_motivo_segunda_via, estacao)
VALUES (:id_lote_entrada, :id_motivo_segunda_via, :estacao))"),
        {idLote, {"id_motivo_segunda_via", T::Float}}};
}

// Clears only the flag on the lot; a row written by InsereSegundaVia remains.
db::Statement DesmarcaSegundaVia()
{
    return {QStringLiteral("LabelJobRegistration.DesmarcaSegundaVia"),
            QStringLiteral(R"( update /*PRG #8214*/ norax_pcp.lote_entrada
    set segunda_via = 0
  where numero_caixa = :numero_caixa )")};
}

// The list is kept by hand, so a new statement appears in it only when added here.
// MarcaRegistroAbate is listed once for each value of its argument, as each gives a separate
// statement.
db::Statements catalogo()
{
    return {
        FabricaDaLinha(),
        ParametrosNumero(),
        ParametrosNumeroReservando(),
        SequenciaNumeroCaixa(),
        ProximoNumeroCaixa(),
        SequenciaLoteEntrada(),
        InsereLoteEntrada(),
        LoteAnterior(),
        MarcaReprocessado(),
        IncluiContaCorrente(),
        VinculaEtiquetaInterna(),
        SequenciaProducaoAutomatica(),
        InsereProducaoAutomatica(),
        SomaLoteAbate(),
        SequenciaLoteEntradaLoteAbate(),
        PosicaoPrateleira(),
        LiberaPrateleira(),
        EstadoCancelando(),
        ApagaLoteEntrada(),
        EstadoNormal(),
        DesfazReprocessado(),
        ApagaMovimento(),
        MarcaRegistroAbate(false),
        MarcaRegistroAbate(true),
        MarcaSegundaVia(),
        InsereSegundaVia(),
        DesmarcaSegundaVia(),
    };
}

} // namespace LabelJobRegistrationSql
