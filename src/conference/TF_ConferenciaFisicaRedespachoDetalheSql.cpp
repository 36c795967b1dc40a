#include "conference/TF_ConferenciaFisicaRedespachoDetalheSql.h"

namespace TF_ConferenciaFisicaRedespachoDetalheSql {

using T = db::FieldType;

QString Cabecalho()
{
    return QStringLiteral(R"(SELECT OC.CODIGO_EMPRESA, E.RAZAO_SOCIAL,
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
   AND OC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA)");
}

QString Itens()
{
    return QStringLiteral(R"(SELECT OCR.CODIGO_MATERIAL, M.NOME MATERIAL, M.CODIGO_UNIDADE_MEDIDA,
       OCR.QUANTIDADE_CONFERIDA, OCR.ID_ORDEM_COMPRA_REDESPACHO
  FROM NORAX_MAT.ORDEM_COMPRA_REDESPACHO OCR
  JOIN NORAX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = OCR.CODIGO_MATERIAL
 WHERE OCR.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
   AND OCR.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
 ORDER BY OCR.CODIGO_MATERIAL, OCR.ID_ORDEM_COMPRA_REDESPACHO)");
}

QString ItensModifica()
{
    return QStringLiteral(
           "update NORAX_MAT.ordem_compra_redespacho\n"
           "   set quantidade_conferida = :quantidade_conferida\n"
           " where id_ordem_compra_redespacho = :id_ordem_compra_redespacho");
}

QString FechaRedespacho()
{
    return QStringLiteral(R"(UPDATE NORAX_MAT.ORDEM_COMPRA
   SET SITUACAO_REDESPACHO = :SITUACAO::varchar,
       USUARIO_FECHAMENTO_REDESPACHO =
         CASE WHEN :SITUACAO::varchar = 'F' THEN :USUARIO_FECHAMENTO::varchar ELSE NULL END,
       DATA_FECHAMENTO_REDESPACHO =
         CASE WHEN :SITUACAO::varchar = 'F' THEN :DATA_FECHAMENTO ELSE NULL END
 WHERE ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
   AND NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA)");
}

db::Instrucoes catalogo()
{
    [[maybe_unused]] const auto texto = [](const QStringList &linhas) { return linhas.join(u'\n'); };
    const QString n = QStringLiteral("TF_ConferenciaFisicaRedespachoDetalhe.");
    return {
        db::consulta(n + "Cabecalho", Cabecalho(),
                     {{"NUMERO_ORDEM_COMPRA", T::Float}, {"ANO_ORDEM_COMPRA", T::Float}}),
        db::consulta(n + "Itens", Itens(),
                     {{"NUMERO_ORDEM_COMPRA", T::Float}, {"ANO_ORDEM_COMPRA", T::Float}}),
        db::gravacao(n + "ItensModifica", ItensModifica(), Itens()),
        db::consulta(n + "FechaRedespacho", FechaRedespacho(),
                     {{"DATA_FECHAMENTO", T::Date}, {"ANO_ORDEM_COMPRA", T::Float}, {"NUMERO_ORDEM_COMPRA", T::Float}}),
    };
}

} // namespace TF_ConferenciaFisicaRedespachoDetalheSql
