/*
 * Exercises saving, closing and reopening the count of a redispatch order against a real
 * PostgreSQL database. Each fixture test opens the model on order 2026/10, types counts into its
 * item dataset as the grid would, calls a save, and then reads the stored rows back through
 * helpers that render them as short strings. Saving and closing differ: gravaItens and gravaAoSair
 * store counts alone, while conferir also changes the situation. The model must be opened with
 * abre before counts are typed, and typed values live in the dataset until a save succeeds.
 */
#include "conference/model/ConferenciaRedespacho.h"

#include "SeedWorld.h"
#include "RowLock.h"
#include "TestDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

namespace {

TEST(ConferenciaRedespachoRegras, SituationDecidesClosingReopeningAndTypedCounts)
{
    struct Caso {
        const char *situacao;
        bool podeConferir;
        bool contagemAberta;
    };
    // Surrounding blanks are ignored, so " P " behaves as "P". An empty or unlisted code such as
    // "X" may still be conferred but does not open the count; only A, R and C forbid conferring.
    const Caso casos[] = {
        {"P", true, true},   {" P ", true, true}, {"F", true, false},  {"A", false, false},
        {"R", false, false}, {"C", false, false}, {"", true, false},   {"X", true, false},
    };
    for (const Caso &caso : casos) {
        // The trace puts the situation code into a failure message, which the loop would otherwise
        // hide.
        SCOPED_TRACE(caso.situacao);
        EXPECT_EQ(model::ConferenciaRedespacho::podeConferir(caso.situacao), caso.podeConferir);
        EXPECT_EQ(model::ConferenciaRedespacho::contagemAberta(caso.situacao), caso.contagemAberta);
    }
}

// Redispatch order 2026/10 with materials 10 and 20, its item rows prepared as the opener does.
class ConferenciaRedespachoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::seedCompanyOne();
        // The items go in before the function runs, because it makes the count rows from them.
        // Those rows start with a null count, which the tests see as "10=- 20=-".
        testsupport::exec(QStringLiteral(R"(
INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor,
  data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega, redespacho)
  VALUES (2026, 10, 1, 1, '2026-12-05', 'S', '2026-12-01', 'X', '2026-12-20', 1);
INSERT INTO norax_mat.item_ordem_compra VALUES (2026, 10, 1, 10, 100, 1), (2026, 10, 2, 20, 30, 1);
SELECT norax_mat.gera_ordem_compra_redespacho(2026, 10);
)"));
        banco.open(testsupport::conninfo());
    }

    void situacao(const QString &codigo)
    {
        // One arg call fills every %1, so the code goes both into the column and into the two CASE
        // tests. A CASE without ELSE yields null, so any code but F leaves user and date empty.
        testsupport::exec(QStringLiteral("UPDATE norax_mat.ordem_compra SET situacao_redespacho = '%1', "
                                         "usuario_fechamento_redespacho = CASE WHEN '%1' = 'F' THEN 'fulano' END, "
                                         "data_fechamento_redespacho = CASE WHEN '%1' = 'F' THEN "
                                         "timestamp '2026-12-01' END WHERE numero_ordem_compra = 10")
                              .arg(codigo));
    }

    // The count typed into the item of `material`, as the grid writes it.
    static void conta(model::ConferenciaRedespacho &c, int material, double quantidade)
    {
        db::Dataset &itens = c.itens();
        for (int linha = 0; linha < itens.recordCount(); ++linha)
            if (itens.valueAt(linha, QStringLiteral("CODIGO_MATERIAL")).toInt() == material) {
                // valueAt counts rows from 0 and setRecNo from 1, hence the added one.
                itens.setRecNo(linha + 1);
                // The row is deliberately left in edit, without a post, as when the user clicks
                // save straight from the cell. The save under test has to pick that value up
                // itself.
                itens.edit();
                itens.fieldByName(QStringLiteral("QUANTIDADE_CONFERIDA")).setFloat(quantidade);
                return;
            }
        // FAIL returns from this helper only; the calling test is marked failed but runs on.
        FAIL() << "no item of material " << material;
    }

    static QString contagens()
    {
        // A null count prints as "-", so "not counted" stays distinct from a counted zero, "0.0".
        // The cast fixes one decimal: 98 prints as "98.0".
        return testsupport::scalar(QStringLiteral(
            "SELECT string_agg(codigo_material || '=' || coalesce(quantidade_conferida::numeric(12, 1)::text, '-'), "
            "' ' ORDER BY codigo_material) FROM norax_mat.ordem_compra_redespacho WHERE numero_ordem_compra = 10"));
    }

    static QString situacaoGravada()
    {
        // concat skips nulls and prints booleans as t or f. An order closed today by the session's
        // user gives "F|t|t"; one with no situation, user or date gives "||".
        return testsupport::scalar(QStringLiteral(
            "SELECT concat(situacao_redespacho, '|', usuario_fechamento_redespacho = session_user, '|', "
            "data_fechamento_redespacho = date_trunc('day', norax.sysdate())) FROM norax_mat.ordem_compra "
            "WHERE numero_ordem_compra = 10"));
    }

    // On the model's own session (a trigger on a function of the session's temporary schema).
    void executa(const QString &sql)
    {
        db::Query q(banco);
        q.setSql(sql);
        q.execSql();
    }

    db::Connection banco;
};

TEST_F(ConferenciaRedespachoTest, ClosingStoresTheCountsWithTheSituationUserAndServerDay)
{
    model::ConferenciaRedespacho c(banco);
    c.abre(2026, 10, QStringLiteral("P"));
    ASSERT_EQ(c.itens().recordCount(), 2);
    EXPECT_EQ(c.cabecalho().fieldByName(QStringLiteral("DOCUMENTO_OC")).asString(), "2026/10");
    conta(c, 10, 98);
    // Zero is a real count and must be stored as such, not as a missing one.
    conta(c, 20, 0);
    // Material 20 is still in edit at this point, while the count of 10 was left behind when the
    // cursor moved on; both have to reach the database.
    const auto feita = c.conferir();
    EXPECT_EQ(feita.situacao, "F");
    EXPECT_TRUE(feita.fechaTela);
    EXPECT_EQ(contagens(), "10=98.0 20=0.0");
    EXPECT_EQ(situacaoGravada(), "F|t|t");
    // An empty update log shows the model took the counts as stored once its own transaction
    // ended.
    EXPECT_FALSE(c.itens().updatesPending());
    EXPECT_FALSE(banco.inTransaction());
}

TEST_F(ConferenciaRedespachoTest, ReopeningClearsUserAndDateAndHoldsTheOpenCount)
{
    // The order is stored as closed first, so that there is a user and a date for the reopening to
    // clear.
    situacao(QStringLiteral("F"));
    model::ConferenciaRedespacho c(banco);
    c.abre(2026, 10, QStringLiteral("F"));
    EXPECT_FALSE(c.contagemAberta());
    const auto feita = c.conferir();
    EXPECT_EQ(feita.situacao, "P");
    EXPECT_FALSE(feita.fechaTela);
    // The model's own situation must follow the stored one, since contagemAberta is answered from
    // it without opening the order again.
    EXPECT_EQ(c.situacao(), "P");
    EXPECT_TRUE(c.contagemAberta());
    EXPECT_EQ(testsupport::scalar(QStringLiteral(
                  "SELECT concat(situacao_redespacho, '|', usuario_fechamento_redespacho, '|', "
                  "data_fechamento_redespacho) FROM norax_mat.ordem_compra WHERE numero_ordem_compra = 10")),
              "P||");
}

// A save refused by the database stores neither the counts nor the situation; the counts stay
// typed, in edit, and are stored by the next try.
TEST_F(ConferenciaRedespachoTest, AFailedCloseStoresNothingAndKeepsTheTypedCounts)
{
    // Only material 20 is refused. Whatever the save wrote for material 10 must therefore be
    // rolled back with it, which the expected "10=- 20=-" proves.
    executa(QStringLiteral(R"(CREATE FUNCTION pg_temp.recusa() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.codigo_material = 20 THEN RAISE EXCEPTION 'contagem recusada pelo teste'; END IF;
  RETURN NEW;
END $$)"));
    executa(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON norax_mat.ordem_compra_redespacho "
                           "FOR EACH ROW EXECUTE FUNCTION pg_temp.recusa()"));
    model::ConferenciaRedespacho c(banco);
    c.abre(2026, 10, QStringLiteral("P"));
    conta(c, 10, 11);
    conta(c, 20, 22);
    EXPECT_THROW(c.conferir(), std::exception);
    EXPECT_EQ(contagens(), "10=- 20=-");
    EXPECT_EQ(situacaoGravada(), "||");
    EXPECT_FALSE(banco.inTransaction());
    // Staying in edit is what lets the user try again without typing 11 and 22 anew.
    EXPECT_EQ(c.itens().state(), db::DatasetState::Edit);
    EXPECT_TRUE(c.contagemAberta());

    executa(QStringLiteral("DROP TRIGGER recusa ON norax_mat.ordem_compra_redespacho"));
    // Nothing is retyped before this call, so the stored 11 and 22 can only come from what the
    // model kept. It saves counts without closing, so the situation stays unset.
    c.gravaAoSair();
    EXPECT_EQ(contagens(), "10=11.0 20=22.0");
    EXPECT_EQ(situacaoGravada(), "||");
}

// Inside a transaction of the caller the counts are the caller's to keep: rolled back, they stay
// logged and are stored by a later save.
TEST_F(ConferenciaRedespachoTest, CountsSavedInTheCallersTransactionStayLoggedUntilItCommits)
{
    model::ConferenciaRedespacho c(banco);
    c.abre(2026, 10, QStringLiteral("P"));
    conta(c, 10, 5);
    {
        // This transaction is never committed, so leaving the block rolls it back.
        db::Transaction chamador(banco);
        c.gravaItens();
        EXPECT_TRUE(banco.inTransaction());
        // The model cannot know whether the caller will commit, so it must not clear its log yet.
        // If it did, the 5 would be lost with the rollback and the later save would have nothing
        // to write.
        EXPECT_TRUE(c.itens().updatesPending());
    }
    EXPECT_EQ(contagens(), "10=- 20=-");
    c.gravaItens();
    EXPECT_EQ(contagens(), "10=5.0 20=-");
    EXPECT_FALSE(c.itens().updatesPending());
}

// Two users count the same order: each save writes only the counts its user typed, the last one
// winning on an item both typed.
TEST_F(ConferenciaRedespachoTest, SavingOverAnotherUsersSaveKeepsTheItemsThisUserDidNotType)
{
    db::Connection bancoSegundo;
    bancoSegundo.open(testsupport::conninfo());
    model::ConferenciaRedespacho primeiro(banco);
    model::ConferenciaRedespacho segundo(bancoSegundo);
    // Both models read the order before either saves, so the second still holds null for both
    // materials. A save that wrote every row would put null over the first user's 2.
    primeiro.abre(2026, 10, QStringLiteral("P"));
    segundo.abre(2026, 10, QStringLiteral("P"));

    conta(primeiro, 10, 1);
    conta(primeiro, 20, 2);
    primeiro.gravaAoSair();
    conta(segundo, 10, 7);
    const auto feita = segundo.conferir();
    EXPECT_EQ(feita.situacao, "F");
    // Material 10 was typed by both, 1 and then 7, so 7 stays; material 20 was typed only by the
    // first user and keeps 2.
    EXPECT_EQ(contagens(), "10=7.0 20=2.0");
}

} // namespace

// While another user's save holds the order past the lock limit, closing and leaving write
// nothing and name the order, the typed counts stay in edit, and the next try stores them.
TEST_F(ConferenciaRedespachoTest, AnOrderAnotherUserIsSavingIsRefusedByNameAndSavedAfterwards)
{
    const QString recusa = QStringLiteral(
        "A Ordem de Compra 2026/10 está sendo gravada por outro usuário e nada foi gravado. Tente novamente.");
    // The limit lasts for the whole test, because both blocks below wait on a held row.
    const testsupport::LockLimit limite;
    model::ConferenciaRedespacho c(banco);
    c.abre(2026, 10, QStringLiteral("P"));
    conta(c, 10, 98);
    {
        // This lock is on the order row, the one that closing has to update.
        testsupport::RowLock outraGravacao(QStringLiteral(
            "SELECT 1 FROM norax_mat.ordem_compra WHERE numero_ordem_compra = 10 FOR UPDATE"));
        const auto feita = c.conferir();
        EXPECT_EQ(feita.outcome.kind, model::Outcome::Kind::Refused);
        EXPECT_EQ(feita.outcome.message, recusa);
        EXPECT_FALSE(feita.fechaTela);
        // Plain reads are not blocked by FOR UPDATE, so the stored state can be checked while the
        // lock is still held.
        EXPECT_EQ(situacaoGravada(), "||");
        EXPECT_EQ(contagens(), "10=- 20=-");
        EXPECT_FALSE(banco.inTransaction());
        EXPECT_EQ(c.itens().state(), db::DatasetState::Edit);
    }
    {
        // Now the item rows are held instead of the order row; the refusal must still name the
        // order with the same text.
        testsupport::RowLock outraGravacao(QStringLiteral(
            "SELECT 1 FROM norax_mat.ordem_compra_redespacho WHERE numero_ordem_compra = 10 FOR UPDATE"));
        const model::Outcome saida = c.gravaAoSair();
        EXPECT_EQ(saida.kind, model::Outcome::Kind::Refused);
        EXPECT_EQ(saida.message, recusa);
        EXPECT_EQ(contagens(), "10=- 20=-");
        // Releasing inside the block lets the same typed 98 be saved by the very next call.
        outraGravacao.release();
        EXPECT_TRUE(c.gravaAoSair().isOk());
        EXPECT_EQ(contagens(), "10=98.0 20=-");
    }
    const auto feita = c.conferir();
    EXPECT_TRUE(feita.outcome.isOk());
    EXPECT_EQ(situacaoGravada(), "F|t|t");
}
