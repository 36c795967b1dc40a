// The purchase detail in the host's language: a user's session switches the language while the
// screen is open, or opens it in another language, and every text the screen shows and every
// message it gives follow; Portuguese comes back exactly as it was.
#include "ComprasDetalheFixture.h"
#include "CountSummary.h"
#include "KeyboardUser.h"

#include "data/LangDispatcher.h"
#include "db/Dataset.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

using Kind = ui::Dialogs::Kind;

namespace {

const char *const Contexto = "TF_ConferenciaFisicaRedespachoComprasDetalhe";

// The session's language for the length of a test; Portuguese again at its end, also when the
// test fails halfway. The open windows hear of a change through posted events, delivered here.
class Idioma {
public:
    explicit Idioma(int idioma) { muda(idioma); }
    ~Idioma() { muda(1); }
    void muda(int idioma)
    {
        m_dispatcher.setActiveLanguage(idioma);
        QApplication::processEvents();
    }

private:
    LangDispatcher m_dispatcher;
};

// Every text the screen shows, each under the place it is shown in (the same keys while the
// screen lives): window title, labels, buttons, group titles, tabs, tool tips, grid headers.
using Textos = std::vector<std::pair<QString, QString>>;

Textos textosVisiveis(TF_ConferenciaFisicaRedespachoComprasDetalhe &t)
{
    Textos r;
    r.emplace_back(QStringLiteral("título"), t.windowTitle());
    const QList<QWidget *> widgets = t.findChildren<QWidget *>();
    for (int i = 0; i < widgets.size(); ++i) {
        QWidget *w = widgets.at(i);
        const QString onde = QStringLiteral("%1 %2 %3").arg(i).arg(QLatin1String(w->metaObject()->className()),
                                                                  w->objectName());
        if (auto *l = qobject_cast<QLabel *>(w))
            r.emplace_back(onde, l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            r.emplace_back(onde, b->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            r.emplace_back(onde, g->title());
        if (auto *tabs = qobject_cast<QTabBar *>(w))
            for (int k = 0; k < tabs->count(); ++k)
                r.emplace_back(onde + QStringLiteral(" aba %1").arg(k), tabs->tabText(k));
        if (!w->toolTip().isEmpty())
            r.emplace_back(onde + QStringLiteral(" dica"), w->toolTip());
    }
    ui::BandedGrid &grid = *t.Grid_ItensOrdemCompra;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            r.emplace_back(QStringLiteral("coluna %1").arg(c), grid.bandedHeader()->columnCaption(c));
    return r;
}

// The header's field captions, in the grid's order (the labels of the group without a name).
QStringList rotulos(TF_ConferenciaFisicaRedespachoComprasDetalhe &t)
{
    QStringList r;
    for (QLabel *l : t.gbOrdemCompra->findChildren<QLabel *>())
        if (l->objectName().isEmpty())
            r << l->text();
    return r;
}

QStringList cabecalhos(TF_ConferenciaFisicaRedespachoComprasDetalhe &t)
{
    QStringList r;
    for (int c : {t.colunaMaterial(), t.colunaNome(), t.colunaUnidade(), t.colunaQuantidade()})
        r << t.Grid_ItensOrdemCompra->bandedHeader()->columnCaption(c);
    return r;
}

struct TelaNoIdioma {
    int idioma;
    const char *nome;
    const char *titulo, *gravar, *conferido, *recibo, *grupo, *legenda, *incluir, *excluir;
    QStringList rotulos;
    QStringList cabecalhos;
    const char *emConferencia; // the situation caption of a conference being checked in
};

const TelaNoIdioma telas[] = {
    {3, "English", "Supplies Receiving Details", "&Save", "&Finish Count", "&Receipt",
     "   Purchase Order   ", "Manual entry", "Add items not planned in the purchase order",
     "Delete items not planned in the purchase order",
     {"Destination", "Status", "Document", "Issue Date", "Expected Delivery", "Order Supplier",
      "Invoice Supplier", "NF-e Access Key", "License Plate", "Document", "Series"},
     {"Material", "Name", "Unit", "Counted Qty"},
     "Counting"},
    {2, "Spanish", "Detalles de la verificación física de suministros", "&Guardar", "&Finalizar",
     "&Recibo", "   Orden de compra   ", "Registro manual",
     "Agregar ítems no previstos en la orden de compra",
     "Eliminar ítems no previstos en la orden de compra",
     {"Destino", "Estado", "Documento", "Emisión", "Entrega prevista", "Proveedor OC",
      "Proveedor factura", "Clave de acceso NF-e", "Placa del vehículo", "Documento", "Serie"},
     {"Material", "Nombre", "Unidad", "Cantidad contada"},
     "En verificación"},
};

} // namespace

using ComprasDetalheIdiomaTest = ComprasDetalheFixture;

TEST_F(ComprasDetalheIdiomaTest, TheOpenScreenFollowsTheSessionsLanguage)
{
    int numero = 1100;
    for (const TelaNoIdioma &caso : telas) {
        SCOPED_TRACE(caso.nome);
        conferenciaLiberada(++numero, true);
        confere(numero, [&](Tela &t) {
            const Textos portugues = textosVisiveis(t);
            const QString data = t.lblEmissao->text();
            EXPECT_EQ(t.windowTitle(), "Detalhes Conferência Física de Suprimentos");
            EXPECT_EQ(t.B_Conferir->text(), "&Conferido");
            EXPECT_EQ(t.lblSituacao->text(), "Em Conferência");
            // The situation shows in the colour of its check box on the main screen.
            const QColor cor = principal->CkB_ConferenciaFisicaCompra->palette().color(QPalette::WindowText);
            EXPECT_EQ(t.lblSituacao->palette().color(QPalette::WindowText), cor);

            Idioma idioma(caso.idioma);
            EXPECT_EQ(LangDispatcher::installedLanguage(), caso.idioma);
            EXPECT_EQ(t.windowTitle(), QString::fromUtf8(caso.titulo));
            EXPECT_EQ(t.B_Gravar->text(), QString::fromUtf8(caso.gravar));
            EXPECT_EQ(t.B_Conferir->text(), QString::fromUtf8(caso.conferido));
            EXPECT_EQ(t.B_Recibo->text(), QString::fromUtf8(caso.recibo));
            EXPECT_EQ(t.gbOrdemCompra->title(), QString::fromUtf8(caso.grupo));
            EXPECT_EQ(rotulos(t), caso.rotulos);
            EXPECT_EQ(cabecalhos(t), caso.cabecalhos);
            EXPECT_EQ(t.lbLegenda->text(), QString::fromUtf8(caso.legenda));
            EXPECT_EQ(t.B_IncluirItemOC->toolTip(), QString::fromUtf8(caso.incluir));
            EXPECT_EQ(t.B_ExcluirItemOC->toolTip(), QString::fromUtf8(caso.excluir));
            EXPECT_EQ(t.lblSituacao->text(), QString::fromUtf8(caso.emConferencia));
            EXPECT_EQ(t.lblSituacao->palette().color(QPalette::WindowText), cor);
            // Data keeps its form: the date as in Brazil, names and the plate as stored.
            EXPECT_EQ(t.lblEmissao->text(), data);
            EXPECT_EQ(t.lblPlacaVeiculo->text(), QString("ABC1D%1").arg(numero));

            // No text on the screen is still one of its Portuguese texts (a word that is the
            // same in both languages, "Material", translates to itself); every text that was one
            // shows its translation, and the rest (data, the frame's own) did not come from here.
            const Textos traduzidos = textosVisiveis(t);
            EXPECT_EQ(traduzidos.size(), portugues.size());
            for (size_t i = 0; i < std::min(traduzidos.size(), portugues.size()); ++i) {
                const auto &[onde, texto] = traduzidos[i];
                SCOPED_TRACE(onde.toStdString() + ": " + texto.toStdString());
                EXPECT_EQ(onde, portugues[i].first);
                EXPECT_EQ(QCoreApplication::translate(Contexto, texto.toUtf8().constData()), texto)
                    << "still Portuguese";
                const QString origem = portugues[i].second;
                const QString traducao = QCoreApplication::translate(Contexto, origem.toUtf8().constData());
                if (traducao != origem) {
                    EXPECT_EQ(texto, traducao);
                }
            }

            idioma.muda(1);
            EXPECT_EQ(textosVisiveis(t), portugues);
            return int(QDialog::Rejected);
        });
    }
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join(" | ").toStdString();
}

// Opened in English: the messages are English, and "&Finish Count" closes the conference as
// "&Conferido" does (the button's meaning comes from the stored situation, not its caption).
TEST_F(ComprasDetalheIdiomaTest, OpenedInEnglishItsMessagesAreEnglishAndFinishCountCloses)
{
    Idioma idioma(3);
    const int id = conferenciaLiberada(1201, true);
    testsupport::exec(QString("INSERT INTO norax_mat.item_conferencia_fisica_oc (id_item_conferencia_fisica_oc,"
                              " id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra, codigo_material,"
                              " quantidade_conferida, origem) VALUES"
                              " (nextval('norax_mat.sq_item_conferencia_fisica_oc'), %1, %2, 1201, 9005, NULL, 'M')")
                          .arg(id)
                          .arg(Ano));

    // Refusals and a question, before anything was counted.
    confere(1201, [&](Tela &t) {
        EXPECT_EQ(t.windowTitle(), "Supplies Receiving Details");
        ui::BandedGrid &grid = *t.Grid_ItensOrdemCompra;
        const int q = t.colunaQuantidade();
        EXPECT_TRUE(uitest::KeyboardUser::clicaCelula(grid, grid.model()->index(linhaMaterial(t, 9001), q)));
        QTest::mouseClick(t.B_ExcluirItemOC, Qt::LeftButton);
        EXPECT_TRUE(uitest::KeyboardUser::clicaCelula(grid, grid.model()->index(linhaMaterial(t, 9005), q)));
        dialogs->answer(false);
        QTest::mouseClick(t.B_ExcluirItemOC, Qt::LeftButton);
        QTest::mouseClick(t.B_Conferir, Qt::LeftButton);
        EXPECT_TRUE(t.isVisible());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(dialogs->shown,
              (QList<uitest::ScriptedDialogs::Shown>{
                  {Kind::Warning, "Materials that come from the purchase order cannot be deleted"},
                  {Kind::Question, "Delete this record?"},
                  {Kind::Warning, "Attention! No \"Counted Qty\" was entered."}}));
    EXPECT_EQ(campoConferencia(id, "situacao"), "E");

    // An unplanned row: the lookup's hint, and a code that does not exist.
    dialogs->clear();
    confere(1201, [&](Tela &t) {
        QTest::mouseClick(t.B_IncluirItemOC, Qt::LeftButton);
        const int linha = t.Q_ItemConferenciaFisica->recNo() - 1;
        ui::BandedGrid &grid = *t.Grid_ItensOrdemCompra;
        grid.edit(grid.model()->index(linha, t.colunaMaterial()));
        QApplication::processEvents();
        auto *botao = grid.viewport()->findChild<QAction *>("cxEditRepository1ButtonItem1");
        EXPECT_NE(botao, nullptr);
        if (botao) {
            EXPECT_EQ(botao->toolTip(), "Find Material");
        }
        // A code typed into the open editor, then the next column.
        auto *editor = qobject_cast<QLineEdit *>(uitest::KeyboardUser::editorAberto(grid));
        EXPECT_NE(editor, nullptr);
        if (editor)
            QTest::keyClicks(editor, "424242");
        grid.setCurrentIndex(grid.model()->index(linha, t.colunaNome()));
        QApplication::processEvents();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(dialogs->texts(), QStringList{"Material not found."});

    // Counted, then "&Finish Count": the conference is closed.
    dialogs->clear();
    bool fechou = false;
    confere(1201, [&](Tela &t) {
        EXPECT_EQ(t.B_Conferir->text(), "&Finish Count");
        EXPECT_TRUE(t.conferirFecha());
        digitaCelula(t, linhaMaterial(t, 9001), t.colunaQuantidade(), "10");
        QTest::mouseClick(t.B_Conferir, Qt::LeftButton);
        fechou = !t.isVisible();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(fechou);
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(campoConferencia(id, "situacao"), "F");

    // Opened again it offers to reopen, in English, and reopening works the same way.
    confere(1201, [&](Tela &t) {
        EXPECT_EQ(t.B_Conferir->text(), "Re&open");
        EXPECT_EQ(t.lblSituacao->text(), "Counted");
        QTest::mouseClick(t.B_Conferir, Qt::LeftButton);
        EXPECT_EQ(t.B_Conferir->text(), "&Finish Count");
        EXPECT_EQ(t.lblSituacao->text(), "Counting");
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(campoConferencia(id, "situacao"), "E");
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join(" | ").toStdString();
}

// A count typed at the keyboard and saved with the toolbar button, the editor still open, in the
// session's language: in English the point is the decimal separator and a comma a thousands mark
// the edit refuses; in Portuguese and Spanish the point key gives the decimal comma. The number
// stored is the one the user read on the screen.
TEST_F(ComprasDetalheIdiomaTest, CountsAreTypedAndShownWithTheLanguagesDecimalSeparator)
{
    struct Caso {
        int idioma;
        const char *teclas;
        const char *gravada;
        const char *mostrada;
    } casos[] = {
        {3, "118.5", "9001=118.5000 9002=-", "118.5000"},
        {3, "118,5", "9001=1185.0000 9002=-", "1,185.0000"},
        {1, "118.5", "9001=118.5000 9002=-", "118,5000"},
        {1, "118,5", "9001=118.5000 9002=-", "118,5000"},
        {2, "1185,25", "9001=1185.2500 9002=-", "1.185,2500"},
    };
    int numero = 1300;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.teclas) + " in language " + std::to_string(c.idioma));
        Idioma idioma(c.idioma);
        ordem(++numero);
        const int id = conferencia(numero, "E");
        liberacao(numero, id, chave("11222333000181"));
        const bool aberta = confere(numero, [&](Tela &t) {
            const int q = t.colunaQuantidade();
            digitaSemSair(t, linhaMaterial(t, 9001), q, QString::fromLatin1(c.teclas));
            uitest::KeyboardUser::clica(*t.B_Gravar);
            ui::BandedGrid &grid = *t.Grid_ItensOrdemCompra;
            EXPECT_EQ(grid.displayText(grid.model()->index(linhaMaterial(t, 9001), q)), c.mostrada);
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(aberta);
        EXPECT_EQ(testsupport::countSummary(id), c.gravada);
        EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(" | ").toStdString();
    }
}
