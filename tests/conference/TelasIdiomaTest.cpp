// The release of arrivals and the redispatch count in the host's language: a user's session
// switches to Spanish or English while the screen is open and works it there; Portuguese comes
// back exactly as it was.
#include "IdiomaConferencia.h"
#include "TelasFixture.h"

#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "KeyboardUser.h"
#include "conference/model/SituacaoConferencia.h"
#include "conference/TF_ConferenciaFisicaRedespachoDetalhe.h"
#include "conference/TF_ConferenciaFisicaRedespachoLiberar.h"
#include "data/RotinasBanco.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using Kind = ui::Dialogs::Kind;

namespace {

// The screens here are opened with show() and worked directly, so only the message dialogs are
// scripted and no handler for modal windows is needed.
class TelasIdioma : public TelasTest {
protected:
    uitest::ScriptedDialogs dialogs;
    uitest::ExceptionRecorder excecoes;
};

// The tables below hold UTF-8 bytes, and the accented texts compare equal only when decoded as
// such.
QString utf8(const char *texto) { return QString::fromUtf8(texto); }

QStringList cabecalhos(ui::BandedGrid &grid)
{
    // Captions come in the model's column order, which is the order the expected lists must use.
    QStringList r;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        r << grid.bandedHeader()->columnCaption(c);
    return r;
}

// The captions of a window's fields (the labels that name a field, by a buddy or as a form
// row's label; the others show data), in the order they were laid out.
QStringList rotulos(QWidget &janela)
{
    // Labels with a buddy come first and form rows after them, so an expected list follows that
    // order and not the place on the screen. The passes are independent: a label that meets both
    // conditions is listed twice.
    QStringList r;
    for (QLabel *l : janela.findChildren<QLabel *>())
        if (l->buddy())
            r << l->text();
    for (QFormLayout *formulario : janela.findChildren<QFormLayout *>())
        for (int linha = 0; linha < formulario->rowCount(); ++linha)
            if (auto *l = qobject_cast<QLabel *>(formulario->itemAt(linha, QFormLayout::LabelRole)->widget()))
                r << l->text();
    return r;
}

// What the release screen must show in one language. idioma is the number given to Sessao::muda: 2
// for Spanish, 3 for English, while 1 brings Portuguese back. The strings are compared whole, with
// the accelerator marks of the buttons.
struct LiberarNoIdioma {
    int idioma;
    const char *titulo, *liberar, *placa, *motorista;
    QStringList colunas, bandas;
    const char *pergunta, *incompleto, *naoLiberadas;
};

// The incomplete-data message quotes the captions of the plate and driver fields, so a changed
// caption has to be changed in both places. The line breaks in the last message, a lone \r before
// the first order and \r\n after each one, are part of the comparison.
const LiberarNoIdioma liberacoes[] = {
    {3, "Check In for Receiving Count", "&Check In", "License Plate", "Driver",
     {"PO Year", "PO Number", "Supplier", "Access Key"}, {"Check-in", "Access Key"},
     "Check in the purchase orders for the receiving count?",
     "To confirm the check-in, enter \"License Plate\" and \"Driver\" and the access key of every "
     "purchase order!",
     "Purchase orders: \r2026/1\r\n2026/2\r\nwere not checked in because their status (at the time of "
     "the check-in) is other than \"Awaiting Arrival\"."},
    {2, "Registrar llegada para verificación física", "&Registrar llegada", "Placa del vehículo",
     "Conductor", {"Año OC", "Número OC", "Proveedor", "Clave de acceso"}, {"Llegada", "Clave de acceso"},
     "¿Confirma el registro de llegada de las órdenes de compra para la verificación física?",
     "Para confirmar la llegada es necesario ingresar los campos \"Placa del vehículo\" y "
     "\"Conductor\" y completar la clave de acceso en todas las órdenes de compra.",
     "No se registró la llegada de las órdenes de compra: \r2026/1\r\n2026/2\r\nporque su estado (en el "
     "momento del registro) era distinto de \"Pendiente de llegada\"."},
};

// What the redispatch count must show in one language. reabrir and fechar are two texts of the
// same button, for a closed and for an open count; conferenciaFisica and aguardando are the status
// label's texts for those two states.
struct DetalheNoIdioma {
    int idioma;
    const char *titulo, *reabrir, *fechar, *grupo;
    QStringList rotulos, colunas;
    const char *conferenciaFisica, *aguardando;
};

// The spaces around the group title belong to the caption and are compared too.
const DetalheNoIdioma detalhes[] = {
    {3, "Supplies Receiving Details", "Re&open", "&Finish", "   Purchase Order   ",
     {"Destination", "Supplier", "Issue Date", "Expected Delivery", "Document", "Status"},
     {"Material", "Name", "Unit", "Counted Qty"}, "Counting", "Pending"},
    {2, "Detalles de la verificación física de suministros", "Rea&brir", "&Finalizar", "   Orden de compra   ",
     {"Destino", "Proveedor", "Emisión", "Entrega prevista", "Documento", "Estado"},
     {"Material", "Nombre", "Unidad", "Cantidad contada"}, "Verificación física", "Pendiente"},
};

} // namespace

TEST_F(TelasIdioma, TheReleaseFollowsTheSessionsLanguage)
{
    // Inserted once, outside the loop: neither pass completes a release, so both languages can
    // work on the same conference.
    exec(QStringLiteral("INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc, "
                        "ano_ordem_compra, numero_ordem_compra, situacao) VALUES (500, 2026, 1, 'E')"));
    for (const LiberarNoIdioma &caso : liberacoes) {
        SCOPED_TRACE(caso.idioma);
        // The fixture serves both passes, so messages and answers left by the previous language
        // must go.
        dialogs.clear();
        // List 2 carries the orders the release screen will show. It is emptied first because the
        // previous pass left the same two orders in it, and filled before the screen is opened.
        LimpaClausulaIn(2);
        InsereClausulaIn(2, QStringLiteral("2026/1"));
        InsereClausulaIn(2, QStringLiteral("2026/2"));
        // Declared before the screen, so it outlives it. Each pass starts in Portuguese, which the
        // snapshot below depends on.
        idioma::Sessao sessao;
        TF_ConferenciaFisicaRedespachoLiberar tela(dm.Database1);
        // Both fields are set before show(). Since Liberado is not the awaited situation, a
        // complete and confirmed release still ends in the refusal that this test wants to read.
        tela.id_Conferencia_OC = 500;
        tela.situacao_OC = SituacaoConferencia::Compra::Liberado; // changed since it was listed
        tela.show();
        QApplication::processEvents();
        ASSERT_EQ(tela.Q_LiberacaoConferenciaFisica.recordCount(), 2);
        // Taken before the first change of language, as the reference for the return to
        // Portuguese.
        const QStringList portugues = idioma::textosVisiveis(tela);

        sessao.muda(caso.idioma);
        const QSet<QString> fontes = idioma::textosPortugueses(caso.idioma, idioma::Contextos);
        // With an empty set the search for leftover Portuguese would pass without having compared
        // anything.
        ASSERT_GT(fontes.size(), 40) << "the translations file was read";
        idioma::esperaSemPortugues(tela, fontes);
        EXPECT_EQ(tela.windowTitle(), utf8(caso.titulo));
        EXPECT_EQ(tela.B_Liberar->text(), utf8(caso.liberar));
        EXPECT_EQ(rotulos(tela), (QStringList{utf8(caso.placa), utf8(caso.motorista)}));
        ui::BandedGrid &grid = *tela.grd_LiberacaoConferenciaFisica;
        EXPECT_EQ(cabecalhos(grid), caso.colunas);
        // The grid has two header levels; the bands are read apart from the column captions
        // checked above.
        EXPECT_EQ((QStringList{grid.bandedHeader()->bandCaption(0), grid.bandedHeader()->bandCaption(1)}),
                  caso.bandas);

        // Going back finds texts that are translated once but not set again, or that come back in
        // another form than at the start.
        sessao.muda(1);
        EXPECT_EQ(idioma::textosVisiveis(tela), portugues);

        // A user releases in the language: first without the plate, then with everything.
        sessao.muda(caso.idioma);
        dialogs.answer(true);
        // Plate, driver and both access keys are still empty, so this click must end in the
        // warning about missing data.
        tela.B_Liberar->click();
        EXPECT_EQ(dialogs.texts(Kind::Warning), QStringList{utf8(caso.incompleto)});
        QTest::keyClicks(tela.edtPlaca, QStringLiteral("ABC1D23"));
        QTest::keyClicks(tela.edtMotorista, QStringLiteral("JOAO"));
        for (int linha = 0; linha < 2; ++linha) {
            // Row 0 gets the key with invoice number 1 and row 1 the key with number 2, so the two
            // keys differ.
            const QModelIndex celula = tela.view_LiberacaoConferenciaFisica->index(linha, tela.colunaChave());
            ASSERT_NE(uitest::KeyboardUser::digitaSemSair(grid, celula, chaveValida(linha + 1)), nullptr);
            // Return ends the edit, so that the key reaches its row before the next cell is typed
            // in or the button is clicked.
            uitest::KeyboardUser::tecla(grid, Qt::Key_Return);
        }
        // Drops the first warning. The comparisons below expect exactly one question and one
        // warning, both from the second click.
        dialogs.clear();
        dialogs.answer(true);
        tela.B_Liberar->click();
        EXPECT_EQ(dialogs.texts(Kind::Question), QStringList{utf8(caso.pergunta)});
        EXPECT_EQ(dialogs.texts(Kind::Warning), QStringList{utf8(caso.naoLiberadas)})
            << "compared by its code, the situation is not Aguardando Chegada in any language";
        // A refused release must leave no row behind, and the next language counts on the table
        // being empty as well.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norax_mat.liberacao_confere_fisica")), 0);
        EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    }
}

TEST_F(TelasIdioma, TheRedispatchCountFollowsTheSessionsLanguage)
{
    // Order 10 stays clear of the seeded orders 1 to 3. It starts as a redispatch already closed,
    // situation 'F', so that the screen opens offering to reopen it.
    exec(QStringLiteral(
        "INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, "
        "codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega, "
        "redespacho, situacao_redespacho, usuario_fechamento_redespacho, data_fechamento_redespacho) "
        "VALUES (2026, 10, 1, 1, '2026-12-05', 'S', '2026-12-01', 'X', '2026-12-20', 1, 'F', 'fulano', "
        "'2026-12-01')"));
    exec(QStringLiteral("INSERT INTO norax_mat.item_ordem_compra VALUES (2026, 10, 1, 10, 100, 1)"));
    // Runs after the order and its item are stored, because it generates the redispatch from them.
    exec(QStringLiteral("SELECT norax_mat.gera_ordem_compra_redespacho(2026, 10)"));

    for (const DetalheNoIdioma &caso : detalhes) {
        SCOPED_TRACE(caso.idioma);
        // Each pass ends with the count reopened, at 'P', so the order is closed again before the
        // next language.
        exec(QStringLiteral("UPDATE norax_mat.ordem_compra SET situacao_redespacho = 'F' "
                            "WHERE numero_ordem_compra = 10"));
        idioma::Sessao sessao;
        TF_ConferenciaFisicaRedespachoDetalhe tela(dm.Database1);
        // The key and the situation are handed over before show(). The "F" given here has to agree
        // with the row just updated.
        tela.ano_ordem_compra = 2026;
        tela.numero_ordem_compra = 10;
        tela.situacao_fechamento_redespacho = QStringLiteral("F");
        tela.show();
        QApplication::processEvents();
        // Confirms the starting point, a closed count shown in Portuguese, before the texts are
        // kept as the reference.
        ASSERT_EQ(tela.lblSituacao->text(), "Conferência Física");
        const QStringList portugues = idioma::textosVisiveis(tela);

        sessao.muda(caso.idioma);
        const QSet<QString> fontes = idioma::textosPortugueses(caso.idioma, idioma::Contextos);
        ASSERT_GT(fontes.size(), 40) << "the translations file was read";
        idioma::esperaSemPortugues(tela, fontes);
        EXPECT_EQ(tela.windowTitle(), utf8(caso.titulo));
        // The button reads as reopening because the count is closed; the same button is checked
        // again with its other text after the click.
        EXPECT_EQ(tela.B_Conferir->text(), utf8(caso.reabrir));
        EXPECT_EQ(rotulos(tela), caso.rotulos);
        EXPECT_EQ(tela.grpOrdemCompra->title(), utf8(caso.grupo));
        EXPECT_EQ(cabecalhos(*tela.Grid_ItensOrdemCompra), caso.colunas);
        EXPECT_EQ(tela.lblSituacao->text(), utf8(caso.conferenciaFisica));
        EXPECT_EQ(tela.lblDocumento->text(), "2026/10") << "data keeps its form";

        // Done while the count is still closed, since reopening changes the button and the status
        // and the snapshot would no longer match.
        sessao.muda(1);
        EXPECT_EQ(idioma::textosVisiveis(tela), portugues);

        // A user reopens the count in the language.
        sessao.muda(caso.idioma);
        // One click takes the order from 'F' to 'P' in the database.
        tela.B_Conferir->click();
        EXPECT_EQ(text(QStringLiteral("SELECT situacao_redespacho FROM norax_mat.ordem_compra "
                                      "WHERE numero_ordem_compra = 10")),
                  "P");
        // Texts set after the change of language must follow it too: in English the button goes
        // from "Re&open" to "&Finish" and the status from "Counting" to "Pending".
        EXPECT_EQ(tela.B_Conferir->text(), utf8(caso.fechar));
        EXPECT_EQ(tela.lblSituacao->text(), utf8(caso.aguardando));
        EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    }
}
