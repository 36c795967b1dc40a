// The framework's windows and messages in the host's language: a user's session switches to
// Spanish or English while the windows are open, and back to Portuguese.
#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"

#include "TestDatabase.h"

#include "data/LangDispatcher.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "ui/framework/BandReport.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/PageViewer.h"
#include "ui/framework/QtDialogs.h"
#include "ui/framework/TF_Erro.h"
#include "ui/framework/TF_MensagemPadrao.h"
#include "ui/framework/TF_PesquisaGlobal.h"
#include "ui/framework/TF_PesquisaGlobal5.h"
#include "ui/framework/TF_PesquisaGlobal5Report.h"
#include "ui/framework/TF_Preview.h"
#include "ui/framework/TF_ProcessarContabilizacaoInconsistencia.h"
#include "ui/framework/TF_Single_Form5.h"
#include "ui/framework/TNumEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace ui;
using Kind = ui::Dialogs::Kind;

namespace {

// The session's language; Portuguese again when the test ends, however it ends.
struct Sessao {
    LangDispatcher idioma;
    // The numbers used here are 1 for Portuguese, 2 for Spanish and 3 for English.
    void muda(int numero)
    {
        idioma.setActiveLanguage(numero);
        QCoreApplication::processEvents(); // the windows get their LanguageChange
    }
    ~Sessao() { muda(1); }
};

// The Spanish or the English of an expected text.
QString em(int idioma, const char *es, const char *en) { return QString::fromUtf8(idioma == 2 ? es : en); }

// Every text a user can read on a window: title, labels, buttons, tool tips, group and tab
// captions, list entries, header sections and bands, menu items.
QStringList textosVisiveis(QWidget &janela)
{
    // The texts are gathered in a fixed order of widgets, so two snapshots of the same window can
    // be compared as whole lists.
    QStringList textos;
    // Blank texts are left out. What stands in line edits and text boxes is not gathered either,
    // since that is the user's data or an error's own wording and not a caption.
    auto junta = [&](const QString &texto) {
        if (!texto.trimmed().isEmpty())
            textos << texto;
    };
    junta(janela.windowTitle());
    // findChildren returns only descendants, so the window is put in front by hand to have its own
    // tool tip read too.
    QList<QWidget *> widgets = janela.findChildren<QWidget *>();
    widgets.prepend(&janela);
    for (QWidget *w : widgets) {
        junta(w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            junta(label->text());
        if (auto *botao = qobject_cast<QAbstractButton *>(w))
            junta(botao->text());
        if (auto *grupo = qobject_cast<QGroupBox *>(w))
            junta(grupo->title());
        if (auto *abas = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < abas->count(); ++i)
                junta(abas->tabText(i));
        if (auto *lista = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < lista->count(); ++i)
                junta(lista->itemText(i));
        // The header paints its captions itself instead of using labels, so columns and bands are
        // asked for by index.
        if (auto *faixas = qobject_cast<BandedHeader *>(w)) {
            for (int i = 0; i < faixas->count(); ++i)
                junta(faixas->columnCaption(i));
            for (int b = 0; b < faixas->bandCount(); ++b)
                junta(faixas->bandCaption(b));
        }
    }
    // Menu items are actions, not widgets, and the walk above does not meet them.
    for (QAction *acao : janela.findChildren<QAction *>())
        junta(acao->text());
    return textos;
}

// A Portuguese text of the framework that the installed translation says otherwise (a text
// spelled alike in both languages, as "Zoom", cannot tell them apart).
bool textoPortugues(const QString &texto)
{
    // The contexts under which the framework's texts are looked up. A window whose context is not
    // listed here would have its leftover Portuguese go unnoticed.
    static const char *const contextos[] = {
        "QtDialogs", "SearchCondition", "BandReport", "HandlerGuard", "ui::PageViewer", "ui::TF_Erro",
        "ui::TF_Global_Form5", "ui::TF_MensagemPadrao", "ui::TF_PesquisaGlobal",
        "ui::TF_PesquisaGlobal5Report", "ui::TF_Preview", "ui::TF_ProcessarContabilizacaoInconsistencia",
        "ui::TF_Single_Form5"};
    // translate takes the source text as UTF-8 and hands it back unchanged when there is no entry.
    // With Spanish active, "&Sair" gives "&Salir" and counts as Portuguese, while "&Salir" itself
    // has no entry, comes back the same and does not.
    const QByteArray fonte = texto.toUtf8();
    for (const char *contexto : contextos)
        if (QCoreApplication::translate(contexto, fonte.constData()) != texto)
            return true;
    return false;
}

// The buttons of a window whose accelerators ("&S") clash, by their texts.
QStringList atalhosRepetidos(QWidget &janela)
{
    // Maps each accelerator letter to the last button text that used it. For example "&Sair"
    // followed by "&Salvar" both give 's' and are reported as "&Sair / &Salvar".
    QHash<QChar, QString> atalhos;
    QStringList repetidos;
    for (QAbstractButton *botao : janela.findChildren<QAbstractButton *>()) {
        const QString texto = botao->text();
        const qsizetype e = texto.indexOf(u'&');
        // Skips buttons without an accelerator, and a text that ends in the mark, where there is
        // no letter to read.
        if (e < 0 || e + 1 >= texto.size())
            continue;
        // Lower case, because Alt with a letter does not tell "&S" from "&s".
        const QChar tecla = texto.at(e + 1).toLower();
        if (atalhos.contains(tecla))
            repetidos << atalhos.value(tecla) + " / " + texto;
        atalhos.insert(tecla, texto);
    }
    return repetidos;
}

// What a switch to `idioma` and back must do to an open window: no Portuguese text left while
// in the other language (then `confere` checks some exact texts), and the very same texts again
// back in Portuguese.
void trocaIdioma(Sessao &sessao, QWidget &janela, int idioma, const std::function<void()> &confere)
{
    // The snapshot is taken as the Portuguese state, so the caller must have Portuguese active at
    // this point.
    const QStringList portugues = textosVisiveis(janela);
    sessao.muda(idioma);
    // Without an installed translation the lookup returns each text unchanged, nothing would count
    // as Portuguese, and the loop below would pass without testing anything.
    ASSERT_TRUE(textoPortugues("&Sair")) << "the translation is installed";
    const QStringList traduzidos = textosVisiveis(janela);
    for (const QString &texto : traduzidos)
        EXPECT_FALSE(textoPortugues(texto)) << "still in Portuguese on " << janela.objectName().toStdString()
                                             << ": " << texto.toStdString();
    // Guards against a window that reacts to nothing: at least one text must have changed.
    EXPECT_NE(traduzidos, portugues);
    EXPECT_EQ(atalhosRepetidos(janela), QStringList());
    // Runs while the other language is active. Whatever it changes among the visible texts it must
    // put back, because the whole list is compared with the first snapshot afterwards.
    confere();
    sessao.muda(1);
    EXPECT_EQ(textosVisiveis(janela), portugues);
}

// A screen with texts of its own: its traduzir() runs at construction and on every change of
// language, after the frame's texts are already in the new language.
class TelaDeExemplo : public TF_Single_Form5 {
public:
    // The screen calls traduzir() itself because a virtual call made in a base class constructor
    // does not reach the derived override. This is why the count is already 1 after construction.
    TelaDeExemplo()
    {
        setObjectName("TelaDeExemplo");
        traduzir();
    }
    int traducoes = 0;
    QString sairVisto;

protected:
    void traduzir() override
    {
        ++traducoes;
        // Keeps the frame's button caption as it stood at this moment. Had the frame been
        // translated later, the copy would still hold the old language and differ from the button.
        sairVisto = B_Sair->text();
    }
};

// Each test runs once per language number given at the end. The tests start in Portuguese and
// switch to idioma themselves.
class Idioma : public ::testing::TestWithParam<int> {
protected:
    Sessao sessao;
    uitest::ScriptedModalShow modal;
    uitest::ScriptedDialogs dialogs;
    int idioma = GetParam();
};

// A screen built while another language is active is born in it.
TEST_P(Idioma, TheFrameTranslatesItselfBeforeTheScreensTexts)
{
    TelaDeExemplo tela;
    TF_Global_Form5 semTitulo;
    // Gives this window a title of its own, while semTitulo keeps the frame's placeholder; the two
    // must behave differently when the language changes.
    tela.setWindowTitle("Amostra");
    tela.show();
    semTitulo.show();
    EXPECT_EQ(tela.traducoes, 1);

    trocaIdioma(sessao, tela, idioma, [&] {
        EXPECT_EQ(tela.B_Sair->text(), em(idioma, "&Salir", "&Exit"));
        EXPECT_EQ(tela.B_Sair->toolTip(), em(idioma, "Cerrar la pantalla", "Close the screen"));
        EXPECT_EQ(tela.Sair1->text(), em(idioma, "&Salir", "&Exit"));
        EXPECT_EQ(tela.sairVisto, tela.B_Sair->text()) << "the frame went first";
        EXPECT_EQ(tela.windowTitle(), "Amostra") << "a title of the screen's own is never replaced";
        // semTitulo is not the window being compared, so its title is checked by hand here and
        // again after the switch back.
        EXPECT_EQ(semTitulo.windowTitle(), em(idioma, "<Insertar un título>", "<Insert a Title>"));
    });
    // Three calls: one at construction, one for the switch to the other language and one for the
    // return to Portuguese.
    EXPECT_EQ(tela.traducoes, 3);
    EXPECT_EQ(semTitulo.windowTitle(), "<Inserir um Título>");

    // trocaIdioma ends in Portuguese, so the language is set again before the second screen is
    // built.
    sessao.muda(idioma);
    TelaDeExemplo nova;
    EXPECT_EQ(nova.B_Sair->text(), em(idioma, "&Salir", "&Exit"));
    EXPECT_EQ(nova.sairVisto, nova.B_Sair->text());
    // Esc still closes through the translated item.
    modal.then([&](QDialog &) {
        QTest::keyClick(&nova, Qt::Key_Escape);
        EXPECT_FALSE(nova.isVisible());
        return QDialog::Accepted;
    });
    // Esc has already closed the window inside the script, so its rejection is the result and not
    // the Accepted that the script returns.
    EXPECT_EQ(showModal(nova), QDialog::Rejected);
}

TEST_P(Idioma, MessageBoxesCarryTheModulesOwnButtons)
{
    // The real implementation is called directly, because the fixture's ScriptedDialogs would
    // answer without building a message box.
    QtDialogs real;
    modal.then([&](QDialog &dialog) {
        auto &caixa = static_cast<QMessageBox &>(dialog);
        EXPECT_EQ(caixa.windowTitle(), "Confirmação");
        EXPECT_EQ(caixa.button(QMessageBox::Yes)->text(), "&Sim");
        trocaIdioma(sessao, caixa, idioma, [&] {
            EXPECT_EQ(caixa.windowTitle(), em(idioma, "Confirmación", "Confirmation"));
            EXPECT_EQ(caixa.button(QMessageBox::Yes)->text(), em(idioma, "&Sí", "&Yes"));
            // Spanish and English share "&No", so one literal serves both runs.
            EXPECT_EQ(caixa.button(QMessageBox::No)->text(), "&No");
        });
        // Clicks Yes while its caption is translated, to show that question() judges the answer by
        // the button and not by its text. The language stays switched for the warning that
        // follows.
        sessao.muda(idioma);
        caixa.button(QMessageBox::Yes)->click();
        return 0;
    });
    EXPECT_TRUE(real.question("Deseja continuar?"));

    // Opened in the other language: its caption and its only button.
    modal.then([&](QDialog &dialog) {
        auto &caixa = static_cast<QMessageBox &>(dialog);
        EXPECT_EQ(caixa.windowTitle(), em(idioma, "Aviso", "Warning"));
        EXPECT_EQ(caixa.button(QMessageBox::Ok)->text(), em(idioma, "Aceptar", "OK"));
        EXPECT_EQ(caixa.text(), "Impressora offline") << "the caller's text as it came";
        return 0;
    });
    real.warning("Impressora offline");

    // Back to Portuguese, since trocaIdioma takes the texts it finds first as the Portuguese ones.
    sessao.muda(1);
    modal.then([&](QDialog &dialog) {
        auto &mensagem = static_cast<TF_MensagemPadrao &>(dialog);
        EXPECT_EQ(mensagem.btnOk->text(), "Ok");
        trocaIdioma(sessao, mensagem, idioma, [&] {
            EXPECT_EQ(mensagem.windowTitle(), em(idioma, "Mensaje", "Message"));
            EXPECT_EQ(mensagem.btnOk->text(), em(idioma, "Aceptar", "OK"));
            EXPECT_EQ(mensagem.btnSim->text(), em(idioma, "&Sí", "&Yes"));
            // The message belongs to the caller and stays as passed while the title and buttons
            // around it change.
            EXPECT_EQ(mensagem.lblMsg->text(), "Balança sem peso");
        });
        return 0;
    });
    MostrarMensagemPadrao("Balança sem peso", 20, false);
    // Scripts left in the queue would mean that their window did not open and that the checks
    // inside them were skipped without a failure.
    EXPECT_EQ(modal.pending(), 0);
}

TEST_P(Idioma, ExceptionDialogAndTheGuardsOwnMessage)
{
    TF_Erro erro; // no database: the raw text is shown
    modal.then([&](QDialog &) {
        trocaIdioma(sessao, erro, idioma, [&] {
            EXPECT_EQ(erro.windowTitle(), em(idioma, "Mensaje", "Message"));
            EXPECT_EQ(erro.SpeedButton1->text(), em(idioma, "&Aceptar", "&OK"));
            EXPECT_EQ(erro.Copiarinformaestcnicas1->text(),
                      em(idioma, "Copiar información técnica", "Copy technical information"));
            EXPECT_EQ(erro.Memo1->toPlainText(), "ORA-20001: Quantidade inválida") << "the error's own text";
            // The headings of the copied text follow the language at the time of copying, while
            // the error's text after them stays untouched.
            erro.Copiarinformaestcnicas1->trigger();
            EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
                em(idioma, "****** Mensaje mostrado ******\r\nORA-20001", "****** Message Shown ******\r\nORA-20001")));
        });
        return QDialog::Accepted;
    });
    erro.Translate(nullptr, std::runtime_error("ORA-20001: Quantidade inválida"));

    // The accounting path without a database, and an exception that is no std::exception.
    sessao.muda(idioma);
    // This time the dialog's message is the framework's own, because the list of inconsistencies
    // cannot be read without a connection, so it must come out in the active language.
    modal.then([&](QDialog &) {
        EXPECT_EQ(erro.Memo1->toPlainText(),
                  em(idioma, "Sin conexión con la base de datos.", "No connection to the database."));
        return QDialog::Accepted;
    });
    erro.Translate(nullptr, std::runtime_error("CTB_ONLINE"));
    // From here on the recorder receives what the guard reports, so no dialog has to be scripted.
    uitest::ExceptionRecorder recorder;
    QObject sender;
    // An int carries no message, so the guard must supply a text of its own, and that text is
    // translated.
    runGuarded(&sender, [] { throw 42; });
    EXPECT_EQ(recorder.messages, QStringList{em(idioma, "Error desconocido.", "Unknown error.")});
}

TEST_P(Idioma, PreviewToolbarZoomAndPageBox)
{
    BandReport relatorio;
    // Three records with a detail band so tall that each takes a page of its own, which gives
    // "Página 1 de 3". The band draws nothing, as only the page count matters.
    relatorio.setRecordCount(3);
    relatorio.setBand(BandReport::BandKind::Detail, 250, [](const BandReport::Context &) {});
    TF_Preview preview;
    modal.then([&](QDialog &) {
        EXPECT_EQ(preview.L_Status->text(), "Página 1 de 3");
        trocaIdioma(sessao, preview, idioma, [&] {
            EXPECT_EQ(preview.windowTitle(), em(idioma, "Vista previa", "Preview"));
            EXPECT_EQ(preview.B_Sair->text(), em(idioma, "&Salir", "&Exit"));
            EXPECT_EQ(preview.B_Imprime->text(), em(idioma, "&Imprimir", "&Print"));
            // The English mark sits on the D because "&Print" already takes the P;
            // atalhosRepetidos would report the clash.
            EXPECT_EQ(preview.B_SalvarPDF->text(), em(idioma, "Guardar &PDF", "Save P&DF"));
            EXPECT_EQ(preview.NumEdit1->toolTip(), em(idioma, "Ir a la página...", "Go to page ..."));
            // The Spanish text equals the Portuguese one, so on this label only the English run
            // can show a change.
            EXPECT_EQ(preview.L_Status->text(), em(idioma, "Página 1 de 3", "Page 1 of 3"));
            EXPECT_EQ(preview.AdrockComboBox1->itemText(1), em(idioma, "Página entera", "Whole Page"));
            EXPECT_EQ(preview.AdrockComboBox1->itemText(4), "25%");

            // A user picks the whole page by its caption in the language shown.
            preview.AdrockComboBox1->setFocus();
            // The entry is chosen by its translated caption. A viewer that compared captions with
            // the Portuguese words would not reach the whole page mode checked below.
            preview.AdrockComboBox1->setCurrentText(em(idioma, "Página entera", "Whole Page"));
            QApplication::processEvents();
            EXPECT_EQ(preview.ppViewer1->zoomMode(), PageViewer::ZoomMode::WholePage);
            // Normal size is a fixed percentage and not a mode of its own, so it gives the same
            // mode as the "50%" entry.
            preview.AdrockComboBox1->setCurrentText(em(idioma, "Tamaño normal", "Normal Size"));
            EXPECT_EQ(preview.ppViewer1->zoomMode(), PageViewer::ZoomMode::Percentage);
            preview.AdrockComboBox1->setCurrentText("50%");
            EXPECT_EQ(preview.ppViewer1->zoomMode(), PageViewer::ZoomMode::Percentage);
            preview.SpeedButton5->click();
            EXPECT_EQ(preview.L_Status->text(), em(idioma, "Página 2 de 3", "Page 2 of 3"));
            // Returns to the first page, since the status label is among the texts that
            // trocaIdioma compares with its first snapshot.
            preview.SpeedButton3->click();
        });
        return QDialog::Rejected;
    });
    preview.Execute(relatorio);
    EXPECT_EQ(modal.pending(), 0);
}

// Adds a table to search and a connection for the windows that read from the database; the
// language handling comes from the base fixture.
class IdiomaComBanco : public Idioma {
protected:
    void SetUp() override
    {
        // Three names contain "caixa" (rows 1, 4 and 5), but only rows 1 and 4 start with it once
        // case is ignored. Two hits therefore prove "starts with", where "contains" would find
        // three. The rows are all active, so the status filter hides none of them.
        testsupport::exec("DROP TABLE IF EXISTS idioma_material;"
                          "CREATE TABLE idioma_material (codigo numeric(10), nome varchar(60), ativo numeric(1));"
                          "INSERT INTO idioma_material VALUES (1, 'Caixa de papelão', 1), (2, 'Fita adesiva', 1),"
                          " (3, 'Copo de papel', 1), (4, 'caixa térmica', 1), (5, 'Tampa de caixa', 1)");
        conn.open(testsupport::conninfo());
    }
    db::Connection conn;
};

TEST_P(IdiomaComBanco, SearchDialogComparesTheOperatorNotItsCaption)
{
    TF_PesquisaGlobal5Report pesquisa(&conn);
    pesquisa.parametrosPesquisa.Sql = "SELECT codigo, nome, ativo FROM idioma_material";
    modal.then([&](QDialog &) {
        EXPECT_EQ(pesquisa.ComboBox2->currentText(), "Contendo");
        trocaIdioma(sessao, pesquisa, idioma, [&] {
            EXPECT_EQ(pesquisa.windowTitle(), em(idioma, "Búsqueda ", "Search "));
            EXPECT_EQ(pesquisa.B_Cancela->text(), em(idioma, "&Cancelar", "&Cancel"));
            EXPECT_EQ(pesquisa.B_Localiza->text(), em(idioma, "&Buscar", "&Find"));
            EXPECT_EQ(pesquisa.RadioMinuscula->text(), em(idioma, "Mi&núsculas", "&Lowercase"));
            EXPECT_EQ(pesquisa.chkInativos->text(), em(idioma, "Inactivos", "Inactive"));
            EXPECT_EQ(pesquisa.ComboBox2->currentText(), em(idioma, "Contiene", "Contains"));
            EXPECT_EQ(pesquisa.ComboBox2->itemText(0), em(idioma, "Comienza con", "Starts with"));

            // "Starts with" chosen from the keyboard, "caixa" typed, Enter.
            pesquisa.ComboBox2->setFocus();
            // Home moves to the first entry, whatever its caption in the current language.
            QTest::keyClick(pesquisa.ComboBox2, Qt::Key_Home);
            EXPECT_EQ(pesquisa.ComboBox2->currentIndex(), 0);
            pesquisa.Word_Search->setFocus();
            QTest::keyClicks(pesquisa.Word_Search, "caixa");
            QTest::keyClick(pesquisa.Word_Search, Qt::Key_Return);
            // The search must understand the operator although its caption is now Spanish or
            // English.
            EXPECT_EQ(pesquisa.Query->recordCount(), 2) << "Caixa de papelão and caixa térmica, not Tampa de caixa";

            // Neither active nor inactive: the dialog says so in the language shown.
            QTest::mouseClick(pesquisa.chkAtivos, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(Kind::Information),
                      QStringList{em(idioma, "¡Indique uno de los estados, \"Activo\" o \"Inactivo\"!",
                                     "Choose one of the statuses, \"Active\" or \"Inactive\"!")});
            // Ticks the box again, so that the dialog leaves this block with a valid choice.
            QTest::mouseClick(pesquisa.chkAtivos, Qt::LeftButton);
        });
        // The entry picked under the translated caption is still selected after the return to
        // Portuguese, now under its Portuguese name.
        EXPECT_EQ(pesquisa.ComboBox2->currentText(), "Iniciado");
        return QDialog::Rejected;
    });
    // The script ended with Rejected and chose no record, so Open reports false.
    EXPECT_FALSE(pesquisa.Open());
    EXPECT_EQ(modal.pending(), 0);

    // The older dialogs of the family, open but not searched.
    TF_PesquisaGlobal antiga(&conn);
    TF_PesquisaGlobal5 cinco(&conn);
    // The casts give both windows one common pointer type, which the braced list needs.
    for (QDialog *janela : {static_cast<QDialog *>(&antiga), static_cast<QDialog *>(&cinco)})
        janela->show();
    // Only antiga has its texts compared as a whole; cinco is open at the same time and is checked
    // by hand inside.
    trocaIdioma(sessao, antiga, idioma, [&] {
        EXPECT_EQ(antiga.windowTitle(), em(idioma, "Búsqueda", "Search"));
        EXPECT_EQ(antiga.RadioIniciado->text(), em(idioma, "Comienza con", "Starts with"));
        EXPECT_EQ(cinco.ComboBox2->itemText(2), em(idioma, "Contiene", "Contains"));
        // The item's data keeps the Portuguese word as the operator's fixed name, while the
        // caption at the same index is translated.
        EXPECT_EQ(cinco.ComboBox2->itemData(2).toString(), "Contendo");
    });
}

TEST_P(IdiomaComBanco, InconsistencyListAndItsPrintedCopy)
{
    TF_ProcessarContabilizacaoInconsistencia lista(conn);
    lista.Q_InconsistenciaReabrir();
    lista.show();
    trocaIdioma(sessao, lista, idioma, [&] {
        EXPECT_EQ(lista.windowTitle(), em(idioma, "Inconsistencias contables", "Accounting Inconsistencies"));
        EXPECT_EQ(lista.B_Imprime->text(), em(idioma, "&Imprimir", "&Print"));
        EXPECT_EQ(lista.B_Sair->text(), em(idioma, "&Salir", "&Exit"));
        EXPECT_EQ(lista.Grid_Inconsistencia->bandedHeader()->columnCaption(1), em(idioma, "Fecha", "Date"));
        EXPECT_EQ(lista.L_Total->text(), "Total: 0");

        // The PDF is made inside this block because the report takes its texts from the language
        // active while it is being printed.
        QTemporaryDir pasta;
        lista.relatorio()->savePdf(pasta.filePath("lista.pdf"));
        QProcess texto;
        texto.start("pdftotext", {"-layout", pasta.filePath("lista.pdf"), "-"});
        texto.waitForFinished(30000);
        const QString impresso = QString::fromUtf8(texto.readAllStandardOutput());
        // One text each from the title, the period, a column heading and the page number, so that
        // the different parts of the page are covered.
        for (const QString &esperado :
             {em(idioma, "Inconsistencias contables", "Accounting Inconsistencies"), em(idioma, "Período: ", "Period: "),
              em(idioma, "Descripción", "Description"), em(idioma, "Pág.: 1", "Page: 1")})
            EXPECT_TRUE(impresso.contains(esperado)) << esperado.toStdString() << "\n" << impresso.toStdString();
        // Read after savePdf, like the printed page; even the small word between the two dates has
        // to be translated.
        EXPECT_TRUE(lista.sPeriodoContabil.contains(em(idioma, " a ", " to ")));
    });
}

// Names the runs in the test report. gtest accepts only letters, digits and underscores here,
// hence the spelling without accents.
std::string nomeDoIdioma(const ::testing::TestParamInfo<int> &idioma)
{
    return idioma.param == 2 ? "Espanhol" : "Ingles";
}

INSTANTIATE_TEST_SUITE_P(EspanholEIngles, Idioma, ::testing::Values(2, 3), nomeDoIdioma);
// The derived fixture is a suite of its own, so its tests need their own instantiation; the line
// above does not cover them.
INSTANTIATE_TEST_SUITE_P(EspanholEIngles, IdiomaComBanco, ::testing::Values(2, 3), nomeDoIdioma);

} // namespace
