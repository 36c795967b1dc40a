// The main screen in the host's language: a user's session switches to Spanish or English while
// the screen is open, works the lists in it, and switches back to Portuguese, which comes back
// exactly as it was.
#include "ConferenciaFixture.h"
#include "IdiomaConferencia.h"

#include "conference/model/SituacaoConferencia.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using Kind = ui::Dialogs::Kind;

namespace {

class Idioma : public ConferenciaFixture {};

// The texts expected in one language. `idioma` is the number given to Sessao::muda(): 3 for the
// English entry, 2 for the Spanish one, while 1 brings Portuguese back.
struct TelaNoIdioma {
    int idioma;
    const char *titulo, *localiza, *dicaLocaliza, *imprimir, *liberar, *desfazer, *conferir, *recibo;
    QStringList abas;
    QStringList caixasCompra;     // Aguardando Chegada .. Concluído
    QStringList caixasRedespacho; // Aguardando .. Concluído
    // (field, band, caption) of some purchase columns
    std::vector<std::tuple<const char *, const char *, const char *>> colunas;
    // In the format linhas() returns, order and situation in one string, for the six orders the
    // test creates.
    QStringList linhas;           // the purchase list, the situations as shown
    // Situations are tested in three places, the purchase list, its invoice column and the
    // redispatch list, since each turns its own codes into text.
    const char *notaFechada;      // the invoice situation shown for 2026/4
    const char *aceito;           // the redispatch situation shown for 2026/6
    const char *datas, *desfazerPergunta, *semTela;
};

// A further language needs one more entry here; the test loops over the table. The column captions
// are looked up by field name, so their order within an entry does not matter.
const TelaNoIdioma telas[] = {
    {3, "Supplies Receiving", "&Find", "Finds a record", "&Print Label", "Check &In",
     "&Undo Check-in", "&Count", "&Receipt",
     {"Purchases", "Redispatches"},
     {"Awaiting Arrival", "Checked In", "Counting", "Counted", "Completed"},
     {"Pending", "Counting", "Accepted", "Rejected", "Completed"},
     {{"ANO_ORDEM_COMPRA", "Purchase Order", "Year"},
      {"PREVISAO_ENTREGA", "Purchase Order", "Expected Delivery"},
      {"PLACA_VEICULO", "Check-in", "License Plate"},
      {"SITUACAO_COMPRA", "Receiving Count", "Status"},
      {"SITUACAO_DESCRICAO_NOTA", "Receiving Count", "Invoice Status"},
      {"USUARIO_FECHAMENTO", "Closing", "User"}},
     {"2026/1 Awaiting Arrival", "2026/2 Counting", "2026/3 Checked In", "2026/4 Completed",
      "2026/5 Counted", "2026/6 Awaiting Arrival"},
     "Closed", "Accepted",
     "The end date must be later than the start date!",
     "Do you want to undo the check-in of the selected purchase orders?",
     "The screen TF_ConferenciaFisicaRedespachoComprasDetalhe is not available in this version of "
     "the module."},
    {2, "Verificación física de suministros", "&Buscar", "Buscar un registro", "&Imprimir etiqueta",
     "Registrar &llegada", "Deshacer &llegada", "&Verificar", "&Recibo",
     {"Compras", "Redespachos"},
     {"Pendiente de llegada", "Llegada registrada", "En verificación", "Verificado", "Concluido"},
     {"Pendiente", "Verificación física", "Aceptado", "Rechazado", "Concluido"},
     {{"ANO_ORDEM_COMPRA", "Orden de compra", "Año"},
      {"PREVISAO_ENTREGA", "Orden de compra", "Entrega prevista"},
      {"PLACA_VEICULO", "Llegada", "Placa del vehículo"},
      {"SITUACAO_COMPRA", "Verificación física", "Estado"},
      {"SITUACAO_DESCRICAO_NOTA", "Verificación física", "Estado de factura"},
      {"USUARIO_FECHAMENTO", "Cierre", "Usuario"}},
     {"2026/1 Pendiente de llegada", "2026/2 En verificación", "2026/3 Llegada registrada",
      "2026/4 Concluido", "2026/5 Verificado", "2026/6 Pendiente de llegada"},
     "Cerrada", "Aceptado",
     "¡La fecha final debe ser mayor que la fecha inicial!",
     "¿Desea deshacer la llegada de las órdenes de compra seleccionadas?",
     "La pantalla TF_ConferenciaFisicaRedespachoComprasDetalhe no está disponible en esta versión "
     "del módulo."},
};

QString utf8(const char *texto) { return QString::fromUtf8(texto); }

} // namespace

TEST_F(Idioma, TheMainScreenFollowsTheSessionsLanguage)
{
    // Together the six orders cover the five purchase situations. An order's situation follows
    // from the rows around it: none means awaiting arrival, a release without a conference means
    // checked in, and a conference brings its own code. Orders 1 and 6 both await arrival.
    ordem(2026, 1);                         // Aguardando Chegada
    ordem(2026, 2);
    conferencia(20, 2026, 2, "E");
    liberacao(200, 2026, 2, 20);            // Em Conferência
    ordem(2026, 3);
    liberacao(300, 2026, 3, std::nullopt);  // Liberado
    ordem(2026, 4);
    // Created before the conference, which refers to it by number. Its 'F' is what the invoice
    // column shows as closed.
    nota(41, "F");
    conferencia(40, 2026, 4, "C", 41);      // Concluído
    ordem(2026, 5);
    conferencia(50, 2026, 5, "F");          // Conferido
    // For purchases this order still awaits arrival; its 'A' matters in the redispatch list, where
    // it is the one accepted order.
    ordem(2026, 6, 0, 7, 1, "A");           // an accepted redispatch

    for (const TelaNoIdioma &caso : telas) {
        SCOPED_TRACE(caso.idioma);
        idioma::Sessao sessao;
        TF_ConferenciaFisicaRedespacho &t = abre();
        buscaTodas();
        // Taken after the search and before the switch. The end of the loop compares the same
        // screen with it, so whatever is opened or selected in between has to be put back.
        const QStringList portugues = idioma::textosVisiveis(t);
        const QStringList linhasPortugues = linhas();
        ASSERT_EQ(linhasPortugues.size(), 6);
        // Also shows that the loop starts in Portuguese the second time round, after the first
        // language was undone.
        ASSERT_EQ(linhasPortugues.first(), "2026/1 Aguardando Chegada");

        sessao.muda(caso.idioma);
        // The Portuguese source texts for this language's translations. A text on the screen that
        // is still in this set was not translated.
        const QSet<QString> fontes = idioma::textosPortugueses(caso.idioma, idioma::Contextos);
        // An empty set would let the loop below pass without checking anything.
        ASSERT_GT(fontes.size(), 40) << "the translations file was read";
        for (const QString &texto : idioma::textosVisiveis(t))
            EXPECT_FALSE(fontes.contains(texto)) << "still in Portuguese: " << texto.toStdString();

        EXPECT_EQ(t.windowTitle(), utf8(caso.titulo));
        EXPECT_EQ(t.B_Localiza->text(), utf8(caso.localiza));
        EXPECT_EQ(t.B_Localiza->toolTip(), utf8(caso.dicaLocaliza));
        EXPECT_EQ(t.B_ImprimirEtiqueta->text(), utf8(caso.imprimir));
        // This caption depends on the current row as well as on the language: 2026/1 offers the
        // check-in, and 2026/2 further down offers to undo it.
        EXPECT_EQ(t.B_Liberar->text(), utf8(caso.liberar)) << "the current order awaits its arrival";
        EXPECT_EQ(t.B_Conferir->text(), utf8(caso.conferir));
        EXPECT_EQ(t.B_Recibo->text(), utf8(caso.recibo));
        EXPECT_EQ((QStringList{t.PgC_Suprimentos->tabText(0), t.PgC_Suprimentos->tabText(1)}), caso.abas);
        EXPECT_EQ((QStringList{t.CkB_AguardandoCompra->text(), t.CkB_LiberadoCompra->text(),
                               t.CkB_ConferenciaFisicaCompra->text(), t.CkB_ConferidoCompra->text(),
                               t.CkB_ConcluidoCompra->text()}),
                  caso.caixasCompra);
        EXPECT_EQ((QStringList{t.CkB_Aguardando->text(), t.CkB_ConferenciaFisica->text(), t.CkB_Aceito->text(),
                               t.CkB_Recusado->text(), t.CkB_Concluido->text()}),
                  caso.caixasRedespacho);
        ui::BandedGrid &g = *t.Grid_Compras;
        for (const auto &[campo, banda, titulo] : caso.colunas) {
            const int c = g.columnOf(campo);
            // The band is reached through the column, so this also checks that the column sits
            // under the right band.
            EXPECT_EQ(g.bandedHeader()->bandCaption(g.bandedHeader()->columnBand(c)), utf8(banda)) << campo;
            EXPECT_EQ(g.bandedHeader()->columnCaption(c), utf8(titulo)) << campo;
        }

        // The list holds codes: it shows them in the language, and still colours by them.
        EXPECT_EQ(linhas(), caso.linhas);
        const int situacao = g.columnOf("SITUACAO_COMPRA");
        EXPECT_EQ(g.displayText(g.model()->index(linhaDe("2026/4"), g.columnOf("SITUACAO_DESCRICAO_NOTA"))),
                  utf8(caso.notaFechada));
        // 2026/5 is counted and shows magenta, 2026/3 is checked in and shows green. Colours
        // chosen by comparing the displayed Portuguese text would be lost after the switch.
        EXPECT_EQ(g.cellStyle(g.model()->index(linhaDe("2026/5"), situacao)).text, QColor(255, 0, 255));
        EXPECT_EQ(g.cellStyle(g.model()->index(linhaDe("2026/3"), situacao)).text, QColor(0, 128, 0));

        // A user gives an end date before the start.
        t.edtDataFinal->setFocus();
        // With the year section current, one Down key takes the end date back a whole year. That
        // puts it before the start as long as the range is shorter than a year.
        t.edtDataFinal->setCurrentSection(QDateTimeEdit::YearSection);
        QTest::keyClick(t.edtDataFinal, Qt::Key_Down);
        t.B_Localiza->click();
        EXPECT_EQ(dialogs->texts(Kind::Warning), QStringList{utf8(caso.datas)});
        // One Up key restores the year, so the next search runs and the list is complete again for
        // the steps that follow.
        t.edtDataFinal->setCurrentSection(QDateTimeEdit::YearSection);
        QTest::keyClick(t.edtDataFinal, Qt::Key_Up);
        t.B_Localiza->click();
        ASSERT_EQ(linhas(), caso.linhas);

        // On an order being checked in, the button undoes releases; its screen missing is said
        // in the language too.
        posiciona(linhaDe("2026/2"));
        EXPECT_EQ(t.B_Liberar->text(), utf8(caso.desfazer));
        // Installing returns the set that was there before. With an empty set the count button has
        // no detail screen to open, and the former set is put back straight after the click.
        const TelasConferencia comTelas = installTelasConferencia(TelasConferencia{});
        t.B_Conferir->click();
        installTelasConferencia(comTelas);
        EXPECT_EQ(erros->messages, QStringList{utf8(caso.semTela)});
        // Emptied so that the next language again finds exactly one message.
        erros->messages.clear();

        posiciona(linhaDe("2026/2"));
        marca(linhaDe("2026/2"));
        ASSERT_TRUE(t.B_Liberar->isEnabled());
        // Queued before the click, because the question is asked and answered while the click is
        // still being handled.
        dialogs->answer(false);
        t.B_Liberar->click();
        EXPECT_EQ(dialogs->texts(Kind::Question), QStringList{utf8(caso.desfazerPergunta)});
        // The caption has gone from undo back to check-in: even after a "no" the list was searched
        // again and the current row is 2026/1, not 2026/2.
        EXPECT_EQ(t.B_Liberar->text(), utf8(caso.liberar)) << "searched again, on the first order";

        // The redispatch list shows its situations in the language.
        QTabBar &abas = *t.PgC_Suprimentos->tabBar();
        QTest::mouseClick(&abas, Qt::LeftButton, {}, abas.tabRect(1).center());
        // Clicks near the left edge, on the box itself. A check box reacts only over its indicator
        // and text, so the centre of a wide one could miss.
        QTest::mouseClick(t.CkB_Aceito, Qt::LeftButton, {}, QPoint(8, t.CkB_Aceito->height() / 2));
        t.B_Localiza->click();
        ASSERT_EQ(t.Q_Redespacho->recordCount(), 1);
        ui::BandedGrid &r = *t.Grid_Redespacho;
        const int aceito = r.columnOf("SITUACAO_REDESPACHO");
        EXPECT_EQ(r.displayText(r.model()->index(0, aceito)), utf8(caso.aceito));
        // Back to the purchases tab, where the snapshot was taken; the visible texts could not
        // match it from the other tab.
        QTest::mouseClick(&abas, Qt::LeftButton, {}, abas.tabRect(0).center());

        // Back in Portuguese, every text is as it was.
        sessao.muda(1);
        EXPECT_EQ(idioma::textosVisiveis(t), portugues);
        EXPECT_EQ(linhas(), linhasPortugues);
        // The redispatch list was not part of the snapshot, so its return to Portuguese is checked
        // on its own.
        EXPECT_EQ(r.displayText(r.model()->index(0, aceito)), "Aceito");
        dialogs->clear();
    }
}
