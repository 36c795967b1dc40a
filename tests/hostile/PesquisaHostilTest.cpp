// Hostile text typed or pasted into the search text of the search dialogs: the text is a value
// bound to the statement, found as the text it is.
#include "Hostile.h"

#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "TestDatabase.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "ui/framework/TF_PesquisaGlobal.h"
#include "ui/framework/TF_PesquisaGlobal2.h"
#include "ui/framework/TF_PesquisaGlobal5.h"
#include "ui/framework/TF_PesquisaGlobal5Report.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

class PesquisaHostil : public ::testing::TestWithParam<hostile::Valor> {
protected:
    void SetUp() override
    {
        hostile::preparaCanario();
        testsupport::exec(QStringLiteral(
            "DROP TABLE IF EXISTS public.hostil_material;"
            "CREATE TABLE public.hostil_material (codigo numeric(10), nome varchar(60));"
            "INSERT INTO public.hostil_material VALUES (1, 'Caixa de papelão'), (2, 'Cabo de aço'),"
            " (3, 'Ωμέγα мясо 肉 🐄'), (4, '''; DROP TABLE public.hostil_canario; --'),"
            " (5, 'Lote 2147483648'), (6, 'Fração 1,5'), (7, 'Fração 2.75')"));
        antes = hostile::estado();
        conn.open(testsupport::conninfo());
    }

    // The rows whose name holds the shown text, trimmed, in upper case as the dialogs compare.
    static int esperado(const QString &mostrado, const QString &prefixo, const QString &sufixo)
    {
        const QString texto = mostrado.trimmed();
        if (texto.contains(QChar(u'\0')))
            return 0; // no name holds a NUL
        QString literal = texto;
        literal.replace(u'\'', QStringLiteral("''"));
        return testsupport::scalar(QStringLiteral("SELECT count(*) FROM public.hostil_material WHERE "
                                                  "upper(nome) LIKE '%1' || upper('%2') || '%3'")
                                       .arg(prefixo, literal, sufixo))
            .toInt();
    }

    // Once the dialog shows, `prepara` sets its comparison as a user does, then a user puts the
    // value into the search text `texto` and presses Enter, or clicks `localiza` when given; the
    // dialog is then closed. `abre` opens the dialog modally. Fails the test
    // unless the search found the rows whose name holds the text shown, said nothing and changed
    // nothing.
    template <typename Dialogo>
    void busca(Dialogo &dialogo, QLineEdit *texto, QAbstractButton *localiza, const std::function<void()> &prepara,
               const std::function<void()> &abre)
    {
        QString mostrado;
        int linhas = -1;
        modal.then([&](QDialog &) {
            prepara();
            texto->setFocus();
            hostile::digita(texto, GetParam());
            mostrado = texto->text();
            if (localiza)
                QTest::mouseClick(localiza, Qt::LeftButton);
            else
                QTest::keyClick(texto, Qt::Key_Return);
            linhas = dialogo.Query->isActive() ? dialogo.Query->recordCount() : -1;
            return int(QDialog::Rejected);
        });
        abre();
        EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
        EXPECT_TRUE(dialogs.shown.isEmpty());
        // An empty text lists what the first list did: every named row.
        EXPECT_EQ(linhas, esperado(mostrado, QStringLiteral("%"), QStringLiteral("%")));
        hostile::confereIntacto(antes, {});
    }

    QString antes;
    db::Connection conn;
    uitest::ScriptedModalShow modal;
    uitest::ScriptedDialogs dialogs;
    uitest::ExceptionRecorder excecoes;
};

const QString Materiais = QStringLiteral("SELECT codigo, nome FROM public.hostil_material");

// A user picks "Contendo" in the comparison list.
void contendo(ui::TF_PesquisaGlobal5Report &dialogo)
{
    QComboBox *comparacao = dialogo.ComboBox2;
    const int indice = comparacao->findText(QStringLiteral("Contendo"));
    ASSERT_GE(indice, 0);
    comparacao->setFocus();
    while (comparacao->currentIndex() != indice)
        QTest::keyClick(comparacao, comparacao->currentIndex() < indice ? Qt::Key_Down : Qt::Key_Up);
}

} // namespace

// The module's search dialog, "Contendo" on the name, the text typed and Enter pressed.
TEST_P(PesquisaHostil, PesquisaGlobal5Report)
{
    ui::TF_PesquisaGlobal5Report dialogo(&conn);
    dialogo.parametrosPesquisa.Sql = Materiais;
    busca(dialogo, dialogo.Word_Search, nullptr, [] {}, [&] { dialogo.Open(); });
}

// The older dialogs of the family on the name column, "Contendo" chosen.
TEST_P(PesquisaHostil, PesquisaGlobal2)
{
    ui::TF_PesquisaGlobal2 dialogo(&conn);
    QVariant resultado;
    busca(dialogo, dialogo.Word_Search, nullptr, [&] { contendo(dialogo); },
          [&] { dialogo.Open(Materiais, 2, resultado, ui::pgStyle::pgWordSearch, 1, 2); });
}

TEST_P(PesquisaHostil, PesquisaGlobal5)
{
    ui::TF_PesquisaGlobal5 dialogo(&conn);
    QVariant resultado;
    busca(dialogo, dialogo.Word_Search, nullptr, [&] { contendo(dialogo); },
          [&] { dialogo.Open(Materiais, 2, resultado, 0, ui::pgStyle::pgWordSearch, 3, 2); });
}

// The oldest dialog: the word bound into the caller's LIKE, "Conteúdo" searching inside.
TEST_P(PesquisaHostil, PesquisaGlobal)
{
    ui::TF_PesquisaGlobal dialogo(&conn);
    dialogo.Query->setSql(QStringLiteral(
        "SELECT codigo, nome FROM public.hostil_material WHERE UPPER(nome) LIKE :WordSearch ORDER BY codigo"));
    dialogo.Query->paramByName(QStringLiteral("WordSearch")).setString(QStringLiteral("%"));
    dialogo.WordSearch = true;
    dialogo.ResultField = 2;
    busca(dialogo, dialogo.Edit_WordSearch, dialogo.B_Localiza, [&] { QTest::mouseClick(dialogo.RadioConteudo, Qt::LeftButton); },
          [&] { dialogo.Open(); });
}

INSTANTIATE_TEST_SUITE_P(Valores, PesquisaHostil, ::testing::ValuesIn(hostile::valores()), hostile::nome);
