/*
 * Supplies the SQL that the detail screen runs on a conference, its items and the tables it looks
 * things up in. Each function builds a fresh db::Statement from a name, a text and, where given,
 * the types of its parameters. Cabecalho() and Itens() read the records; the Modifica, Insere and
 * Exclui statements write them back, with an old_ prefix marking the value a row had when it was
 * read. Some updates also test the earlier state in their WHERE, so zero rows affected means the
 * row had changed or was gone, and the caller has to look at that count. catalogo() returns the
 * complete set.
 */
#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalheSql.h"

#include "conference/model/SituacaoConferencia.h"

namespace TF_ConferenciaFisicaRedespachoComprasDetalheSql {

namespace Sit = SituacaoConferencia;
using T = db::FieldType;

namespace {

// Parameter types shared by several statements. The names have to match the placeholders in the
// SQL, so renaming a placeholder means changing it here too.
const QPair<QString, T> id = {"ID_CONFERENCIA_FISICA_OC", T::Float};
const QPair<QString, T> ano = {"ANO_ORDEM_COMPRA", T::Float};
const QPair<QString, T> numero = {"NUMERO_ORDEM_COMPRA", T::Float};
const QPair<QString, T> material = {"CODIGO_MATERIAL", T::Float};

} // namespace

// The release row is the order's own (a release written for several orders carries one
// conference id for all of them); a key corrected here is stored on the conference and wins
// over the release row's.
db::Statement Cabecalho()
{
    // Works in two ways. With a conference id it returns that conference; with 0 or null it
    // returns the order's conferences except those listed in CLAUSULA_IN under key 1. That list
    // leaves out nulls because a single null would make NOT IN reject every row. The order must be
    // approved and, if REDESPACHO is 1, be in situation A or C. The newest conference comes first
    // and, within it, the highest release id. NULLIF turns a blank stored key into null, so the
    // release row's key is used instead. %1 receives the expression for the destination company.
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.Cabecalho"),
            QStringLiteral(R"(SELECT OC.CODIGO_EMPRESA,
       E.RAZAO_SOCIAL,
       %1 EMPRESA_DESTINO,
       OC.ANO_ORDEM_COMPRA,
       OC.NUMERO_ORDEM_COMPRA,
       concat(OC.ANO_ORDEM_COMPRA, '/', OC.NUMERO_ORDEM_COMPRA) DOCUMENTO_OC,
       OC.DATA_EMISSAO,
       OC.CODIGO_FORNECEDOR,
       F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR,
       F.RAZAO_SOCIAL FORNECEDOR_COMPRA,
       concat(OC.CODIGO_FORNECEDOR, ' - ', F.RAZAO_SOCIAL) FORNECEDOR,
       TRIM(LPAD(NORAX.FORMATA_CNPJ(F.CGC), 30, ' ')) FORNECEDOR_CNPJ_COMPRA,
       COALESCE(F.CGC_MATRIZ, F.CGC) CGC_MATRIZ_COMPRA,
       OC.PREVISAO_ENTREGA,
       COALESCE(CFOC.SITUACAO, 'A') SITUACAO,
       NE.SITUACAO SITUACAO_NOTA,
       CFOC.NUMERO_NOTA_ENTRADA,
       CFOC.SERIE,
       CFOC.SEQUENCIAL_NOTA_ENTRADA,
       CFOC.USUARIO_FECHAMENTO,
       CFOC.DATA_FECHAMENTO,
       CFOC.ID_CONFERENCIA_FISICA_OC,
       OC.REDESPACHO,
       COALESCE(CFOC.CODIGO_FORNECEDOR_NOTA, OC.CODIGO_FORNECEDOR) CODIGO_FORNECEDOR_NOTA,
       COALESCE(FN.RAZAO_SOCIAL, F.RAZAO_SOCIAL) FORNECEDOR_COMPRA_NOTA,
       TRIM(LPAD(NORAX.FORMATA_CNPJ(COALESCE(FN.CGC, F.CGC)), 30, ' ')) FORNECEDOR_CNPJ_NOTA,
       COALESCE(FN.CGC_MATRIZ, FN.CGC) CGC_MATRIZ_NOTA,
       COALESCE(NULLIF(CFOC.CHAVE_ACESSO_NFE, ''), LFC.CHAVE_ACESSO_NFE) CHAVE_ACESSO_NFE,
       LFC.PLACA_VEICULO,
       LFC.ID_LIBERACAO_CONFERE_FISICA
  FROM NORAX_MAT.ORDEM_COMPRA OC
  JOIN NORAX_MAT.CONFERENCIA_FISICA_OC CFOC
    ON CFOC.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA
   AND CFOC.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA
  JOIN NORAX_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR
  JOIN NORAX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
  LEFT JOIN NORAX_MAT.FORNECEDOR FN ON FN.CODIGO_FORNECEDOR = CFOC.CODIGO_FORNECEDOR_NOTA
  LEFT JOIN NORAX_MAT.LIBERACAO_CONFERE_FISICA LFC
    ON LFC.ID_CONFERENCIA_FISICA_OC = CFOC.ID_CONFERENCIA_FISICA_OC
   AND LFC.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA
   AND LFC.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA
  LEFT JOIN NORAX_MAT.NOTA_ENTRADA NE
    ON NE.SEQUENCIAL_NOTA_ENTRADA = CFOC.SEQUENCIAL_NOTA_ENTRADA
 WHERE ((COALESCE(:ID_CONFERENCIA_FISICA_OC, 0) = 0
         AND CFOC.ID_CONFERENCIA_FISICA_OC NOT IN
             (SELECT NUMERO FROM NORAX.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO IS NOT NULL))
        OR CFOC.ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC)
   AND (OC.REDESPACHO = 0
        OR (OC.REDESPACHO = 1 AND OC.SITUACAO_REDESPACHO IN ('A', 'C')))
   AND OC.APROVADO = 'S'
   AND OC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
   AND OC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
 ORDER BY CFOC.ID_CONFERENCIA_FISICA_OC DESC, LFC.ID_LIBERACAO_CONFERE_FISICA DESC)")
                .arg(Sit::SqlLegendaEmpresa("OC.CODIGO_EMPRESA", "E.RAZAO_SOCIAL")),
            {id, numero, ano}};
}

// Saves only the four header fields that can be corrected here; the situation has its own update
// in GravaSituacao(). Unlike ItensModifica(), it finds the row by its key alone.
db::Statement CabecalhoModifica()
{
    return db::Statement(
               QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.CabecalhoModifica"),
               QStringLiteral(R"(UPDATE NORAX_MAT.CONFERENCIA_FISICA_OC
   SET NUMERO_NOTA_ENTRADA = :NUMERO_NOTA_ENTRADA,
       SERIE = :SERIE,
       CODIGO_FORNECEDOR_NOTA = :CODIGO_FORNECEDOR_NOTA,
       CHAVE_ACESSO_NFE = :CHAVE_ACESSO_NFE
 WHERE ID_CONFERENCIA_FISICA_OC = :OLD_ID_CONFERENCIA_FISICA_OC)"))
        .updating(Cabecalho());
}

// A row with origin M shows its own name and unit and uses the material's only where these are
// null; any other row shows the material's, even if it has stored ones. The left join keeps a
// hand-added row that has no material code: one stored as "PARAFUSO" and "CX" still appears.
// CODIGO_UNIDADE_MEDIDA is the computed unit for display, while UNIDADE_MEDIDA is the stored
// column that the writes take, so an edited unit has to reach that field too. Sorting by item id
// puts newly added rows last.
db::Statement Itens()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.Itens"),
            QStringLiteral(R"(SELECT ITEM.CODIGO_MATERIAL,
       CASE WHEN COALESCE(ITEM.ORIGEM, 'A') = 'M' THEN COALESCE(ITEM.NOME_MATERIAL, M.NOME)
            ELSE M.NOME END NOME_MATERIAL,
       CASE WHEN COALESCE(ITEM.ORIGEM, 'A') = 'M'
            THEN COALESCE(ITEM.UNIDADE_MEDIDA, M.CODIGO_UNIDADE_MEDIDA)
            ELSE M.CODIGO_UNIDADE_MEDIDA END CODIGO_UNIDADE_MEDIDA,
       ITEM.QUANTIDADE_CONFERIDA,
       ITEM.ID_ITEM_CONFERENCIA_FISICA_OC,
       ITEM.ID_CONFERENCIA_FISICA_OC,
       ITEM.NUMERO_ORDEM_COMPRA,
       ITEM.ANO_ORDEM_COMPRA,
       COALESCE(ITEM.ORIGEM, 'A') ORIGEM,
       ITEM.UNIDADE_MEDIDA
  FROM NORAX_MAT.ITEM_CONFERENCIA_FISICA_OC ITEM
  LEFT JOIN NORAX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = ITEM.CODIGO_MATERIAL
 WHERE ITEM.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
   AND ITEM.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
   AND ITEM.ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC
 ORDER BY ITEM.ID_ITEM_CONFERENCIA_FISICA_OC)"),
            {id, numero, ano}};
}

// In an UPDATE the right-hand sides see the row as it was before, so the two old_ columns receive
// the previous name and unit although both are replaced in the same statement: with "CX" stored
// and "UN" sent, unidade_medida becomes "UN" and old_unidade_medida "CX". "is not distinct from"
// treats two nulls as equal; with "=" an item not yet counted, whose old count is null, would
// never be found. The casts give a null parameter a definite type.
db::Statement ItensModifica()
{
    // Only over the count and material this screen read: a row another
    // workstation saved meanwhile is not overwritten unseen.
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.ItensModifica"),
            QStringLiteral(R"(update NORAX_MAT.item_conferencia_fisica_oc
   set id_item_conferencia_fisica_oc = :id_item_conferencia_fisica_oc,
       id_conferencia_fisica_oc = :id_conferencia_fisica_oc,
       ano_ordem_compra = :ano_ordem_compra,
       numero_ordem_compra = :numero_ordem_compra,
       codigo_material = :codigo_material,
       quantidade_conferida = :quantidade_conferida,
       nome_material = :nome_material,
       unidade_medida = :unidade_medida,
       old_nome_material = nome_material,
       old_unidade_medida = unidade_medida
 where id_item_conferencia_fisica_oc = :old_id_item_conferencia_fisica_oc
   and quantidade_conferida is not distinct from cast(:old_quantidade_conferida as numeric)
   and codigo_material is not distinct from cast(:old_codigo_material as numeric))")};
}

// The item id is a parameter, so a number from SequenciaItem() has to be fetched before the
// insert. origem is written here and left alone by ItensModifica(), so a row keeps the origin it
// was created with.
db::Statement ItensInsere()
{
    return db::Statement(QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.ItensInsere"),
                         QStringLiteral(R"(insert into NORAX_MAT.item_conferencia_fisica_oc
  (id_item_conferencia_fisica_oc, id_conferencia_fisica_oc, ano_ordem_compra,
   numero_ordem_compra, codigo_material, quantidade_conferida, origem,
   nome_material, unidade_medida)
values (:id_item_conferencia_fisica_oc, :id_conferencia_fisica_oc, :ano_ordem_compra,
   :numero_ordem_compra, :codigo_material, :quantidade_conferida, :origem,
   :nome_material, :unidade_medida))"))
        .updating(Itens());
}

// Deletes by key alone and does not look at the row's origin, so limiting removal to unplanned
// items is up to the caller.
db::Statement ItensExclui()
{
    return db::Statement(QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.ItensExclui"),
                         QStringLiteral(R"(delete from NORAX_MAT.item_conferencia_fisica_oc
 where id_item_conferencia_fisica_oc = :old_id_item_conferencia_fisica_oc)"))
        .updating(Itens());
}

// Gives the default kind and series of a document model, together with the given series in that
// model's format, stripped of leading blanks. The cast to numeric raises an error for an empty or
// non-numeric series, so the caller must pass digits or null.
db::Statement EspecieSerie()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.EspecieSerie"),
            QStringLiteral(R"(SELECT ESPECIE_PADRAO, SERIE_PADRAO,
       LTRIM(NORAX.TO_CHAR(CAST(:SERIE AS numeric), FORMATO_SERIE)) SERIE_FORMATADA,
       FORMATO_SERIE
  FROM NORAX_FIS.MODELO_DOCUMENTO_EFD
 WHERE CODIGO = CAST(:CODIGO AS varchar))")};
}

// Moves a conference from A to E and from no other situation, so running it again changes nothing
// and a closed conference is not reopened by it. The placeholder is in lower case while the shared
// id entry is in upper case, so this relies on names being matched without regard to case.
db::Statement IniciaConferencia()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.IniciaConferencia"),
            QStringLiteral(R"(update NORAX_MAT.conferencia_fisica_oc
   set situacao = 'E'
 where id_conferencia_fisica_oc = :id_conferencia_fisica_oc
   and situacao = 'A')"),
            {id}};
}

// A plain read that takes no lock: the answer may be out of date by the time something is written.
// SituacaoTravada() is the one to use before a write.
db::Statement SituacaoDaConferencia()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.SituacaoDaConferencia"),
            QStringLiteral(R"(SELECT SITUACAO FROM NORAX_MAT.CONFERENCIA_FISICA_OC
 WHERE ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC)"),
            {id}};
}

// An order whose SITUACAO_REDESPACHO is null is reported as P. No row at all means that the order
// does not exist.
db::Statement SituacaoRedespacho()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.SituacaoRedespacho"),
            QStringLiteral(R"(SELECT COALESCE(T.SITUACAO_REDESPACHO,'P') SITUACAO_REDESPACHO
  FROM NORAX_MAT.ORDEM_COMPRA T
 WHERE T.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
   AND T.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA)"),
            {ano, numero}};
}

// Both numbers go through SO_NUMERO(), so the stored and the given one are compared in the same
// form. If several suppliers share a number, sorting by code makes the first row the same each
// time. A supplier without a head-office number returns its own in CGC_MATRIZ.
db::Statement FornecedorPorCnpj()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.FornecedorPorCnpj"),
            QStringLiteral(
                R"(SELECT F.CODIGO_FORNECEDOR,F.RAZAO_SOCIAL,COALESCE(F.CGC_MATRIZ,F.CGC )CGC_MATRIZ
FROM NORAX_MAT.FORNECEDOR F
WHERE NORAX.SO_NUMERO(F.CGC) = NORAX.SO_NUMERO(CAST(:CPF_CNPJ AS varchar))
ORDER BY F.CODIGO_FORNECEDOR)")};
}

// FOR UPDATE holds the row until the transaction ends, so this read and the write that depends on
// it must share one transaction; otherwise the lock is gone before the write. A second workstation
// running it meanwhile waits, and then reads the new situation.
db::Statement SituacaoTravada()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.SituacaoTravada"),
            QStringLiteral(R"(SELECT SITUACAO FROM NORAX_MAT.CONFERENCIA_FISICA_OC
 WHERE ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC FOR UPDATE)"),
            {id}};
}

// Links the conference to the entry note with the same number, series, supplier and company. MAX
// picks the highest sequence if several match, so of 410 and 587 it takes 587. If none matches, or
// one of the four values is null, MAX gives null and an existing link is cleared. The statement
// can therefore be repeated after the header changes.
db::Statement VinculaNotaEntrada()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.VinculaNotaEntrada"),
            QStringLiteral(R"(UPDATE NORAX_MAT.CONFERENCIA_FISICA_OC
   SET SEQUENCIAL_NOTA_ENTRADA =(SELECT MAX(SEQUENCIAL_NOTA_ENTRADA)
                                   FROM NORAX_MAT.NOTA_ENTRADA N
                                  WHERE N.NOTA_ENTRADA = :NUMERO_NOTA_ENTRADA
                                    AND N.SERIE = CAST(:SERIE AS varchar)
                                    AND N.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR_NOTA
                                    AND N.CODIGO_EMPRESA = :CODIGO_EMPRESA)
 WHERE ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC)"),
            {{"NUMERO_NOTA_ENTRADA", T::Float},
             {"CODIGO_FORNECEDOR_NOTA", T::Float},
             {"CODIGO_EMPRESA", T::Float},
             id}};
}

// Adds up the counts of the whole conference, without filtering by order. SUM skips nulls, and
// COALESCE covers the case of no items or none counted: counts of 2.5, null and 4 give 6.5, and
// three nulls give 0. One row comes back in either case, so 0 alone does not tell an uncounted
// conference from one counted as zero.
db::Statement QuantidadeConferida()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.QuantidadeConferida"),
            QStringLiteral(R"(SELECT COALESCE(SUM(T.QUANTIDADE_CONFERIDA),0)QTDE
  FROM NORAX_MAT.ITEM_CONFERENCIA_FISICA_OC T
 WHERE T.ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC)"),
            {id}};
}

// Closing and reopening share this statement. F records the user and the database server's time;
// any other situation clears both, so closing data exists only while the conference is closed. For
// example, a screen that read E sends F, but if a colleague has closed it by then the row holds F,
// the condition fails and no row is updated, which keeps the colleague's name and time.
db::Statement GravaSituacao()
{
    // Only from the situation this screen shows: another user's closing or
    // reopening meanwhile is not done over again.
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.GravaSituacao"),
            QStringLiteral(R"(UPDATE NORAX_MAT.CONFERENCIA_FISICA_OC
   SET SITUACAO = CAST(:SITUACAO AS varchar),
       USUARIO_FECHAMENTO = CASE WHEN CAST(:SITUACAO AS varchar) = 'F'
                                 THEN CAST(:USUARIO_FECHAMENTO AS varchar) ELSE NULL END,
       DATA_FECHAMENTO = CASE WHEN CAST(:SITUACAO AS varchar) = 'F'
                              THEN norax.sysdate() ELSE NULL END
 WHERE ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC
   AND COALESCE(SITUACAO, '') = CAST(:SITUACAO_LIDA AS varchar))"),
            {id}};
}

// Returns the material only if this conference already has an item with that code, so an empty
// result means it is not listed there yet.
db::Statement MaterialNaConferencia()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.MaterialNaConferencia"),
            QStringLiteral(R"(select m.nome, m.codigo_material from NORAX_MAT.v_material m
 where exists (select 1 from NORAX_MAT.ITEM_CONFERENCIA_FISICA_OC L
                where L.CODIGO_MATERIAL = m.codigo_material
                  AND L.CODIGO_MATERIAL = :CODIGO_MATERIAL
                  AND L.ID_CONFERENCIA_FISICA_OC = :ID_CONFERENCIA_FISICA_OC ))"),
            {material, id}};
}

// Finds a material by code; no row means the view does not have it. The search filters of
// PesquisaMaterial(), on type, block and presence in the conference, are not applied here, so a
// typed code is not held to them by this statement.
db::Statement NomeMaterial()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.NomeMaterial"),
            QStringLiteral(R"(select m.nome, m.codigo_material from NORAX_MAT.v_material m
 WHERE m.CODIGO_MATERIAL = :CODIGO_MATERIAL)"),
            {material}};
}

// Confirms that a unit code exists by returning it. The comparison is exact, so "un" does not find
// "UN"; the grid's editor puts units in upper case before storing them.
db::Statement UnidadeMedida()
{
    return {QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.UnidadeMedida"),
            QStringLiteral(R"(select CODIGO_UNIDADE_MEDIDA from NORAX_MAT.unidade_medida m
 WHERE m.CODIGO_UNIDADE_MEDIDA = CAST(:CODIGO_UNIDADE_MEDIDA AS varchar))")};
}

// Lists materials of type M that can still be added to the conference. The subquery takes the
// latest entry of the block history, using the higher id when dates are equal: a B followed by a D
// is offered, a D followed by a B is not, and a material with no history counts as D. Items
// already in the conference are left out. The id is written into the text rather than bound; being
// a qint64, it can only add a number.
db::Statement PesquisaMaterial(qint64 idConferencia)
{
    return {
        QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.PesquisaMaterial"),
        QStringLiteral(
            R"(SELECT /*PRG# 1706*/ M.nome "Nome", M.codigo_material "Código" , m.codigo_unidade_medida "Unidade"
  FROM NORAX_MAT.Material M
 WHERE M.TIPO_MATERIAL = 'M'
   AND COALESCE((SELECT H.tipo FROM NORAX_MAT.historico_bloqueio_material H
                  WHERE H.codigo_material = M.codigo_material
                  ORDER BY H.data DESC, H.id_historico_bloqueio_material DESC LIMIT 1), 'D') <> 'B'
   AND NOT EXISTS (SELECT 1 FROM NORAX_MAT.ITEM_CONFERENCIA_FISICA_OC I
                    WHERE I.CODIGO_MATERIAL = M.codigo_material
                      AND I.ID_CONFERENCIA_FISICA_OC = %1)
 order by 1)")
            .arg(QString::number(idConferencia))};
}

// Offers all units, sorted by description, with no filter on the conference.
db::Statement PesquisaUnidade()
{
    return db::Statement(
               QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.PesquisaUnidade"),
               QStringLiteral(R"(SELECT descricao "Descrição", codigo_unidade_medida "Código"
  FROM NORAX_MAT.unidade_medida
 ORDER BY descricao)"))
        .updating(Itens());
}

// Gives the next item id for ItensInsere(). A number that is fetched but not used leaves a gap,
// which does no harm, since the id serves only as key and sort order.
db::Statement SequenciaItem()
{
    return db::Statement::sequence(
        QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.SequenciaItem"),
        QStringLiteral(R"(NORAX_MAT.SQ_ITEM_CONFERENCIA_FISICA_OC)"));
}

// Lists each statement function of this namespace once. The list is kept by hand, so a new
// function has to be added here as well. PesquisaMaterial() needs an id for its text and gets 0;
// at run time its SQL differs from this entry only in that number, under the same name.
db::Statements catalogo()
{
    return {
        Cabecalho(),
        CabecalhoModifica(),
        Itens(),
        ItensModifica(),
        ItensInsere(),
        ItensExclui(),
        EspecieSerie(),
        IniciaConferencia(),
        SituacaoDaConferencia(),
        SituacaoRedespacho(),
        FornecedorPorCnpj(),
        SituacaoTravada(),
        VinculaNotaEntrada(),
        QuantidadeConferida(),
        GravaSituacao(),
        MaterialNaConferencia(),
        NomeMaterial(),
        UnidadeMedida(),
        PesquisaMaterial(0),
        PesquisaUnidade(),
        SequenciaItem(),
    };
}

} // namespace TF_ConferenciaFisicaRedespachoComprasDetalheSql
