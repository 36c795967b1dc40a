/*
 * Drives the screen that releases purchase orders for physical conference as a user would, with
 * keystrokes and clicks, then checks the dialogs, the modal result and the rows in
 * norax_mat.liberacao_confere_fisica. The usual path is to select orders, build the screen, give
 * it a conference number and a situation, queue the answer to the confirmation, and only then show
 * it. The typing runs inside the modal loop, through the lambda passed to mostra, so checks on
 * live widgets belong in that lambda and checks on the outcome come after it. Conference 500 of
 * order 2026/1 is the common starting point for the tests.
 */
#include "TelasFixture.h"

#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "KeyboardUser.h"
#include "conference/DelegateChaveNFe.h"
#include "conference/model/SituacaoConferencia.h"
#include "conference/TF_ConferenciaFisicaRedespachoLiberar.h"
#include "data/RotinasBanco.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/ModalShow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using Kind = ui::Dialogs::Kind;

namespace {

const QString Pergunta =
    QStringLiteral("Confirma a liberação das Ordens de Compra para Conferência Física?");
const QString Incompleto = QStringLiteral(
    "Para Confirmar a Liberação é necessário informar os campos Placa Veículo, Motorista e "
    "preencher a Chave de Acesso em todas as Ordens de Compra!");

class Liberar : public TelasTest {
protected:
    // Runs before each test. The base set-up comes first because the insert goes through its
    // database helpers. Conference 500 belongs to order 2026/1 only, so orders 2026/2 and 2026/3
    // start without a conference of their own.
    void SetUp() override
    {
        TelasTest::SetUp();
        // The conference the main screen generated for the current order.
        exec(QStringLiteral("INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc, "
                            "ano_ordem_compra, numero_ordem_compra, situacao) VALUES (500, 2026, 1, 'E')"));
    }

    // Replaces the selection in slot 2, from which the screen takes its orders. Clearing first
    // matters to the tests that loop over cases, since orders of the previous case would otherwise
    // stay listed. Orders are written as year/number, for example 2026/1, and an empty list leaves
    // the slot empty.
    void selecionadas(const QStringList &ordens)
    {
        LimpaClausulaIn(2);
        for (const QString &ordem : ordens)
            InsereClausulaIn(2, ordem);
    }

    // Shows the screen as the main screen does; `acao` plays the user. Returns the modal result.
    int mostra(TF_ConferenciaFisicaRedespachoLiberar &tela,
               std::function<void(TF_ConferenciaFisicaRedespachoLiberar &)> acao)
    {
        // The script has to be queued before showModal, which runs it while the screen is up. Its
        // own return value is Rejected, so a test that sees Accepted knows the screen closed
        // itself with that result, and Rejected means it was still open when the script ended.
        modal.then([&tela, acao](QDialog &) {
            acao(tela);
            return int(QDialog::Rejected);
        });
        return ui::showModal(tela);
    }

    // A user types the plate, the driver and each order's key, Enter after each key; with
    // `ultimaAberta` the last key's editor is left open.
    static void informa(TF_ConferenciaFisicaRedespachoLiberar &tela, const QString &placa,
                        const QString &motorista, const QStringList &chaves, bool ultimaAberta = false)
    {
        using U = uitest::KeyboardUser;
        // Real key events are used instead of setText so that the input mask and the change of
        // case take part, as they do for a user.
        QTest::keyClicks(tela.edtPlaca, placa);
        QTest::keyClicks(tela.edtMotorista, motorista);
        ui::BandedGrid &g = *tela.grd_LiberacaoConferenciaFisica;
        for (int linha = 0; linha < chaves.size(); ++linha) {
            // The cell is looked up from the row number and not from the grid's current cell, so
            // typing lands on the intended order wherever Enter moved the focus.
            const QModelIndex celula = tela.view_LiberacaoConferenciaFisica->index(linha, tela.colunaChave());
            // ASSERT_NE needs a function returning void, which is why informa returns nothing. A
            // failure leaves informa only; the calling lambda goes on, with the test already
            // marked as failed.
            ASSERT_NE(U::digitaSemSair(g, celula, chaves.at(linha)), nullptr);
            // With three keys and ultimaAberta set, Enter follows rows 0 and 1 while the editor of
            // row 2 stays open with its text not yet confirmed.
            if (!ultimaAberta || linha + 1 < chaves.size())
                U::tecla(g, Qt::Key_Return);
        }
    }

    // Counts the whole table without filtering by conference or order, so a row written under the
    // wrong number is noticed too.
    int liberacoes() { return count(QStringLiteral("SELECT count(*) FROM norax_mat.liberacao_confere_fisica")); }

    // These recorders live in the fixture, which GoogleTest builds anew for each test. Within one
    // test they keep accumulating, so loops over cases must clear dialogs themselves.
    uitest::ScriptedDialogs dialogs;
    uitest::ScriptedModalShow modal;
    uitest::ExceptionRecorder excecoes;
};

} // namespace

// With no orders there is no key that could be missing, so the completeness check passes: the
// question is still asked, the screen closes as accepted and the table stays empty.
TEST_F(Liberar, EmptyListPassesAndWritesNothing)
{
    selecionadas({});
    TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
    tela.id_Conferencia_OC = 500;
    tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
    dialogs.answer(true);
    const int resultado = mostra(tela, [](auto &t) {
        EXPECT_EQ(t.Q_LiberacaoConferenciaFisica.recordCount(), 0);
        informa(t, QStringLiteral("ABC1D23"), QStringLiteral("JOAO"), {});
        uitest::KeyboardUser::clica(*t.B_Liberar);
    });
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(dialogs.texts(), QStringList{Pergunta});
    EXPECT_EQ(liberacoes(), 0);
}

// The plate and driver are typed in lower case and the last key is left in its open editor. The
// click on the button must therefore commit that editor first, or the third row would lack its
// key.
TEST_F(Liberar, ThreeOrdersGiveThreeRowsOfOneConference)
{
    selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2"), QStringLiteral("2026/3")});
    TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
    tela.id_Conferencia_OC = 500;
    tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
    dialogs.answer(true);
    const QStringList chaves{chaveValida(1), chaveValida(2), chaveValida(3)};
    const int resultado = mostra(tela, [&](auto &t) {
        ASSERT_EQ(t.Q_LiberacaoConferenciaFisica.recordCount(), 3);
        informa(t, QStringLiteral("abc1d23"), QStringLiteral("joao motorista"), chaves, true);
        // The mask inserts a blank after the third character, so the seven typed characters become
        // eight, and this displayed form is also the one expected in the database.
        EXPECT_EQ(t.edtPlaca->text(), "ABC 1D23");
        EXPECT_EQ(t.edtMotorista->text(), "JOAO MOTORISTA");
        uitest::KeyboardUser::clica(*t.B_Liberar);
    });
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    db::Query q(dm.Database1);
    // The comparison with session_user is done by the server, so the test needs no knowledge of
    // the login name. The ORDER BY is what allows the loop below to match row 0 with order 1 and
    // with the first key.
    q.setSql(QStringLiteral("SELECT numero_ordem_compra, id_conferencia_fisica_oc, placa_veiculo, "
                            "nome_motorista, chave_acesso_nfe, usuario_liberacao = session_user ok, "
                            "data_liberacao FROM norax_mat.liberacao_confere_fisica "
                            "ORDER BY numero_ordem_compra"));
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    for (int linha = 0; linha < 3; ++linha, q.next()) {
        EXPECT_EQ(q.fieldByName("NUMERO_ORDEM_COMPRA").asInteger(), linha + 1);
        EXPECT_EQ(q.fieldByName("ID_CONFERENCIA_FISICA_OC").asInteger(), 500);
        EXPECT_EQ(q.fieldByName("PLACA_VEICULO").asString(), "ABC 1D23");
        EXPECT_EQ(q.fieldByName("NOME_MOTORISTA").asString(), "JOAO MOTORISTA");
        EXPECT_EQ(q.fieldByName("CHAVE_ACESSO_NFE").asString(), chaves.at(linha));
        EXPECT_TRUE(q.fieldByName("OK").asBoolean());
        EXPECT_FALSE(q.fieldByName("DATA_LIBERACAO").isNull());
    }
}

// The situation is set to Liberado while plate, driver and keys are complete, so the situation
// alone causes the refusal. The screen still closes as accepted, and the user learns of the
// refusal from a warning.
TEST_F(Liberar, OtherSituationRefusesEveryOrderInSingularOrPlural)
{
    struct Caso {
        QStringList ordens;
        QString mensagem;
    };
    // One order gives the singular wording, two give the plural. In both, a lone carriage return
    // precedes the list and each order is followed by its own CR LF, so the texts must match to
    // the control character.
    const Caso casos[] = {
        {{QStringLiteral("2026/2")},
         QStringLiteral("A Ordem de compra: \r2026/2\r\nnão foi liberada porque a situação (no momento "
                        "da liberação) encontra-se diferente de \"Aguardando Chegada\".")},
        {{QStringLiteral("2026/2"), QStringLiteral("2026/3")},
         QStringLiteral("As Ordens de compra: \r2026/2\r\n2026/3\r\nnão foram liberadas porque a "
                        "situação (no momento da liberação) encontra-se diferente de \"Aguardando "
                        "Chegada\".")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.ordens.join(',').toStdString());
        dialogs.clear();
        selecionadas(caso.ordens);
        TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
        tela.id_Conferencia_OC = 500;
        tela.situacao_OC = SituacaoConferencia::Compra::Liberado;
        dialogs.answer(true);
        QStringList chaves;
        for (int i = 0; i < caso.ordens.size(); ++i)
            chaves << chaveValida(i + 1);
        const int resultado = mostra(tela, [&](auto &t) {
            informa(t, QStringLiteral("ABC1D23"), QStringLiteral("JOAO"), chaves);
            uitest::KeyboardUser::clica(*t.B_Liberar);
        });
        EXPECT_EQ(resultado, QDialog::Accepted);
        EXPECT_EQ(dialogs.texts(Kind::Warning), QStringList{caso.mensagem});
        EXPECT_EQ(liberacoes(), 0);
    }
}

// The key of 2026/2 is stored under conference 500, the one handed to the screen, and is shown.
// The key of 2026/3 has a null conference, which matches nothing, so its cell must be null
// although a key exists for that order.
TEST_F(Liberar, KeyAlreadyRecordedUnderTheConferenceIsPrefilled)
{
    exec(QStringLiteral("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica, "
                        "ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc, chave_acesso_nfe) "
                        "VALUES (1, 2026, 2, 500, :C), (2, 2026, 3, NULL, :D)"),
         {chaveValida(22), chaveValida(33)});
    selecionadas({QStringLiteral("2026/2"), QStringLiteral("2026/3")});
    TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
    tela.id_Conferencia_OC = 500;
    tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
    mostra(tela, [&](auto &t) {
        auto &lista = t.Q_LiberacaoConferenciaFisica;
        ASSERT_EQ(lista.recordCount(), 2);
        EXPECT_EQ(lista.valueAt(0, QStringLiteral("CHAVE_ACESSO_NFE")).toString(), chaveValida(22));
        EXPECT_TRUE(lista.isNullAt(1, lista.fieldByName("CHAVE_ACESSO_NFE").index()));
        // Shown through the key's mask.
        EXPECT_EQ(SituacaoConferencia::FormataChaveNFe(chaveValida(22)).left(29),
                  "35-2612-11.222.333/0001-81-55");
        // The editor starts with the recorded key laid out in the mask.
        auto *grid = t.grd_LiberacaoConferenciaFisica;
        const QModelIndex celula = t.view_LiberacaoConferenciaFisica->index(0, t.colunaChave());
        grid->setCurrentIndex(celula);
        grid->edit(celula);
        // The lambda parameter is auto, which makes grid a dependent type; the template keyword is
        // needed for findChild to parse. The editor is searched under the viewport because item
        // views parent their cell editors there.
        auto *editor = grid->viewport()->template findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), SituacaoConferencia::FormataChaveNFe(chaveValida(22)));
    });
}

// Plate, driver and every key are needed; a plate shorter than its mask counts as typed.
TEST_F(Liberar, CompletenessCheck)
{
    struct Caso {
        const char *nome;
        QString placa;
        QString motorista;
        bool todasAsChaves;
        bool grava;
    };
    // A driver made only of blanks counts as missing. The third case types one key for two orders,
    // and the last shows that AB, far shorter than the mask, is still accepted and written.
    const Caso casos[] = {
        {"placa em branco", QString(), QStringLiteral("JOAO"), true, false},
        {"motorista em branco", QStringLiteral("ABC1D23"), QStringLiteral("   "), true, false},
        {"falta uma chave", QStringLiteral("ABC1D23"), QStringLiteral("JOAO"), false, false},
        {"placa mais curta que a máscara", QStringLiteral("AB"), QStringLiteral("JOAO"), true, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Rows left by an earlier case would distort the count and, being stored under conference
        // 500, would prefill keys that a case means to leave empty.
        exec(QStringLiteral("DELETE FROM norax_mat.liberacao_confere_fisica"));
        dialogs.clear();
        selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2")});
        TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
        tela.id_Conferencia_OC = 500;
        tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
        dialogs.answer(true);
        QString placaDigitada;
        const int resultado = mostra(tela, [&](auto &t) {
            informa(t, caso.placa, caso.motorista,
                    caso.todasAsChaves ? QStringList{chaveValida(1), chaveValida(2)}
                                       : QStringList{chaveValida(1)});
            // Read before the click, while the screen is up. The later check compares the stored
            // plate with this displayed text, so it does not depend on how the mask pads a short
            // plate.
            placaDigitada = t.edtPlaca->text();
            uitest::KeyboardUser::clica(*t.B_Liberar);
        });
        if (caso.grava) {
            EXPECT_EQ(resultado, QDialog::Accepted);
            EXPECT_EQ(dialogs.texts(Kind::Warning), QStringList());
            EXPECT_EQ(liberacoes(), 2);
            EXPECT_EQ(text("SELECT min(placa_veiculo) FROM norax_mat.liberacao_confere_fisica"),
                      placaDigitada);
            EXPECT_TRUE(placaDigitada.startsWith(QStringLiteral("AB")));
        } else {
            EXPECT_EQ(resultado, QDialog::Rejected); // the screen stayed open
            EXPECT_EQ(dialogs.texts(Kind::Warning), QStringList{Incompleto});
            EXPECT_EQ(liberacoes(), 0);
        }
    }
}

// All fields are complete here, so the answer No is the only reason for nothing being written. The
// screen remains open, which shows as Rejected.
TEST_F(Liberar, AnswerNoWritesNothing)
{
    selecionadas({QStringLiteral("2026/1")});
    TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
    tela.id_Conferencia_OC = 500;
    tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
    dialogs.answer(false);
    const int resultado = mostra(tela, [](auto &t) {
        informa(t, QStringLiteral("ABC1D23"), QStringLiteral("JOAO"), {chaveValida(1)});
        uitest::KeyboardUser::clica(*t.B_Liberar);
    });
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_EQ(liberacoes(), 0);
}

// A key typed in the grid is checked at once; the release then refuses it and writes nothing.
TEST_F(Liberar, InvalidKeyReportedWhenTypedAndRefusedOnRelease)
{
    selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2")});
    TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
    tela.id_Conferencia_OC = 500;
    tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
    QString errada = chaveValida(2);
    // The last of the 44 digits of an NF-e key is its check digit. Adding one modulo 10 always
    // yields a different digit, for instance 4 becomes 5 and 9 becomes 0, so the key keeps its
    // length but fails the check.
    errada[43] = QChar(u'0' + (errada.at(43).digitValue() + 1) % 10);
    const QString mensagem =
        QStringLiteral("Atenção! Chave de Acesso Inválida!\r\n Por favor, verifique!");
    dialogs.answer(true);
    mostra(tela, [&](auto &t) {
        // The first order's key, then the wrong one on the second order's row, Enter after each.
        informa(t, QStringLiteral("ABC1D23"), QStringLiteral("JOAO"), {chaveValida(1), errada});
        auto *grid = t.grd_LiberacaoConferenciaFisica;
        EXPECT_EQ(dialogs.texts(Kind::Error), QStringList{mensagem});
        // The wrong key stays in the list after the message instead of being discarded, so the
        // user can correct it, and the release has something to refuse.
        EXPECT_EQ(t.Q_LiberacaoConferenciaFisica.valueAt(1, QStringLiteral("CHAVE_ACESSO_NFE")).toString(),
                  errada);
        EXPECT_EQ(grid->currentIndex().column(), t.colunaChave());
        EXPECT_EQ(grid->currentIndex().row(), 1);
        uitest::KeyboardUser::clica(*t.B_Liberar);
    });
    // The same message appears once on Enter and once on release. The extra parentheses keep the
    // macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(dialogs.texts(Kind::Error), (QStringList{mensagem, mensagem}));
    EXPECT_EQ(liberacoes(), 0);
}

// The trigger lets orders 1 and 3 through and raises an error for order 2. An empty table
// afterwards shows that the inserts share one transaction, which is rolled back as a whole.
TEST_F(Liberar, FailureOnTheSecondInsertLeavesNoRow)
{
    // PostgreSQL does not search the temporary schema for functions, so the trigger must name
    // pg_temp explicitly. RETURN NEW is what lets the other rows be inserted, since a BEFORE
    // trigger returning null would skip them silently.
    exec(QStringLiteral(R"(CREATE FUNCTION pg_temp.recusa() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.numero_ordem_compra = 2 THEN RAISE EXCEPTION 'recusada pelo teste'; END IF;
  RETURN NEW;
END $$)"));
    exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON norax_mat.liberacao_confere_fisica "
                        "FOR EACH ROW EXECUTE FUNCTION pg_temp.recusa()"));
    selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2"), QStringLiteral("2026/3")});
    TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
    tela.id_Conferencia_OC = 500;
    tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
    dialogs.answer(true);
    const int resultado = mostra(tela, [](auto &t) {
        informa(t, QStringLiteral("ABC1D23"), QStringLiteral("JOAO"),
                {chaveValida(1), chaveValida(2), chaveValida(3)});
        uitest::KeyboardUser::clica(*t.B_Liberar);
        // Reached because the database error goes to the exception recorder instead of leaving the
        // click, and the screen is still there for another attempt.
        EXPECT_TRUE(t.isVisible());
    });
    EXPECT_EQ(resultado, QDialog::Rejected);
    ASSERT_EQ(excecoes.messages.size(), 1);
    EXPECT_TRUE(excecoes.messages.first().contains(QStringLiteral("recusada pelo teste")));
    // A transaction left open after the error would make later statements on this connection fail.
    EXPECT_FALSE(dm.Database1.inTransaction());
    EXPECT_EQ(liberacoes(), 0);
}

TEST_F(Liberar, KeyColumnTint)
{
    selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2")});
    TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
    tela.id_Conferencia_OC = 500;
    tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
    mostra(tela, [](auto &t) {
        auto *grid = t.grd_LiberacaoConferenciaFisica;
        auto *modelo = t.view_LiberacaoConferenciaFisica;
        // Rows count from zero, so the first order is the even one and gets the lighter tint, 229,
        // while the second gets 216.
        const QColor par = grid->cellStyle(modelo->index(0, t.colunaChave())).background;
        const QColor impar = grid->cellStyle(modelo->index(1, t.colunaChave())).background;
        EXPECT_EQ(par, TF_ConferenciaFisicaRedespachoLiberar::tonalidade(
                           TF_ConferenciaFisicaRedespachoLiberar::corCabecalhoChave(), 229));
        EXPECT_EQ(impar, TF_ConferenciaFisicaRedespachoLiberar::tonalidade(
                             TF_ConferenciaFisicaRedespachoLiberar::corCabecalhoChave(), 216));
        // Yellow (hue 60) kept, lightness 229/240 and 216/240.
        EXPECT_EQ(par.hslHue(), 60);
        // 229/240 is about 0.954 and 216/240 is 0.9. The tolerance of 0.01 absorbs rounding of the
        // colour channels yet is well below the gap of about 0.054 between the two tints.
        EXPECT_NEAR(par.lightnessF(), 229 / 240.0, 0.01);
        EXPECT_NEAR(impar.lightnessF(), 216 / 240.0, 0.01);
        // Column 0 of the same odd row keeps the grid's ordinary banding, so the tint does not
        // spill beyond the key column.
        EXPECT_EQ(grid->cellStyle(modelo->index(1, 0)).background, grid->oddRowColor());
        // "&Liberar" stands beside "&Sair".
        EXPECT_EQ(t.B_Liberar->x(), t.B_Sair->x() + t.B_Sair->width());
    });
}

TEST_F(Liberar, AKeyTypedAndEnterMoveToTheNextOrdersKey)
{
    selecionadas({QStringLiteral("2026/2"), QStringLiteral("2026/3")});
    TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
    tela.id_Conferencia_OC = 500;
    tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
    QList<int> linhas;
    mostra(tela, [&](auto &t) {
        using U = uitest::KeyboardUser;
        auto &g = *t.grd_LiberacaoConferenciaFisica;
        for (int ordem = 1; ordem <= 2; ++ordem) {
            // Only the first cell is chosen by the test. The second key goes wherever Enter left
            // the grid, so if the focus had not moved, it would overwrite the first order's key
            // and the checks on the list would fail.
            const QModelIndex celula = ordem == 1 ? t.view_LiberacaoConferenciaFisica->index(0, t.colunaChave())
                                                  : g.currentIndex();
            ASSERT_NE(U::digitaSemSair(g, celula, chaveValida(ordem)), nullptr);
            U::tecla(g, Qt::Key_Return);
            linhas << g.currentIndex().row();
        }
        auto &lista = t.Q_LiberacaoConferenciaFisica;
        EXPECT_EQ(lista.valueAt(0, QStringLiteral("CHAVE_ACESSO_NFE")).toString(), chaveValida(1));
        EXPECT_EQ(lista.valueAt(1, QStringLiteral("CHAVE_ACESSO_NFE")).toString(), chaveValida(2));
    });
    // The first Enter moves from row 0 to row 1; the second is pressed on the last row and stays
    // on 1.
    EXPECT_EQ(linhas, (QList<int>{1, 1})) << "on to the next order's key; the last stays";
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(Liberar, AnOrderWithAConferenceOfItsOwnIsReleasedOnThatConference)
{
    // Order 2026/2 already has an open conference, 2026/3 none; 2026/1 (conference 500) is current.
    exec(QStringLiteral("INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc, "
                        "ano_ordem_compra, numero_ordem_compra, situacao) VALUES (501, 2026, 2, 'E')"));
    selecionadas({QStringLiteral("2026/1"), QStringLiteral("2026/2"), QStringLiteral("2026/3")});
    TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
    tela.id_Conferencia_OC = 500;
    tela.situacao_OC = SituacaoConferencia::Compra::AguardandoChegada;
    dialogs.answer(true);
    mostra(tela, [&](auto &t) {
        informa(t, QStringLiteral("ABC1D23"), QStringLiteral("JOAO"),
                {chaveValida(1), chaveValida(2), chaveValida(3)});
        uitest::KeyboardUser::clica(*t.B_Liberar);
    });
    // Order 2 must be released on its own conference 501, while order 3, having none, falls back
    // to 500 like the current order. Were order 2 stored under 500, the join below, which also
    // compares the conference number, would find no row.
    EXPECT_EQ(text(QStringLiteral("SELECT string_agg(numero_ordem_compra || ':' || id_conferencia_fisica_oc, ' ' "
                                  "ORDER BY numero_ordem_compra) FROM norax_mat.liberacao_confere_fisica")),
              "1:500 2:501 3:500");
    // The way the list joins a release row to an order: 2026/2 shows its own plate and key.
    EXPECT_EQ(text(QStringLiteral(
                  "SELECT l.chave_acesso_nfe FROM norax_mat.conferencia_fisica_oc c "
                  "JOIN norax_mat.liberacao_confere_fisica l ON l.ano_ordem_compra = c.ano_ordem_compra "
                  " AND l.numero_ordem_compra = c.numero_ordem_compra "
                  " AND l.id_conferencia_fisica_oc = c.id_conferencia_fisica_oc "
                  "WHERE c.id_conferencia_fisica_oc = 501")),
              chaveValida(2));
}
