/*
 * Drives the redispatch count detail screen as a user would and compares the result with what the
 * database holds. SetUp() creates one order with two materials and one without items; situacao()
 * moves an order to a given state in the database, and mostra() fills the screen's fields, scripts
 * the user's actions and shows it modally. Inside that script digita() types counts into the grid,
 * and afterwards contagens() and situacaoGravada() read the stored rows back as short strings. The
 * script has to be queued before the screen is shown, because the modal call returns only when the
 * scripted user is done. Errors raised by a button are read from the exception recorder, and calls
 * to refresh the main list from a counter.
 */
#include "TelasFixture.h"

#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "KeyboardUser.h"
#include "conference/TF_ConferenciaFisicaRedespachoDetalhe.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/ModalShow.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

class Detalhe : public TelasTest {
protected:
    void SetUp() override
    {
        // Company 1 and supplier 1 are not created here, though the orders below refer to them and
        // the opening test expects their names on the screen, so they have to come from the base
        // fixture's data.
        TelasTest::SetUp();
        // Redispatch order 2026/10 with two materials, and 2026/11 without items.
        exec(QStringLiteral(
            "INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, "
            "codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega, "
            "redespacho) VALUES (2026, 10, 1, 1, '2026-12-05', 'S', '2026-12-01', 'X', '2026-12-20', 1), "
            "(2026, 11, 1, 1, '2026-12-05', 'S', '2026-12-01', 'X', '2026-12-20', 1)"));
        // Inserted without a column list, so the values depend on the table's column order. The
        // two materials are 10 and 20, the codes that contagens() prints.
        exec(QStringLiteral("INSERT INTO norax_mat.item_ordem_compra VALUES (2026, 10, 1, 10, 100, 1), "
                            "(2026, 10, 2, 20, 30, 1)"));
        // Called after the items exist: the counts are stored in ordem_compra_redespacho, and the
        // tests expect a row there for both materials of order 10. Order 11 goes through the same
        // call and shows zero rows on the screen.
        exec(QStringLiteral("SELECT norax_mat.gera_ordem_compra_redespacho(2026, 10)"));
        exec(QStringLiteral("SELECT norax_mat.gera_ordem_compra_redespacho(2026, 11)"));
    }

    // Puts the order into a state directly in the table, without the screen. The CASE expressions
    // have no ELSE, so just 'F' carries a closing user and date: 'F' stores 'fulano' and
    // 2026-12-01, while 'A' stores null in both.
    void situacao(int numero, const QString &codigo)
    {
        exec(QStringLiteral("UPDATE norax_mat.ordem_compra SET situacao_redespacho = :S, "
                            "usuario_fechamento_redespacho = CASE WHEN :S::varchar = 'F' THEN 'fulano' END, "
                            "data_fechamento_redespacho = CASE WHEN :S::varchar = 'F' THEN "
                            "timestamp '2026-12-01' END WHERE ano_ordem_compra = 2026 AND "
                            "numero_ordem_compra = :N"),
             {codigo, double(numero)});
    }

    // Shows the screen as the main screen does; `acao` plays the user. Returns the modal result.
    int mostra(TF_ConferenciaFisicaRedespachoDetalhe &tela, int numero, const QString &codigo,
               std::function<void(TF_ConferenciaFisicaRedespachoDetalhe &)> acao)
    {
        // The screen learns its order and state from these fields. Nothing is written to the
        // database here, so a test that wants the row to agree with `codigo` calls situacao()
        // first.
        tela.ano_ordem_compra = 2026;
        tela.numero_ordem_compra = numero;
        tela.situacao_fechamento_redespacho = codigo;
        // Stands in for the main screen's list refresh and counts how often the detail screen asks
        // for one.
        tela.AtualizaListaPrincipal = [this] { ++atualizacoes; };
        // Queued before showModal(), which runs it while the screen is up. The script itself
        // answers Rejected, so when a test sees Accepted, that result came from the screen closing
        // itself.
        modal.then([&tela, acao](QDialog &) {
            acao(tela);
            return int(QDialog::Rejected);
        });
        return ui::showModal(tela);
    }

    // A user types `texto` into the count of row `linha` and leaves the cell with `sai`, or leaves
    // the editor open (0).
    static void digita(TF_ConferenciaFisicaRedespachoDetalhe &tela, int linha, const QString &texto,
                       int sai = Qt::Key_Return)
    {
        using U = uitest::KeyboardUser;
        ui::BandedGrid &g = *tela.Grid_ItensOrdemCompra;
        // Column 3 is the count column. ASSERT_NE leaves just this helper on failure, not the
        // calling test, so later checks in that test still run.
        ASSERT_NE(U::digitaSemSair(g, tela.View_ItensOrdemCompra->index(linha, 3), texto), nullptr);
        // With 0 no key follows the text: the count is still in the open editor when the test
        // clicks a button, which is how the tests cover a value that was typed but not yet posted.
        if (sai != 0)
            U::tecla(g, sai);
    }

    // Gives the counts of order 10 in material order, for example "10=98.0000 20=0.0000". A null
    // count is printed as '-', which keeps "not counted yet" apart from a count of zero.
    QString contagens()
    {
        return text(QStringLiteral(
            "SELECT string_agg(codigo_material || '=' || coalesce(quantidade_conferida::text, '-'), ' ' "
            "ORDER BY codigo_material) FROM norax_mat.ordem_compra_redespacho WHERE numero_ordem_compra = 10"));
    }

    // Joins state, closing user and closing date with '|'. PostgreSQL's concat() treats null as
    // empty text, so a reopened order reads "P||" and a row with three nulls reads "||".
    QString situacaoGravada(int numero)
    {
        return text(QStringLiteral("SELECT concat(situacao_redespacho, '|', usuario_fechamento_redespacho, '|', "
                                   "data_fechamento_redespacho) FROM norax_mat.ordem_compra "
                                   "WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = :N"),
                    {double(numero)});
    }

    uitest::ScriptedDialogs dialogs;
    uitest::ScriptedModalShow modal;
    // A save that fails inside a button's handler shows up here as a message; the tests check both
    // its text and how many there are.
    uitest::ExceptionRecorder excecoes;
    // GoogleTest builds a new fixture object for each test, so the count starts at 0 every time.
    int atualizacoes = 0;
};

} // namespace

TEST_F(Detalhe, OpeningFollowsTheSituation)
{
    struct Caso {
        QString codigo;
        QString botao;
        bool habilitado;
        bool editavel;
        QString legenda;
    };
    // Three groups of behaviour: 'P' can be closed and its counts edited, 'F' can be reopened but
    // not edited, and 'A', 'R' and 'C' show the reopen caption on a disabled button with the
    // counts locked.
    const Caso casos[] = {
        {"P", "&Fechar", true, true, "Aguardando"},
        {"F", "&Reabrir", true, false, "Conferência Física"},
        {"A", "&Reabrir", false, false, "Aceito"},
        {"R", "&Reabrir", false, false, "Recusado"},
        {"C", "&Reabrir", false, false, "Concluído"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.codigo.toStdString());
        // The row and the value given to mostra() get the same code, so the screen sees one
        // consistent state. Both the row and the screen are set anew for each case.
        situacao(10, caso.codigo);
        TF_ConferenciaFisicaRedespachoDetalhe tela(dm.Database1);
        mostra(tela, 10, caso.codigo, [&](auto &t) {
            EXPECT_EQ(t.windowTitle(), "Detalhes Conferência Física de Suprimentos");
            EXPECT_EQ(t.B_Conferir->text(), caso.botao);
            EXPECT_EQ(t.B_Conferir->isEnabled(), caso.habilitado);
            // The button sits directly to the right of "&Sair", with no gap between them.
            EXPECT_EQ(t.B_Conferir->x(), t.B_Sair->x() + t.B_Sair->width());
            EXPECT_EQ(t.Grid_ItensOrdemCompra->isColumnReadOnly(3), !caso.editavel);
            // The colour has to agree with the read-only flag, so that a user can tell from the
            // cell whether a count may be typed.
            const QModelIndex celula = t.View_ItensOrdemCompra->index(0, 3);
            EXPECT_EQ(t.Grid_ItensOrdemCompra->cellStyle(celula).background,
                      caso.editavel ? TF_ConferenciaFisicaRedespachoDetalhe::corEditavel()
                                    : TF_ConferenciaFisicaRedespachoDetalhe::corSomenteLeitura());
            EXPECT_EQ(t.lblSituacao->text(), caso.legenda);
            EXPECT_TRUE(t.lblSituacao->font().bold());
            EXPECT_EQ(t.lblDocumento->text(), "2026/10");
            EXPECT_EQ(t.lblDestino->text(), "( 01) EMPRESA UM");
            EXPECT_EQ(t.lblFornecedor->text(), "1 - FORNECEDOR UM");
            EXPECT_EQ(t.lblEmissao->text(), "05/12/2026");
            EXPECT_EQ(t.lblPrevisaoEntrega->text(), "20/12/2026");
            EXPECT_EQ(t.Q_ItemOrdemCompra.recordCount(), 2);
            EXPECT_EQ(t.Q_ItemOrdemCompra.fieldByName("MATERIAL").asString(), "CAIXA PAPELAO");
        });
    }
}

TEST_F(Detalhe, FecharWithoutItemsClosesWithUserAndDateWithoutTime)
{
    TF_ConferenciaFisicaRedespachoDetalhe tela(dm.Database1);
    const int resultado = mostra(tela, 11, QStringLiteral("P"), [](auto &t) {
        EXPECT_EQ(t.Q_ItemOrdemCompra.recordCount(), 0);
        t.B_Conferir->click();
    });
    // The script returned Rejected, so Accepted shows that closing the order also closed the
    // screen.
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    EXPECT_EQ(atualizacoes, 1);
    EXPECT_EQ(text("SELECT situacao_redespacho FROM norax_mat.ordem_compra WHERE numero_ordem_compra = 11"), "F");
    // Compares with the database session's user. If the column had stayed null the comparison
    // would be null rather than true, so a missing user fails the test as well.
    EXPECT_EQ(text("SELECT usuario_fechamento_redespacho = session_user FROM norax_mat.ordem_compra "
                   "WHERE numero_ordem_compra = 11"),
              "true");
    // The stored moment has to equal midnight of the database's current day; a time of day left in
    // the column would make this false.
    EXPECT_EQ(text("SELECT data_fechamento_redespacho = date_trunc('day', norax.sysdate()) "
                   "FROM norax_mat.ordem_compra WHERE numero_ordem_compra = 11"),
              "true");
}

TEST_F(Detalhe, FecharSavesTheTypedCounts)
{
    TF_ConferenciaFisicaRedespachoDetalhe tela(dm.Database1);
    const int resultado = mostra(tela, 10, QStringLiteral("P"), [](auto &t) {
        digita(t, 0, QStringLiteral("98"));
        // The second count is left in its open editor and the button is clicked straight away, so
        // closing must first post that row.
        digita(t, 1, QStringLiteral("0"), 0);
        uitest::KeyboardUser::clica(*t.B_Conferir);
    });
    EXPECT_EQ(resultado, QDialog::Accepted);
    // The typed zero is stored as a real count, 0.0000, and not as the '-' of an uncounted row.
    EXPECT_EQ(contagens(), "10=98.0000 20=0.0000");
    EXPECT_TRUE(situacaoGravada(10).startsWith("F|"));
}

TEST_F(Detalhe, ReabrirClearsUserAndDateAndStaysOpen)
{
    // Starts with a user and a date in the row, so that their clearing can be seen at the end.
    situacao(10, QStringLiteral("F"));
    TF_ConferenciaFisicaRedespachoDetalhe tela(dm.Database1);
    bool abertaDepois = false;
    mostra(tela, 10, QStringLiteral("F"), [&](auto &t) {
        t.B_Conferir->click();
        // Read inside the script, because once the script returns the modal run is over and the
        // screen's visibility no longer tells whether the button closed it.
        abertaDepois = t.isVisible();
        EXPECT_EQ(t.situacao_fechamento_redespacho, "P");
        EXPECT_EQ(t.B_Conferir->text(), "&Fechar");
        EXPECT_TRUE(t.B_Conferir->isEnabled());
        EXPECT_FALSE(t.Grid_ItensOrdemCompra->isColumnReadOnly(3));
        EXPECT_EQ(t.lblSituacao->text(), "Aguardando");
    });
    EXPECT_TRUE(abertaDepois);
    EXPECT_EQ(atualizacoes, 1);
    EXPECT_EQ(situacaoGravada(10), "P||");
}

// "&Sair" saves every typed count, the row still in edit included.
TEST_F(Detalhe, SairStoresTheRowStillBeingEdited)
{
    TF_ConferenciaFisicaRedespachoDetalhe tela(dm.Database1);
    const int resultado = mostra(tela, 10, QStringLiteral("P"), [](auto &t) {
        // Typed with a decimal comma; it is stored as 7.5000.
        digita(t, 0, QStringLiteral("7,5"));
        digita(t, 1, QStringLiteral("3"), 0);
        uitest::KeyboardUser::clica(*t.B_Sair);
    });
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(contagens(), "10=7.5000 20=3.0000");
    // Leaving does not change the order's state, so the main list is not asked to refresh.
    EXPECT_EQ(atualizacoes, 0);
    EXPECT_TRUE(situacaoGravada(10).isEmpty() || situacaoGravada(10) == "||");
}

// A save that fails is rolled back as a whole; "&Sair" then keeps the screen open with the typed
// counts, and leaving again once the fault is gone stores them.
TEST_F(Detalhe, FailedSaveRollsBackAndKeepsTheScreenOpen)
{
    // The trigger rejects material 20 and lets material 10 through. A save that kept the rows
    // written before the error would therefore leave a count on material 10, which the checks
    // below would show.
    exec(QStringLiteral(R"(CREATE FUNCTION pg_temp.recusa() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.codigo_material = 20 THEN RAISE EXCEPTION 'contagem recusada pelo teste'; END IF;
  RETURN NEW;
END $$)"));
    exec(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON norax_mat.ordem_compra_redespacho "
                        "FOR EACH ROW EXECUTE FUNCTION pg_temp.recusa()"));
    TF_ConferenciaFisicaRedespachoDetalhe tela(dm.Database1);
    const int resultado = mostra(tela, 10, QStringLiteral("P"), [&](auto &t) {
        digita(t, 0, QStringLiteral("11"));
        // Still in the editor when the button is clicked, so this row too is posted as part of the
        // attempt.
        digita(t, 1, QStringLiteral("22"), 0);
        uitest::KeyboardUser::clica(*t.B_Conferir);
        // One message per failed attempt; the second attempt below brings the count to 2.
        EXPECT_EQ(excecoes.messages.size(), 1);
        EXPECT_EQ(contagens(), "10=- 20=-");
        EXPECT_TRUE(situacaoGravada(10).isEmpty() || situacaoGravada(10) == "||");
        // The row stays in edit with its typed value, which lets a later attempt save it without
        // retyping.
        EXPECT_EQ(t.Q_ItemOrdemCompra.state(), db::DatasetState::Edit);

        t.B_Sair->click();
        EXPECT_EQ(excecoes.messages.size(), 2);
        EXPECT_TRUE(t.isVisible());
        EXPECT_EQ(contagens(), "10=- 20=-");
        // The rollback has also ended the transaction, so the next attempt can begin its own.
        EXPECT_FALSE(dm.Database1.inTransaction());

        exec(QStringLiteral("DROP TRIGGER recusa ON norax_mat.ordem_compra_redespacho"));
        t.B_Sair->click();
        EXPECT_FALSE(t.isVisible());
    });
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_TRUE(excecoes.messages.first().contains("contagem recusada pelo teste"));
    EXPECT_EQ(contagens(), "10=11.0000 20=22.0000");
}

TEST_F(Detalhe, ACountAndEnterStoreTheRowAndMoveToTheNext)
{
    TF_ConferenciaFisicaRedespachoDetalhe tela(dm.Database1);
    QList<int> linhas;
    QList<int> estados;
    mostra(tela, 10, QStringLiteral("P"), [&](auto &t) {
        using U = uitest::KeyboardUser;
        ui::BandedGrid &g = *t.Grid_ItensOrdemCompra;
        // The click only selects the cell. The digits below go to the grid, not to an editor, so
        // the first keystroke has to open it.
        ASSERT_TRUE(U::clicaCelula(g, t.View_ItensOrdemCompra->index(0, 3)));
        // A user counts item after item: the number typed straight into the cell, one Enter.
        for (const char *quantidade : {"7", "4"}) {
            QTest::keyClicks(&g, quantidade);
            ASSERT_NE(U::editorAberto(g), nullptr) << "typing opens the editor";
            U::tecla(g, Qt::Key_Return);
            // Rows count from 0: Enter on row 0 moves to row 1, and Enter on row 1, the last of
            // the two, stays there. Hence the expected list 1, 1.
            linhas << g.currentIndex().row();
            estados << int(t.Q_ItemOrdemCompra.state());
        }
        // Just the first row is checked as posted by Enter; leaving through this button makes sure
        // the last count reaches the table too.
        t.B_Sair->click();
    });
    EXPECT_EQ(linhas, (QList<int>{1, 1})) << "on to the next row; the last row stays";
    EXPECT_EQ(estados.first(), int(db::DatasetState::Browse)) << "the first row was posted on leaving it";
    EXPECT_EQ(contagens(), "10=7.0000 20=4.0000");
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join(" | ").toStdString();
}
