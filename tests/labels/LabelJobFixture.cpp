#include "LabelJobFixture.h"

#include "TestDatabase.h"
#include "ui/framework/Dialogs.h"

void LabelJobFixture::sql(const QString &statement) { testsupport::exec(statement); }

QString LabelJobFixture::valor(const QString &query) { return testsupport::scalar(query); }

void LabelJobFixture::SetUp()
{
    // CASCADE also empties the tables that refer to the listed ones, so tests can insert fixed ids
    // again. Product 100 is kept instead, and its upsert restores the code, unit, group and part
    // type that a test may have changed; a test that alters another of its columns must add it
    // there.
    sql(QStringLiteral(R"SQL(
SET client_min_messages = warning;
TRUNCATE norax_pcp.lote_entrada, norax_pcp.lote_entrada_cancelamento, norax_pcp.item_prateleira,
         norax_pcp.prateleira, norax_pcp.etiqueta_interna, norax_pcp.producao_automatica,
         norax_pcp.conta_corrente_lote, norax_pcp.lote_entrada_lote_abate, norax_pcp.segunda_via,
         norax_pec.registro_abate, norax_pcp.item_tabela_pcp, norax_pcp.tabela_pcp,
         norax_pcp.parametro_numero_etiqueta, norax_pcp.parametro_balanca,
         norax_pcp.linha_producao, norax_pcp.parametro_lote, norax_ven.produto_pcp,
         norax_ven.layout_exp, norax_mat.parametro_materiais, norax_pec.pesagem_desossa,
         norax_pec.entrada_desossa_retorno, norax_pcp.parametros,
         norax_pcp.recepcao_item_rastreado, norax_ven.recepcao_produto CASCADE;
DELETE FROM norax_ven.produto WHERE sequencial_produto <> 100;
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social, sif)
  VALUES (1, 'FRIGORIFICO TESTE', '123') ON CONFLICT DO NOTHING;
INSERT INTO norax_mat.unidade_medida (codigo_unidade_medida, descricao)
  VALUES ('KG', 'Quilograma'), ('UN', 'Unidade') ON CONFLICT DO NOTHING;
INSERT INTO norax_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
  VALUES (1, 1, 'Câmara fria') ON CONFLICT DO NOTHING;
INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida, codigo_almoxarifado)
  VALUES (1, 'Contrafilé', 'KG', 1) ON CONFLICT DO NOTHING;
INSERT INTO norax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material,
                               codigo_almoxarifado, codigo_unidade_medida)
  VALUES (100, 'P100', 'Contrafilé resfriado', 1, 1, 'KG')
  ON CONFLICT (sequencial_produto) DO UPDATE
     SET codigo_produto = 'P100', codigo_unidade_medida = 'KG', id_grupo = NULL, tipo_peca = NULL;
INSERT INTO norax_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, codigo_fabrica,
                                      tipo_processo)
  VALUES (10, 1, 'Desossa 1', '7', 'D');
INSERT INTO norax_pcp.parametro_lote (numero_lote, descricao) VALUES (5, 'Lote 5');
INSERT INTO norax_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao)
  VALUES (500, 1, 10, date_trunc('day', norax.sysdate()));
INSERT INTO norax_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto,
                                       situacao, quantidade_produzir)
  VALUES (600, 500, 100, 'A', 100);
)SQL"));
    principal.open(testsupport::conninfo());
    // The company is a setting of the session, so it has to be set again each time principal is
    // opened.
    principal.execute(QStringLiteral("SELECT norax.pkg_norax_set_empresa(1)"));
}

void LabelJobFixture::TearDown()
{
    // The job was given principal when it opened its connection, so it is destroyed before
    // principal is closed.
    m_job.reset();
    principal.close();
}

// A request that passes the checks unchanged; tests alter single fields, so changing a value here
// can shift the limits they rely on, such as the 12 pieces.
TEtiqueta LabelJobFixture::pedido()
{
    TEtiqueta e;
    e.qtdEtiquetas = 1;
    e.idLinhaProducao = 10;
    e.codigoEmpresa = 1;
    e.sequencialProduto = 100;
    e.codigoProduto = QStringLiteral("P100");
    e.unidadeMedidaProduto = QStringLiteral("KG");
    e.idTabelaPcp = 500;
    e.idItemTabelaPcp = 600;
    e.numeroLote = 5;
    e.idParametroLote = 5;
    e.qtdPC = 12;
    e.pesoLiquido = 12.5;
    // The weights agree with each other: 12.5 net plus 0.6 tare gives 13.1, and the tare is 0.5
    // for the box plus 0.1 for the packaging.
    e.pesoBruto = 13.1;
    e.tara = 0.6;
    e.taraCaixa = 0.5;
    e.taraEmbalagem = 0.1;
    e.tipoEmbalagem = 2;
    e.tipoMovimento = 1;
    e.especieMovimento = QStringLiteral("PRD");
    e.codigoSif = QStringLiteral("123");
    e.nomeTerminal = QStringLiteral("BALANCA01");
    // Midnight today; the expiry is set 30 days later because one at this same instant would be
    // refused.
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    e.dataProducao = hoje;
    e.dataImpressa = hoje;
    e.dataValidade = hoje.addDays(30);
    return e;
}

// Replaces the fixture's single job, so a reference from an earlier call dangles after the next
// one and after TearDown.
LabelJob &LabelJobFixture::job(const TEtiqueta &etq, bool interna)
{
    m_job = std::make_unique<LabelJob>(etq, interna);
    // Installed before the connection is opened, so the callback is already in place for that
    // step.
    m_job->definirExibidor(nullptr, [](const QString &texto, int tamanho, bool som) {
        ui::dialogs().standardMessage(texto, tamanho, som);
    });
    m_job->abrirConexao(principal);
    return *m_job;
}
