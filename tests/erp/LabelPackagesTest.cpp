/*
 * Checks the database routines behind label printing by calling them with prepared rows and then
 * reading the tables they write. SetUp inserts one layout, two production orders and one lot
 * entry, and the tests refer to these by their fixed keys 4, 50, 51 and 900. Calls and checks run
 * on conn, which matters most for the cancellation: its reason is session state that the following
 * delete picks up within the same transaction.
 */
#include "ErpFixture.h"

#include "db/Error.h"
#include "db/Transaction.h"

// Packages of the label pipeline: layout usage mark, lot account, production-order state and
// the cancellation reason of a deleted lot entry.
class LabelPackages : public ErpTest {
protected:
    // GoogleTest calls only this override, so the base SetUp has to be called here; without it
    // conn would stay closed.
    void SetUp() override
    {
        ErpTest::SetUp();
        testsupport::exec(R"(
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'UM');
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql) VALUES (4, 'L', 'SELECT 1');
INSERT INTO norax_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa) VALUES (50, 1), (51, 1);
INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso)
  VALUES (900, '00000900007', 3, 12.5);
)");
    }
};

TEST_F(LabelPackages, LayoutUsageIsMarked)
{
    // Marking twice shows that the counter is increased, not just set: the quantity read below
    // must be 2.
    exec("SELECT norax_ven.pkg_layout_exp_setar_data_utilizacao(:id_layout_exp)", {4.0});
    exec("SELECT norax_ven.pkg_layout_exp_setar_data_utilizacao(:id_layout_exp)", {4.0});
    db::Query q(conn);
    q.setSql("SELECT data_utilizacao, usuario_utilizacao, quantidade_utilizacao, "
             "norax.sysdate() agora FROM norax_ven.layout_exp WHERE id_layout_exp = 4");
    q.open();
    // Both times come from the same row of one query, so the server's clock is compared with
    // itself and the client's clock plays no part.
    EXPECT_LE(qAbs(q.fieldByName("DATA_UTILIZACAO").asDateTime().secsTo(
                  q.fieldByName("AGORA").asDateTime())),
              2);
    EXPECT_EQ(q.fieldByName("USUARIO_UTILIZACAO").asString(), text("SELECT session_user::text"));
    EXPECT_EQ(q.fieldByName("QUANTIDADE_UTILIZACAO").asInteger(), 2);
    // An unknown layout is no error.
    EXPECT_NO_THROW(exec("SELECT norax_ven.pkg_layout_exp_setar_data_utilizacao(5)"));
}

TEST_F(LabelPackages, ProductionOrderStateFollowsItsLatestHoursRow)
{
    // The function's text is cut to its first 30 characters, as substr counts from 1; the expected
    // states are all shorter.
    const QString sql = QStringLiteral(
        "select substr(norax_pcp.pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(:id_tabela_pcp),"
        "1,30) situacao");
    // Order 50 exists but has no hours row yet, which counts as not started.
    EXPECT_EQ(text(sql, {50.0}), "Não Iniciada");
    testsupport::exec("INSERT INTO norax_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data, situacao) "
                      "VALUES (50, '2026-12-15 08:00', 'I'), (50, '2026-12-15 10:00', 'P'), "
                      "(51, '2026-12-15 08:00', 'P'), (51, '2026-12-15 09:00', 'I')");
    EXPECT_EQ(text(sql, {50.0}), "Pausada");
    EXPECT_EQ(text(sql, {51.0}), "Iniciada");
    // Order 99 doesn't exist and is answered like an order without hours rows, without an error.
    EXPECT_EQ(text(sql, {99.0}), "Não Iniciada");
}

// The eight values fill the distinct parameter names in order of first appearance. :id occurs
// twice but takes one value, so :tipo gets 1 and :especie gets PRD.
TEST_F(LabelPackages, LotAccountMovementIsRecorded)
{
    // The reprocessing call: lot, five nulls, product, warehouse, box, date, weight, lot again,
    // movement type and kind, null, 'S', 0.
    exec("SELECT norax_pcp.pkg_conta_corrente_lote_incluir(:id, NULL, NULL, NULL, NULL, NULL, "
         ":produto, :almox, :caixa, :data, :peso, :id, :tipo, :especie, NULL, 'S', 0)",
         {900.0, 3.0, 1.0, QStringLiteral("00000900007"), QDateTime(QDate(2026, 12, 15), QTime(6, 0)),
          12.5, 1.0, QStringLiteral("PRD")});
    db::Query q(conn);
    q.setSql("SELECT * FROM norax_pcp.conta_corrente_lote");
    q.open();
    // An assertion that stops the test, because the field checks below need the one row.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("ID_LOTE_ENTRADA").asInteger(), 900);
    // The second use of :id arrives here, so lot and origin lot are both 900.
    EXPECT_EQ(q.fieldByName("ID_LOTE_ORIGEM").asInteger(), 900);
    EXPECT_EQ(q.fieldByName("NUMERO_CAIXA").asString(), "00000900007");
    EXPECT_DOUBLE_EQ(q.fieldByName("PESO").asFloat(), 12.5);
    EXPECT_EQ(q.fieldByName("ESTORNO").asString(), "S");
    EXPECT_TRUE(q.fieldByName("ID_ORDEM_VENDA").isNull());
    EXPECT_TRUE(q.fieldByName("DATA_CRIACAO").asDateTime().isValid());

    // This call has the same seventeen arguments as the one above, but apart from lot 1, which
    // SetUp doesn't create, 'S' and 0 they are all null. It must be refused, not recorded as an
    // empty movement.
    EXPECT_THROW(exec("SELECT norax_pcp.pkg_conta_corrente_lote_incluir(1, NULL, NULL, NULL, NULL, "
                      "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'S', 0)"),
                 db::Error);
}

TEST_F(LabelPackages, CancellationReasonOfADeletedLotEntryIsRecorded)
{
    // The cancellation as one transaction: package state, delete; the state ends with it.
    {
        // The transaction is on conn, like the two statements in it. The reason must be set before
        // the delete, and both must come before the commit, because the state doesn't outlive the
        // transaction.
        db::Transaction cancelamento(conn);
        exec("SELECT norax_pcp.pkg_lote_entrada_set_cancelamento(1, :motivo)",
             {QStringLiteral("04-Falha na impressão")});
        exec("DELETE FROM norax_pcp.lote_entrada WHERE id_lote_entrada = :id", {900.0});
        cancelamento.commit();
    }
    // The second argument, true, makes an unknown setting null instead of an error, and text turns
    // null into an empty string, so a cleared and a never-set value both pass.
    EXPECT_TRUE(text("SELECT current_setting('norax_pcp.pkg_lote_entrada.v_cancelando_impressao', true)")
                    .isEmpty());

    // A deletion outside a cancellation is recorded without a reason.
    testsupport::exec("INSERT INTO norax_pcp.lote_entrada (id_lote_entrada, numero_caixa) "
                      "VALUES (901, 'X')");
    // This delete runs on the same session as the cancellation, so a reason left over from it
    // would show up in this row.
    exec("DELETE FROM norax_pcp.lote_entrada WHERE id_lote_entrada = 901");

    db::Query q(conn);
    q.setSql("SELECT id_lote_entrada, numero_caixa, cancelando_impressao, motivo_nao_impressao, "
             "usuario FROM norax_pcp.lote_entrada_cancelamento ORDER BY id_lote_entrada");
    q.open();
    // The rows are ordered by lot, so the first is the cancelled 900 and the one after next() is
    // 901.
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("NUMERO_CAIXA").asString(), "00000900007");
    EXPECT_EQ(q.fieldByName("CANCELANDO_IMPRESSAO").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("MOTIVO_NAO_IMPRESSAO").asString(), "04-Falha na impressão");
    q.next();
    EXPECT_EQ(q.fieldByName("CANCELANDO_IMPRESSAO").asInteger(), 0);
    EXPECT_TRUE(q.fieldByName("MOTIVO_NAO_IMPRESSAO").isNull());
}

TEST_F(LabelPackages, LotEntryDeletionTakesItsDependentRowsAlong)
{
    // A box cancelled after its slaughter lots, shelf position and automatic production were
    // written can still be deleted: the position is freed, the rest goes with it.
    testsupport::exec(R"(
INSERT INTO norax_pcp.lote_entrada_lote_abate VALUES (1, 900, 7, 3);
INSERT INTO norax_pcp.prateleira VALUES (1, 1, NULL, 1);
INSERT INTO norax_pcp.item_prateleira VALUES (1, 1, 1, 900);
INSERT INTO norax_pcp.producao_automatica (id_producao_automatica, id_lote_entrada) VALUES (1, 900);
)");
    // One statement on the lot entry has to be enough; the test doesn't clear the dependent tables
    // itself.
    exec("DELETE FROM norax_pcp.lote_entrada WHERE id_lote_entrada = 900");
    EXPECT_EQ(value("SELECT count(*) FROM norax_pcp.lote_entrada_lote_abate").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM norax_pcp.producao_automatica").toInt(), 0);
    // The shelf position is kept and only its lot is emptied, unlike the other two tables, whose
    // rows are deleted.
    EXPECT_TRUE(value("SELECT id_lote_entrada FROM norax_pcp.item_prateleira").isNull());
}
