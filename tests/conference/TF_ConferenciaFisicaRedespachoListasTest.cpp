/*
 * Runs the purchase and redispatch lists of the physical check screen against database tables.
 * Tests insert orders, conferences, releases, invoices and rights through fixture helpers, open
 * the screen with abre(), then compare list rows, dataset values, captions and button states. Data
 * has to be inserted before the search that should find it, because a list keeps its rows until it
 * is searched again. Searches come from opening the screen, from B_Localiza, or from moving to the
 * redispatch tab. The screen in tela, the label screen in etiqueta and the records in dialogs,
 * erros and abertas are shared through the fixture, so tests that loop over cases must mind what
 * an earlier pass left behind.
 */
#include "ConferenciaFixture.h"

#include "db/Dataset.h"
#include "db/Error.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/OrganizaBarraFerramentas.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using Kind = ui::Dialogs::Kind;

namespace {

// The empty class gives these tests a suite name of their own while set-up and helpers come from
// ConferenciaFixture. Googletest wants one fixture class per suite name, so another class called
// Listas in the same test program would make the tests of one of them fail.
class Listas : public ConferenciaFixture {};

} // namespace

// Pins what a user sees straight after opening, before any click or search. The single order gives
// the purchase grid a row to show while its model is checked.
TEST_F(Listas, ScreenLayoutToolbarBandsAndStartingFilters)
{
    ordem(2026, 1);
    TF_ConferenciaFisicaRedespacho &t = abre();
    EXPECT_EQ(t.windowTitle(), "Conferência Física de Suprimentos");
    EXPECT_EQ(t.objectName(), "F_ConferenciaFisicaRedespacho");
    EXPECT_TRUE(t.windowState() & Qt::WindowMaximized);
    // The screen registers itself in a global pointer. The last test of the suite covers when that
    // pointer is set and cleared.
    EXPECT_EQ(F_ConferenciaFisicaRedespacho, &t);

    // Toolbar laid out by tag, with the widths and captions of the screen.
    const std::tuple<QToolButton *, const char *, int> botoes[] = {
        {t.B_Sair, "&Sair", 90},         {t.B_Localiza, "&Localiza", 90},
        {t.B_ImprimirEtiqueta, "&Imprimir Etiqueta", 122},
        {t.B_Liberar, "Li&berar", 140}, {t.B_Conferir, "&Conferir", 90},
        {t.B_Recibo, "&Recibo", 90},
    };
    // Starting at -1 lets a first button placed at x = 0 pass the strict comparison; after that,
    // each button has to lie further right than the one before.
    int x = -1;
    for (const auto &[botao, caption, largura] : botoes) {
        EXPECT_EQ(botao->text(), QString::fromUtf8(caption));
        EXPECT_EQ(botao->width(), largura) << caption;
        EXPECT_GT(botao->x(), x) << caption << " follows the button of the tag before";
        x = botao->x();
    }
    EXPECT_EQ(t.B_Localiza->toolTip(), "Localiza um registro");

    // Company combo: permitted companies only, captions with the '09' code, the session's company.
    EXPECT_EQ(t.cmbEmpresa->count(), 2);
    // The code is formatted with two digits and a place for the sign, so 7 reads " 07". The code
    // 100 does not fit, and its place is filled with ### instead of a cut number.
    EXPECT_EQ(t.cmbEmpresa->currentText(), "( 07) Frigorífico Sete");
    EXPECT_EQ(t.cmbEmpresa->currentData().toDouble(), 7);
    EXPECT_EQ(t.cmbEmpresa->itemText(t.cmbEmpresa->findData(100.0)), "(###) Filial Cem");
    EXPECT_EQ(t.edtDataInicial->date(), QDate::currentDate());
    EXPECT_EQ(t.edtDataFinal->date(), QDate::currentDate());
    EXPECT_TRUE(t.Q_Empresa->sql().text().contains("/*PRG# 0000*/"));

    // Purchase grid: bands, captions, only the tick editable, origin hidden.
    ui::BandedGrid &g = *t.Grid_Compras;
    // The tester checks the model's structure now and again whenever the model signals a change,
    // for as long as it lives. In Warning mode a broken rule goes to the Qt log and does not fail
    // the test.
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    const std::tuple<const char *, const char *, const char *> colunas[] = {
        {"ANO_ORDEM_COMPRA", "Ordem de Compra", "Ano"},
        {"PREVISAO_ENTREGA", "Ordem de Compra", "Previsão Entrega"},
        {"PLACA_VEICULO", "Liberação", "Placa Veículo"},
        {"DATA_LIBERACAO", "Liberação", "Data"},
        {"SITUACAO_COMPRA", "Conferência Física", "Situação"},
        {"SITUACAO_DESCRICAO_NOTA", "Conferência Física", "Situação Nota"},
        {"USUARIO_FECHAMENTO", "Fechamento", "Usuário"},
    };
    for (const auto &[campo, banda, titulo] : colunas) {
        // A column that is not found must stop the test here, because the header calls below would
        // otherwise be given a negative index.
        const int c = g.columnOf(campo);
        ASSERT_GE(c, 0) << campo;
        EXPECT_EQ(g.bandedHeader()->bandCaption(g.bandedHeader()->columnBand(c)), QString::fromUtf8(banda));
        EXPECT_EQ(g.bandedHeader()->columnCaption(c), QString::fromUtf8(titulo));
        EXPECT_TRUE(g.isColumnReadOnly(c)) << campo;
    }
    EXPECT_FALSE(g.isColumnReadOnly(g.columnOf("SELECIONADO")));
    EXPECT_EQ(g.columnKind(g.columnOf("SELECIONADO")), ui::BandedGrid::ColumnKind::Check);
    EXPECT_TRUE(g.isColumnHidden(g.columnOf("ORIGEM_RECEB_PARCIAL")));
    EXPECT_EQ(g.columnFormat(g.columnOf("DATA_CRIACAO")), "dd/MM/yyyy hh:mm");
    EXPECT_EQ(t.b_SelecionarTodos->toolTip(), "Selecionar \"Todos\" com mesma situação do registro posicionado");
    EXPECT_EQ(t.b_SelecionarTodos->size(), QSize(28, 28));

    ui::BandedGrid &r = *t.Grid_Redespacho;
    EXPECT_EQ(r.bandedHeader()->columnCaption(r.columnOf("CODIGO_EMPRESA")), "Destino");
    EXPECT_EQ(r.bandedHeader()->bandCaption(r.bandedHeader()->columnBand(r.columnOf("DOCUMENTO_REDESPACHO"))),
              "Redespacho");

    // The rights row (both flags) checked the boxes at show; the redispatch boxes keep theirs.
    EXPECT_TRUE(t.CkB_AguardandoCompra->isChecked());
    EXPECT_TRUE(t.CkB_LiberadoCompra->isChecked());
    EXPECT_TRUE(t.CkB_ConferenciaFisicaCompra->isChecked());
    EXPECT_FALSE(t.CkB_ConferidoCompra->isChecked());
    EXPECT_TRUE(t.CkB_Aguardando->isChecked() && t.CkB_ConferenciaFisica->isChecked());
    EXPECT_FALSE(t.CkB_Aceito->isChecked() || t.CkB_Recusado->isChecked() || t.CkB_Concluido->isChecked());
    // These palette colours are also what the rows are painted with: DerivedPurchaseSituationRules
    // compares a cell's text colour with the same palette entry of its box.
    EXPECT_EQ(t.CkB_LiberadoCompra->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(t.CkB_ConcluidoCompra->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

// The situation is derived from three sources. Without a conference, a release gives Liberado and
// no release gives Aguardando Chegada. A conference in F gives Conferido; one in A, E or null
// gives Em Conferência once released. A conference in C gives Concluído when its invoice is
// closed; with the invoice still open it falls back to Em Conferência if released and to
// Aguardando Chegada if not.
TEST_F(Listas, DerivedPurchaseSituationRules)
{
    ordem(2026, 1);                         // no conference
    ordem(2026, 2);
    conferencia(20, 2026, 2, "A");          // created, no release
    ordem(2026, 3);
    conferencia(30, 2026, 3, "E");
    liberacao(300, 2026, 3, 30);            // released, its own conference being counted
    ordem(2026, 4);
    liberacao(400, 2026, 4, 30);            // released together with 2026/3: no conference yet
    ordem(2026, 5);
    conferencia(50, 2026, 5, "F");          // counted, no invoice yet
    ordem(2026, 6);
    nota(61, "A");
    conferencia(60, 2026, 6, "C", 61);      // concluded by the ERP, invoice still open
    ordem(2026, 7);
    nota(71, "A");
    conferencia(70, 2026, 7, "C", 71);
    liberacao(700, 2026, 7, 70);            // ... and released
    ordem(2026, 8);
    nota(81, "F");
    conferencia(80, 2026, 8, "C", 81);      // concluded with its invoice closed
    ordem(2026, 9);
    conferencia(90, 2026, 9, "F");
    conferencia(91, 2026, 9, "E");
    liberacao(910, 2026, 9, 91);            // two conferences: listed twice, newest first
    ordem(2026, 10);
    conferencia(100, 2026, 10, QString());
    liberacao(1000, 2026, 10, 100);         // a null situation counts as 'A'
    ordem(2026, 11, 0, 7, 0, QString(), "N"); // not approved
    ordem(2026, 12, 0, 7, 1, "P");          // redispatch not yet accepted
    ordem(2026, 13, 0, 7, 1, "A");          // accepted redispatch
    ordem(2026, 14, 0, 100);                // another company
    ordem(2026, 15, 1);                     // expected tomorrow

    abre();
    // The boxes checked at opening leave Conferido out, so the search has to be widened before the
    // whole list can be compared.
    buscaTodas();
    // Orders 11, 12, 14 and 15 are missing for the four reasons noted beside them. 2026/10 comes
    // after 2026/9, so the order number is sorted as a number and not as text.
    EXPECT_EQ(linhas(), (QStringList{
                            "2026/1 Aguardando Chegada", "2026/2 Aguardando Chegada",
                            "2026/3 Em Conferência",     "2026/4 Liberado",
                            "2026/5 Conferido",          "2026/6 Aguardando Chegada",
                            "2026/7 Em Conferência",     "2026/8 Concluído",
                            "2026/9 Em Conferência",     "2026/9 Conferido",
                            "2026/10 Em Conferência",    "2026/13 Aguardando Chegada",
                        }));
    db::Dataset &q = *tela->Qr_Compras;
    EXPECT_EQ(q.valueAt(linhaDe("2026/9"), "ID_CONFERENCIA_FISICA_OC").toInt(), 91);
    // Conference 30 belongs to 2026/3 and reaches 2026/4 only through the release row. The order's
    // own conference column must therefore stay null while the release column holds 30; mixing the
    // two would show 2026/4 as being counted.
    const int liberada = linhaDe("2026/4");
    EXPECT_TRUE(q.isNullAt(liberada, q.findField("ID_CONFERENCIA_FISICA_OC")->index()));
    EXPECT_EQ(q.valueAt(liberada, "ID_CONFERENCIA_LIBERACAO").toInt(), 30)
        << "the list carries the conference of the release row";
    EXPECT_EQ(q.valueAt(liberada, "PLACA_VEICULO").toString(), "ABC1D23");
    EXPECT_EQ(q.valueAt(linhaDe("2026/6"), "SITUACAO_DESCRICAO_NOTA").toString(), "Aberta");
    EXPECT_EQ(q.valueAt(0, "EMPRESA_DESTINO").toString(), "( 07) Frigorífico Sete");
    EXPECT_EQ(q.valueAt(0, "FORNECEDOR").toString(), "501 - Embalagens Sul");
    EXPECT_EQ(q.valueAt(0, "SITUACAO").toString(), "A");

    // Each situation box lets only its own rows through; rows take their box's colour.
    const std::pair<QCheckBox *, int> caixas[] = {
        {tela->CkB_AguardandoCompra, 4}, {tela->CkB_LiberadoCompra, 1},
        {tela->CkB_ConferenciaFisicaCompra, 4}, {tela->CkB_ConferidoCompra, 2},
        {tela->CkB_ConcluidoCompra, 1},
    };
    for (const auto &[caixa, n] : caixas) {
        // Leaves exactly one box checked, whatever the pass before had set.
        for (const auto &[outra, _] : caixas)
            outra->setChecked(outra == caixa);
        tela->B_Localiza->click();
        ASSERT_EQ(tela->Qr_Compras->recordCount(), n) << caixa->text().toStdString();
        const int situacao = tela->View_Compras->columnOf("SITUACAO_COMPRA");
        for (int r = 0; r < n; ++r)
            EXPECT_EQ(tela->View_Compras->index(r, situacao).data().toString(), caixa->text())
                << "the list shows its situation as the box reads";
        if (caixa != tela->CkB_AguardandoCompra) {
            // Row 0 is sure to exist, since the smallest expected count is 1 and the ASSERT above
            // ends the test on any other number. The waiting situation is left out of the colour
            // comparison.
            const QModelIndex cell = tela->View_Compras->index(0, 3);
            EXPECT_EQ(tela->Grid_Compras->cellStyle(cell).text,
                      caixa->palette().color(QPalette::WindowText));
        }
    }

    // Company 100 has its own list and the overflowing caption.
    tela->CkB_AguardandoCompra->setChecked(true);
    // The loop ended with just the concluded box checked, and 2026/14 has no conference, so the
    // waiting box had to be checked again for it to be listed.
    tela->cmbEmpresa->setCurrentIndex(tela->cmbEmpresa->findData(100.0));
    tela->B_Localiza->click();
    EXPECT_EQ(linhas(), QStringList{"2026/14 Aguardando Chegada"});
    EXPECT_EQ(q.valueAt(0, "EMPRESA_DESTINO").toString(), "(###) Filial Cem");
}

// Both limits are taken at midnight and are inclusive. A delivery expected at 00:00 of the final
// date is found, one expected later on that same day is not.
TEST_F(Listas, DatesAreWholeDaysAndAReversedRangeIsRefused)
{
    ordem(2026, 1);
    ordem(2026, 2, 1);
    // Order 1 moves to 10:00 today. With both dates set to today the range runs from 00:00 to
    // 00:00, which holds 2026/3 but not 2026/1.
    testsupport::exec("UPDATE norax_mat.ordem_compra SET previsao_entrega = previsao_entrega + interval '10 hour'"
                      " WHERE numero_ordem_compra = 1");
    ordem(2026, 3);
    TF_ConferenciaFisicaRedespacho &t = abre();
    EXPECT_EQ(linhas(), QStringList{"2026/3 Aguardando Chegada"})
        << "equal dates search one day, up to its midnight";
    EXPECT_EQ(t.Qr_Compras->paramNames(),
              (QStringList{"DATA_INICIO", "DATA_FIM", "CODIGO_EMPRESA", "AGUARDANDO", "LIBERADO",
                           "CONFERENCIA", "CONFERIDO", "CONCLUIDO"}));
    // Index 1 is DATA_FIM, the second name in the list above. It carries the final date at 00:00,
    // not the end of that day.
    EXPECT_EQ(t.Qr_Compras->param(1).asDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));

    t.edtDataFinal->setDate(QDate::currentDate().addDays(1));
    t.B_Localiza->click();
    // With the limit at tomorrow 00:00, all three orders fit. They come by expected delivery and
    // not by number: 2026/3 at 00:00 today, 2026/1 at 10:00, 2026/2 at 00:00 tomorrow.
    EXPECT_EQ(linhas(), (QStringList{"2026/3 Aguardando Chegada", "2026/1 Aguardando Chegada",
                                     "2026/2 Aguardando Chegada"}));

    // The fourth order makes an unwanted search visible: the old range would now give 4 rows and
    // the reversed one none, so a count of 3 can only be the untouched list.
    ordem(2026, 4);
    t.edtDataFinal->setDate(QDate::currentDate().addDays(-1));
    t.B_Localiza->click();
    EXPECT_EQ(dialogs->texts(Kind::Warning), QStringList{"Data Final deve ser maior que a Data Inicial!"});
    EXPECT_EQ(t.focusWidget(), t.edtDataFinal);
    EXPECT_EQ(linhas().size(), 3) << "the list is not searched again";
    // Changing the tab searches the list of the new tab and so meets the same date check. That is
    // where the second warning comes from, and the redispatch dataset stays unopened.
    t.PgC_Suprimentos->setCurrentWidget(t.TabS_Redespachos);
    EXPECT_FALSE(t.Q_Redespacho->isActive()) << "neither list is searched";
    EXPECT_EQ(dialogs->texts(Kind::Warning).size(), 2);
    EXPECT_TRUE(erros->messages.isEmpty());
}

// The tab does change even though its search is refused, so the buttons must follow the empty
// redispatch list and not the purchase row that was current before. The two cases differ in the
// dataset behind that list: never opened, or open with no rows.
TEST_F(Listas, ATabChangeRefusedForItsDatesLeavesNoLabelToPrint)
{
    struct Caso {
        const char *nome;
        bool redespachosAntes; // the user looked at the (empty) redispatch list before
    };
    const Caso casos[] = {
        {"redispatch list never searched", false},
        {"empty redispatch list of an earlier search", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Without clearing, the redispatch 2026/2 inserted by the first pass would still be there
        // in the second, whose early look at the redispatch list has to find nothing.
        limpaTabelas();
        direitos(1, 1);
        ordem(2026, 1);
        TF_ConferenciaFisicaRedespacho &t = abre();
        QTabBar *abas = t.PgC_Suprimentos->tabBar();
        // Sends a real click to the middle of the tab and then runs the pending events, so that
        // the checks see the state a user would be left with.
        auto clicaAba = [&](QWidget *aba) {
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(t.PgC_Suprimentos->indexOf(aba)).center());
            QApplication::processEvents();
        };
        if (c.redespachosAntes) {
            clicaAba(t.TabS_Redespachos);
            ASSERT_TRUE(t.Q_Redespacho->isActive());
            ASSERT_TRUE(t.Q_Redespacho->isEmpty());
            clicaAba(t.TabS_Compra);
        }
        ASSERT_EQ(linhas(), QStringList{"2026/1 Aguardando Chegada"});
        // The label button has to be enabled at this point, or finding it disabled after the tab
        // change would prove nothing.
        ASSERT_TRUE(t.B_ImprimirEtiqueta->isEnabled());
        ordem(2026, 2, 0, 7, 1, QString()); // a redispatch, found by the next search

        // In the initial date a user tabs from the day to the year, steps it up with the arrow
        // key, then clicks the other tab.
        const QDate hoje = t.edtDataFinal->date();
        // The two Tab presses reach the year only when the editor starts in the day section: day,
        // month, year.
        ASSERT_EQ(t.edtDataInicial->currentSection(), QDateTimeEdit::DaySection);
        QTest::keyClick(t.edtDataInicial, Qt::Key_Tab);
        QTest::keyClick(t.edtDataInicial, Qt::Key_Tab);
        QTest::keyClick(t.edtDataInicial, Qt::Key_Up);
        ASSERT_EQ(t.edtDataInicial->date(), hoje.addYears(1));
        clicaAba(t.TabS_Redespachos);
        EXPECT_EQ(t.PgC_Suprimentos->currentWidget(), t.TabS_Redespachos);
        EXPECT_EQ(dialogs->texts(Kind::Warning), QStringList{"Data Final deve ser maior que a Data Inicial!"});
        EXPECT_EQ(t.View_Redespacho->rowCount(), 0);
        EXPECT_FALSE(t.B_ImprimirEtiqueta->isEnabled()) << "no redispatch row is shown";
        EXPECT_FALSE(t.B_Conferir->isEnabled() || t.B_Liberar->isEnabled() || t.B_Recibo->isEnabled());
        QTest::mouseClick(t.B_ImprimirEtiqueta, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(abertas.isEmpty()) << "the label screen is not opened for a row not shown";
        EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();

        // With the dates put right, the search lists the redispatch and its labels are printed.
        QTest::keyClick(t.edtDataInicial, Qt::Key_Down);
        // The year section was still current, so a single Down takes back the year that Up had
        // added.
        ASSERT_EQ(t.edtDataInicial->date(), hoje);
        QTest::mouseClick(t.B_Localiza, Qt::LeftButton);
        ASSERT_EQ(t.View_Redespacho->rowCount(), 1);
        ASSERT_TRUE(t.B_ImprimirEtiqueta->isEnabled());
        QTest::mouseClick(t.B_ImprimirEtiqueta, Qt::LeftButton);
        ASSERT_TRUE(etiqueta);
        // Number 2 shows that the label screen was given the redispatch row; the purchase tab was
        // on 2026/1.
        EXPECT_EQ(etiqueta->Redespacho, 1);
        EXPECT_EQ(etiqueta->numero_ordem_compra, 2);
        EXPECT_EQ(abertas, QStringList{"TF_ConferenciaFisicaRedespachoImprimeEtiqueta"});
        EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();

        // The next pass expects exactly one warning and one opened screen, so what this pass
        // recorded and the label screen it opened have to go first.
        dialogs->clear();
        abertas.clear();
        etiqueta.reset();
    }
}

// No box checked means that no situation is wanted; it must not be taken as a search without a
// filter.
TEST_F(Listas, AllPurchaseBoxesUncheckedGiveAnEmptyList)
{
    ordem(2026, 1);
    TF_ConferenciaFisicaRedespacho &t = abre();
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_TRUE(t.B_ImprimirEtiqueta->isEnabled());
    for (QCheckBox *c : {t.CkB_AguardandoCompra, t.CkB_LiberadoCompra, t.CkB_ConferenciaFisicaCompra,
                         t.CkB_ConferidoCompra, t.CkB_ConcluidoCompra})
        c->setChecked(false);
    t.B_Localiza->click();
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_FALSE(t.B_ImprimirEtiqueta->isEnabled());
    // The caption alone does not say that release is possible: with no row it reads as undoing a
    // release, and the button is disabled.
    EXPECT_EQ(t.B_Liberar->text(), "Desfazer Li&beração");
    EXPECT_FALSE(t.B_Liberar->isEnabled() || t.B_Conferir->isEnabled() || t.B_Recibo->isEnabled());
}

TEST_F(Listas, RightsDecideTheStartingBoxesAndTheButtons)
{
    ordem(2026, 1);
    ordem(2026, 2);
    conferencia(20, 2026, 2, "F");
    struct Caso {
        bool linha;
        std::optional<int> liberarFlag, conferir;
        bool aguardando, liberadoEConferencia, podeLiberar, podeConferir;
    };
    // Having a rights row at all is what allows release, even with both flags null or LIBERAR at
    // 0. The LIBERAR flag decides only whether the waiting box starts checked. CONFERIR set to 1
    // checks the released and conference boxes and allows Conferir and Recibo. In the case {1, 0},
    // for example, the waiting box is on and release is allowed, but conferring is not.
    const Caso casos[] = {
        {false, {}, {}, false, false, false, false},
        {true, std::nullopt, std::nullopt, false, false, true, false},
        {true, 1, 0, true, false, true, false},
        {true, 0, 1, false, true, true, true},
        {true, 1, 1, true, true, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "row " << c.linha << " liberar " << c.liberarFlag.value_or(-1)
                                        << " conferir " << c.conferir.value_or(-1));
        // The first case needs a table with no rights row, so it is emptied here and filled only
        // when the case asks for it.
        testsupport::exec("DELETE FROM norax_mat.parametro_mat_conf_cega");
        if (c.linha)
            direitos(c.liberarFlag, c.conferir);
        TF_ConferenciaFisicaRedespacho &t = abre();
        EXPECT_EQ(t.CkB_AguardandoCompra->isChecked(), c.aguardando);
        EXPECT_EQ(t.CkB_LiberadoCompra->isChecked(), c.liberadoEConferencia);
        EXPECT_EQ(t.CkB_ConferenciaFisicaCompra->isChecked(), c.liberadoEConferencia);
        // In the case without rights all three boxes are off, yet the waiting order is listed: the
        // search ran before the rights changed the boxes, and changing a box does not search.
        EXPECT_EQ(linhas().size(), 1) << "the list shown at creation is not searched again";

        t.CkB_ConferidoCompra->setChecked(true);
        t.CkB_AguardandoCompra->setChecked(true);
        t.B_Localiza->click();
        ASSERT_EQ(linhas(), (QStringList{"2026/1 Aguardando Chegada", "2026/2 Conferido"}));
        marca(1);
        EXPECT_TRUE(marcada(1));
        EXPECT_EQ(t.B_Liberar->text(), "Desfazer Li&beração");
        EXPECT_EQ(t.B_Liberar->isEnabled(), c.podeLiberar);
        EXPECT_EQ(t.B_Conferir->isEnabled(), c.podeConferir);
        EXPECT_EQ(t.B_Recibo->isEnabled(), c.podeConferir);
        posiciona(0);
        EXPECT_FALSE(t.B_Liberar->isEnabled()) << "a cursor move disables release";
        EXPECT_EQ(t.B_Liberar->text(), "Li&berar");
        EXPECT_FALSE(t.B_Conferir->isEnabled()) << "nothing to confer while awaiting arrival";
        EXPECT_FALSE(t.B_Recibo->isEnabled());
        EXPECT_TRUE(t.B_ImprimirEtiqueta->isEnabled());
    }
}

// A rights row counts when its user name equals the session's name apart from case. If two rows
// match, the one with the exact spelling wins.
TEST_F(Listas, RightsRowsMatchTheUserWithoutRegardToCase)
{
    ordem(2026, 1);
    ordem(2026, 2);
    conferencia(20, 2026, 2, "F");
    // Rows of the company by user (an SQL expression of the name) and their LIBERAR = CONFERIR.
    struct Caso {
        const char *usuario;
        int direito;
        const char *outroUsuario; // a second row, or none
        int outroDireito;
        bool linha, pode;
    };
    // The cases with two rows tell them apart only while the session's user name is not all in
    // capitals. The last case adds a letter to the name: a name that merely starts like the user's
    // gives no rights, and release stays disabled.
    const Caso casos[] = {
        {"upper(session_user)", 1, nullptr, 0, true, true}, // as the ERP writes user names
        {"initcap(session_user)", 1, nullptr, 0, true, true},
        {"upper(session_user)", 0, nullptr, 0, true, false},
        // The row of the name as session_user gives it decides, whichever was written first.
        {"session_user", 1, "upper(session_user)", 0, true, true},
        {"session_user", 0, "upper(session_user)", 1, true, false},
        {"upper(session_user)", 0, "session_user", 1, true, true},
        {"upper(session_user) || 'X'", 1, nullptr, 0, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.usuario << " " << c.direito << " / "
                                        << (c.outroUsuario ? c.outroUsuario : "-") << " " << c.outroDireito);
        // The rights are read when the screen opens, so they have to be in place before abre().
        direitos(c.direito, c.direito, 7, c.usuario);
        // QString::arg() replaces both %2 marks at once, so this row also has equal flags.
        // Inserted after the first, it shows that the order of writing does not matter.
        if (c.outroUsuario)
            testsupport::exec(QString("INSERT INTO norax_mat.parametro_mat_conf_cega VALUES (7, %1, %2, %2)")
                                  .arg(c.outroUsuario)
                                  .arg(c.outroDireito));
        TF_ConferenciaFisicaRedespacho &t = abre();
        EXPECT_EQ(t.CkB_AguardandoCompra->isChecked(), c.pode);
        EXPECT_EQ(t.CkB_LiberadoCompra->isChecked(), c.pode);
        EXPECT_EQ(t.CkB_ConferenciaFisicaCompra->isChecked(), c.pode);

        t.CkB_ConferidoCompra->setChecked(true);
        t.CkB_AguardandoCompra->setChecked(true);
        QTest::mouseClick(t.B_Localiza, Qt::LeftButton);
        ASSERT_EQ(linhas(), (QStringList{"2026/1 Aguardando Chegada", "2026/2 Conferido"}));
        posiciona(1);
        marca(1);
        ASSERT_TRUE(marcada(1));
        EXPECT_EQ(t.B_Liberar->text(), "Desfazer Li&beração");
        EXPECT_EQ(t.B_Liberar->isEnabled(), c.linha);
        EXPECT_EQ(t.B_Conferir->isEnabled(), c.pode);
        EXPECT_EQ(t.B_Recibo->isEnabled(), c.pode);
    }
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();
}

// Ticked orders must share one situation. Rows 0 and 2 are both Liberado and can be ticked
// together, while row 1 is Conferido and is refused.
TEST_F(Listas, TicksAcrossSituationsAreRefused)
{
    ordem(2026, 1);
    liberacao(100, 2026, 1, std::nullopt);
    ordem(2026, 2);
    conferencia(20, 2026, 2, "F");
    ordem(2026, 3);
    liberacao(300, 2026, 3, std::nullopt);
    TF_ConferenciaFisicaRedespacho &t = abre();
    buscaTodas();
    ASSERT_EQ(linhas(), (QStringList{"2026/1 Liberado", "2026/2 Conferido", "2026/3 Liberado"}));

    marca(0);
    EXPECT_TRUE(marcada(0));
    EXPECT_EQ(t.vCountSelecaoCompras, 1);
    EXPECT_TRUE(t.B_Liberar->isEnabled());
    EXPECT_EQ(t.B_Liberar->text(), "Desfazer Li&beração");

    marca(1);
    EXPECT_EQ(dialogs->texts(Kind::Warning),
              QStringList{"Não é permitido selecionar Ordens de Compra com situações diferentes!"});
    EXPECT_FALSE(marcada(1)) << "the new tick is removed";
    EXPECT_TRUE(marcada(0));

    marca(2);
    EXPECT_TRUE(marcada(2));
    EXPECT_EQ(t.QuantidadeSelecionados(), 2);
    // The dialog record keeps growing, so a count still at 1 means that the tick on row 2 raised
    // no warning.
    EXPECT_EQ(dialogs->texts(Kind::Warning).size(), 1);
    // The two rows are the releases inserted at the start of the test.
    EXPECT_EQ(contar("SELECT count(*) FROM norax_mat.liberacao_confere_fisica"), 2)
        << "ticks never reach the database";

    // A second marca() on the same row takes its tick away again.
    marca(2);
    EXPECT_FALSE(marcada(2));
    EXPECT_EQ(t.QuantidadeSelecionados(), 1);

    t.B_Localiza->click();
    EXPECT_EQ(t.QuantidadeSelecionados(), 0) << "ticks vanish at every reload";
}

TEST_F(Listas, SelectAllUntickAllAndInvert)
{
    ordem(2026, 1);
    ordem(2026, 2);
    conferencia(20, 2026, 2, "F");
    conferencia(21, 2026, 2, "F");          // listed twice
    ordem(2026, 3);
    // A concluded conference with neither an invoice nor a release reads as Aguardando Chegada,
    // which gives rows 0 and 3 the same situation.
    conferencia(30, 2026, 3, "C", std::nullopt);
    ordem(2026, 4);
    conferencia(40, 2026, 4, "F");
    TF_ConferenciaFisicaRedespacho &t = abre();
    buscaTodas();
    ASSERT_EQ(linhas(), (QStringList{"2026/1 Aguardando Chegada", "2026/2 Conferido", "2026/2 Conferido",
                                     "2026/3 Aguardando Chegada", "2026/4 Conferido"}));
    // Writes one digit per row, so that "01001" reads from left to right as rows 1 and 4 ticked.
    auto ticks = [&] {
        QString s;
        for (int r = 0; r < t.Qr_Compras->recordCount(); ++r)
            s += marcada(r) ? u'1' : u'0';
        return s;
    };

    // The current row decides which situation the selection buttons work on; row 4 is Conferido,
    // as are rows 1 and 2.
    posiciona(4);
    t.b_SelecionarTodos->click();
    EXPECT_EQ(ticks(), "01001") << "the first row of an order listed twice is ticked, never the second";
    // Ticking through this button leaves release disabled, unlike a single tick on a Conferido
    // row.
    EXPECT_FALSE(t.B_Liberar->isEnabled());

    // From "01001", row 4 loses its tick. Row 1 goes from 1 to 0 for its own turn and back to 1
    // for the turn of row 2, which gives "01000".
    t.b_InverterSelecao->click();
    EXPECT_EQ(ticks(), "01000") << "an order listed twice is inverted twice, through its first row";

    posiciona(0);
    // With row 0 current the situation is Aguardando Chegada: rows 0 and 3 turn on and the
    // Conferido tick on row 1 is cleared, giving "10010".
    t.b_InverterSelecao->click();
    EXPECT_EQ(ticks(), "10010") << "rows of another situation are unticked";

    t.b_DesmarcarTodos->click();
    EXPECT_EQ(ticks(), "00000");
    EXPECT_EQ(t.QuantidadeSelecionados(), 0);
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();
}

// A redispatch in F is listed only when its closing date is filled as well. 2026/2 has just the
// closing user and appears in none of the lists below, while 2026/3 has both and reads Conferência
// Física.
TEST_F(Listas, RedispatchListSituationsAndButtons)
{
    ordem(2026, 1, 0, 7, 1, QString());     // null counts as 'P'
    ordem(2026, 2, 0, 7, 1, "F");           // closed without a closing date
    testsupport::exec("UPDATE norax_mat.ordem_compra SET usuario_fechamento_redespacho = 'X'"
                      " WHERE numero_ordem_compra = 2");
    ordem(2026, 3, 0, 7, 1, "F");
    testsupport::exec("UPDATE norax_mat.ordem_compra SET usuario_fechamento_redespacho = 'X',"
                      " data_fechamento_redespacho = norax.sysdate() WHERE numero_ordem_compra = 3");
    ordem(2026, 4, 0, 7, 1, "A");
    ordem(2026, 5, 0, 7, 1, "R");
    ordem(2026, 6, 0, 7, 1, "C");
    ordem(2026, 7, 0, 7, 0);                // an ordinary purchase
    TF_ConferenciaFisicaRedespacho &t = abre();
    // The first visit to the tab runs the search, with the waiting and conference boxes checked as
    // they are at opening.
    t.PgC_Suprimentos->setCurrentWidget(t.TabS_Redespachos);
    auto lista = [&] {
        QStringList out;
        const db::Dataset &q = *t.Q_Redespacho;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.valueAt(r, "DOCUMENTO_OC").toString() + " " + q.valueAt(r, "SITUACAO_REDESPACHO").toString() +
                       " " + q.valueAt(r, "SITUACAO").toString();
        return out;
    };
    EXPECT_EQ(lista(), (QStringList{"2026/1 Aguardando P", "2026/3 Conferência Física F"}));
    EXPECT_TRUE(t.B_Conferir->isEnabled());
    EXPECT_TRUE(t.B_ImprimirEtiqueta->isEnabled());
    EXPECT_FALSE(t.B_Liberar->isEnabled());
    EXPECT_FALSE(t.B_Recibo->isEnabled());

    t.CkB_Aguardando->setChecked(false);
    t.CkB_ConferenciaFisica->setChecked(false);
    t.CkB_Aceito->setChecked(true);
    t.CkB_Recusado->setChecked(true);
    t.CkB_Concluido->setChecked(true);
    // Changing the boxes does not refresh the list, so the click is needed before comparing.
    t.B_Localiza->click();
    EXPECT_EQ(lista(), (QStringList{"2026/4 Aceito A", "2026/5 Recusado R", "2026/6 Concluído C"}));

    t.CkB_Aceito->setChecked(false);
    t.CkB_Recusado->setChecked(false);
    t.CkB_Concluido->setChecked(false);
    t.B_Localiza->click();
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_FALSE(t.B_Conferir->isEnabled()) << "nothing to confer in an empty list";
    EXPECT_FALSE(t.B_ImprimirEtiqueta->isEnabled());

    t.PgC_Suprimentos->setCurrentWidget(t.TabS_Compra);
    // Redispatches in A and C count as purchases, while those in P, F and R (1, 2, 3 and 5) stay
    // out.
    EXPECT_EQ(linhas(), (QStringList{"2026/4 Aguardando Chegada", "2026/6 Aguardando Chegada",
                                     "2026/7 Aguardando Chegada"}))
        << "accepted and concluded redispatches are listed among the purchases";
}

// Closing the datasets from outside must empty the grid and disable the buttons without any action
// on the screen. The next search opens the list again and brings the buttons back.
TEST_F(Listas, ClosedListsLeaveNothingToActOn)
{
    ordem(2026, 1);
    conferencia(10, 2026, 1, "F");
    TF_ConferenciaFisicaRedespacho &t = abre();
    buscaTodas();
    ASSERT_TRUE(t.B_Conferir->isEnabled());
    Data_Base().closeDatasets(); // as when the host hands over a new connection
    EXPECT_EQ(t.View_Compras->rowCount(), 0);
    EXPECT_FALSE(t.B_Conferir->isEnabled() || t.B_ImprimirEtiqueta->isEnabled() || t.B_Recibo->isEnabled());
    t.B_Localiza->click();
    EXPECT_EQ(linhas(), QStringList{"2026/1 Conferido"});
    EXPECT_TRUE(t.B_Conferir->isEnabled());
}

// A constructor that throws must leave the global pointer on the screen already open, and
// destroying that screen must clear it.
TEST_F(Listas, AScreenThatFailedToOpenIsNotTheMainScreen)
{
    TF_ConferenciaFisicaRedespacho &t = abre();
    testsupport::exec("ALTER FUNCTION norax.permissao_empresa(numeric) RENAME TO permissao_empresa_x");
    // EXPECT and not ASSERT: the test has to go on to the next statement, which gives the function
    // its name back, or later tests would find it missing.
    EXPECT_THROW(TF_ConferenciaFisicaRedespacho(), db::Error) << "the company list cannot be read";
    testsupport::exec("ALTER FUNCTION norax.permissao_empresa_x(numeric) RENAME TO permissao_empresa");
    EXPECT_EQ(F_ConferenciaFisicaRedespacho, &t);
    // tela owns the screen, so the reference t must not be used after this.
    tela.reset();
    EXPECT_EQ(F_ConferenciaFisicaRedespacho, nullptr);
}
