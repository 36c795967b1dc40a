/*
 * Supplies the SQL of the redispatch count: the order's header, its items, the update of a counted
 * quantity and the change of the order's situation. The order is identified by year and number
 * together, an item by its own id. catalogo() gathers all four statements.
 */
#include "conference/TF_ConferenciaFisicaRedespachoDetalheSql.h"

namespace TF_ConferenciaFisicaRedespachoDetalheSql {

using T = db::FieldType;

// Supplier and company are inner joins, so an order lacking either gives no header row. The
// document is year and number joined by a slash: 2024 and 15 give 2024/15.
db::Statement Cabecalho()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoDetalhe.Cabecalho"),
            QStringLiteral(R"(SELECT OC.CODIGO_EMPRESA, E.RAZAO_SOCIAL,
       '(' || norax.to_char(OC.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL EMPRESA_DESTINO,
       OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA,
       OC.ANO_ORDEM_COMPRA || '/' || OC.NUMERO_ORDEM_COMPRA DOCUMENTO_OC,
       OC.DATA_EMISSAO, OC.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR,
       OC.CODIGO_FORNECEDOR || ' - ' || F.RAZAO_SOCIAL FORNECEDOR,
       OC.PREVISAO_ENTREGA, OC.SITUACAO_REDESPACHO
  FROM NORAX_MAT.ORDEM_COMPRA OC
  JOIN NORAX_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR
  JOIN NORAX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
  LEFT JOIN NORAX_MAT.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = OC.SEQUENCIAL_LOCAL_ENTREGA
 WHERE OC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
   AND OC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA)"),
            {{"NUMERO_ORDEM_COMPRA", T::Float}, {"ANO_ORDEM_COMPRA", T::Float}}};
}

// The id is read because ItensModifica finds the row by it. It also ends the sort, so two rows of
// the same material keep a fixed order.
db::Statement Itens()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoDetalhe.Itens"),
            QStringLiteral(R"(SELECT OCR.CODIGO_MATERIAL, M.NOME MATERIAL, M.CODIGO_UNIDADE_MEDIDA,
       OCR.QUANTIDADE_CONFERIDA, OCR.ID_ORDEM_COMPRA_REDESPACHO
  FROM NORAX_MAT.ORDEM_COMPRA_REDESPACHO OCR
  JOIN NORAX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = OCR.CODIGO_MATERIAL
 WHERE OCR.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
   AND OCR.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
 ORDER BY OCR.CODIGO_MATERIAL, OCR.ID_ORDEM_COMPRA_REDESPACHO)"),
            {{"NUMERO_ORDEM_COMPRA", T::Float}, {"ANO_ORDEM_COMPRA", T::Float}}};
}

// Writes the quantity alone. Its two parameters bear the names of fields of Itens(), the query it
// is tied to by updating().
db::Statement ItensModifica()
{
    return db::Statement(QStringLiteral("TF_ConferenciaFisicaRedespachoDetalhe.ItensModifica"),
                         QStringLiteral(R"(update NORAX_MAT.ordem_compra_redespacho
   set quantidade_conferida = :quantidade_conferida
 where id_ordem_compra_redespacho = :id_ordem_compra_redespacho)"))
        .updating(Itens());
}

// One statement serves both directions. With 'F' the user and date of closing are stored; with
// another value, such as 'P', both are set to NULL.
db::Statement FechaRedespacho()
{
    // The situation and the user get their type from the ::varchar casts in the text. The date has
    // no cast, so its type is declared in the list below, as are the two key values.
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoDetalhe.FechaRedespacho"),
            QStringLiteral(R"(UPDATE NORAX_MAT.ORDEM_COMPRA
   SET SITUACAO_REDESPACHO = :SITUACAO::varchar,
       USUARIO_FECHAMENTO_REDESPACHO =
         CASE WHEN :SITUACAO::varchar = 'F' THEN :USUARIO_FECHAMENTO::varchar ELSE NULL END,
       DATA_FECHAMENTO_REDESPACHO =
         CASE WHEN :SITUACAO::varchar = 'F' THEN :DATA_FECHAMENTO ELSE NULL END
 WHERE ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
   AND NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA)"),
            {{"DATA_FECHAMENTO", T::Date},
             {"ANO_ORDEM_COMPRA", T::Float},
             {"NUMERO_ORDEM_COMPRA", T::Float}}};
}

// A statement added to this namespace has to be added here as well, or the list will lack it.
db::Statements catalogo()
{
    return {
        Cabecalho(),
        Itens(),
        ItensModifica(),
        FechaRedespacho(),
    };
}

} // namespace TF_ConferenciaFisicaRedespachoDetalheSql
