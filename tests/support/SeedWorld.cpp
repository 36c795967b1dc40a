/*
 * Fills the test database with small, known sets of rows. Each company function first empties the
 * order, count, release and invoice tables through seedCommon, then adds its own master rows,
 * which stay from one call to the next. seedAwaitingOrders only adds orders, so it goes after
 * seedCompanyOne; a company seeded later wipes them.
 */
#include "SeedWorld.h"

#include "TestDatabase.h"

namespace testsupport {

namespace {

// What every part starts from: orders, counts, releases and entry invoices emptied; the units.
void seedCommon()
{
    // CASCADE also empties any table with a foreign key to those listed. Units are kept, hence ON
    // CONFLICT.
    exec(QStringLiteral(R"(
TRUNCATE norax_mat.liberacao_confere_fisica, norax_mat.item_conferencia_fisica_oc,
  norax_mat.conferencia_fisica_oc, norax_mat.ordem_compra_redespacho, norax_mat.item_ordem_compra,
  norax_mat.ordem_compra, norax_mat.nota_entrada CASCADE;
INSERT INTO norax_mat.unidade_medida VALUES ('UN', 'Unidade'), ('KG', 'Quilograma'), ('PR', 'Par')
  ON CONFLICT DO NOTHING;
)"));
}

} // namespace

void seedCompanyOne()
{
    seedCommon();
    // DO NOTHING keeps a row already there, so a value edited here doesn't reach a database seeded
    // before.
    exec(QStringLiteral(R"(
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA UM') ON CONFLICT DO NOTHING;
INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, cgc, tipo_pessoa) VALUES
  (1, 'FORNECEDOR UM', '11222333000181', 'J'), (2, 'JOSE DA SILVA', '12345678909', 'F')
  ON CONFLICT DO NOTHING;
INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida) VALUES
  (10, 'CAIXA PAPELAO', 'UN'), (20, 'SAL GROSSO', 'KG'), (30, 'BARBANTE', 'UN') ON CONFLICT DO NOTHING;
)"));
}

void seedCompanySeven()
{
    seedCommon();
    // Suppliers 502 and 504 carry 501's cgc as cgc_matriz; 504's own number shares no root with
    // it, so only that column ties them. Document models use DO UPDATE instead, so formato_serie
    // ends as '990' for 55 and NULL for 01 whatever was stored.
    exec(QStringLiteral(R"(
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'Frigorífico Sete') ON CONFLICT DO NOTHING;
INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, cgc, cgc_matriz) VALUES
  (501, 'Embalagens Sul', '11222333000181', NULL),
  (502, 'Embalagens Sul Filial', '11222333000262', '11222333000181'),
  (503, 'Outra Empresa', '44555666000177', NULL),
  (504, 'Alfa Nova', '0X0J92JY000196', '11222333000181') ON CONFLICT DO NOTHING;
INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material) VALUES
  (9001, 'CAIXA DE PAPELAO', 'UN', 'M'), (9002, 'FILME STRETCH', 'UN', 'M'),
  (9003, 'SERVICO DE LIMPEZA', 'UN', 'S'), (9004, 'BOTA BLOQUEADA', 'UN', 'M'),
  (9005, 'SAL GROSSO', 'KG', 'M'), (9006, 'LUVA NITRILICA', 'PR', 'M') ON CONFLICT DO NOTHING;
INSERT INTO norax_fis.modelo_documento_efd (codigo, descricao, formato_serie)
  VALUES ('55', 'NF-e', '990'), ('01', 'Modelo 1', NULL)
  ON CONFLICT (codigo) DO UPDATE SET formato_serie = EXCLUDED.formato_serie;
)"));
}

void seedAwaitingOrders()
{
    // Company 1 and supplier 1 come from seedCompanyOne. The orders get no item rows.
    exec(QStringLiteral(R"(
INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa,
  codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega)
  VALUES (2026, 1, 1, 1, '2026-12-01', 'S', '2026-12-01', 'X', '2026-12-15'),
         (2026, 2, 1, 1, '2026-12-02', 'S', '2026-12-01', 'X', '2026-12-15'),
         (2026, 3, 1, 1, '2026-12-03', 'S', '2026-12-01', 'X', '2026-12-15');
)"));
}

} // namespace testsupport
