// Hostile text typed or pasted into the search text of the search dialogs: the text is a value
// bound to the statement, found as the text it is.
#include "Hostil.h"

#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"
#include "TestDatabase.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "ui/framework/TF_PesquisaGlobal.h"
#include "ui/framework/TF_PesquisaGlobal5Report.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

class PesquisaHostil : public ::testing::TestWithParam<hostil::Valor> {
protected:
    void SetUp() override
    {
        hostil::preparaCanario();
        testsupport::exec(QStringLiteral(
            "DROP TABLE IF EXISTS public.hostil_material;"
            "CREATE TABLE public.hostil_material (codigo numeric(10), nome varchar(60));"
            "INSERT INTO public.hostil_material VALUES (1, 'Caixa de papelão'), (2, 'Cabo de aço'),"
            " (3, 'Ωμέγα мясо 肉 🐄'), (4, '''; DROP TABLE public.hostil_canario; --'),"
            " (5, 'Lote 2147483648'), (6, 'Fração 1,5'), (7, 'Fração 2.75')"));
        antes = hostil::estado();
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

    QString antes;
    db::Connection conn;
    uitest::ScriptedModalShow modal;
    uitest::ScriptedDialogs dialogs;
    uitest::ExceptionRecorder excecoes;
};

} // namespace

// The module's search dialog, "Contendo" on the name, the text typed and Enter pressed.
TEST_P(PesquisaHostil, PesquisaGlobal5Report)
{
    ui::TF_PesquisaGlobal5Report dialogo(&conn);
    dialogo.parametrosPesquisa.Sql = QStringLiteral("SELECT codigo, nome FROM public.hostil_material");
    QString mostrado;
    int linhas = -1;
    modal.then([&](QDialog &) {
        dialogo.Word_Search->setFocus();
        hostil::digita(dialogo.Word_Search, GetParam());
        mostrado = dialogo.Word_Search->text();
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
        linhas = dialogo.Query->isActive() ? dialogo.Query->recordCount() : -1;
        return int(QDialog::Rejected);
    });
    dialogo.Open();
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // An empty text lists what the first list did: every named row.
    EXPECT_EQ(linhas, esperado(mostrado, QStringLiteral("%"), QStringLiteral("%")));
    hostil::confereIntacto(antes, {});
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
    QString mostrado;
    int linhas = -1;
    modal.then([&](QDialog &) {
        dialogo.RadioConteudo->setChecked(true);
        dialogo.Edit_WordSearch->setFocus();
        hostil::digita(dialogo.Edit_WordSearch, GetParam());
        mostrado = dialogo.Edit_WordSearch->text();
        QTest::mouseClick(dialogo.B_Localiza, Qt::LeftButton);
        linhas = dialogo.Query->isActive() ? dialogo.Query->recordCount() : -1;
        return int(QDialog::Rejected);
    });
    dialogo.Open();
    EXPECT_TRUE(excecoes.messages.isEmpty()) << excecoes.messages.join('\n').toStdString();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(linhas, esperado(mostrado, QStringLiteral("%"), QStringLiteral("%")));
    hostil::confereIntacto(antes, {});
}

INSTANTIATE_TEST_SUITE_P(Valores, PesquisaHostil, ::testing::ValuesIn(hostil::valores()), hostil::nome);
