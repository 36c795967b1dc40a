// The label printing screen on the test database, with real label workers printing to a
// pseudo-terminal; a user's answers and messages go through the scripted Dialogs.
#include "IdiomaConferencia.h"
#include "ImprimeEtiquetaFixture.h"

#include "PrinterCapture.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "KeyboardUser.h"
#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "conference/TF_ConferenciaFisicaRedespachoImprimeEtiqueta.h"
#include "conference/TelasConferencia.h"
#include "db/Abort.h"
#include "db/DatasetModel.h"
#include "labels/LabelJob.h"
#include "labels/Spooler.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "ui/framework/BandedGrid.h"
#include "labels/VisualizacaoEtiqueta.h"
#include "labels/ZplRenderer.h"
#include "ui/framework/Dialogs.h"
#include "ui/framework/PageViewer.h"
#include "ui/framework/TF_Preview.h"
#include "ui/framework/WindowsColor.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using Tela = TF_ConferenciaFisicaRedespachoImprimeEtiqueta;
using Kind = ui::Dialogs::Kind;

// Starts with a space because it follows the layout's name in the warnings. When no layout is
// found the name is empty, and the text reads "Layout  - " with this directly after it.
const QString Caminho = QStringLiteral(
    " informado nos \"Parâmetros de Materiais -> aba Geral -> Layout Etiqueta Material\"");

} // namespace

TEST_F(ImprimeEtiqueta, ListsOnlyMaterialsWithABarCodeOutput)
{
    // The argument is the main screen's tab: 0 for purchases, 1 for redispatches.
    Tela &t = abre(0);
    // Purchases tab: the header carries no conference, so every conference of the order counts.
    EXPECT_EQ(materiais(), (QStringList{"10", "30"}));
    EXPECT_EQ(t.lblDocumentoOC->text(), QStringLiteral("2026/1"));
    EXPECT_EQ(campo(30, "TIPO_CODIGO_BARRA_DESCRICAO"), QStringLiteral("Prefixo 2"));
    EXPECT_EQ(campo(10, "TIPO_CODIGO_BARRA_DESCRICAO"), QStringLiteral("Simples"));
    EXPECT_EQ(campo(10, "QTDE_IMPRESSAO"), QStringLiteral("5"));
    EXPECT_EQ(campo(10, "PECAS"), QStringLiteral("1"));
    EXPECT_EQ(campo(10, "IMPRIMIR"), QStringLiteral("0"));

    // Redispatch tab: the order's conference from the main screen's row.
    m_tela.reset();
    Tela &r = abre(1);
    // Material 30 is gone because it belongs to another conference of the same order, which
    // counted only on the purchases tab.
    EXPECT_EQ(materiais(), QStringList{"10"});
    EXPECT_EQ(r.Edt_Documento->text(), QStringLiteral("4711"));
    EXPECT_EQ(r.lblSituacao->text(), QStringLiteral("Conferência Física"));
}

TEST_F(ImprimeEtiqueta, PiecesPerLabel)
{
    Tela &t = abre();
    ui::BandedGrid &g = *t.grdRecepcaoFisicaMaterial;
    // A user types "Peças" into the material's cell and presses Enter.
    auto pecas = [&](const QString &material, const QString &texto) {
        // The assertion ends this lambda alone, so after a failure here the test goes on to its
        // next check.
        ASSERT_NE(uitest::KeyboardUser::digitaSemSair(g, celula(material, "PECAS"), texto), nullptr);
        uitest::KeyboardUser::tecla(g, Qt::Key_Return);
    };

    pecas(QStringLiteral("10"), QStringLiteral("3"));
    // Material 10 has the simple bar-code type, which allows one piece per label. The 3 is put
    // back to 1 and the number of labels is not recalculated.
    EXPECT_EQ(dialogos.texts(Kind::Warning),
              QStringList{"Atenção! Não é permitido informar mais do que uma Peça para Etiquetas Simples."});
    EXPECT_EQ(campo(10, "PECAS"), "1");
    EXPECT_EQ(campo(10, "QTDE_IMPRESSAO"), "5");

    pecas(QStringLiteral("30"), QStringLiteral("3"));
    // Material 30 has a prefix type and accepts several pieces. Its 10 counted units in labels of
    // 3 pieces give 3.33, so a fourth, partly filled label is needed.
    EXPECT_EQ(campo(30, "PECAS"), "3");
    EXPECT_EQ(campo(30, "QTDE_IMPRESSAO"), "4") << "10 / 3 rounds up";

    // 0 pieces would divide by zero: refused, the pieces return to 1 and the quantity stays.
    pecas(QStringLiteral("30"), QStringLiteral("0"));
    EXPECT_EQ(dialogos.texts(Kind::Warning).last(),
              QStringLiteral("Atenção! A quantidade de Peças deve ser maior que zero."));
    EXPECT_EQ(campo(30, "PECAS"), "1");
    // The quantity still belongs to the 3 pieces accepted earlier: resetting the pieces after a
    // refusal does not recalculate the labels. The next accepted value does, and 10 / 1 gives 10.
    EXPECT_EQ(campo(30, "QTDE_IMPRESSAO"), "4");

    // A letter: the cell's editor takes none, so Enter stores the 1 it kept, without a message;
    // the labels then follow one piece each.
    pecas(QStringLiteral("30"), QStringLiteral("x"));
    // Still the two warnings from before, the one for material 10 and the one for zero pieces.
    EXPECT_EQ(dialogos.shown.size(), 2);
    EXPECT_EQ(campo(30, "PECAS"), "1");
    EXPECT_EQ(campo(30, "QTDE_IMPRESSAO"), "10");
}

TEST(ImprimeEtiquetaRotinas, ArredondarQuantidade)
{
    // A fraction rounds up from a tenth on and is dropped below it: 10.1 gives 11, 10.05 gives 10,
    // and 0.09 gives no label at all. The case 10.1 is delicate, since as a double its fraction is
    // slightly under 0.1; a plain comparison of the fraction with 0.1 would return 10.
    const struct {
        double x;
        int esperado;
    } casos[] = {{10.0 / 3, 4}, {10.05, 10}, {10.1, 11}, {2.0, 2}, {0.09, 0}, {0.5, 1}};
    for (const auto &c : casos)
        EXPECT_EQ(Tela::ArredondarQuantidade(c.x), c.esperado) << c.x;
}

TEST(ImprimeEtiquetaRotinas, ClarearCor)
{
    // A grey keeps no hue: the luminance alone, 216 and 229 on the 0..240 scale.
    EXPECT_EQ(Tela::ClarearCor(QColor(100, 100, 100), 85), QColor(229, 229, 229));
    // The expected greys follow from taking the percentage of 255 and reading the result on the
    // 240 scale. 85 gives 216, and 216 * 255 / 240 is 229; 90 gives 229, and 229 * 255 / 240 is
    // 243, both with the fraction cut off.
    EXPECT_EQ(Tela::ClarearCor(QColor(100, 100, 100), 90), QColor(243, 243, 243));
    EXPECT_EQ(Tela::ClarearCor(QColor(100, 100, 100), 150), QColor(255, 255, 255)) << "clamped to 100";
    // The header yellow keeps its hue and becomes lighter.
    const QColor amarelo = ui::windowsColor(8454143);
    const QColor claro = Tela::ClarearCor(amarelo, 85);
    // Red and green are already at their maximum, so the lighter tone can show in blue alone.
    EXPECT_EQ(claro.red(), 255);
    EXPECT_EQ(claro.green(), 255);
    EXPECT_GT(claro.blue(), amarelo.blue());
}

TEST_F(ImprimeEtiqueta, GridColoursOfTheLabelColumns)
{
    Tela &t = abre();
    ui::BandedGrid &g = *t.grdRecepcaoFisicaMaterial;
    // Columns 4 to 7 form the label band. In it the first row takes the lighter tone, 90, and the
    // second row 85, which gives the stripes.
    const QModelIndex par = t.view_RecepcaoFisicaMaterial->index(0, 4);
    const QModelIndex impar = t.view_RecepcaoFisicaMaterial->index(1, 6);
    const QColor amarelo = ui::windowsColor(8454143);
    EXPECT_EQ(g.cellStyle(par).background, Tela::ClarearCor(amarelo, 90));
    EXPECT_EQ(g.cellStyle(impar).background, Tela::ClarearCor(amarelo, 85));
    // Column 0 lies outside the label band and has a plain colour of its own, even on the second
    // row.
    EXPECT_EQ(g.cellStyle(t.view_RecepcaoFisicaMaterial->index(1, 0)).background, ui::windowsColor(15593713));
}

// The port box starts with the port of the user's PORT.INI; one left in the working folder is
// not read (how PORT.INI is found and read: tests/labels/PortIniTest.cpp).
TEST_F(ImprimeEtiqueta, PortFile)
{
    // Two separate folders, so that the value found in the port box tells which file was read.
    QTemporaryDir config, trabalho;
    ASSERT_TRUE(config.isValid() && trabalho.isValid());
    const auto grava = [](const QString &caminho, const QByteArray &conteudo) {
        // Creates the parent folders first, which the second file needs: its "conferencia" folder
        // does not exist yet in the new temporary folder.
        QDir().mkpath(QFileInfo(caminho).path());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    };
    grava(trabalho.filePath(QStringLiteral("PORT.INI")), "PORTA= COM3\n");
    // The environment and the working folder belong to the whole process, so both are remembered
    // here and put back at the end, or the tests after this one would run with them.
    const QByteArray xdgAntes = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString antes = QDir::currentPath();
    QDir::setCurrent(trabalho.path());

    EXPECT_EQ(abre().cbPorta->currentText(), QString()) << "the working folder's PORT.INI was read";
    // The port is looked up when a screen opens, so the second file needs a new screen to be
    // noticed.
    m_tela.reset();
    grava(config.filePath(QStringLiteral("conferencia/PORT.INI")), "PORTA= LPT2\n");
    EXPECT_EQ(abre().cbPorta->currentText(), QStringLiteral("LPT2"));

    QDir::setCurrent(antes);
    // A null QByteArray means the variable was not set, which differs from set but empty; it is
    // removed again rather than left behind as an empty value.
    if (xdgAntes.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdgAntes);
}

TEST_F(ImprimeEtiqueta, PrintingWarnings)
{
    Tela &t = abre();
    // Three attempts, each getting one step further: first no port, then a port without a ticked
    // material, then both, which leads to the question. The combined list of texts below proves
    // that order and that each attempt stops at its first problem.
    t.B_ImprimirClick();
    t.cbPorta->setEditText(QStringLiteral("LPT1"));
    t.B_ImprimirClick();
    ASSERT_NO_FATAL_FAILURE(marca(10));
    // Has to be queued before the call that asks.
    dialogos.answer(false);
    t.B_ImprimirClick();
    EXPECT_EQ(dialogos.texts(), (QStringList{"A porta de impressão não foi selecionada!",
                                             "Nenhum Material foi selecionado para impressão!",
                                             "Deseja enviar os dados para impressora?"}));
    // A "no" starts no worker.
    EXPECT_EQ(TGeraEtiquetaTesteira::trabalhosEmAndamento(), 0);
}

TEST_F(ImprimeEtiqueta, LayoutChecksStopThePrinting)
{
    // The layout that passes the checks: it takes the quantity as a parameter, returns
    // codigo_barras and puts both "(2)" and "(Q)" in it. The cases below each break one of these
    // conditions or the layout's own record.
    const QString bom = QStringLiteral("SELECT concat('(2)', CAST(:codigo_produto AS text), '(Q)', "
                                       "CAST(:QUANTIDADE AS text)) AS codigo_barras");
    // In order: no layout configured, layout inactive, parameter not recognised, query that the
    // database rejects, result column missing. In the third case :QUANTIDADE is present but
    // followed by a :: cast, and the expected warning says the parameter is missing; the good
    // layout writes CAST(... AS text) instead.
    const struct {
        std::function<void()> prepara;
        QString mensagem;
    } casos[] = {
        {[this] { exec(QStringLiteral("DELETE FROM norax_mat.parametro_materiais")); },
         "Atenção! Verifique o Layout  - " + Caminho + ", ele não foi encontrado."},
        {[this, bom] { layout(bom, 0); }, "Layout (900 - Material) encontra-se inativo!!"},
        {[this] { layout(QStringLiteral("SELECT :QUANTIDADE::text AS codigo_barras")); },
         "Atenção! Verifique o Layout 900 - Material" + Caminho + ", ele não possui o parâmetro \"QUANTIDADE\"."},
        {[this] { layout(QStringLiteral("SELECT x FROM nada WHERE :QUANTIDADE = 1")); },
         "O Layout (900 - Material) encontra-se inválido!\rErro retornado: "},
        {[this] { layout(QStringLiteral("SELECT CAST(:QUANTIDADE AS text) AS outro")); },
         "Atenção! Verifique o Layout 900 - Material" + Caminho + ", ele não possui o campo \"codigo_barras\"."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // Puts the good layout back before each case spoils it, so a case does not inherit the
        // damage of the one before. The first case also deletes the material parameters, and the
        // later ones expect the layout to be found again.
        layout(bom);
        c.prepara();
        dialogos.shown.clear();
        Tela &t = abre();
        t.cbPorta->setEditText(QStringLiteral("LPT1"));
        ASSERT_NO_FATAL_FAILURE(marca(10));
        // Answered yes, so a declined question cannot be what stops the printing.
        dialogos.answer(true);
        t.grdRecepcaoFisicaMaterial->setFocus();
        try {
            // Called directly and not through a mouse click, so that the Abort comes straight to
            // this catch.
            t.B_ImprimirClick();
            ADD_FAILURE() << "the printing went on";
        } catch (const db::Abort &) {
        }
        const QStringList avisos = dialogos.texts(Kind::Warning);
        ASSERT_EQ(avisos.size(), 1);
        // Compared by its beginning, because the message for an invalid query ends with the
        // database's own error text.
        EXPECT_TRUE(avisos[0].startsWith(c.mensagem)) << avisos[0].toStdString();
        EXPECT_TRUE(dialogos.texts(Kind::Information).isEmpty());
        EXPECT_EQ(TGeraEtiquetaTesteira::trabalhosEmAndamento(), 0);
        // The abort leaves in the middle of the run over the items. The screen must still return
        // to the first row and let the grid follow the data again, or the user would face a frozen
        // list. Record numbers start at 1.
        EXPECT_EQ(t.Q_ItemConferenciaFisica.recNo(), 1) << "back on the first row";
        EXPECT_FALSE(t.Q_ItemConferenciaFisica.controlsDisabled());
    }
}

TEST_F(ImprimeEtiqueta, ItemsPrintOneLabelPerRequestOneAfterAnother)
{
    // A pseudo-terminal takes the printer's place: its slave path is given as the port, and what
    // the worker writes there is read back below.
    labeltest::Pty pty;
    Tela &t = abre();
    // The blanks around the path must not reach the device name; with them the port could not be
    // opened and nothing would be captured.
    t.cbPorta->setEditText(QStringLiteral("  ") + pty.slavePath() + QStringLiteral(" "));
    ASSERT_NO_FATAL_FAILURE(marca(10, 0)); // marked, no label
    // The arguments after the material are the number of labels and then the pieces on each: five
    // labels, each with "(Q)2".
    ASSERT_NO_FATAL_FAILURE(marca(30, 5, 2));
    dialogos.answer(true);
    t.B_ImprimirClick();
    EXPECT_EQ(dialogos.texts(Kind::Information), QStringList{"Impressão enviada!"});
    // "Impressão enviada!" says just that the job was handed over. The workers run on after the
    // click, so the output is complete only once they have finished.
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(60000));
    const QString saida = QString::fromUtf8(pty.read(2000));
    EXPECT_EQ(saida, QStringLiteral("(2)30(Q)2\r\n").repeated(5));
    // Messages of this kind come from the workers, for example when a port cannot be opened.
    EXPECT_TRUE(dialogos.texts(Kind::StandardMessage).isEmpty());
}

TEST_F(ImprimeEtiqueta, LayoutWithoutQuantityCodeStopsAtTheFirstItemWithSeveralLabels)
{
    labeltest::Pty pty;
    // Has "(2)" but not "(Q)". That is accepted for an item with one label and refused for an item
    // with several, so the order of the two marked materials matters here.
    layout(QStringLiteral("SELECT concat('(2)', CAST(:QUANTIDADE AS text)) AS codigo_barras"));
    Tela &t = abre();
    t.cbPorta->setEditText(pty.slavePath());
    ASSERT_NO_FATAL_FAILURE(marca(10, 1));
    ASSERT_NO_FATAL_FAILURE(marca(30, 2));
    dialogos.answer(true);
    // The items are checked one by one as they are printed, not all beforehand: material 10 has
    // been sent by the time material 30 is refused.
    EXPECT_THROW(t.B_ImprimirClick(), db::Abort);
    EXPECT_EQ(dialogos.texts(Kind::Warning),
              QStringList{"Atenção! Verifique o Layout 900 - Material" + Caminho +
                          ", ele no campo codigo_barras não possui os campos \"(2)\" e \"(Q)\"."});
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(60000));
    // The printed 1 is the number of pieces on the label, which :QUANTIDADE carries; the layout
    // does not print the material.
    EXPECT_EQ(QString::fromUtf8(pty.read(2000)), QStringLiteral("(2)1\r\n")) << "the first item kept its label";
}

TEST_F(ImprimeEtiqueta, BlankPortReachesTheRequestEmpty)
{
    Tela &t = abre();
    ui::BandedGrid &g = *t.grdRecepcaoFisicaMaterial;
    // A user ticks material 10, types one label, and blanks over the port.
    const QString material = QStringLiteral("10");
    // The quantity is typed before the tick, and Enter posts it, so the row already holds one
    // label when it is marked.
    ASSERT_NE(uitest::KeyboardUser::digitaSemSair(g, celula(material, "QTDE_IMPRESSAO"), QStringLiteral("1")), nullptr);
    uitest::KeyboardUser::tecla(g, Qt::Key_Return);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(celula(material, "IMPRIMIR")).center());
    EXPECT_EQ(campo(10, "IMPRIMIR"), "1");
    QLineEdit *porta = t.cbPorta->lineEdit();
    QTest::mouseClick(porta, Qt::LeftButton);
    porta->selectAll();
    // Replaces the selected text with three blanks. The screen's test for a missing port lets them
    // pass, unlike the empty text in PrintingWarnings, and the blanks are cut off later, on the
    // way to the worker.
    QTest::keyClicks(porta, QStringLiteral("   "));
    dialogos.answer(true);
    QTest::mouseClick(t.B_Imprimir, Qt::LeftButton);
    EXPECT_EQ(dialogos.texts(Kind::Information), QStringList{"Impressão enviada!"});
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(60000));
    // The worker cannot open an empty port: its message, not the screen's warning.
    EXPECT_TRUE(dialogos.texts(Kind::Warning).isEmpty());
    EXPECT_EQ(dialogos.texts(Kind::StandardMessage).size(), 1);
}

TEST_F(ImprimeEtiqueta, MainScreensLabelActionOpensTheScreen)
{
    // Empties the set of installed screens and keeps the former one, so that the entry used below
    // can only be the one that instalar() adds.
    TelasConferencia antes = installTelasConferencia(TelasConferencia{});
    Tela::instalar();
    {
        // The inner block ends the main screen and the scripted modal before the former set is
        // installed again.
        TF_ConferenciaFisicaRedespacho principal;
        uitest::ScriptedModalShow modal;
        bool documentoVisivel = false;
        // Neither 0 nor 1, so a screen that was never reached cannot be mistaken for one that
        // received a value.
        int redespacho = -1;
        modal.then([&](QDialog &d) {
            // Gives null when some other dialog is shown; the variables then keep their starting
            // values and the checks below fail without a crash.
            auto *tela = qobject_cast<Tela *>(&d);
            if (tela) {
                // Copied out here, while the dialog exists; after the call the test looks at these
                // copies and not at the screen.
                documentoVisivel = tela->pnlDocumento->isVisibleTo(tela);
                redespacho = tela->Redespacho;
            }
            return int(QDialog::Rejected);
        });
        // What the main screen hands over. The two values have to arrive unchanged in the label
        // screen, as its Redespacho field and as the visibility of its document panel.
        EntradaImprimeEtiqueta entrada;
        entrada.Redespacho = 1;
        entrada.pnlDocumentoVisivel = true;
        telasConferencia().ImprimeEtiqueta(principal, entrada);
        EXPECT_EQ(modal.shownClasses, QStringList{"TF_ConferenciaFisicaRedespachoImprimeEtiqueta"});
        EXPECT_EQ(modal.shownTitles, QStringList{"Detalhes Conferência Física de Suprimentos"});
        EXPECT_TRUE(documentoVisivel);
        EXPECT_EQ(redespacho, 1);
    }
    installTelasConferencia(std::move(antes));
}

TEST_F(ImprimeEtiqueta, PortPrnPrintsOnTheCurrentPrinter)
{
    // Needs a running print service; on a machine without one the test counts as skipped, not as
    // failed.
    if (!labeltest::CaptureQueue::available())
        GTEST_SKIP() << "no CUPS daemon";
    labeltest::CaptureQueue fila(QStringLiteral("Etiquetas"));
    // "PRN" names no printer itself, so the test's own queue has to be made the current one before
    // the printing starts.
    labels::Spooler::selecionarImpressora(fila.name());
    Tela &t = abre();
    t.cbPorta->setEditText(QStringLiteral("PRN"));
    ASSERT_NO_FATAL_FAILURE(marca(30, 2));
    dialogos.answer(true);
    t.B_ImprimirClick();
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(60000));
    // With no pieces given, marca() leaves one per label, hence "(Q)1" on both.
    EXPECT_EQ(QString::fromUtf8(fila.captured()), QStringLiteral("(2)30(Q)1\r\n").repeated(2));
    EXPECT_TRUE(dialogos.texts(Kind::StandardMessage).isEmpty());
}

TEST_F(ImprimeEtiqueta, AFractionalQuantityIsCheckedAsItIsAndPrintsTheLabelsShown)
{
    // Conferred weights: 1.4 shows one label but is more than one; 2.5 shows what the grid shows.
    exec(QStringLiteral("UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 1.4 "
                        "WHERE codigo_material = 10"));
    exec(QStringLiteral("UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 2.5 "
                        "WHERE codigo_material = 30"));
    // Hides the fixture's marca(), which also sets the number of labels. This one just clicks the
    // tick, so the quantity stays the fractional value that came from the count.
    auto marca = [](Tela &t, int linha) {
        ui::BandedGrid &g = *t.grdRecepcaoFisicaMaterial;
        const QModelIndex celula = t.view_RecepcaoFisicaMaterial->index(
            linha, t.view_RecepcaoFisicaMaterial->columnOf(QStringLiteral("IMPRIMIR")));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(celula).center());
    };

    // A layout without "(Q)": the check sees 1.4, not the 1 shown.
    layout(QStringLiteral("SELECT concat('(2)', CAST(:QUANTIDADE AS text)) AS codigo_barras"));
    labeltest::Pty pty;
    Tela &t = abre();
    t.cbPorta->setEditText(pty.slavePath());
    // The rows are addressed by position below: 0 is material 10 with 1.4, and 1 is material 30
    // with 2.5.
    ASSERT_EQ(materiais(), (QStringList{"10", "30"}));
    // 1.4 is more than one label for the check, so the layout needs "(Q)" as well, although the
    // grid shows a 1.
    marca(t, 0);
    dialogos.answer(true);
    QTest::mouseClick(t.B_Imprimir, Qt::LeftButton);
    EXPECT_EQ(dialogos.texts(Kind::Warning),
              QStringList{"Atenção! Verifique o Layout 900 - Material" + Caminho +
                          ", ele no campo codigo_barras não possui os campos \"(2)\" e \"(Q)\"."});
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(60000));
    // The refusal came at the first item, so nothing at all reached the port.
    EXPECT_EQ(pty.read(300), QByteArray());

    // A good layout: as many labels as the grid shows for 2.5.
    layout(QStringLiteral("SELECT concat('(2)', CAST(:codigo_produto AS text), '(Q)', "
                          "CAST(:QUANTIDADE AS text)) AS codigo_barras"));
    // A new screen for the new layout; `t` is not used after this.
    m_tela.reset();
    dialogos.shown.clear();
    Tela &u = abre();
    u.cbPorta->setEditText(pty.slavePath());
    const QModelIndex qtde = u.view_RecepcaoFisicaMaterial->index(
        1, u.view_RecepcaoFisicaMaterial->columnOf(QStringLiteral("QTDE_IMPRESSAO")));
    // Read from the grid and not written as a number: the point is that the printed labels agree
    // with what the user sees, however 2.5 is rounded for display.
    const int mostradas = u.grdRecepcaoFisicaMaterial->displayText(qtde).toInt();
    // Keeps the comparison below from passing on no label or a single one.
    EXPECT_GE(mostradas, 2);
    marca(u, 1);
    dialogos.answer(true);
    QTest::mouseClick(u.B_Imprimir, Qt::LeftButton);
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(60000));
    EXPECT_EQ(QString::fromUtf8(pty.read(2000)), QStringLiteral("(2)30(Q)1\r\n").repeated(mostradas));
}

// ---- preview -------------------------------------------------------------------------------------

namespace {

// Adds to the label fixture what the preview tests need: a drawable template, a way to prove that
// nothing was written, and the user's two clicks.
class VisualizaEtiqueta : public ImprimeEtiqueta {
protected:
    // Layout 900 as a ZPL template at 203 dpi, with a command the preview cannot draw.
    void layoutZpl()
    {
        // layout() stores the data query first, and the update below then turns the same record
        // into a template. The accented name makes the preview deal with characters outside ASCII.
        layout(QStringLiteral("SELECT concat('(2)', CAST(:codigo_produto AS text), '(Q)', "
                              "CAST(:QUANTIDADE AS text)) AS codigo_barras, 'AÇÚCAR' AS nome"));
        // The <<NOME>> and <<CODIGO_BARRAS>> marks are filled from the query's columns of the same
        // names. ^PW400 and ^LL300 give the label size in dots, ^CI28 selects UTF-8, and ^MD10
        // sets the print darkness, which has no counterpart in a drawing.
        exec(QStringLiteral("UPDATE norax_ven.layout_exp SET novo_layout = 1, layout_etiqueta = :ZPL "
                            "WHERE id_layout_exp = 900"),
             {QStringLiteral("^XA^CI28^PW400^LL300^MD10^FO20,20^A0N,30,30^FD<<NOME>>^FS"
                             "^FO20,80^BY2^BCN,80,Y,N,N^FD<<CODIGO_BARRAS>>^FS^XZ")});
    }

    // Every row of the label tables and every sequence, so that a preview is seen to write
    // nothing at all.
    QString fotografia()
    {
        // Hashes the full content of each base table in the four schemas into one string, so two
        // equal strings mean equal data. Sequences are added because a number drawn from one is
        // not returned by a rollback and would leave no trace in the tables. One that was never
        // used has a null last_value, shown as '-'.
        return text(QStringLiteral(
            "SELECT string_agg(t.nome || '=' || md5(query_to_xml(format('SELECT * FROM %I.%I', "
            "       t.esquema, t.tabela), true, false, '')::text), ',' ORDER BY t.nome) "
            "  FROM (SELECT table_schema esquema, table_name tabela, "
            "               table_schema || '.' || table_name nome "
            "          FROM information_schema.tables "
            "         WHERE table_type = 'BASE TABLE' "
            "           AND table_schema IN ('norax_pcp', 'norax_ven', 'norax_pec', 'norax_mat')) t")) +
               text(QStringLiteral("SELECT string_agg(schemaname || '.' || sequencename || '=' || "
                                   "COALESCE(last_value::text, '-'), ',' ORDER BY 1) FROM pg_sequences"));
    }

    // A user picks the material's row with the mouse and clicks "&Visualizar".
    void visualiza(Tela &t, int material)
    {
        // indexOf() gives -1 for a material that is not listed, which the assertion catches before
        // it is used as a row.
        const int linha = materiais().indexOf(QString::number(material));
        ASSERT_GE(linha, 0);
        ui::BandedGrid &g = *t.grdRecepcaoFisicaMaterial;
        // Column 1, the material's name, makes the row current without touching the tick or
        // opening a quantity. The preview works from the current row and needs no tick.
        const QModelIndex celula = t.view_RecepcaoFisicaMaterial->index(linha, 1);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(celula).center());
        QTest::mouseClick(t.B_Visualizar, Qt::LeftButton);
    }
};

} // namespace

TEST_F(VisualizaEtiqueta, ShowsTheItemsNextLabelAsItPrintsAndWritesNothing)
{
    layoutZpl();
    Tela &t = abre();
    EXPECT_EQ(t.B_Visualizar->text(), QStringLiteral("&Visualizar"));
    // Taken once the screen is open, so that what opening it may do is not blamed on the preview.
    const QString antes = fotografia();

    uitest::ScriptedModalShow modal;
    QList<ui::TF_Preview::Imagem> imagens;
    QString observacoes;
    bool salvarPng = false;
    int paginas = 0;
    // The preview is examined from within the modal call, and the results are copied out for the
    // checks after it.
    modal.then([&](QDialog &d) {
        auto *preview = qobject_cast<ui::TF_Preview *>(&d);
        if (!preview)
            return int(QDialog::Rejected);
        imagens = preview->imagens();
        // isVisibleTo() tells whether the label would show with its dialog, even if the dialog
        // itself is not on the screen. A hidden label counts as no remarks.
        observacoes = preview->L_Observacoes->isVisibleTo(preview) ? preview->L_Observacoes->text()
                                                                   : QString();
        salvarPng = preview->B_SalvarPNG->isVisibleTo(preview);
        // The page count is asked after the pages have been generated.
        preview->ppViewer1->generate();
        paginas = preview->ppViewer1->pageCount();
        return int(QDialog::Rejected);
    });
    visualiza(t, 30);
    EXPECT_EQ(modal.shownClasses, QStringList{"ui::TF_Preview"});
    EXPECT_EQ(modal.shownTitles, QStringList{"Visualização da Etiqueta"});
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.value(0).text.toStdString();
    EXPECT_EQ(fotografia(), antes) << "no box number taken, nothing registered or marked";

    ASSERT_EQ(imagens.size(), 1);
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(salvarPng);
    EXPECT_EQ(imagens[0].dpi, 203);
    // One pixel per printer dot: ^PW400 and ^LL300 give 400 by 300.
    EXPECT_EQ(imagens[0].imagem.size(), QSize(400, 300)) << "^PW and ^LL";
    // The command that cannot be drawn is reported to the user and not dropped silently.
    EXPECT_TRUE(observacoes.contains(QStringLiteral("^MD"))) << observacoes.toStdString();

    // The same label printed for real: the preview drew exactly what the printer got.
    labeltest::Pty pty;
    t.cbPorta->setEditText(pty.slavePath());
    // A user types one label for material 30, presses Enter and ticks it.
    {
        using U = uitest::KeyboardUser;
        ui::BandedGrid &g = *t.grdRecepcaoFisicaMaterial;
        const int linha = int(materiais().indexOf(QStringLiteral("30")));
        db::DatasetModel &m = *t.view_RecepcaoFisicaMaterial;
        // The quantity goes down to one label, so that the captured output holds a single label to
        // compare with the single preview.
        ASSERT_TRUE(U::clicaCelula(g, m.index(linha, m.columnOf(QStringLiteral("QTDE_IMPRESSAO")))));
        ASSERT_NE(U::digitaSemSair(g, m.index(linha, m.columnOf(QStringLiteral("QTDE_IMPRESSAO"))), "1"), nullptr);
        U::tecla(g, Qt::Key_Return);
        ASSERT_TRUE(U::clicaCelula(g, m.index(linha, m.columnOf(QStringLiteral("IMPRIMIR")))));
        ASSERT_EQ(t.QuantidadeSelecionada(), 1);
    }
    dialogos.answer(true);
    QTest::mouseClick(t.B_Imprimir, Qt::LeftButton);
    ASSERT_TRUE(aguardaTrabalhosEtiqueta(60000));
    const QByteArray impresso = pty.read(2000);
    EXPECT_TRUE(impresso.contains("(2)30(Q)1")) << impresso.toStdString();
    // The captured bytes go through the renderer, and the two images are compared as a whole. The
    // comparison works because the preview used up no number: the printed label is still the
    // "next" one that was previewed.
    const labels::ZplResult r = labels::renderZpl(impresso);
    ASSERT_EQ(r.etiquetas.size(), 1);
    EXPECT_EQ(r.etiquetas[0].imagem, imagens[0].imagem);
}

TEST_F(VisualizaEtiqueta, FieldLayoutTextThatIsNotZplIsShownAsPlainText)
{
    Tela &t = abre(); // the fixture's field layout prints the bar-code text alone
    uitest::ScriptedModalShow modal;
    QList<ui::TF_Preview::Imagem> imagens;
    modal.then([&](QDialog &d) {
        if (auto *preview = qobject_cast<ui::TF_Preview *>(&d))
            imagens = preview->imagens();
        return int(QDialog::Rejected);
    });
    visualiza(t, 10);
    ASSERT_EQ(imagens.size(), 1);
    // The expected picture is built from the text a printer would receive, line end included, at
    // 203 dpi. Without ZPL in the text there is no template to take a size from.
    EXPECT_EQ(imagens[0].imagem, labels::ImagemDeTexto(QStringLiteral("(2)10(Q)1\r\n"), 203));
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_F(VisualizaEtiqueta, LayoutProblemsAreTheWarningsOfPrinting)
{
    exec(QStringLiteral("DELETE FROM norax_mat.parametro_materiais"));
    Tela &t = abre();
    uitest::ScriptedModalShow modal;
    // The handler is called directly so that the Abort reaches EXPECT_THROW; through a mouse click
    // it would have to pass Qt's event handling first.
    EXPECT_THROW(t.B_VisualizarClick(), db::Abort);
    EXPECT_EQ(dialogos.texts(Kind::Warning),
              QStringList{"Atenção! Verifique o Layout  - " + Caminho + ", ele não foi encontrado."});
    // The check stopped before a preview window was opened.
    EXPECT_TRUE(modal.shownClasses.isEmpty());

    // A data query with no row for the material: nothing to show, said so.
    layout(QStringLiteral("SELECT CAST(:QUANTIDADE AS text) AS codigo_barras WHERE :codigo_produto = 0"));
    dialogos.shown.clear();
    m_tela.reset();
    visualiza(abre(), 10);
    EXPECT_EQ(dialogos.texts(Kind::StandardMessage).size(), 1) << "the layout's own message";
    EXPECT_TRUE(dialogos.texts(Kind::Warning).isEmpty()) << "said once";
    EXPECT_TRUE(modal.shownClasses.isEmpty());

    // A template whose data query has no row prints nothing, silently; the preview says so.
    layoutZpl();
    // Appending works because the query stored by layoutZpl() has no WHERE of its own.
    exec(QStringLiteral("UPDATE norax_ven.layout_exp SET sql = sql || ' WHERE false' WHERE id_layout_exp = 900"));
    dialogos.shown.clear();
    m_tela.reset();
    visualiza(abre(), 10);
    // The complete list of messages is compared, so a second message of another kind would fail
    // the test too.
    EXPECT_EQ(dialogos.texts(),
              QStringList{"O Layout não gerou nenhuma etiqueta para este Material!"});
    EXPECT_TRUE(modal.shownClasses.isEmpty());
}

namespace {

// The texts expected in one language, with the same numbers for the languages as in the session: 3
// English, 2 Spanish.
struct EtiquetaNoIdioma {
    int idioma;
    const char *titulo, *imprimir, *visualizar, *dica, *grupo, *situacao, *simples;
    // `rotulos` follows the order in which rotulosDaTela() collects the captions, and `colunas`
    // the order of the grid's eight columns.
    QStringList rotulos, bandas, colunas;
    // The messages of the printing steps in the order the test provokes them: no port, no
    // material, the question, and a missing layout.
    const char *semPorta, *semMaterial, *pergunta, *semLayout;
};

// The missing-layout texts quote the Portuguese menu path in brackets on purpose of the expected
// wording, so messages are compared exactly and not searched for leftover Portuguese.
const EtiquetaNoIdioma etiquetasNoIdioma[] = {
    {3, "Supplies Receiving Details", "&Print", "Pre&view", "Preview the material's next label",
     "   Purchase Order   ", "Counting", "Simple",
     {"Destination", "Supplier", "Issue Date", "Expected Delivery", "Document", "Status", "Document",
      "Series", "Port"},
     {"Received Material", "Label"},
     {"Material", "Name", "Unit", "Counted", "Pieces", "Type", "Quantity", "Print"},
     "The print port was not selected!", "No material was selected for printing!",
     "Send the data to the printer?",
     "Attention! Check the layout  -  set in \"Material Parameters -> General tab -> Material Label Layout\" "
     "(\"Parâmetros de Materiais -> aba Geral -> Layout Etiqueta Material\"): it was not found."},
    {2, "Detalles de la verificación física de suministros", "&Imprimir", "&Vista previa",
     "Vista previa de la próxima etiqueta del material", "   Orden de compra   ", "Verificación física",
     "Simple",
     {"Destino", "Proveedor", "Emisión", "Entrega prevista", "Documento", "Estado", "Documento", "Serie",
      "Puerto"},
     {"Recepción física de material", "Etiqueta"},
     {"Material", "Nombre", "Unidad", "Contado", "Piezas", "Tipo", "Cantidad", "Imprimir"},
     "¡No se seleccionó el puerto de impresión!", "¡No se seleccionó ningún material para imprimir!",
     "¿Desea enviar los datos a la impresora?",
     "¡Atención! Verifique el diseño  -  indicado en \"Parámetros de materiales -> pestaña General -> "
     "Diseño de etiqueta de material\" (\"Parâmetros de Materiais -> aba Geral -> Layout Etiqueta "
     "Material\"): no fue encontrado."},
};

// The captions of the screen's fields: the form rows' labels, then the plain labels beside the
// document and port boxes, in the order they were laid out.
QStringList rotulosDaTela(Tela &t)
{
    QStringList r;
    // Each form row needs an item in its label position, since its widget is read without a check;
    // a label that is not a QLabel is left out of the list.
    for (QFormLayout *formulario : t.findChildren<QFormLayout *>())
        for (int linha = 0; linha < formulario->rowCount(); ++linha)
            if (auto *l = qobject_cast<QLabel *>(formulario->itemAt(linha, QFormLayout::LabelRole)->widget()))
                r << l->text();
    // These two panels hold their captions outside a form. "Documento" therefore occurs twice in
    // the expected list, once from the form and once from the document panel.
    for (QWidget *painel : {t.pnlDocumento, t.pnlPorta})
        for (QLabel *l : painel->findChildren<QLabel *>())
            r << l->text();
    return r;
}

} // namespace

// A user's session switches to English or Spanish while the screen is open: every caption,
// header and message reads in that language, data keeps its form, and Portuguese comes back
// exactly as it was.
TEST_F(ImprimeEtiqueta, TheScreenFollowsTheSessionsLanguage)
{
    // Two translation contexts: the screen's own texts, and the situation names, which are
    // translated separately.
    const QStringList contextos{QStringLiteral("TF_ConferenciaFisicaRedespachoImprimeEtiqueta"),
                                QStringLiteral("SituacaoConferencia")};
    for (const EtiquetaNoIdioma &caso : etiquetasNoIdioma) {
        SCOPED_TRACE(caso.idioma);
        dialogos.clear();
        // Closes the screen of the previous language before a new session object is created.
        m_tela.reset();
        idioma::Sessao sessao;
        // Opened from the redispatch tab, where the situation reads "Conferência Física" and can
        // be followed through the languages.
        Tela &t = abre(1);
        // Lets pending events run first, so that the snapshot below shows the screen in its
        // settled state.
        QApplication::processEvents();
        ASSERT_EQ(t.lblSituacao->text(), QStringLiteral("Conferência Física"));
        // This index is read again after each switch. It stays usable only while the model keeps
        // its rows, so a language change that reset the model would break these checks.
        const QModelIndex tipo = t.view_RecepcaoFisicaMaterial->index(0, 5);
        ASSERT_EQ(tipo.data().toString(), QStringLiteral("Simples"));
        const QStringList portugues = idioma::textosVisiveis(t);

        sessao.muda(caso.idioma);
        const QSet<QString> fontes = idioma::textosPortugueses(caso.idioma, contextos);
        // Guards against an empty set, with which the search for leftover Portuguese would find
        // nothing to complain about.
        ASSERT_GT(fontes.size(), 30) << "the translations file was read";
        idioma::esperaSemPortugues(t, fontes);
        EXPECT_EQ(t.windowTitle(), QString::fromUtf8(caso.titulo));
        EXPECT_EQ(t.B_Imprimir->text(), QString::fromUtf8(caso.imprimir));
        EXPECT_EQ(t.B_Visualizar->text(), QString::fromUtf8(caso.visualizar));
        EXPECT_EQ(t.B_Visualizar->toolTip(), QString::fromUtf8(caso.dica));
        EXPECT_EQ(rotulosDaTela(t), caso.rotulos);
        EXPECT_EQ(t.findChild<QGroupBox *>()->title(), QString::fromUtf8(caso.grupo));
        ui::BandedHeader &cabecalho = *t.grdRecepcaoFisicaMaterial->bandedHeader();
        EXPECT_EQ((QStringList{cabecalho.bandCaption(0), cabecalho.bandCaption(1)}), caso.bandas);
        QStringList colunas;
        // Eight columns: four in the material band and four in the label band.
        for (int c = 0; c < 8; ++c)
            colunas << cabecalho.columnCaption(c);
        EXPECT_EQ(colunas, caso.colunas);
        EXPECT_EQ(t.lblSituacao->text(), QString::fromUtf8(caso.situacao));
        EXPECT_EQ(tipo.data().toString(), QString::fromUtf8(caso.simples));
        // The translation happens when the cell is displayed. The dataset field keeps the
        // Portuguese word, so code that reads the field is not affected by the language.
        EXPECT_EQ(campo(10, "TIPO_CODIGO_BARRA_DESCRICAO"), QStringLiteral("Simples")) << "the data stays";
        EXPECT_EQ(t.lblDocumentoOC->text(), QStringLiteral("2026/1")) << "data keeps its form";

        sessao.muda(1);
        EXPECT_EQ(idioma::textosVisiveis(t), portugues);
        EXPECT_EQ(tipo.data().toString(), QStringLiteral("Simples"));

        // A user prints in the language: without a port, without a material, then declines.
        sessao.muda(caso.idioma);
        // The port box is empty at this point, so the first click must stop at the port; typing
        // one lets the second click get as far as the missing material.
        t.B_Imprimir->click();
        QTest::keyClicks(t.cbPorta->lineEdit(), QStringLiteral("LPT1"));
        t.B_Imprimir->click();
        ASSERT_NO_FATAL_FAILURE(marca(10));
        dialogos.answer(false);
        t.B_Imprimir->click();
        EXPECT_EQ(dialogos.texts(Kind::Warning),
                  (QStringList{QString::fromUtf8(caso.semPorta), QString::fromUtf8(caso.semMaterial)}));
        EXPECT_EQ(dialogos.texts(Kind::Question), QStringList{QString::fromUtf8(caso.pergunta)});

        // The company has no label layout: the preview says so in the language.
        exec(QStringLiteral("DELETE FROM norax_mat.parametro_materiais"));
        // Removes the warnings of the printing steps, so that the list below holds the preview's
        // alone.
        dialogos.clear();
        EXPECT_THROW(t.B_VisualizarClick(), db::Abort);
        EXPECT_EQ(dialogos.texts(Kind::Warning), QStringList{QString::fromUtf8(caso.semLayout)});
        // Gives the company its layout back, so that the next language starts from the same data
        // as this one.
        layout(QStringLiteral("SELECT concat('(2)', CAST(:codigo_produto AS text), '(Q)', "
                              "CAST(:QUANTIDADE AS text)) AS codigo_barras"));
    }
}
