/*
 * Holds the SQL for checking a production item: pieces still allowed, status, amounts produced,
 * traced balances, and one update that concludes the item. Each function builds a new value from a
 * name, the text and the types of its numeric keys; nothing is run here. The two key lookups are
 * described as searches and become statements in catalogo, which gathers them with the others. The
 * product code parameter has no type entry, though several texts use it.
 */
#include "labels/LabelJobChecksSql.h"

namespace LabelJobChecksSql {

using T = db::FieldType;

namespace {

// Shared so that a key has the same type wherever it is listed. Some texts write the placeholder
// in upper case, so the names agree only without regard to case. Being built at program start,
// these must not be used from another file's static initialiser.
const QPair<QString, T> item = {"id_item_tabela_pcp", T::Float};
const QPair<QString, T> ordem = {"id_tabela_pcp", T::Float};
const QPair<QString, T> produto = {"sequencial_produto", T::Float};

} // namespace

// The pieces allowed are the counted input times the item's factor, less what has been entered for
// the product, its group and its composition. With 10 pieces counted, a factor of 2 and entries of
// 3, 4 and 5, the result is 20 - 12 = 8. It goes negative when entries exceed the input, and is
// NULL when the item's factor is NULL.
db::Statement RestantePecas()
{
    // Process 'D' counts deboning weighings, 'M' carcasses; without a production line all counts
    // are 0. Sub-select c needs the item's sales order and d needs it to be NULL, so they never
    // add up together. In grp, 8 pieces at factor 4 become 2, times this item's factor; a NULL or
    // 0 divisor counts as 1. In comp, the composing groups give their largest product total, so 3
    // and 5 give 5, while composing products are summed.
    return {QStringLiteral("LabelJobChecks.RestantePecas"),
            QStringLiteral(R"(
SELECT /*PRG #8214*/ ROUND(
         (COALESCE(ent.a_b, 0) + COALESCE(ent.c, 0) + COALESCE(ent.d, 0)) * I.FATOR_RASTREABILIDADE_DESOSSA
         - (prod.quantidade + grp.quantidade + comp.quantidade), 2) QUANTIDADE_PC_RESTANTE
  FROM norax_ven.produto P
  JOIN norax_pcp.item_tabela_pcp I
    ON I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
   AND I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP
  JOIN norax_pcp.tabela_pcp T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP
  LEFT JOIN norax_pcp.linha_producao LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
  CROSS JOIN LATERAL (
    SELECT COALESCE(ROUND(SUM(L.QUANTIDADE /
             CASE WHEN COALESCE(II.FATOR_RASTREABILIDADE_DESOSSA, 1) = 0 THEN 1
                  ELSE COALESCE(II.FATOR_RASTREABILIDADE_DESOSSA, 1) END)
             * I.FATOR_RASTREABILIDADE_DESOSSA, 2), 0) quantidade
      FROM norax_pcp.lote_entrada L
      JOIN norax_ven.produto P2 ON P2.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
      JOIN norax_pcp.item_tabela_pcp II
        ON II.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP
       AND II.ID_TABELA_PCP = I.ID_TABELA_PCP
       AND II.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
     WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP
       AND P2.ID_GRUPO = P.ID_GRUPO
       AND P2.CODIGO_PRODUTO <> P.CODIGO_PRODUTO) grp
  CROSS JOIN LATERAL (
    SELECT COALESCE((SELECT MAX(s.quantidade)
                       FROM (SELECT SUM(L.QUANTIDADE) quantidade
                               FROM norax_pcp.lote_entrada L
                               JOIN norax_ven.produto P2 ON P2.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
                              WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP
                                AND P2.ID_GRUPO IN (SELECT F.ID_GRUPO
                                                      FROM norax_pcp.familia_composicao_produto F
                                                     WHERE F.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)
                              GROUP BY L.SEQUENCIAL_PRODUTO) s), 0)
         + COALESCE((SELECT SUM(L.QUANTIDADE)
                       FROM norax_pcp.lote_entrada L
                      WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP
                        AND L.SEQUENCIAL_PRODUTO IN (SELECT F.SEQUENCIAL_PRODUTO_COMPOSICAO
                                                       FROM norax_pcp.familia_composicao_produto F
                                                      WHERE F.ID_GRUPO = P.ID_GRUPO)), 0) quantidade) comp
  CROSS JOIN LATERAL (
    SELECT COALESCE(SUM(L.QUANTIDADE), 0) quantidade
      FROM norax_pcp.lote_entrada L
     WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP
       AND L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO) prod
  CROSS JOIN LATERAL (
    SELECT (SELECT COUNT(1)
              FROM norax_pec.pesagem_desossa PD
              JOIN norax_pcp.ordem_producao OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
             WHERE OP.ID_TABELA_PCP = T.ID_TABELA_PCP
               AND LP.TIPO_PROCESSO = 'D') a_b,
           (SELECT COUNT(1)
              FROM norax_pec.carcaca_pesagem CP
              JOIN norax_pec.lote_abate LA ON LA.ID_LOTE_ABATE = CP.ID_LOTE_ABATE
              JOIN norax_pec.ordem_compra_gado OCG ON OCG.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO
              JOIN norax_pec.registro_abate R
                ON R.ID_LOTE_ABATE = LA.ID_LOTE_ABATE
               AND R.ID_CARCACA_PESAGEM = CP.ID_CARCACA_PESAGEM
              JOIN norax_ven.ordem_venda OV ON OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
              JOIN norax_pec.destino_abate DA ON DA.ID_DESTINO_ABATE = OV.ID_DESTINO_ABATE
             WHERE OCG.DATA_ABATE = T.DATA_PROGRAMACAO
               AND OCG.CODIGO_EMPRESA = T.CODIGO_EMPRESA
               AND LP.TIPO_PROCESSO = 'M'
               AND ((DA.MODELO_RASTREABILIDADE = 'N' AND R.RESULTADO_CLASSIFICACAO IN ('EX', 'NR'))
                 OR (DA.MODELO_RASTREABILIDADE IN ('S','B') AND R.RESULTADO_CLASSIFICACAO = 'EX'))) c,
           (SELECT COUNT(1)
              FROM norax_pec.carcaca_pesagem CP
              JOIN norax_pec.lote_abate LA ON LA.ID_LOTE_ABATE = CP.ID_LOTE_ABATE
              JOIN norax_pec.ordem_compra_gado OCG ON OCG.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO
              JOIN norax_pec.registro_abate R
                ON R.ID_LOTE_ABATE = LA.ID_LOTE_ABATE
               AND R.ID_CARCACA_PESAGEM = CP.ID_CARCACA_PESAGEM
              CROSS JOIN norax_pec.destino_abate DA
             WHERE OCG.DATA_ABATE = T.DATA_PROGRAMACAO
               AND OCG.CODIGO_EMPRESA = T.CODIGO_EMPRESA
               AND LP.TIPO_PROCESSO = 'M'
               AND I.ID_ORDEM_VENDA IS NULL
               AND DA.MERCADO_INTERNO = 1
               AND DA.TIPO_DESTINO = 'D') d) ent
 WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO)"),
            {item}};
}

// The order and the lot are looked up by the key they return.
RotinasBancoSql::Busca OrdemProducao()
{
    // Because the value returned is the key searched for, the answer only tells whether the row
    // exists.
    return {QStringLiteral(R"(NORAX_PCP.TABELA_PCP)"), QStringLiteral("ID_TABELA_PCP"),
            QStringLiteral("ID_TABELA_PCP"), QString(),
            QStringLiteral("LabelJobChecks.OrdemProducao")};
}

RotinasBancoSql::Busca ParametroLote()
{
    return {QStringLiteral(R"(NORAX_PCP.PARAMETRO_LOTE)"), QStringLiteral("Numero_Lote"),
            QStringLiteral("Numero_Lote"), QString(),
            QStringLiteral("LabelJobChecks.ParametroLote")};
}

// Both the item id and the product code must match, so an item that belongs to another product
// gives no row.
db::Statement SituacaoItem()
{
    return {QStringLiteral("LabelJobChecks.SituacaoItem"),
            QStringLiteral(R"(SELECT i.situacao, i.quantidade_produzida
  FROM norax_pcp.item_tabela_pcp i, norax_ven.produto p
 WHERE i.sequencial_produto = p.sequencial_produto
   AND i.id_item_tabela_pcp = :id_item_tabela_pcp
   AND p.codigo_produto = :codigo_produto)"),
            {item}};
}

// The target includes the tolerance as a percentage: 200 to produce with a tolerance of 5 gives
// 200 + 200 * 5 / 100 = 210, and a NULL tolerance counts as 0. Because of the grouping, an item
// without entries gives no row rather than a count of 0.
db::Statement ProducaoGenerica()
{
    return {QStringLiteral("LabelJobChecks.ProducaoGenerica"),
            QStringLiteral(R"(SELECT COUNT(1) quantidade, SUM(l.peso) peso, i.situacao,
       i.quantidade_produzir + ((i.quantidade_produzir * COALESCE(i.tolerancia,0))/100)
         quantidade_produzir
  FROM norax_ven.produto p, norax_pcp.lote_entrada l, norax_pcp.item_tabela_pcp i
 WHERE l.id_tabela_pcp = i.id_tabela_pcp
   AND p.sequencial_produto = l.sequencial_produto
   AND p.sequencial_produto = i.sequencial_produto
   AND l.id_tabela_pcp = :id_tabela_pcp
   AND p.codigo_produto = :codigo_produto
   AND l.id_item_tabela_pcp = :id_item_tabela_pcp
   AND i.id_item_tabela_pcp = :id_item_tabela_pcp
 GROUP BY i.situacao, i.quantidade_produzir, i.tolerancia)"),
            {ordem, item}};
}

// The product condition keeps the update from concluding an item of another product; in that case
// no row changes. Repeating it leaves the same status.
db::Statement ConcluiItem()
{
    return {QStringLiteral("LabelJobChecks.ConcluiItem"),
            QStringLiteral(R"( update /*PRG #8214*/ norax_pcp.item_tabela_pcp
    set situacao = 'C'
  where id_item_tabela_pcp = :id_item_tabela_pcp
    and sequencial_produto = :sequencial_produto)"),
            {item, produto}};
}

// There is no fallback language in the query: a product without a description in the requested one
// gives no row.
db::Statement IdiomaProduto()
{
    return {QStringLiteral("LabelJobChecks.IdiomaProduto"),
            QStringLiteral(R"(SELECT DESCRICAO FROM NORAX_VEN.PRODUTO_PCP
 WHERE SEQUENCIAL_PRODUTO = :sequencial_produto
   AND (ID_IDIOMA = :id_idioma))"),
            {produto, {"id_idioma", T::Float}}};
}

// The product leads to its warehouse, and the warehouse's company to the parameters. A NULL
// setting reads as 0, but a product without a warehouse gives no row at all.
db::Statement DiasFuturosEstoque()
{
    return {QStringLiteral("LabelJobChecks.DiasFuturosEstoque"),
            QStringLiteral(R"(SELECT COALESCE(dias_futuros_estoque,0) dias_futuros_estoque
  FROM norax_ven.produto pr, norax_mat.almoxarifado a,
       norax_mat.parametro_materiais p
 WHERE p.codigo_empresa = a.codigo_empresa
   AND a.codigo_almoxarifado = pr.codigo_almoxarifado
   AND pr.codigo_produto = :codigo_produto)")};
}

// The status comes from a database function and is cut to its first 30 characters.
db::Statement SituacaoOrdem()
{
    return {
        QStringLiteral("LabelJobChecks.SituacaoOrdem"),
        QStringLiteral(
            R"(SELECT substr(norax_pcp.pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(:id_tabela_pcp),1,30) situacao)"),
        {ordem}};
}

// An existence test along the chain from product to group, family, raw material and the products
// that share its material code. Several matches repeat the 1, so what counts is whether a row came
// back.
db::Statement ParametroRendimento()
{
    return {QStringLiteral("LabelJobChecks.ParametroRendimento"),
            QStringLiteral(R"(SELECT 1
  FROM norax_ven.produto p, norax_pcp.grupo g, norax_pcp.familia f,
       norax_pcp.familia_materia_prima mp, norax_mat.material m,
       norax_ven.produto pmp
 WHERE p.sequencial_produto = :sequencial_produto
   AND g.id_grupo = p.id_grupo
   AND f.id_familia = g.id_familia
   AND mp.id_familia = f.id_familia
   AND m.codigo_material = mp.codigo_material
   AND m.codigo_material = pmp.codigo_material)"),
            {produto}};
}

// An entry with a reception item counts as received; one without it counts as produced if it has
// an order and is not from a return. 100 received and 60 produced leave a balance of 40. The inner
// join means an origin without entries gives no row. The quoted column names keep their exact
// case.
db::Statement RastreioOrigem()
{
    return {QStringLiteral("LabelJobChecks.RastreioOrigem"),
            QStringLiteral(
                R"(SELECT i.id_recepcao_item_rastreado, r.id_recepcao_produto id_ordemRecebimento,
       r.data_recepcao, pr.codigo_unidade_medida, pr.codigo_produto, pr.descricao,
       SUM(CASE WHEN l.id_item_recepcao_produto IS NOT NULL THEN l.peso ELSE 0 END)
         "Recepcionado",
       SUM(CASE WHEN l.id_item_recepcao_produto IS NULL AND l.id_tabela_pcp IS NOT NULL
                 AND l.id_item_lote_devolucao IS NULL THEN l.peso ELSE 0 END) "Produzido",
       SUM(CASE WHEN l.id_item_recepcao_produto IS NOT NULL THEN l.peso ELSE 0 END)
     - SUM(CASE WHEN l.id_item_recepcao_produto IS NULL AND l.id_tabela_pcp IS NOT NULL
                 AND l.id_item_lote_devolucao IS NULL THEN l.peso ELSE 0 END) "Saldo"
  FROM norax_pcp.recepcao_item_rastreado i, norax_ven.recepcao_produto r,
       norax_ven.produto pr, norax_pcp.lote_entrada l
 WHERE r.id_recepcao_produto = i.id_recepcao_produto
   AND pr.sequencial_produto = i.sequencial_produto
   AND l.id_rastreio_origem = i.id_recepcao_item_rastreado
   AND COALESCE(i.ignorar_recepcao,0) = 0
   AND i.id_recepcao_item_rastreado = :id_recepcao_item_rastreado
 GROUP BY i.id_recepcao_item_rastreado, r.id_recepcao_produto, r.data_recepcao,
          pr.codigo_unidade_medida, pr.codigo_produto, pr.descricao)"),
            {{"id_recepcao_item_rastreado", T::Float}}};
}

// Gives the weighed weight less the weight already returned, per production order, largest balance
// first: 500 weighed and 120 returned leave 380. Returns are summed in a sub-select because
// joining them would repeat the weighings once per return and inflate the sum.
db::Statement SaldoRetorno()
{
    return {QStringLiteral("LabelJobChecks.SaldoRetorno"),
            QStringLiteral(R"(SELECT OP.ID_ORDEM_PRODUCAO,
       SUM(PD.PESO)
     - COALESCE((SELECT SUM(EDR.PESO_RETORNO)
                   FROM norax_pec.entrada_desossa_retorno EDR
                  WHERE EDR.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO), 0) SALDO_RETORNO
  FROM norax_pcp.ordem_producao OP
  JOIN norax_pcp.tabela_pcp T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  JOIN norax_pec.pesagem_desossa PD ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO
  JOIN norax_ven.produto PP ON PP.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO
 WHERE OP.ID_TABELA_PCP = :ID_TABELA_PCP
   AND PP.TIPO_PECA IN (SELECT PPR.TIPO_PECA_RETORNO
                          FROM norax_pcp.parametros_produto_retorno PPR
                          JOIN norax_pcp.parametros PR
                            ON PR.ID_PARAMETROS = PPR.ID_PARAMETROS
                         WHERE PPR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
                           AND PR.CODIGO_EMPRESA = T.CODIGO_EMPRESA)
 GROUP BY OP.ID_ORDEM_PRODUCAO
 ORDER BY SALDO_RETORNO DESC)"),
            {ordem, produto}};
}

// A statement added to this file needs its entry here too; searches must first go through
// BuscaValor to become statements.
db::Statements catalogo()
{
    return {
        RestantePecas(),
        RotinasBancoSql::BuscaValor(OrdemProducao()),
        RotinasBancoSql::BuscaValor(ParametroLote()),
        SituacaoItem(),
        ProducaoGenerica(),
        ConcluiItem(),
        IdiomaProduto(),
        DiasFuturosEstoque(),
        SituacaoOrdem(),
        ParametroRendimento(),
        RastreioOrigem(),
        SaldoRetorno(),
    };
}

} // namespace LabelJobChecksSql
