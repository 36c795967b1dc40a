/*
 * Clicks the action buttons of the main conference screen and checks which screen opened, what it
 * was handed and which database rows changed. A test inserts orders, conferences and releases,
 * opens and searches the screen through abreEBusca, moves to or ticks rows, and then clicks.
 * Values noted while the opened screen was up (abertas, the key lists, the current row) are
 * compared afterwards. Rows inserted after the search are deliberate: they show up only if the
 * action searched again.
 */
#include "ConferenciaFixture.h"

#include "conference/model/SituacaoConferencia.h"
#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalhe.h"
#include "data/RotinasBanco.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Error.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/HandlerGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using Kind = ui::Dialogs::Kind;

namespace {

// Adds the opening step and a compact view of the release table to the shared fixture.
class Acoes : public ConferenciaFixture {
protected:
    // The screen searched again with the boxes its user's rights checked at show.
    TF_ConferenciaFisicaRedespacho &abreEBusca()
    {
        // The search runs after the screen is shown, so rows the test wants in the first list must
        // be inserted before this call.
        TF_ConferenciaFisicaRedespacho &t = abre();
        t.B_Localiza->click();
        return t;
    }

    // Gives one "release:order:conference" entry per release row, ordered by release id, with "-"
    // for a null conference. Release 100 of order 1 on conference 30 reads "100:1:30".
    QStringList liberacoes()
    {
        QStringList out;
        const QString s = testsupport::scalar(
            "SELECT string_agg(id_liberacao_confere_fisica || ':' || numero_ordem_compra || ':' ||"
            " COALESCE(id_conferencia_fisica_oc::text, '-'), ' ' ORDER BY id_liberacao_confere_fisica)"
            " FROM norax_mat.liberacao_confere_fisica");
        // string_agg over no rows yields null, which is taken here as an empty text. Splitting an
        // empty text would give a list with one blank entry instead of an empty list.
        return s.isEmpty() ? out : s.split(' ');
    }
};

} // namespace

// The row already shows its conference, so conferring opens the detail on it and generates
// nothing. The count of one conference at the end is the proof that no procedure ran.
TEST_F(Acoes, ConferOnARowWithAConferenceRunsNoProcedure)
{
    ordem(2026, 1);
    conferencia(10, 2026, 1, "E");
    liberacao(100, 2026, 1, 10);
    TF_ConferenciaFisicaRedespacho &t = abreEBusca();
    ASSERT_EQ(linhas(), QStringList{"2026/1 Em Conferência"});
    // A leftover value under key 1. If the action did not clear the key before opening the detail,
    // 999 would show up in chave1DuranteTela.
    InsereClausulaIn(1, 999.0);
    ordem(2026, 2); // reaches the list only through the reload

    ASSERT_TRUE(t.B_Conferir->isEnabled());
    t.B_Conferir->click();
    EXPECT_EQ(abertas, QStringList{"TF_ConferenciaFisicaRedespachoComprasDetalhe"});
    EXPECT_TRUE(chave1DuranteTela.isEmpty()) << "key 1 is only cleared";
    EXPECT_EQ(linhaDuranteTela, QStringList{"2026/1"});
    ASSERT_TRUE(comprasDetalhe);
    // The invoice data of the row's conference goes to the detail. The next test, where the list
    // shows no conference for the order, expects zeros in the same fields.
    EXPECT_EQ(comprasDetalhe->Numero_Nota_Entrada, 4321);
    EXPECT_EQ(comprasDetalhe->Serie, "1");
    EXPECT_EQ(comprasDetalhe->Codigo_Fornecedor_Nota, 501);
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc"), 1);
    EXPECT_EQ(linhas(), (QStringList{"2026/1 Em Conferência", "2026/2 Aguardando Chegada"}));
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();
}

// Covers an order whose release row points at another order's conference. Conferring must generate
// a conference for the order itself, hand the ids of its earlier conferences over under key 1, and
// move the release row to the new conference.
TEST_F(Acoes, ConferWithoutAConferenceKeepsTheOlderIdsAndTakesTheReleaseOver)
{
    ordem(2026, 3);
    conferencia(30, 2026, 3, "E");
    liberacao(300, 2026, 3, 30);
    ordem(2026, 1);
    // Conference 30 belongs to order 3, so order 1 is listed as "Liberado" and not as "Em
    // Conferência" although its release row names a conference.
    liberacao(100, 2026, 1, 30); // released together with 2026/3
    TF_ConferenciaFisicaRedespacho &t = abreEBusca();
    ASSERT_EQ(linhas(), (QStringList{"2026/1 Liberado", "2026/3 Em Conferência"}));
    // Meanwhile two conferences of the order were made elsewhere; the list still shows none.
    conferencia(11, 2026, 1, "F");
    // Both are inserted after the search, so the click works from a list row that still shows no
    // conference while the database already holds two.
    conferencia(12, 2026, 1, "F");

    posiciona(0);
    ASSERT_TRUE(t.B_Conferir->isEnabled());
    t.B_Conferir->click();
    // Only the ids that existed before the click are under key 1; the newly generated conference
    // is not among them.
    EXPECT_EQ(chave1DuranteTela, (QStringList{"11", "12"}));
    EXPECT_EQ(linhaDuranteTela, QStringList{"2026/1"});
    EXPECT_EQ(comprasDetalhe->Numero_Nota_Entrada, 0);
    EXPECT_EQ(comprasDetalhe->Codigo_Fornecedor_Nota, 0);
    // Leaving out 11 and 12 isolates the generated conference, whose id comes from the database
    // and cannot be known beforehand. The count of three below confirms that it is a single one.
    const QString nova = testsupport::scalar(
        "SELECT id_conferencia_fisica_oc || ' ' || situacao FROM norax_mat.conferencia_fisica_oc"
        " WHERE numero_ordem_compra = 1 AND id_conferencia_fisica_oc NOT IN (11, 12)");
    ASSERT_FALSE(nova.isEmpty()) << "exactly one conference generated";
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc WHERE numero_ordem_compra = 1"), 3);
    EXPECT_TRUE(nova.endsWith(" E"));
    const QString id = nova.section(' ', 0, 0);
    // Release 100 changed from conference 30 to the new id, while release 300 of the order that
    // owns conference 30 is untouched.
    EXPECT_EQ(liberacoes(), (QStringList{"100:1:" + id, "300:3:30"}))
        << "the order's release row moved onto its own conference";
    EXPECT_EQ(linhas(), (QStringList{"2026/1 Em Conferência", "2026/3 Em Conferência"}))
        << "the list is searched again with its boxes (Conferido unchecked)";
}

// With no screens installed both actions must stop with a message before they write anything: no
// conference is generated and key 2 stays empty.
TEST_F(Acoes, AnActionWhoseScreenIsMissingChangesNothing)
{
    ordem(2026, 1);
    liberacao(100, 2026, 1, std::nullopt);
    ordem(2026, 2);
    TelasConferencia semTelas;
    // Installing returns the set that was in place, which is kept so that it can be put back at
    // the end of the test.
    const TelasConferencia comTelas = installTelasConferencia(semTelas);
    TF_ConferenciaFisicaRedespacho &t = abreEBusca();
    ASSERT_EQ(linhas(), (QStringList{"2026/1 Liberado", "2026/2 Aguardando Chegada"}));

    // Inserted after the search so that a third line in the list proves the reload took place
    // despite the error.
    ordem(2026, 3);
    t.B_Conferir->click();
    EXPECT_EQ(erros->messages, QStringList{"A tela TF_ConferenciaFisicaRedespachoComprasDetalhe não está "
                                           "disponível nesta versão do módulo."});
    EXPECT_EQ(linhas().size(), 3) << "the purchase list is reloaded also when a step failed";

    // Row 1 is still awaiting arrival, so the button offers the release. On row 0, which is
    // already released, the same button would offer the undo.
    posiciona(1);
    marca(1);
    ASSERT_EQ(t.B_Liberar->text(), "Li&berar");
    t.B_Liberar->click();
    EXPECT_EQ(erros->messages.size(), 2);
    EXPECT_TRUE(erros->messages.last().contains("TF_ConferenciaFisicaRedespachoLiberar"));
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc"), 0);
    EXPECT_TRUE(clausulaIn(2).isEmpty());
    installTelasConferencia(comTelas);
}

// Releasing two ticked orders generates one conference, for the current order only, and passes
// both orders to the release screen under key 2. A current order that already has a conference
// passes that one on instead.
TEST_F(Acoes, ReleaseOfTwoGeneratesOneConferenceAndListsBothUnderKey2)
{
    ordem(2026, 1);
    ordem(2026, 2);
    ordem(2026, 3);
    conferencia(30, 2026, 3, "A");
    TF_ConferenciaFisicaRedespacho &t = abreEBusca();
    ASSERT_EQ(linhas(), (QStringList{"2026/1 Aguardando Chegada", "2026/2 Aguardando Chegada",
                                     "2026/3 Aguardando Chegada"}));
    // A stale order under key 2; it must be gone when the release screen opens, or
    // chave2DuranteTela would hold three entries.
    InsereClausulaIn(2, QStringLiteral("2025/99"));
    // The row ticked last is the current one. Ticking 2026/1 and then 2026/2 therefore makes
    // 2026/2 the order that gets the conference.
    marca(0);
    marca(1);
    // The user releases both orders on the generated conference.
    aoLiberar = [](const EntradaLiberar &e) {
        // generate_series(1, 2) produces one release row each for orders 1 and 2, both on the
        // conference the screen was given. Without any release row the generated conference would
        // be removed again after the screen closes.
        testsupport::exec(QString("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica,"
                                  " ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc)"
                                  " SELECT nextval('norax_mat.sq_liberacao_confere_fisica'), 2026, n, %1"
                                  " FROM generate_series(1, 2) n")
                              .arg(e.id_Conferencia_OC));
    };
    ASSERT_TRUE(t.B_Liberar->isEnabled());
    ASSERT_EQ(t.B_Liberar->text(), "Li&berar");
    t.B_Liberar->click();
    EXPECT_EQ(abertas, QStringList{"TF_ConferenciaFisicaRedespachoLiberar"});
    EXPECT_EQ(chave2DuranteTela, (QStringList{"2026/1", "2026/2"}));
    EXPECT_EQ(linhaDuranteTela, QStringList{"2026/2"}) << "the current row stays put while the screen is open";
    ASSERT_TRUE(liberar);
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc"), 2);
    // Conference 30 is left out, so the text joins order number and situation of the generated
    // one: order 2 in situation "E" gives "2E".
    EXPECT_EQ(testsupport::scalar("SELECT numero_ordem_compra || situacao FROM norax_mat.conferencia_fisica_oc"
                                  " WHERE id_conferencia_fisica_oc <> 30"),
              "2E");
    EXPECT_EQ(liberar->id_Conferencia_OC,
              contar("SELECT id_conferencia_fisica_oc FROM norax_mat.conferencia_fisica_oc"
                     " WHERE numero_ordem_compra = 2"));
    EXPECT_EQ(liberar->Redespacho, 0);
    EXPECT_EQ(liberar->situacao_OC, SituacaoConferencia::Compra::AguardandoChegada);
    EXPECT_EQ(liberar->OrigemRecebParcial, 0);
    EXPECT_EQ(t.QuantidadeSelecionados(), 0) << "the list was searched again";

    // A current order that already has a conference hands it over; nothing is generated.
    const int linha = linhaDe("2026/3");
    // The row is looked up by its document because the search cleared the ticks and the current
    // row may have changed. Only this tick is set, so key 2 holds a single order.
    marca(linha);
    t.B_Liberar->click();
    EXPECT_EQ(liberar->id_Conferencia_OC, 30);
    EXPECT_EQ(chave2DuranteTela, QStringList{"2026/3"});
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc"), 2);
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();
}

// An undo is refused for orders whose conference exists in its own right and allowed for those
// whose conference comes from a partial receipt. The allowed orders of the same selection are
// still processed.
TEST_F(Acoes, UndoRefusesOrdersThatPassedTheConference)
{
    struct Caso {
        std::vector<int> parciais; // orders whose conference comes from a partial receipt
        const char *aviso;
        QStringList restam;
    };
    // With orders 1 and 2 partial only order 3 is refused and the message uses the singular. With
    // order 1 alone partial, orders 2 and 3 are refused and it switches to the plural, one order
    // per line.
    const Caso casos[] = {
        {{1, 2},
         "Processamento concluído!\rNão foi possível desfazer a Liberação da Ordem de compra: \r2026/3\r"
         "porque já passou pela Conferência Física!",
         {"300:3:30"}},
        {{1},
         "Processamento concluído!\rNão foi possível desfazer a Liberação das Ordens de compra: \r2026/2\r2026/3\r"
         "porque já passaram pela Conferência Física!",
         {"200:2:20", "300:3:30"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.aviso);
        // Each case inserts the same order, conference and release ids again, so the tables have
        // to be emptied first.
        limpaTabelas();
        direitos(1, 1);
        dialogs->clear();
        for (int n : {1, 2, 3}) {
            ordem(2026, n);
            const bool parcial = std::find(c.parciais.begin(), c.parciais.end(), n) != c.parciais.end();
            // Ids are derived from the order number: order 2 gets conference 20 and release 200,
            // which reads "200:2:20" in the expected list.
            conferencia(n * 10, 2026, n, "E", std::nullopt, parcial ? 1 : 0);
            liberacao(n * 100, 2026, n, n * 10);
        }
        TF_ConferenciaFisicaRedespacho &t = abreEBusca();
        ASSERT_EQ(linhas(), (QStringList{"2026/1 Em Conferência", "2026/2 Em Conferência", "2026/3 Em Conferência"}));
        marca(0);
        marca(1);
        marca(2);
        ASSERT_EQ(t.B_Liberar->text(), "Desfazer Li&beração");
        // The answer has to be set before the click, because the question is asked and answered
        // while the click is still being handled.
        dialogs->answer(true);
        t.B_Liberar->click();
        EXPECT_EQ(dialogs->texts(Kind::Question),
                  QStringList{"Deseja desfazer a liberação das Ordens de Compra selecionadas?"});
        EXPECT_EQ(dialogs->texts(Kind::Warning), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_EQ(liberacoes(), c.restam);
        EXPECT_EQ(t.QuantidadeSelecionados(), 0) << "the list was searched again";
    }
}

// Answering no keeps the release row, yet the list is searched again: order 2, inserted after the
// tick, appears and the tick is gone.
TEST_F(Acoes, UndoAnsweredNoStillReloads)
{
    ordem(2026, 1);
    liberacao(100, 2026, 1, std::nullopt);
    TF_ConferenciaFisicaRedespacho &t = abreEBusca();
    marca(0);
    ordem(2026, 2);
    dialogs->answer(false);
    t.B_Liberar->click();
    EXPECT_EQ(dialogs->texts(Kind::Question).size(), 1);
    EXPECT_EQ(liberacoes(), QStringList{"100:1:-"});
    EXPECT_EQ(linhas(), (QStringList{"2026/1 Liberado", "2026/2 Aguardando Chegada"}));
    EXPECT_EQ(t.QuantidadeSelecionados(), 0);
}

// Three release rows share conference 30, which belongs to order 3. Undoing order 1 must delete
// row 100 alone; deleting by conference id would also remove the rows of orders 2 and 3.
TEST_F(Acoes, UndoOfAnOrderReleasedWithOthersDeletesItsOwnRow)
{
    ordem(2026, 1);
    ordem(2026, 2);
    ordem(2026, 3);
    conferencia(30, 2026, 3, "E");
    liberacao(300, 2026, 3, 30);
    liberacao(100, 2026, 1, 30);
    liberacao(200, 2026, 2, 30);
    TF_ConferenciaFisicaRedespacho &t = abreEBusca();
    ASSERT_EQ(linhas(), (QStringList{"2026/1 Liberado", "2026/2 Liberado", "2026/3 Em Conferência"}));
    marca(0);
    dialogs->answer(true);
    t.B_Liberar->click();
    EXPECT_TRUE(dialogs->texts(Kind::Warning).isEmpty());
    EXPECT_EQ(liberacoes(), (QStringList{"200:2:30", "300:3:30"}));
    EXPECT_EQ(linhas(), (QStringList{"2026/1 Aguardando Chegada", "2026/2 Liberado", "2026/3 Em Conferência"}));
}

TEST_F(Acoes, ReleaseAndUndoWithNothingTickedOnlyWarn)
{
    ordem(2026, 1);
    ordem(2026, 2);
    liberacao(200, 2026, 2, std::nullopt);
    TF_ConferenciaFisicaRedespacho &t = abreEBusca();
    // The current row decides which action applies even with nothing ticked: row 0 awaits arrival
    // and gives the release warning, row 1 is released and gives the undo warning.
    const std::pair<int, const char *> casos[] = {
        {0, "É necessário selecionar as Ordens de Compra que deseja liberar!"},
        {1, "É necessário selecionar as Ordens de Compra que deseja desfazer a liberação!"},
    };
    for (const auto &[linha, aviso] : casos) {
        dialogs->clear();
        posiciona(linha);
        // The handler is called directly under the guard instead of through a click, so the result
        // does not depend on whether the button is enabled.
        ui::runGuarded(&t, [&] { t.B_LiberarClick(); });
        EXPECT_EQ(dialogs->texts(Kind::Warning), QStringList{QString::fromUtf8(aviso)});
        EXPECT_TRUE(dialogs->texts(Kind::Question).isEmpty());
    }
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(liberacoes(), QStringList{"200:2:-"});
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc"), 0);
}

// On the redispatch tab the same button opens the redispatch detail. The first confer creates the
// order's row in ordem_compra_redespacho and later ones reuse it.
TEST_F(Acoes, RedispatchConferMakesTheCountRowsAndOpensTheDetail)
{
    ordem(2026, 1, 0, 7, 1, QString());
    TF_ConferenciaFisicaRedespacho &t = abreEBusca();
    // The tab has to be switched first, since the visible tab decides whether the buttons act on
    // purchases or on redispatches.
    t.PgC_Suprimentos->setCurrentWidget(t.TabS_Redespachos);
    ASSERT_TRUE(t.B_Conferir->isEnabled());
    t.B_Conferir->click();
    EXPECT_EQ(abertas, QStringList{"TF_ConferenciaFisicaRedespachoDetalhe"});
    ASSERT_TRUE(redespachoDetalhe);
    EXPECT_EQ(redespachoDetalhe->ano_ordem_compra, 2026);
    EXPECT_EQ(redespachoDetalhe->numero_ordem_compra, 1);
    EXPECT_EQ(redespachoDetalhe->situacao_fechamento_redespacho, "P");
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.ordem_compra_redespacho WHERE numero_ordem_compra = 1"), 1);

    ui::BandedGrid &g = *t.Grid_Redespacho;
    // The cell's position in the viewport is needed because the mouse events go to the viewport
    // and not to the grid itself. Column 2 of the first row is used.
    const QPoint celula = g.visualRect(g.model()->index(0, 2)).center();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, celula);
    EXPECT_EQ(abertas.size(), 2) << "a double click confers too";
    // The second confer found the row made by the first one, so the table still holds one row and
    // not two.
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.ordem_compra_redespacho"), 1);
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();
}

// Labels take their data from the current row of the visible tab, and the receipt takes the
// conference of the purchase row. The two label calls differ in the Redespacho flag and in the
// document panel, which is visible only for the redispatch.
TEST_F(Acoes, LabelsAndReceiptGetTheCurrentRows)
{
    ordem(2026, 1);
    // Conference "C" together with an invoice in situation "F" is what makes the order show as
    // "Concluído".
    nota(11, "F");
    conferencia(10, 2026, 1, "C", 11);
    ordem(2026, 2, 0, 7, 1, QString());
    TF_ConferenciaFisicaRedespacho &t = abreEBusca();
    buscaTodas();
    ASSERT_EQ(linhas(), QStringList{"2026/1 Concluído"});
    // Not in the list yet; the list staying at one line after printing shows that no search took
    // place.
    ordem(2026, 3);

    t.B_ImprimirEtiqueta->click();
    ASSERT_TRUE(etiqueta);
    EXPECT_EQ(etiqueta->Redespacho, 0);
    EXPECT_FALSE(etiqueta->pnlDocumentoVisivel);
    EXPECT_EQ(etiqueta->Numero_Nota_Entrada, 4321);
    EXPECT_EQ(etiqueta->Serie, "1");
    EXPECT_EQ(linhas().size(), 1) << "printing labels does not search again";

    ASSERT_TRUE(t.B_Recibo->isEnabled());
    t.B_Recibo->click();
    EXPECT_EQ(reciboConferencia.toInt(), 10);

    t.PgC_Suprimentos->setCurrentWidget(t.TabS_Redespachos);
    t.B_ImprimirEtiqueta->click();
    EXPECT_EQ(etiqueta->Redespacho, 1);
    EXPECT_TRUE(etiqueta->pnlDocumentoVisivel);
    EXPECT_EQ(etiqueta->numero_ordem_compra, 2);
    EXPECT_EQ(etiqueta->situacao_fechamento_redespacho, "P");
    EXPECT_EQ(linhaDuranteTela.last(), "2026/1") << "the label screen still finds the purchase row";
    EXPECT_EQ(abertas, (QStringList{"TF_ConferenciaFisicaRedespachoImprimeEtiqueta", "ppRecibo",
                                    "TF_ConferenciaFisicaRedespachoImprimeEtiqueta"}));
}

// Two main screens are open at once, and the detail must work with the one whose button was
// clicked, not with the one opened last. The document shown in the detail and the screen handed to
// the receipt both identify the screen used.
TEST_F(Acoes, TheDetailWorksOnTheMainScreenThatOpenedIt)
{
    // The module's own purchase detail, and a receipt that notes the main screen it was for.
    TelasConferencia telas = telasConferencia();
    telas.ComprasDetalhe = anteriores.ComprasDetalhe;
    ASSERT_TRUE(bool(telas.ComprasDetalhe));
    const TF_ConferenciaFisicaRedespacho *principalDoRecibo = nullptr;
    // This receipt prints nothing; it notes the main screen passed in and the conference id on the
    // query's current row.
    telas.Recibo = [&](TF_ConferenciaFisicaRedespacho &principal, db::Query &q) {
        principalDoRecibo = &principal;
        reciboConferencia = q.fieldByName("ID_CONFERENCIA_FISICA_OC").asVariant();
    };
    installTelasConferencia(std::move(telas));

    ordem(2026, 1);
    ordem(2026, 2);
    // The database function picks the conference ids, so they are kept in variables for the
    // releases and for the final comparison.
    auto geraConferencia = [](int numero) {
        return testsupport::scalar(
                   QString("SELECT norax_mat.gera_conferencia_fisica_oc(2026, %1, 0, 'E', NULL)").arg(numero))
            .toInt();
    };
    const int conferencia1 = geraConferencia(1);
    const int conferencia2 = geraConferencia(2);
    liberacao(100, 2026, 1, conferencia1);
    liberacao(200, 2026, 2, conferencia2);

    struct Caso {
        const char *nome;
        bool naAntiga;    // "&Conferir" on the older main screen, else on the newer one
        bool novaFechada; // the newer one was closed before
        const char *documento;
    };
    const Caso casos[] = {
        {"older screen", true, false, "2026/1"},
        {"newer screen", false, false, "2026/2"},
        {"older screen after the newer one closed", true, true, "2026/1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Two main screens opened non-modally, each on another order.
        TF_ConferenciaFisicaRedespacho &antiga = abreEBusca();
        // Held by a unique_ptr so that the third case can destroy it before the click, while the
        // older screen lives on in the fixture.
        auto nova = std::make_unique<TF_ConferenciaFisicaRedespacho>();
        nova->show();
        QApplication::processEvents();
        QTest::mouseClick(nova->B_Localiza, Qt::LeftButton);
        ASSERT_EQ(linhas(), (QStringList{"2026/1 Em Conferência", "2026/2 Em Conferência"}));
        ASSERT_EQ(nova->Qr_Compras->recordCount(), 2);
        // The screens stand on different rows, the older on 2026/1 and the newer on 2026/2, so the
        // document number alone tells which one the detail followed.
        posiciona(0);
        posiciona(1, nova.get());
        if (c.novaFechada)
            nova.reset();
        // nova may be null here, but only in the case that targets the older screen, so the
        // dereference is reached only while the newer one exists.
        TF_ConferenciaFisicaRedespacho &alvo = c.naAntiga ? antiga : *nova;
        ASSERT_TRUE(alvo.B_Conferir->isEnabled());

        QString documento;
        // Values from the previous case are wiped, or a receipt that was not called this time
        // could still appear to match.
        reciboConferencia.clear();
        principalDoRecibo = nullptr;
        // Registered before the click because the click does not return until the modal detail has
        // closed; the callback acts while it is open.
        modal->then([&](QDialog &d) {
            auto *detalhe = dynamic_cast<TF_ConferenciaFisicaRedespachoComprasDetalhe *>(&d);
            if (!detalhe) {
                // A plain failure plus a return value is used because the fatal assertions return
                // nothing and cannot be used in a function that returns int.
                ADD_FAILURE() << "not the purchase detail: " << d.metaObject()->className();
                return int(QDialog::Rejected);
            }
            QApplication::processEvents();
            documento = detalhe->lblDocumentoOC->text();
            QTest::mouseClick(detalhe->B_Recibo, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(alvo.B_Conferir, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(modal->pending(), 0) << "the detail was shown";
        EXPECT_EQ(documento.toStdString(), c.documento);
        EXPECT_EQ(principalDoRecibo, &alvo) << "the detail's receipt belongs to the same main screen";
        EXPECT_EQ(reciboConferencia.toInt(), c.documento == QString("2026/1") ? conferencia1 : conferencia2);
        // Once the detail has closed, the module's global pointer must name the newest open main
        // screen, or be null in the case where that one was destroyed.
        EXPECT_EQ(F_ConferenciaFisicaRedespacho, nova ? nova.get() : nullptr)
            << "the newest main screen is the module's main screen again";
        EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();
        erros->messages.clear();
        nova.reset();
    }
}

// The release action generates a conference before it opens the release screen. That conference
// and its item must go away if nothing was released, whether the user left or the save failed, but
// must stay once a release row or a count depends on it.
TEST_F(Acoes, AConferenceMadeForAReleaseThatReleasedNothingDoesNotStayBehind)
{
    const struct {
        const char *nome;
        std::function<void(const EntradaLiberar &)> usuario;
        int conferencias; // of order 1 afterwards
    } casos[] = {
        {"saiu sem liberar", {}, 0},
        {"a gravação falhou", [](const EntradaLiberar &) { throw db::Error(QStringLiteral("gravação recusada")); }, 0},
        {"liberou", [](const EntradaLiberar &e) {
             // One release row on the generated conference is enough for it to be kept.
             testsupport::exec(QString("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica,"
                                       " ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc)"
                                       " VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), 2026, 1, %1)")
                                   .arg(e.id_Conferencia_OC));
         }, 1},
        {"contou enquanto isso", [](const EntradaLiberar &e) {
             // A counted quantity keeps the conference too, although no release row was written,
             // since deleting it would lose the count.
             testsupport::exec(QString("UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 2"
                                       " WHERE id_conferencia_fisica_oc = %1").arg(e.id_Conferencia_OC));
         }, 1},
    };
    ordem(2026, 1);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts with order 1 free of conferences. Release and item rows carry the
        // conference id, so they are deleted before the conference.
        testsupport::exec("DELETE FROM norax_mat.liberacao_confere_fisica;"
                          "DELETE FROM norax_mat.item_conferencia_fisica_oc;"
                          "DELETE FROM norax_mat.conferencia_fisica_oc");
        TF_ConferenciaFisicaRedespacho &t = abreEBusca();
        // A count can never be -1, so the check below fails if the release screen was not reached
        // at all.
        int duranteTela = -1;
        auto usuario = c.usuario;
        // The case's function is copied into the handler; the counter is captured by reference
        // because the test reads it after the click. An empty function stands for a user who
        // leaves without doing anything.
        aoLiberar = [&, usuario](const EntradaLiberar &e) {
            duranteTela = contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc");
            if (usuario)
                usuario(e);
        };
        marca(linhaDe("2026/1"));
        QTest::mouseClick(t.B_Liberar, Qt::LeftButton);
        EXPECT_EQ(duranteTela, 1) << "generated for the release screen";
        EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.conferencia_fisica_oc"), c.conferencias);
        // The generated conference has one item row here, so no orphaned item may remain when the
        // conference is removed.
        EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc"), c.conferencias == 0 ? 0 : 1);
        // The failing case leaves its error message behind, which is dropped so that the next case
        // starts with an empty list.
        erros->messages.clear();
    }
}
