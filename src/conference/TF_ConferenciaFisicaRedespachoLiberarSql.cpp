/*
 * Holds the PostgreSQL statements behind the truck release: the order list, a row lock on one
 * order, the test for a release still in force, and the insert of a release row. Each function
 * returns a name, the SQL text and parameter types. The lock protects the test and the insert only
 * when all three run in the same transaction, lock first.
 */
#include "conference/TF_ConferenciaFisicaRedespachoLiberarSql.h"

namespace TF_ConferenciaFisicaRedespachoLiberarSql {

using T = db::FieldType;

// Lists the orders whose "year/number" text stands under key 2, such as 2024/123 for order 123 of
// 2024; the text must match exactly. EXISTS keeps an order single even if its text is there twice.
// The lateral join takes the key from the newest release of the given conference, and an order
// without one still appears, with a null key.
db::Statement Ordens()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoLiberar.Ordens"),
            QStringLiteral(R"(SELECT OC.CODIGO_EMPRESA, OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA,
       F.RAZAO_SOCIAL, LCF.CHAVE_ACESSO_NFE
  FROM NORAX_MAT.ORDEM_COMPRA OC
  JOIN NORAX_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR
  LEFT JOIN LATERAL (SELECT L.CHAVE_ACESSO_NFE
                       FROM NORAX_MAT.LIBERACAO_CONFERE_FISICA L
                      WHERE L.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA
                        AND L.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA
                        AND L.ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC
                      ORDER BY L.ID_LIBERACAO_CONFERE_FISICA DESC
                      LIMIT 1) LCF ON TRUE
 WHERE EXISTS (SELECT 1 FROM NORAX.CLAUSULA_IN
                WHERE CHAVE = 2
                  AND CARACTER = OC.ANO_ORDEM_COMPRA::text || '/' || OC.NUMERO_ORDEM_COMPRA::text)
 ORDER BY OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA)"),
            {{"ID_CONFERENCIA_FISICA_OC", T::Float}}};
}

// A second session locking the same order waits until the first one's transaction ends. No row
// comes back if the order does not exist.
db::Statement TravaOrdem()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoLiberar.TravaOrdem"),
            QStringLiteral(R"(SELECT 1 FROM NORAX_MAT.ORDEM_COMPRA OC
 WHERE OC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND OC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
   FOR UPDATE)"),
            {{"ANO_ORDEM_COMPRA", T::Float}, {"NUMERO_ORDEM_COMPRA", T::Float}}};
}

// Returns rows while the order has a release whose conference is not in situation F or C. A
// release with no matching conference row also counts, since NOT EXISTS is then true.
db::Statement OrdemLiberada()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoLiberar.OrdemLiberada"),
            QStringLiteral(R"(SELECT 1 FROM NORAX_MAT.LIBERACAO_CONFERE_FISICA L
 WHERE L.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND L.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
   AND NOT EXISTS (SELECT 1 FROM NORAX_MAT.CONFERENCIA_FISICA_OC C
                    WHERE C.ID_CONFERENCIA_FISICA_OC = L.ID_CONFERENCIA_FISICA_OC
                      AND C.ANO_ORDEM_COMPRA = L.ANO_ORDEM_COMPRA
                      AND C.NUMERO_ORDEM_COMPRA = L.NUMERO_ORDEM_COMPRA
                      AND C.SITUACAO IN ('F', 'C')))"),
            {{"ANO_ORDEM_COMPRA", T::Float}, {"NUMERO_ORDEM_COMPRA", T::Float}}};
}

// Chooses the conference id per order. The given id is used if that conference belongs to the
// order; otherwise the order's highest conference without a release; failing that, the given id
// again. Given 70, an order with conferences 40 (released) and 55 (not released) stores 55; if
// both were released, MAX yields null and COALESCE stores 70.
db::Statement InsereLiberacao()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoLiberar.InsereLiberacao"),
            QStringLiteral(R"(INSERT INTO NORAX_MAT.LIBERACAO_CONFERE_FISICA
  (ID_LIBERACAO_CONFERE_FISICA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, PLACA_VEICULO,
   NOME_MOTORISTA, CHAVE_ACESSO_NFE, USUARIO_LIBERACAO, DATA_LIBERACAO, ID_CONFERENCIA_FISICA_OC)
VALUES (nextval('NORAX_MAT.SQ_LIBERACAO_CONFERE_FISICA'), :ANO_ORDEM_COMPRA, :NUMERO_ORDEM_COMPRA,
   :PLACA_VEICULO, :NOME_MOTORISTA, :CHAVE_ACESSO_NFE, session_user, norax.sysdate(),
   CASE WHEN EXISTS (SELECT 1 FROM NORAX_MAT.CONFERENCIA_FISICA_OC C
                      WHERE C.ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC
                        AND C.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
                        AND C.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA)
        THEN :ID_CONFERENCIA_FISICA_OC
        ELSE COALESCE((SELECT MAX(C.ID_CONFERENCIA_FISICA_OC) FROM NORAX_MAT.CONFERENCIA_FISICA_OC C
                        WHERE C.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
                          AND C.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
                          AND NOT EXISTS (SELECT 1 FROM NORAX_MAT.LIBERACAO_CONFERE_FISICA L
                                           WHERE L.ID_CONFERENCIA_FISICA_OC = C.ID_CONFERENCIA_FISICA_OC
                                             AND L.ANO_ORDEM_COMPRA = C.ANO_ORDEM_COMPRA
                                             AND L.NUMERO_ORDEM_COMPRA = C.NUMERO_ORDEM_COMPRA)),
                      :ID_CONFERENCIA_FISICA_OC)
   END))"),
            {{"ANO_ORDEM_COMPRA", T::Float},
             {"NUMERO_ORDEM_COMPRA", T::Float},
             {"ID_CONFERENCIA_FISICA_OC", T::Float}}};
}

// A statement added above must be entered here too, or the catalogue will lack it.
db::Statements catalogo()
{
    return {
        Ordens(),
        TravaOrdem(),
        OrdemLiberada(),
        InsereLiberacao(),
    };
}

} // namespace TF_ConferenciaFisicaRedespachoLiberarSql
