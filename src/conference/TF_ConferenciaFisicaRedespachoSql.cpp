/*
 * Supplies the main conference screen with its SQL as db::Statement values, each with a name and a
 * text or procedure name, and mostly with its parameter types. Situation and company captions come
 * from SituacaoConferencia as SQL fragments; in Compras the same fragment feeds the shown
 * situation and the filter on it, so the two cannot drift apart. The remaining statements lock,
 * test, discard or delete the release and conference rows of an order. Nothing runs here: the
 * caller executes the statements and holds the transaction that a row lock lasts for.
 */
#include "conference/TF_ConferenciaFisicaRedespachoSql.h"

#include "conference/model/SituacaoConferencia.h"

namespace TF_ConferenciaFisicaRedespachoSql {

namespace Sit = SituacaoConferencia;
using T = db::FieldType;

namespace {

// Shared by ConferenciaPropria and ExcluiLiberacao. The entries name the placeholders of both
// texts, so renaming one there means changing this list and the other statement too.
const QList<QPair<QString, T>> ordem = {{"ANO_ORDEM_COMPRA", T::Float},
                                        {"NUMERO_ORDEM_COMPRA", T::Float},
                                        {"ID_CONFERENCIA_FISICA_OC", T::Float}};

} // namespace

db::Statement Empresas()
{
    // Keeps the companies for which NORAX.PERMISSAO_EMPRESA gives 1. ORDER BY 2 sorts on the
    // second selected column, the caption put in for %1, so a column inserted before it would
    // change the order of the list.
    return {QStringLiteral("TF_ConferenciaFisicaRedespacho.Empresas"),
            QStringLiteral(R"(SELECT /*PRG# 0000*/ EMPRESA.CODIGO_EMPRESA,
       %1 RAZAO_SOCIAL
  FROM NORAX_FIS.EMPRESA EMPRESA
 WHERE NORAX.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1
 ORDER BY 2)")
                .arg(Sit::SqlLegendaEmpresa("EMPRESA.CODIGO_EMPRESA", "EMPRESA.RAZAO_SOCIAL"))};
}

// The release row of an order is joined on the order and its conference, or on the order
// alone while the order has no conference: a release written for several orders carries the
// conference of the order that was current then (ID_CONFERENCIA_LIBERACAO).
// The OFFSET 0 subqueries keep their shape in the plan: conferences and releases are read
// through their order indexes, the company caption once per company, and the derived
// situation once per row rather than once per situation switch.
// Every join is on a key, and each row carries its conference and release, so no two rows
// are alike: the release settles, among the rows of one conference, the order that sorting
// the whole rows would give (a DISTINCT over forty columns cost more than the list itself).
// The list holds one company (the inner WHERE fixes it), so the sort starts at the delivery
// date: a company key, equal in every row, sent each comparison on to the keys after it.
db::Statement Compras()
{
    // The single arg call fills %1 to %8 in one pass, so a percent mark inside an inserted
    // fragment is not taken for a placeholder. SITUACAO_COMPRA is computed in the inner query
    // because a WHERE cannot name an alias of its own SELECT; with the five switches at 0 no row
    // comes back. An order with conferences 7 and 9 and one release for 9 gives two rows: 9 first
    // with the release, then 7 with null release columns. An order without a conference gives one
    // row per release, or a single row.
    return {QStringLiteral("TF_ConferenciaFisicaRedespacho.Compras"),
            QStringLiteral(R"(SELECT T.*
  FROM (SELECT 0 SELECIONADO,
               OC.CODIGO_EMPRESA,
               E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,
               E.EMPRESA_DESTINO,
               OC.ANO_ORDEM_COMPRA,
               OC.NUMERO_ORDEM_COMPRA,
               concat(OC.ANO_ORDEM_COMPRA, '/', OC.NUMERO_ORDEM_COMPRA) DOCUMENTO_OC,
               OC.DATA_EMISSAO,
               OC.CODIGO_FORNECEDOR,
               F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR,
               concat(OC.CODIGO_FORNECEDOR, ' - ', F.RAZAO_SOCIAL) FORNECEDOR,
               OC.PREVISAO_ENTREGA,
               COALESCE(CFOC.SITUACAO, 'A') SITUACAO,
               %1 SITUACAO_COMPRA,
               CFOC.NUMERO_NOTA_ENTRADA,
               CFOC.SERIE,
               CFOC.SEQUENCIAL_NOTA_ENTRADA,
               NE.SITUACAO SITUACAO_NOTA,
               %2 SITUACAO_DESCRICAO_NOTA,
               OC.NUMERO_ORDEM,
               OC.DATA_FATURAMENTO,
               OC.DIRETA,
               OC.OBSERVACAO,
               OC.SEQUENCIAL_LOCAL_ENTREGA,
               OC.SEQUENCIAL_TRANSPORTADORA,
               LE.DESCRICAO_LOCAL LOCAL_ENTREGA,
               CFOC.ID_CONFERENCIA_FISICA_OC,
               CFOC.USUARIO_CRIACAO,
               CFOC.DATA_CRIACAO,
               CFOC.USUARIO_FECHAMENTO,
               CFOC.DATA_FECHAMENTO,
               CFOC.CODIGO_FORNECEDOR_NOTA,
               COALESCE(CFOC.ORIGEM_RECEB_PARCIAL, 0) ORIGEM_RECEB_PARCIAL,
               LCF.ID_LIBERACAO_CONFERE_FISICA,
               LCF.ID_CONFERENCIA_FISICA_OC ID_CONFERENCIA_LIBERACAO,
               LCF.PLACA_VEICULO,
               LCF.NOME_MOTORISTA,
               LCF.USUARIO_LIBERACAO,
               LCF.DATA_LIBERACAO,
               LCF.CHAVE_ACESSO_NFE
          FROM NORAX_MAT.ORDEM_COMPRA OC
          JOIN NORAX_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR
          JOIN (SELECT EMP.CODIGO_EMPRESA, EMP.RAZAO_SOCIAL,
                       %3 EMPRESA_DESTINO
                  FROM NORAX_FIS.EMPRESA EMP OFFSET 0) E
            ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
          LEFT JOIN LATERAL
               (SELECT C.* FROM NORAX_MAT.CONFERENCIA_FISICA_OC C
                 WHERE C.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA
                   AND C.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA OFFSET 0) CFOC ON TRUE
          LEFT JOIN LATERAL
               (SELECT L.* FROM NORAX_MAT.LIBERACAO_CONFERE_FISICA L
                 WHERE L.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA
                   AND L.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA
                   AND (L.ID_CONFERENCIA_FISICA_OC = CFOC.ID_CONFERENCIA_FISICA_OC
                        OR CFOC.ID_CONFERENCIA_FISICA_OC IS NULL) OFFSET 0) LCF ON TRUE
          LEFT JOIN NORAX_MAT.NOTA_ENTRADA NE
            ON NE.SEQUENCIAL_NOTA_ENTRADA = CFOC.SEQUENCIAL_NOTA_ENTRADA
          LEFT JOIN NORAX_MAT.LOCAL_ENTREGA LE
            ON LE.SEQUENCIAL_LOCAL_ENTREGA = OC.SEQUENCIAL_LOCAL_ENTREGA
         WHERE (OC.REDESPACHO = 0
                OR (OC.REDESPACHO = 1 AND OC.SITUACAO_REDESPACHO IN ('A', 'C')))
           AND OC.APROVADO = 'S'
           AND OC.PREVISAO_ENTREGA BETWEEN :DATA_INICIO AND :DATA_FIM
           AND OC.CODIGO_EMPRESA = :CODIGO_EMPRESA
        OFFSET 0) T
 WHERE ((:AGUARDANDO = 1 AND T.SITUACAO_COMPRA = '%4')
     OR (:LIBERADO = 1 AND T.SITUACAO_COMPRA = '%5')
     OR (:CONFERENCIA = 1 AND T.SITUACAO_COMPRA = '%6')
     OR (:CONFERIDO = 1 AND T.SITUACAO_COMPRA = '%7')
     OR (:CONCLUIDO = 1 AND T.SITUACAO_COMPRA = '%8'))
 ORDER BY T.PREVISAO_ENTREGA, T.ANO_ORDEM_COMPRA,
          T.NUMERO_ORDEM_COMPRA, T.ID_CONFERENCIA_FISICA_OC DESC,
          T.ID_LIBERACAO_CONFERE_FISICA)")
                .arg(Sit::SqlSituacaoCompra("OC", "CFOC", "LCF", "NE"),
                     Sit::SqlSituacaoNotaEntrada("NE.SITUACAO"),
                     Sit::SqlLegendaEmpresa("EMP.CODIGO_EMPRESA", "EMP.RAZAO_SOCIAL"),
                     Sit::Compra::AguardandoChegada, Sit::Compra::Liberado,
                     Sit::Compra::EmConferencia, Sit::Compra::Conferido, Sit::Compra::Concluido),
            {{"DATA_INICIO", T::DateTime},
             {"DATA_FIM", T::DateTime},
             {"CODIGO_EMPRESA", T::Float},
             {"AGUARDANDO", T::Integer},
             {"LIBERADO", T::Integer},
             {"CONFERENCIA", T::Integer},
             {"CONFERIDO", T::Integer},
             {"CONCLUIDO", T::Integer}}};
}

db::Statement Redespachos()
{
    // Lists redispatch orders alone (REDESPACHO = 1). A null SITUACAO_REDESPACHO counts as 'P',
    // both in the AGUARDANDO branch and in the SITUACAO column. The CONFERENCIA_FISICA branch asks
    // for more than situation 'F': the closing user and the closing date must both be present, so
    // an 'F' row lacking either is not listed. The switches are compared with 'S' here, not with 1
    // as in Compras.
    return {
        QStringLiteral("TF_ConferenciaFisicaRedespacho.Redespachos"),
        QStringLiteral(R"(SELECT OC.CODIGO_EMPRESA,
       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,
       %1 EMPRESA_DESTINO,
       OC.ANO_ORDEM_COMPRA,
       OC.NUMERO_ORDEM_COMPRA,
       concat(OC.ANO_ORDEM_COMPRA, '/', OC.NUMERO_ORDEM_COMPRA) DOCUMENTO_OC,
       OC.DATA_EMISSAO,
       OC.CODIGO_FORNECEDOR,
       F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR,
       concat(OC.CODIGO_FORNECEDOR, ' - ', F.RAZAO_SOCIAL) FORNECEDOR,
       OC.PREVISAO_ENTREGA,
       %2 SITUACAO_REDESPACHO,
       OC.DATA_CHEGADA_REDESPACHO,
       OC.DOCUMENTO_REDESPACHO,
       OC.NUMERO_ORDEM,
       OC.DATA_CRIACAO,
       OC.DATA_FATURAMENTO,
       OC.USUARIO_CRIACAO,
       OC.DIRETA,
       OC.OBSERVACAO,
       OC.SEQUENCIAL_LOCAL_ENTREGA,
       OC.SEQUENCIAL_TRANSPORTADORA,
       LE.DESCRICAO_LOCAL LOCAL_ENTREGA,
       OC.REDESPACHO,
       OC.USUARIO_FECHAMENTO_REDESPACHO,
       OC.DATA_FECHAMENTO_REDESPACHO,
       COALESCE(OC.SITUACAO_REDESPACHO, 'P') SITUACAO
  FROM NORAX_MAT.ORDEM_COMPRA OC
  JOIN NORAX_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR
  JOIN NORAX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
  LEFT JOIN NORAX_MAT.LOCAL_ENTREGA LE
    ON LE.SEQUENCIAL_LOCAL_ENTREGA = OC.SEQUENCIAL_LOCAL_ENTREGA
 WHERE ((:AGUARDANDO = 'S' AND (OC.SITUACAO_REDESPACHO = 'P' OR OC.SITUACAO_REDESPACHO IS NULL))
     OR (:CONFERENCIA_FISICA = 'S' AND OC.SITUACAO_REDESPACHO = 'F'
         AND NULLIF(OC.USUARIO_FECHAMENTO_REDESPACHO, '') IS NOT NULL
         AND OC.DATA_FECHAMENTO_REDESPACHO IS NOT NULL)
     OR (:ACEITO = 'S' AND OC.SITUACAO_REDESPACHO = 'A')
     OR (:RECUSADO = 'S' AND OC.SITUACAO_REDESPACHO = 'R')
     OR (:CONCLUIDO = 'S' AND OC.SITUACAO_REDESPACHO = 'C'))
   AND OC.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND OC.PREVISAO_ENTREGA BETWEEN :DATA_INICIO AND :DATA_FIM
   AND OC.REDESPACHO = 1
   AND OC.APROVADO = 'S'
 ORDER BY OC.CODIGO_EMPRESA, OC.PREVISAO_ENTREGA, OC.ANO_ORDEM_COMPRA,
          OC.NUMERO_ORDEM_COMPRA)")
            .arg(Sit::SqlLegendaEmpresa("E.CODIGO_EMPRESA", "E.RAZAO_SOCIAL"),
                 Sit::SqlSituacaoRedespacho("OC.SITUACAO_REDESPACHO")),
        {{"DATA_INICIO", T::DateTime}, {"DATA_FIM", T::DateTime}, {"CODIGO_EMPRESA", T::Float}}};
}

// The user is compared without regard to case, as NORAX.PERMISSAO_EMPRESA does: the ERP
// writes user names in upper case. A row written as session_user gives it comes first.
db::Statement ParametroConfCega()
{
    // COALESCE turns an unset right into 0. Rows may differ just in the case of the user name; the
    // ORDER BY puts the exact match first, as true sorts above false under DESC, and LIMIT 1 keeps
    // it. With rows 'USER1' and 'user1' and session user 'user1', the second is returned. No row
    // means that the user has no entry for the company.
    return {QStringLiteral("TF_ConferenciaFisicaRedespacho.ParametroConfCega"),
            QStringLiteral(
                R"(select usuario, COALESCE(liberar,0) liberar, COALESCE(conferir ,0) conferir
from norax_mat.parametro_mat_conf_cega
where codigo_empresa = :codigo_empresa
  and upper(usuario) = upper(session_user::text)
order by (usuario = session_user::text) desc, usuario
limit 1)"),
            {{"CODIGO_EMPRESA", T::Float}}};
}

db::Statement LiberacaoTravada()
{
    // FOR UPDATE holds the release row until the caller's transaction ends, so another session
    // cannot change or delete it between this read and the steps that rely on it. No row means
    // that the release no longer exists; a null id means a release without a conference.
    return {
        QStringLiteral("TF_ConferenciaFisicaRedespacho.LiberacaoTravada"),
        QStringLiteral(R"(SELECT ID_CONFERENCIA_FISICA_OC FROM NORAX_MAT.LIBERACAO_CONFERE_FISICA
 WHERE ID_LIBERACAO_CONFERE_FISICA = :ID_LIBERACAO_CONFERE_FISICA FOR UPDATE)"),
        {{"ID_LIBERACAO_CONFERE_FISICA", T::Float}}};
}

db::Statement ConferenciasAnteriores()
{
    // Gives each conference of the order with a flag for the one the release carries: for
    // conferences 7 and 9 and a release on 9, the flags are 0 and 1. A null DA_LIBERACAO makes the
    // comparison null, so CASE falls to ELSE and each row gets 0.
    return {QStringLiteral("TF_ConferenciaFisicaRedespacho.ConferenciasAnteriores"),
            QStringLiteral(R"(SELECT ID_CONFERENCIA_FISICA_OC,
       CASE WHEN ID_CONFERENCIA_FISICA_OC = :DA_LIBERACAO THEN 1 ELSE 0 END DESTA_LIBERACAO
  FROM NORAX_MAT.CONFERENCIA_FISICA_OC
 WHERE ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
   AND NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA)"),
            {{"DA_LIBERACAO", T::Float},
             {"ANO_ORDEM_COMPRA", T::Float},
             {"NUMERO_ORDEM_COMPRA", T::Float}}};
}

db::Statement DescartaConferencia()
{
    // ALVO picks the conference only if no release points at it and no item shows work: a counted
    // quantity, where 0 counts too because the test is IS NOT NULL, or a line of origin 'M'. Both
    // deletes take their target from ALVO, so items and conference go together or not at all.
    // PostgreSQL runs the ITENS delete to its end although the main statement does not read it.
    // The row count is that of the conference, 1 or 0.
    return {QStringLiteral("TF_ConferenciaFisicaRedespacho.DescartaConferencia"),
            QStringLiteral(R"(WITH ALVO AS (
  SELECT C.ID_CONFERENCIA_FISICA_OC FROM NORAX_MAT.CONFERENCIA_FISICA_OC C
   WHERE C.ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC
     AND NOT EXISTS (SELECT 1 FROM NORAX_MAT.LIBERACAO_CONFERE_FISICA L
                      WHERE L.ID_CONFERENCIA_FISICA_OC = C.ID_CONFERENCIA_FISICA_OC)
     AND NOT EXISTS (SELECT 1 FROM NORAX_MAT.ITEM_CONFERENCIA_FISICA_OC I
                      WHERE I.ID_CONFERENCIA_FISICA_OC = C.ID_CONFERENCIA_FISICA_OC
                        AND (I.QUANTIDADE_CONFERIDA IS NOT NULL OR I.ORIGEM = 'M'))),
 ITENS AS (DELETE FROM NORAX_MAT.ITEM_CONFERENCIA_FISICA_OC I USING ALVO
            WHERE I.ID_CONFERENCIA_FISICA_OC = ALVO.ID_CONFERENCIA_FISICA_OC RETURNING 1)
DELETE FROM NORAX_MAT.CONFERENCIA_FISICA_OC C USING ALVO
 WHERE C.ID_CONFERENCIA_FISICA_OC = ALVO.ID_CONFERENCIA_FISICA_OC)"),
            {{"ID_CONFERENCIA_FISICA_OC", T::Float}}};
}

db::Statement ConferenciaPropria()
{
    // Whether a row comes back is the answer; the selected 1 carries no data. The conference must
    // belong to this order, and a null origem_receb_parcial is read as 0 and passes.
    return {QStringLiteral("TF_ConferenciaFisicaRedespacho.ConferenciaPropria"),
            QStringLiteral(R"(SELECT 1 FROM NORAX_MAT.CONFERENCIA_FISICA_OC OC
 WHERE OC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
   AND OC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
   AND OC.ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC
   and COALESCE(OC.origem_receb_parcial,0) <> 1)"),
            ordem};
}

db::Statement ExcluiLiberacao()
{
    // A release without a conference is reached by passing 0, because COALESCE turns its null id
    // into 0. A null parameter would match nothing. Several releases of the order with the same
    // conference id are deleted together.
    return {QStringLiteral("TF_ConferenciaFisicaRedespacho.ExcluiLiberacao"),
            QStringLiteral(R"(DELETE FROM NORAX_MAT.LIBERACAO_CONFERE_FISICA LCF
 WHERE LCF.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
   AND LCF.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
   AND COALESCE(LCF.ID_CONFERENCIA_FISICA_OC, 0) = :ID_CONFERENCIA_FISICA_OC)"),
            ordem};
}

db::Statement GeraConferenciaFisicaOc()
{
    // The text is a bare procedure name rather than SQL, so no parameter types are declared with
    // it.
    return db::Statement::procedure(
        QStringLiteral("TF_ConferenciaFisicaRedespacho.GeraConferenciaFisicaOc"),
        QStringLiteral(R"(NORAX_MAT.GERA_CONFERENCIA_FISICA_OC)"));
}

db::Statement GeraOrdemCompraRedespacho()
{
    return db::Statement::procedure(
        QStringLiteral("TF_ConferenciaFisicaRedespacho.GeraOrdemCompraRedespacho"),
        QStringLiteral(R"(NORAX_MAT.GERA_ORDEM_COMPRA_REDESPACHO)"));
}

db::Statements catalogo()
{
    // A statement added to this namespace has to be listed here as well, or whoever walks the
    // catalogue will not meet it.
    return {
        Empresas(),
        Compras(),
        Redespachos(),
        ParametroConfCega(),
        LiberacaoTravada(),
        ConferenciasAnteriores(),
        DescartaConferencia(),
        ConferenciaPropria(),
        ExcluiLiberacao(),
        GeraConferenciaFisicaOc(),
        GeraOrdemCompraRedespacho(),
    };
}

} // namespace TF_ConferenciaFisicaRedespachoSql
