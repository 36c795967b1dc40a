/*
 * Builds the receipt's query, which returns the items of a conference with the order, supplier,
 * invoice and vehicle values repeated on each row. Four named parameters select the conference,
 * and catalogo returns the same statement in a list.
 */
#include "conference/ReciboConferenciaSql.h"

namespace ReciboConferenciaSql {

using T = db::FieldType;

// The supplier, company and item tables are inner joins, so an order without a match in one of
// them gives no rows. The invoice supplier, release and material are left joins, and their absence
// costs only their columns. An item with origem 'M' keeps its own name and unit, falling back to
// the material's when null; other items take them from the material.
db::Statement Recibo()
{
    // The lateral subquery keeps the release with the highest id. concat skips nulls, so without
    // an invoice supplier that column holds just the two spaces. For year 2024 and number 15,
    // ordem_compra_recibo is "2024/15" and p_ordem_compra "15/2024". WHERE fixes year and number,
    // so codigo_material alone decides the row order.
    return {QStringLiteral("ReciboConferencia.Recibo"),
            QStringLiteral(R"(SELECT oc.codigo_empresa, e.razao_social,
       oc.numero_ordem_compra, oc.ano_ordem_compra, oc.data_aprovado,
       it.codigo_material,
       CASE WHEN it.origem = 'M' THEN COALESCE(it.nome_material, m.nome) ELSE m.nome END nome_material,
       m.nome, m.enderecamento,
       CASE WHEN it.origem = 'M' THEN COALESCE(it.unidade_medida, m.codigo_unidade_medida)
            ELSE m.codigo_unidade_medida END codigo_unidade_medida,
       oc.data_emissao, oc.previsao_entrega, it.quantidade_conferida,
       oc.ano_ordem_compra ||'/'|| oc.numero_ordem_compra ordem_compra,
       concat(CASE WHEN f.tipo_pessoa = 'J' THEN norax.formata_cnpj(f.cgc)
                   ELSE norax.formata_cpf(f.cgc) END, '  ', f.razao_social) razao_social_fornecedor,
       concat(CASE WHEN fn.codigo_fornecedor IS NULL THEN NULL
                   WHEN fn.tipo_pessoa = 'J' THEN norax.formata_cnpj(fn.cgc)
                   ELSE norax.formata_cpf(fn.cgc) END, '  ', fn.razao_social) razao_social_fornecedor_nota,
       ic.chave_acesso_nfe, ic.numero_nota_entrada, ic.serie, lfc.placa_veiculo,
       trim(session_user) usuario,
       concat(:codigo_empresa, ' - ', e.razao_social) p_empresa,
       concat(:numero_ordem_compra, '/', :ano_ordem_compra) p_ordem_compra,
       concat(:ano_ordem_compra, '/', :numero_ordem_compra) ordem_compra_recibo
  FROM norax_mat.ordem_compra oc
  JOIN norax_mat.conferencia_fisica_oc ic
    ON ic.ano_ordem_compra = oc.ano_ordem_compra
   AND ic.numero_ordem_compra = oc.numero_ordem_compra
  JOIN norax_mat.fornecedor f ON f.codigo_fornecedor = oc.codigo_fornecedor
  JOIN norax_fis.empresa e ON e.codigo_empresa = oc.codigo_empresa
  JOIN norax_mat.item_conferencia_fisica_oc it
    ON it.id_conferencia_fisica_oc = ic.id_conferencia_fisica_oc
   AND it.ano_ordem_compra = ic.ano_ordem_compra
   AND it.numero_ordem_compra = ic.numero_ordem_compra
  LEFT JOIN norax_mat.fornecedor fn ON fn.codigo_fornecedor = ic.codigo_fornecedor_nota
  LEFT JOIN LATERAL (SELECT l.placa_veiculo
                       FROM norax_mat.liberacao_confere_fisica l
                      WHERE l.ano_ordem_compra = oc.ano_ordem_compra
                        AND l.numero_ordem_compra = oc.numero_ordem_compra
                        AND l.id_conferencia_fisica_oc = :id_conferencia_fisica_oc
                      ORDER BY l.id_liberacao_confere_fisica DESC
                      LIMIT 1) lfc ON TRUE
  LEFT JOIN norax_mat.material m ON m.codigo_material = it.codigo_material
 WHERE oc.codigo_empresa = :codigo_empresa
   AND oc.numero_ordem_compra = :numero_ordem_compra
   AND oc.ano_ordem_compra = :ano_ordem_compra
   AND ic.id_conferencia_fisica_oc = :id_conferencia_fisica_oc
 ORDER BY oc.ano_ordem_compra ||'/'|| oc.numero_ordem_compra, it.codigo_material)"),
            {{"CODIGO_EMPRESA", T::Float},
             {"ANO_ORDEM_COMPRA", T::Float},
             {"NUMERO_ORDEM_COMPRA", T::Float},
             {"ID_CONFERENCIA_FISICA_OC", T::Float}}};
}

db::Statements catalogo()
{
    return {
        Recibo(),
    };
}

} // namespace ReciboConferenciaSql
