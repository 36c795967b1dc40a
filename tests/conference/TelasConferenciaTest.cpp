/*
 * Works the main conference screen through its own buttons and grid, then checks the outcome in
 * the screen's datasets and in the database. Each test writes its rows first and opens the screen
 * with abre() afterwards. The handler for a modal window is queued with modal.then() before the
 * click that opens it, and the checks after the click rely on that handler having run. Exceptions
 * gathered by the recorder are checked before the data, so that a failure inside a screen shows
 * its own message.
 */
#include "TelasFixture.h"

#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "conference/ReciboConferencia.h"
#include "conference/model/SituacaoConferencia.h"
#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "conference/TF_ConferenciaFisicaRedespachoDetalhe.h"
#include "conference/TF_ConferenciaFisicaRedespachoLiberar.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/TF_Preview.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// The main screen's actions open the module's own release, redispatch count and receipt.
namespace {

class TelasDaPrincipal : public TelasTest {
protected:
    void SetUp() override
    {
        // The base must run first: it opens the connection that the exec() calls below use and
        // seeds the orders they change.
        TelasTest::SetUp();
        // Without a WHERE this moves every seeded order to the current day, taken from the
        // database's clock and not from the test machine's.
        exec(QStringLiteral("UPDATE norax_mat.ordem_compra SET previsao_entrega = date_trunc('day', norax.sysdate())"));
        // session_user is the login of this connection, which the screens share. ON CONFLICT
        // leaves a row that already exists as it is.
        exec(QStringLiteral("INSERT INTO norax.permissao_empresa_usuario VALUES (session_user, 1) ON CONFLICT DO NOTHING"));
        exec(QStringLiteral("INSERT INTO norax_mat.parametro_mat_conf_cega VALUES (1, session_user, 1, 1) "
                            "ON CONFLICT DO NOTHING"));
    }

    TF_ConferenciaFisicaRedespacho &abre()
    {
        tela = std::make_unique<TF_ConferenciaFisicaRedespacho>();
        tela->show();
        // Lets the pending show and layout events run, so that the grid has its geometry when
        // marca() asks for a cell's position.
        QApplication::processEvents();
        return *tela;
    }

    // Needs abre() first. The row is not scrolled to, so it has to be in view already.
    void marca(int linha)
    {
        ui::BandedGrid &grid = *tela->Grid_Compras;
        const QModelIndex tick = grid.model()->index(linha, grid.columnOf("SELECIONADO"));
        const QPoint centro = grid.visualRect(tick).center();
        // visualRect gives viewport coordinates, so the events go to the viewport and not to the
        // grid itself.
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, centro);
        QApplication::processEvents();
    }

    uitest::ScriptedDialogs dialogs;
    uitest::ScriptedModalShow modal;
    uitest::ExceptionRecorder excecoes;
    // Declared last and so destroyed first, while the scripted dialogs, the recorder and the
    // base's dm still exist.
    std::unique_ptr<TF_ConferenciaFisicaRedespacho> tela;
};

} // namespace

TEST_F(TelasDaPrincipal, LiberarReleasesTheTickedOrders)
{
    TF_ConferenciaFisicaRedespacho &t = abre();
    // The two ticks need rows 0 and 1, so the test stops here if the seeded orders are not listed.
    ASSERT_EQ(t.Qr_Compras->recordCount(), 3);
    marca(0);
    marca(1);
    ASSERT_TRUE(t.B_Liberar->isEnabled());
    dialogs.answer(true);
    modal.then([](QDialog &d) {
        // A cast to a reference throws if another window opens, so the handler cannot go on with
        // the wrong dialog.
        auto &liberar = dynamic_cast<TF_ConferenciaFisicaRedespachoLiberar &>(d);
        EXPECT_EQ(liberar.Q_LiberacaoConferenciaFisica.recordCount(), 2);
        // Typed in small letters and without a space: "abc1d23" has to reach the table as "ABC
        // 1D23".
        QTest::keyClicks(liberar.edtPlaca, "abc1d23");
        QTest::keyClicks(liberar.edtMotorista, "joao");
        auto *modelo = liberar.view_LiberacaoConferenciaFisica;
        modelo->setData(modelo->index(0, liberar.colunaChave()), chaveValida(1));
        modelo->setData(modelo->index(1, liberar.colunaChave()), chaveValida(2));
        liberar.B_Liberar->click();
        return int(QDialog::Rejected);
    });
    t.B_Liberar->click();
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    // Two orders released together share one conference, hence one distinct id for two rows.
    EXPECT_EQ(count("SELECT count(DISTINCT id_conferencia_fisica_oc) FROM norax_mat.liberacao_confere_fisica"), 1);
    EXPECT_EQ(text("SELECT string_agg(numero_ordem_compra || ' ' || placa_veiculo, ',' ORDER BY 1) "
                   "FROM norax_mat.liberacao_confere_fisica"),
              "1 ABC 1D23,2 ABC 1D23");
}

TEST_F(TelasDaPrincipal, ConferirOnTheRedispatchTabClosesTheCountAndRefreshesTheList)
{
    // Only order 3 becomes a redispatch, so the redispatch tab must list exactly one row.
    exec(QStringLiteral("UPDATE norax_mat.ordem_compra SET redespacho = 1 WHERE numero_ordem_compra = 3"));
    exec(QStringLiteral("INSERT INTO norax_mat.item_ordem_compra VALUES (2026, 3, 1, 10, 5, 1)"));
    TF_ConferenciaFisicaRedespacho &t = abre();
    t.PgC_Suprimentos->setCurrentWidget(t.TabS_Redespachos);
    QApplication::processEvents();
    ASSERT_EQ(t.Q_Redespacho->recordCount(), 1);
    EXPECT_FALSE(t.B_Liberar->isEnabled());
    EXPECT_FALSE(t.B_Recibo->isEnabled());
    // Stays -1 if the handler never runs, which then fails the comparison with 1 below.
    int listadasDurante = -1;
    modal.then([&](QDialog &d) {
        auto &detalhe = dynamic_cast<TF_ConferenciaFisicaRedespachoDetalhe &>(d);
        EXPECT_EQ(detalhe.Q_ItemOrdemCompra.recordCount(), 1);
        // Column 3, the fourth, takes the counted quantity. The 4.0 set here comes back as
        // "4.0000", and after the situation "F" the query reads "F4.0000".
        detalhe.View_ItensOrdemCompra->setData(detalhe.View_ItensOrdemCompra->index(0, 3), 4.0);
        detalhe.B_Conferir->click();
        // Read while the detail window is still open, before the main screen's click handler goes
        // on.
        listadasDurante = t.Q_Redespacho->recordCount();
        return int(QDialog::Rejected);
    });
    t.B_Conferir->click();
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    EXPECT_EQ(text("SELECT situacao_redespacho || quantidade_conferida FROM norax_mat.ordem_compra oc "
                   "JOIN norax_mat.ordem_compra_redespacho r USING (ano_ordem_compra, numero_ordem_compra)"),
              "F4.0000");
    // Closed: listed under "Conferência Física", which the redispatch list shows by default.
    EXPECT_EQ(listadasDurante, 1);
    EXPECT_EQ(t.Q_Redespacho->fieldByName("SITUACAO").asString(), "F");
}

TEST_F(TelasDaPrincipal, ReciboPreviewsTheCurrentConference)
{
    // Conference 600 has 2 of material 10 counted for order 1. The release row below ties the same
    // order to it.
    criaConferencia(600, 1, {{10, 2}});
    exec(QStringLiteral("INSERT INTO norax_mat.liberacao_confere_fisica (id_liberacao_confere_fisica, "
                        "ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc) VALUES (1, 2026, 1, 600)"));
    TF_ConferenciaFisicaRedespacho &t = abre();
    t.CkB_ConferidoCompra->setChecked(true);
    t.B_Localiza->click();
    QApplication::processEvents();
    // The receipt is made for the current row, so order 1 has to be current before the button is
    // used.
    ASSERT_TRUE(t.Qr_Compras->locate("NUMERO_ORDEM_COMPRA", 1));
    ASSERT_EQ(t.Qr_Compras->fieldByName("SITUACAO_COMPRA").asString(), SituacaoConferencia::Compra::Conferido);
    ASSERT_TRUE(t.B_Recibo->isEnabled());
    int paginas = 0;
    auto mostra = [&](QDialog &d) {
        // A flag of 0 or 1 and not a number of pages; the second preview overwrites what the first
        // one set.
        paginas = dynamic_cast<ui::TF_Preview &>(d).Executed ? 1 : 0;
        return int(QDialog::Rejected);
    };
    modal.then(mostra);
    t.B_Recibo->click();
    // A queued handler serves one window, so the second preview needs its own.
    modal.then(mostra);
    t.B_Recibo->click();
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(modal.shownClasses.count("ui::TF_Preview"), 2);
    // Two previews but one read of the logo: the second has to reuse what the first one loaded.
    EXPECT_EQ(ReciboConferencia::DaTela(t, dm.Database1).leiturasLogotipo(), 1);
}
