#include "ExceptionRecorder.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"

#include "TestDatabase.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/SearchCondition.h"
#include "ui/framework/TF_PesquisaGlobal.h"
#include "ui/framework/TF_PesquisaGlobal2.h"
#include "ui/framework/TF_PesquisaGlobal5.h"
#include "ui/framework/TF_PesquisaGlobal5Report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ui;
using Kind = ui::Dialogs::Kind;

namespace {

class PesquisaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::exec("DROP TABLE IF EXISTS pesquisa_material;"
                          "CREATE TABLE pesquisa_material (codigo numeric(10), nome varchar(60),"
                          " unidade varchar(3), ativo numeric(1), inativo numeric(1));"
                          "INSERT INTO pesquisa_material VALUES"
                          " (1, 'Caixa de papelão', 'UN', 1, 0),"
                          " (2, 'Fita adesiva', 'RL', 1, 0),"
                          " (3, 'Copo D''ÁGUA', 'UN', 0, 1),"
                          " (4, NULL, 'KG', 1, 0),"
                          " (5, 'caixa térmica', 'UN', 1, 0)");
        conn.open(testsupport::conninfo());
        dialog = std::make_unique<TF_PesquisaGlobal5Report>(&conn);
    }

    int rows() const { return dialog->Query->recordCount(); }

    db::Connection conn;
    uitest::ScriptedModalShow modal;
    uitest::ScriptedDialogs dialogs;
    uitest::ExceptionRecorder errors;
    std::unique_ptr<TF_PesquisaGlobal5Report> dialog;
};

void search(TF_PesquisaGlobal5Report &d, const QString &text)
{
    d.Word_Search->setText(text);
    QTest::keyClick(d.Word_Search, Qt::Key_Return);
}

} // namespace

TEST(SearchCondition, IdentifiersAndPredicates)
{
    EXPECT_EQ(SearchCondition::identifier("NOME_MATERIAL"), "\"nome_material\"");
    EXPECT_EQ(SearchCondition::identifier("Nome"), "\"Nome\"");
    EXPECT_EQ(SearchCondition::identifier("a\"b"), "\"a\"\"b\"");
    using M = SearchCondition::CaseMode;
    const struct {
        const char *op;
        M mode;
        const char *sql;
        const char *value;
    } cases[] = {
        {"Contendo", M::Upper, " LIKE :WORD_SEARCH", "%ÁGUA%"},
        {"Iniciado", M::Lower, " LIKE :WORD_SEARCH", "água%"},
        {"Finalizado", M::Identical, " LIKE :WORD_SEARCH", "%Água"},
        {"<=", M::Identical, " <= :WORD_SEARCH", "Água"},
        {"<>", M::Upper, " <> :WORD_SEARCH", "ÁGUA"},
        {"; DROP TABLE x", M::Identical, " = :WORD_SEARCH", "Água"},
    };
    for (const auto &c : cases) {
        const auto p = SearchCondition::predicate(c.op, "  Água ", c.mode);
        EXPECT_EQ(p.sql, c.sql) << c.op;
        EXPECT_EQ(p.value, QString::fromUtf8(c.value)) << c.op;
    }
    EXPECT_EQ(SearchCondition::columnExpression("NOME", M::Upper, true), "UPPER(CAST(\"nome\" AS text))");
    EXPECT_EQ(SearchCondition::columnExpression("CODIGO", M::Identical, false), "\"codigo\"");
}

TEST_F(PesquisaTest, OneRowConfirmsAtOnceWithoutShowing)
{
    dialog->parametrosPesquisa.Sql = "SELECT codigo, nome, unidade FROM pesquisa_material WHERE codigo = 2";
    const auto result = dialog->Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"2", "Fita adesiva", "RL"}));
    EXPECT_TRUE(modal.shownClasses.isEmpty());
    EXPECT_EQ(dialog->parametrosPesquisa.Sql, "") << "parameters reset after the result";
    EXPECT_FALSE(dialog->Query->isActive());
}

TEST_F(PesquisaTest, FirstListExcludesNullsAndSearchesAreBound)
{
    dialog->parametrosPesquisa.Sql = "SELECT codigo, nome, unidade FROM pesquisa_material";
    modal.then([&](QDialog &) {
        EXPECT_EQ(dialog->windowTitle(), "Pesquisa ");
        EXPECT_EQ(dialog->ComboBox1->currentText(), "NOME");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "Contendo");
        EXPECT_TRUE(dialog->Word_Search->hasFocus());
        EXPECT_FALSE(dialog->pnlAtivo->isVisible());
        EXPECT_FALSE(dialog->pnlMultiplasSelecao->isVisible());
        EXPECT_EQ(rows(), 4) << "the null name is left out by the empty Contendo";
        EXPECT_FALSE(dialog->B_Localiza->isEnabled());

        // Upper case (the default) finds both boxes, whatever their case.
        search(*dialog, "caixa");
        EXPECT_TRUE(dialog->B_Localiza->isEnabled());
        EXPECT_EQ(rows(), 2);
        EXPECT_TRUE(dialog->cxGrid1->hasFocus());
        EXPECT_EQ(dialog->Query->recNo(), 1);

        dialog->RadioIdentico->setChecked(true);
        dialog->ComboBox2->setCurrentText("Iniciado");
        search(*dialog, "CAIXA");
        EXPECT_EQ(rows(), 0) << "Idêntico keeps the case";
        EXPECT_TRUE(dialog->isVisible());

        // A quote in the text never reaches the statement's text.
        dialog->RadioMaiuscula->setChecked(true);
        dialog->ComboBox2->setCurrentText("Contendo");
        dialog->Word_Search->setText("D'ÁGUA");
        dialog->B_Localiza->click();
        EXPECT_TRUE(errors.messages.isEmpty());
        EXPECT_FALSE(dialog->Query->sql().text().contains("D'"));
        EXPECT_FALSE(dialog->isVisible()) << "one row found: confirmed";
        return QDialog::Rejected;
    });
    const auto result = dialog->Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value(0), "3");
    EXPECT_EQ(result->value(1), "Copo D'ÁGUA");
}

TEST_F(PesquisaTest, OperatorsOnANumericColumnAndCancel)
{
    dialog->parametrosPesquisa.Sql = "SELECT codigo, nome FROM pesquisa_material";
    dialog->parametrosPesquisa.DefaultField = 1;
    dialog->parametrosPesquisa.DefaultOperator = 7; // ">"
    modal.then([&](QDialog &) {
        EXPECT_EQ(dialog->ComboBox2->currentText(), ">");
        EXPECT_EQ(rows(), 5) << "codigo > '' as text";
        dialog->RadioIdentico->setChecked(true);
        search(*dialog, "3");
        EXPECT_EQ(rows(), 2) << "codigo > 3 as a number";
        dialog->B_Cancela->click();
        return QDialog::Accepted;
    });
    EXPECT_FALSE(dialog->Open());
    EXPECT_EQ(dialog->parametrosPesquisa.DefaultField.toInt(), 2) << "reset after cancel";
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

TEST_F(PesquisaTest, ActiveFlagFiltersColoursAndAsksForASituation)
{
    dialog->parametrosPesquisa.Sql = "SELECT codigo, nome, ativo FROM pesquisa_material WHERE nome IS NOT NULL";
    modal.then([&](QDialog &) {
        EXPECT_TRUE(dialog->pnlAtivo->isVisible());
        EXPECT_TRUE(dialog->chkAtivos->isChecked());
        EXPECT_FALSE(dialog->chkInativos->isChecked());
        EXPECT_EQ(rows(), 3) << "active rows only";
        EXPECT_EQ(dialog->ComboBox1->count(), 2) << "the flag is no search column";
        EXPECT_TRUE(dialog->cxGrid1->isColumnHidden(2));

        dialog->chkInativos->click();
        EXPECT_EQ(rows(), 4) << "both: no filter";
        const int inactive = dialog->Query->locate("CODIGO", 3) ? dialog->Query->recNo() - 1 : -1;
        EXPECT_GE(inactive, 0);
        EXPECT_EQ(dialog->cxGrid1->cellStyle(dialog->DataSource1->index(inactive, 1)).text, QColor(Qt::red));
        EXPECT_EQ(dialog->cxGrid1->cellStyle(dialog->DataSource1->index(0, 1)).text, QColor(Qt::black));

        dialog->chkAtivos->click();
        EXPECT_FALSE(dialog->isVisible()) << "only the inactive row: confirmed";
        return QDialog::Rejected;
    });
    auto result = dialog->Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value(0), "3");

    dialog->parametrosPesquisa.Sql = "SELECT codigo, nome, ativo FROM pesquisa_material";
    modal.then([&](QDialog &) {
        const int before = rows();
        dialog->chkAtivos->click(); // "Inativos" is off too
        EXPECT_EQ(dialogs.texts(Kind::Information),
                  QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
        EXPECT_EQ(rows(), before) << "the previous list stays";
        return QDialog::Rejected;
    });
    EXPECT_FALSE(dialog->Open());
}

TEST_F(PesquisaTest, TheLettersAtivoSwitchTheFilterOnAColumnNamedAtivo)
{
    // INATIVO only: the filter asks for ATIVO, which the statement lacks, and the database's
    // error reaches the exception dialog while the search dialog stays open.
    dialog->parametrosPesquisa.Sql = "SELECT codigo, nome, inativo FROM pesquisa_material";
    modal.then([&](QDialog &) {
        EXPECT_TRUE(dialog->pnlAtivo->isVisible());
        EXPECT_EQ(errors.messages.size(), 1);
        EXPECT_TRUE(errors.messages.value(0).contains("ativo")) << errors.messages.value(0).toStdString();
        return QDialog::Rejected;
    });
    EXPECT_FALSE(dialog->Open());
    EXPECT_EQ(modal.shownClasses.size(), 1);

    // With an ATIVO column as well, the flag column is ATIVO.
    errors.messages.clear();
    dialog->parametrosPesquisa.Sql = "SELECT codigo, nome, inativo, ativo FROM pesquisa_material WHERE codigo < 4";
    dialog->parametrosPesquisa.EscondeCheckAtivoInativo = true;
    modal.then([&](QDialog &) {
        EXPECT_TRUE(dialog->pnlAtivo->isVisible());
        EXPECT_FALSE(dialog->chkAtivos->isVisible());
        EXPECT_EQ(rows(), 2) << "still filtered on the active flag";
        return QDialog::Rejected;
    });
    EXPECT_FALSE(dialog->Open());
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(PesquisaTest, MultipleSelectionResultShapes)
{
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, codigo, nome FROM pesquisa_material WHERE nome IS NOT NULL ORDER BY codigo";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    modal.then([&](QDialog &) {
        EXPECT_TRUE(dialog->pnlMultiplasSelecao->isVisible());
        EXPECT_EQ(dialog->ComboBox1->count(), 2) << "SEL is no search column";
        EXPECT_EQ(dialog->ComboBox1->currentText(), "NOME");
        EXPECT_EQ(dialog->cxGrid1->columnKind(0), BandedGrid::ColumnKind::Check);
        EXPECT_EQ(rows(), 4);
        dialog->Query->setRecNo(3);
        dialog->b_SelecionarTodos->click();
        EXPECT_EQ(dialog->Query->recNo(), 3) << "back on the remembered row";
        dialog->b_DesmarcarTodos->click();
        // Tick rows 2 and 4 (codes 2 and 5) with the mouse, then invert twice.
        for (int row : {1, 3}) {
            const QModelIndex tick = dialog->DataSource1->index(row, 0);
            QTest::mouseClick(dialog->cxGrid1->viewport(), Qt::LeftButton, {},
                              dialog->cxGrid1->visualRect(tick).center());
        }
        dialog->b_InverterSelecao->click();
        dialog->b_InverterSelecao->click();
        std::vector<QString> ticks;
        for (int r = 0; r < rows(); ++r)
            ticks.push_back(dialog->Query->stringAt(r, 0));
        EXPECT_EQ(ticks, std::vector<QString>({"0", "1", "0", "1"}));
        dialog->B_OK->click();
        return QDialog::Rejected;
    });
    auto result = dialog->Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"2", "5"})) << "ResultField 1: the code of each ticked row";

    // Exactly one row: that row's full values, ticked or not.
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, codigo, nome FROM pesquisa_material WHERE codigo = 1";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    result = dialog->Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"0", "1", "Caixa de papelão"}));

    // Double click ticks the row and confirms; ResultField 2 returns names.
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, codigo, nome FROM pesquisa_material WHERE nome IS NOT NULL ORDER BY codigo";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog->parametrosPesquisa.ResultField = 2;
    modal.then([&](QDialog &) {
        const QModelIndex cell = dialog->DataSource1->index(1, 2);
        dialog->cxGrid1->setCurrentIndex(cell);
        EXPECT_EQ(dialog->Query->recNo(), 2) << "the grid's row is the dataset's";
        emit dialog->cxGrid1->doubleClicked(cell);
        return QDialog::Rejected;
    });
    result = dialog->Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList{"Fita adesiva"});
}

TEST_F(PesquisaTest, TooManyColumnsGiveNone)
{
    dialog->parametrosPesquisa.Sql = "SELECT 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k";
    EXPECT_FALSE(dialog->Open());
    EXPECT_EQ(dialog->parametrosPesquisa.Sql, "");

    dialog->parametrosPesquisa.Sql = "SELECT 0 sel, 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    EXPECT_FALSE(dialog->Open());

    // Ten columns still open in single selection; the tenth is never shown.
    dialog->parametrosPesquisa.Sql = "SELECT 1 a, 'x' b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j";
    modal.then([&](QDialog &) {
        EXPECT_TRUE(dialog->cxGrid1->isColumnHidden(9));
        EXPECT_FALSE(dialog->cxGrid1->isColumnHidden(8));
        return QDialog::Rejected;
    });
    dialog->parametrosPesquisa.DefaultField = 1;
    dialog->parametrosPesquisa.DefaultOperator = 4; // "=" with an empty text: no row
    EXPECT_FALSE(dialog->Open());
    EXPECT_EQ(modal.shownClasses.size(), 1);

    // A statement that fails to open gives none as well, without a message.
    dialog->parametrosPesquisa.Sql = "SELECT * FROM nao_existe";
    EXPECT_FALSE(dialog->Open());
    EXPECT_TRUE(errors.messages.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(PesquisaTest, OldestDialogBindsTheWordAndSortsByTitle)
{
    TF_PesquisaGlobal old(&conn);
    old.Query->setSql("SELECT codigo, nome FROM pesquisa_material WHERE UPPER(nome) LIKE :WordSearch ORDER BY codigo");
    old.Query->paramByName("WordSearch").setString("%");
    old.WordSearch = true;
    old.ResultField = 2;
    modal.then([&](QDialog &) {
        EXPECT_TRUE(old.pnlPesquisa->isVisible());
        EXPECT_EQ(old.Query->recordCount(), 4);
        old.RadioIniciado->setChecked(true);
        old.Edit_WordSearch->setText(" caixa ");
        old.B_Localiza->click();
        EXPECT_EQ(old.Query->recordCount(), 2) << "upper-cased, trimmed, then '%' after";
        old.RadioConteudo->setChecked(true);
        old.Edit_WordSearch->setText("papel");
        QTest::keyClick(old.Edit_WordSearch, Qt::Key_Return);
        EXPECT_EQ(old.Query->recordCount(), 1);

        old.Edit_WordSearch->setText("");
        old.B_Localiza->click();
        old.ordenarPor(1);
        EXPECT_EQ(old.Query->stringAt(0, 1), "Caixa de papelão");
        old.ordenarPor(1);
        EXPECT_EQ(old.Query->stringAt(0, 1), "caixa térmica") << "a second click sorts descending";
        EXPECT_EQ(old.Query->recNo(), 1);
        old.ordenarPor(0);
        old.Query->setRecNo(3);
        old.B_OK->click();
        return QDialog::Rejected;
    });
    EXPECT_EQ(old.Open().toString(), "Copo D'ÁGUA");
    EXPECT_EQ(old.GetResults(1).toInt(), 3);
    EXPECT_FALSE(old.GetResults(7).isValid());

    // A statement that cannot be wrapped for sorting: the message, and the old list again.
    old.Query->setSql("SELECT codigo, nome FROM pesquisa_material WHERE nome IS NOT NULL;");
    old.WordSearch = false;
    modal.then([&](QDialog &) {
        EXPECT_FALSE(old.pnlPesquisa->isVisible());
        old.ordenarPor(1);
        EXPECT_EQ(dialogs.texts(Kind::Warning), QStringList{"Erro no filtro!"});
        EXPECT_TRUE(old.Query->isActive());
        EXPECT_EQ(old.Query->recordCount(), 4);
        return QDialog::Rejected;
    });
    EXPECT_FALSE(old.Open().isValid());
}

TEST_F(PesquisaTest, OlderWordSearchDialogsReturnOneColumn)
{
    TF_PesquisaGlobal2 dois(&conn);
    QStringList operators;
    for (int i = 0; i < dois.ComboBox2->count(); ++i)
        operators << dois.ComboBox2->itemText(i);
    EXPECT_EQ(operators, QStringList({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    modal.then([&](QDialog &) {
        EXPECT_FALSE(dois.pnlAtivo->isVisible()) << "no active flag, although the text says ATIVO";
        EXPECT_EQ(dois.ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(dois.ComboBox1->currentText(), "NOME");
        emit dois.cxGrid1->horizontalHeader()->sectionClicked(1);
        EXPECT_EQ(dois.Query->stringAt(0, 1), "Caixa de papelão");
        dois.Query->setRecNo(2);
        dois.B_OK->click();
        return QDialog::Rejected;
    });
    QVariant result;
    EXPECT_TRUE(dois.Open("SELECT codigo, nome, ativo FROM pesquisa_material", 1, result, pgStyle::pgWordSearch, 1, 2));
    EXPECT_EQ(result.toString(), "3") << "the second name in order (C collation): Copo D'ÁGUA";

    modal.then([&](QDialog &) {
        EXPECT_FALSE(dois.pnlPesquisa->isVisible()) << "pgSingle hides the search panel";
        EXPECT_FALSE(dois.B_Localiza->isVisible());
        return QDialog::Rejected;
    });
    EXPECT_FALSE(dois.Open("SELECT codigo, nome FROM pesquisa_material", 1, result, pgStyle::pgSingle));
    EXPECT_FALSE(result.isValid());

    TF_PesquisaGlobal5 cinco(&conn);
    EXPECT_EQ(cinco.ComboBox2->itemText(0), "Iniciado");
    modal.then([&](QDialog &) {
        EXPECT_EQ(cinco.ComboBox1->count(), 2) << "ROWID is no search column";
        EXPECT_EQ(cinco.ComboBox1->currentText(), "NOME");
        EXPECT_TRUE(cinco.cxGrid1->isColumnHidden(0));
        EXPECT_FALSE(cinco.cxGrid1->isColumnHidden(1));
        cinco.Query->setRecNo(2);
        cinco.B_OK->click();
        return QDialog::Rejected;
    });
    EXPECT_TRUE(cinco.Open("SELECT ctid::text ROWID, codigo, nome FROM pesquisa_material WHERE nome IS NOT NULL ORDER BY codigo",
                           3, result, 0, pgStyle::pgWordSearch, 3, 2));
    EXPECT_EQ(result.toString(), "Fita adesiva");
    // The order column sorts the list; the dialog's own search keeps it.
    modal.then([&](QDialog &) {
        EXPECT_EQ(cinco.Query->stringAt(0, 2), "Caixa de papelão");
        EXPECT_EQ(cinco.Query->stringAt(3, 2), "caixa térmica");
        return QDialog::Rejected;
    });
    EXPECT_FALSE(cinco.Open("SELECT ctid::text ROWID, codigo, nome FROM pesquisa_material WHERE nome IS NOT NULL",
                            3, result, 2));
}

TEST_F(PesquisaTest, EveryCallStartsFromAnEmptyTextAndItsOwnColumns)
{
    const QString materiais = "SELECT codigo, nome, unidade FROM pesquisa_material ORDER BY codigo";

    // A user finds the tape by typing part of its name: one row, confirmed at once.
    dialog->parametrosPesquisa.Sql = materiais;
    modal.then([&](QDialog &) {
        QTest::keyClicks(dialog->Word_Search, "fita");
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible()) << "one row found: confirmed";
        return QDialog::Rejected;
    });
    auto result = dialog->Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value(0), "2");

    // The next lookup shows the whole list again, and the user picks another row.
    dialog->parametrosPesquisa.Sql = materiais;
    modal.then([&](QDialog &) {
        EXPECT_EQ(dialog->Word_Search->text(), "");
        EXPECT_FALSE(dialog->B_Localiza->isEnabled());
        EXPECT_EQ(rows(), 4) << "the empty Contendo: every named row";
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dialog->cxGrid1->hasFocus());
        QTest::keyClick(dialog->cxGrid1, Qt::Key_Down);
        QTest::keyClick(dialog->cxGrid1, Qt::Key_Down);
        QTest::keyClick(dialog->cxGrid1, Qt::Key_Return);
        return QDialog::Rejected;
    });
    result = dialog->Open();
    EXPECT_EQ(modal.shownClasses.size(), 2) << "the second lookup is shown, not confirmed by the old text";
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value(1), "Copo D'ÁGUA");

    // A multiple selection that the user cancels, then a single selection: its first column
    // shows its values, with no check box left over from the previous call.
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, codigo, nome FROM pesquisa_material WHERE nome IS NOT NULL ORDER BY codigo";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    modal.then([&](QDialog &) {
        EXPECT_EQ(dialog->cxGrid1->columnKind(0), BandedGrid::ColumnKind::Check);
        QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        return QDialog::Rejected;
    });
    EXPECT_FALSE(dialog->Open());

    dialog->parametrosPesquisa.Sql = materiais;
    modal.then([&](QDialog &) {
        BandedGrid *grid = dialog->cxGrid1;
        EXPECT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->columnKind(0), BandedGrid::ColumnKind::Text);
        EXPECT_EQ(grid->displayText(dialog->DataSource1->index(0, 0)), "1");
        EXPECT_FALSE(dialog->pnlMultiplasSelecao->isVisible());
        // A click on the first cell selects the row and changes nothing.
        const QModelIndex first = dialog->DataSource1->index(1, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        EXPECT_EQ(dialog->Query->recNo(), 2);
        EXPECT_EQ(dialog->Query->stringAt(1, 0), "2");
        QTest::keyClick(grid, Qt::Key_Return);
        return QDialog::Rejected;
    });
    result = dialog->Open();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"2", "Fita adesiva", "RL"}));
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}
