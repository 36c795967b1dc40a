#include "ScriptedDialogs.h"
#include "ScriptedModalShow.h"

#include "TestDatabase.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"
#include "ui/framework/BandReport.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"
#include "db/DatasetModel.h"
#include "ui/framework/ExceptionHook.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/TF_Erro.h"
#include "ui/framework/TF_ProcessarContabilizacaoInconsistencia.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ui;

namespace {

class ErroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Invoices are deleted before the suppliers and companies whose codes they carry. The
        // single company inserted here is the one that the accounting tests select as 1 and look
        // for in the printed heading.
        testsupport::exec("DELETE FROM norax_mat.nota_entrada; DELETE FROM norax_mat.fornecedor;"
                          "DELETE FROM norax_fis.empresa;"
                          "INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico Modelo')");
        // This session is separate from the one testsupport::exec uses, so a test can change data,
        // or even end this session, from outside.
        conn.open(testsupport::conninfo());
    }

    // A real error of the server.
    db::Error serverError(const QString &raise)
    {
        // The text is pasted into a quoted RAISE format inside a $$ block, so it must hold no
        // single quote, no $$ and no percent sign, which RAISE would take for a placeholder.
        try {
            conn.execute(QStringLiteral("DO $$BEGIN RAISE EXCEPTION '%1'; END$$").arg(raise));
        } catch (const db::Error &e) {
            return e;
        }
        // Reached only if the server raised nothing. ADD_FAILURE is used because the fatal gtest
        // macros return void and cannot stand in a function that returns a value; the dummy error
        // only lets the test run on to its end.
        ADD_FAILURE() << "no error";
        return db::Error("none");
    }

    // Reads the first column of the first row through conn itself, which matters for values that
    // belong to the session, such as current_setting or pg_backend_pid.
    QString scalar(const QString &sql)
    {
        db::Query q(conn);
        q.setSql(sql);
        q.open();
        return q.field(0).asString();
    }

    db::Connection conn;
    uitest::ScriptedModalShow modal;
    uitest::ScriptedDialogs dialogs;
};

// Gives a supplier without accounting account an open invoice, as the online accounting refuses.
void invoiceWithoutAccount()
{
    // The two rows belong together: supplier 77 owns invoice 4512 of series 1, which the list
    // later shows as document "4512/1". The invoice starts in situation 'A', and the test sets it
    // to 'F' to provoke the failure.
    testsupport::exec("INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, cgc) VALUES (77, 'Embalagens Sul', '11222333000181');"
                      "INSERT INTO norax_mat.nota_entrada (nota_entrada, serie, codigo_fornecedor, codigo_empresa, situacao, data_emissao)"
                      " VALUES (4512, '1', 77, 1, 'A', '2026-03-02')");
}

} // namespace

TEST_F(ErroTest, ShowsTheDatabasesMessageAndCopiesFiveLines)
{
    const db::Error error = serverError("ORA-20001: Quantidade inválida para o item");
    TF_Erro erro(&conn);
    // The script has to be queued before Translate, because Translate returns only after the
    // window has been dealt with.
    modal.then([&](QDialog &dialog) {
        EXPECT_EQ(&dialog, &erro);
        EXPECT_EQ(erro.Memo1->toPlainText(), "Quantidade inválida para o item");
        EXPECT_EQ(erro.windowTitle(), "Mensagem");
        EXPECT_EQ(erro.size(), QSize(479, 208));
        erro.Copiarinformaestcnicas1->trigger();
        // The key goes to the text box, yet it must close the window instead of being swallowed
        // there.
        QTest::keyClick(erro.Memo1, Qt::Key_Return); // "Fechar" (Enter)
        EXPECT_FALSE(erro.isVisible());
        return QDialog::Rejected;
    });
    erro.Translate(nullptr, error);
    // The script returned Rejected, but the window had already closed itself through Enter, and
    // that outcome is the one that stays.
    EXPECT_EQ(erro.result(), QDialog::Accepted);
    // The technical text keeps the whole of what(), including the ORA-20001 prefix that the
    // visible message drops.
    EXPECT_EQ(erro.sMensagemTecnica, QString::fromUtf8(error.what()));
    EXPECT_EQ(QApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\r\nQuantidade inválida para o item\r\n\r\n"
              "****** Mensagem Técnica ******\r\n" + QString::fromUtf8(error.what()) + "\r\n");
}

// A statement of a companion file fails: its name is in the technical details the user copies,
// never in the message the dialog shows.
TEST_F(ErroTest, TheDetailsNameTheStatementThatFailedAndTheMessageDoesNot)
{
    TF_Erro erro(&conn);
    erro.installAsExceptionHook();
    // Registered by class name rather than queued, so the script answers when a window of that
    // class appears.
    modal.whenShown("TF_Erro", [&](QDialog &) {
        EXPECT_EQ(erro.Memo1->toPlainText(), "Quantidade inválida para o item");
        erro.Copiarinformaestcnicas1->trigger();
        erro.SpeedButton1->click();
        return QDialog::Rejected;
    });
    QObject sender;
    runGuarded(&sender, [&] {
        db::Query grava(conn);
        // The statement carries a name beside its SQL. On failure the name ends up in the error
        // text as a last line starting with "SQL: ", which the check on the clipboard's end relies
        // on.
        grava.setSql(db::Statement(QStringLiteral("TF_ConferenciaFisicaRedespachoComprasDetalhe.GravaSituacao"),
                                   QStringLiteral(R"(DO $$BEGIN RAISE EXCEPTION 'ORA-20001: Quantidade inválida para o item'; END$$)")));
        grava.execSql();
    });
    // The hook is global and works on erro, a local of this test, so it is removed while erro
    // still exists.
    ExceptionHook::uninstall();
    // Fatal on purpose: without a shown window the clipboard would hold nothing this test put
    // there.
    ASSERT_EQ(modal.shownClasses.size(), 1);
    const QString copiado = QApplication::clipboard()->text();
    EXPECT_TRUE(copiado.startsWith("****** Mensagem Exibida ******\r\nQuantidade inválida para o item\r\n\r\n"
                                   "****** Mensagem Técnica ******\r\n"))
        << copiado.toStdString();
    EXPECT_TRUE(copiado.endsWith("\r\nSQL: TF_ConferenciaFisicaRedespachoComprasDetalhe.GravaSituacao\r\n"))
        << copiado.toStdString();
    EXPECT_FALSE(erro.Memo1->toPlainText().contains("GravaSituacao"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ErroTest, TheSecondErrorReplacesTheFirst)
{
    TF_Erro erro(&conn);
    erro.installAsExceptionHook();
    // One registration serves both errors below, unlike a script queued with then, which is used
    // up by one window.
    modal.whenShown("TF_Erro", [&](QDialog &) {
        erro.SpeedButton1->click();
        return QDialog::Rejected;
    });
    QObject sender;
    // serverError catches the server's exception and returns it, and the lambda throws it again so
    // that it travels through the guard to the hook.
    runGuarded(&sender, [&] { throw serverError("ORA-20001: Primeiro erro"); });
    runGuarded(&sender, [&] { throw serverError("ORA-20002: Segundo erro"); });
    ExceptionHook::uninstall();
    EXPECT_EQ(modal.shownClasses.size(), 2);
    EXPECT_EQ(erro.Memo1->toPlainText(), "Segundo erro");
    EXPECT_TRUE(erro.sMensagemTecnica.contains("Segundo erro"));
    EXPECT_FALSE(erro.sMensagemTecnica.contains("Primeiro"));
    // Called directly, with no window open, to show that the copy is built from the latest error
    // and keeps nothing of the first.
    erro.Copiarinformaestcnicas1Click();
    EXPECT_FALSE(QApplication::clipboard()->text().contains("Primeiro"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Segundo erro"));
}

TEST_F(ErroTest, LowerCaseCtbOnlineTakesTheNormalPath)
{
    TF_Erro erro(&conn);
    modal.then([&](QDialog &dialog) {
        EXPECT_STREQ(dialog.metaObject()->className(), "ui::TF_Erro");
        EXPECT_EQ(erro.Memo1->toPlainText(), "falha em ctb_online");
        return QDialog::Accepted;
    });
    // The marker is matched with its case: "ctb_online" in small letters is an ordinary message
    // and must not open the inconsistency list.
    erro.Translate(nullptr, serverError("falha em ctb_online"));
    EXPECT_EQ(modal.shownClasses, QStringList{"ui::TF_Erro"});
}

TEST_F(ErroTest, AccountingErrorListsTheInconsistenciesAndClearsThem)
{
    invoiceWithoutAccount();
    // The company is set on conn because the accounting runs in that session, and the list takes
    // its heading from the same place.
    conn.execute("SELECT norax.pkg_norax_set_empresa(1)");
    // The real accounting failure: closing the invoice.
    std::optional<db::Error> error;
    // The error is kept in an optional because it must outlive the catch block. If the UPDATE
    // succeeds the optional stays empty and the assertion below ends the test before it is
    // dereferenced.
    try {
        conn.execute("UPDATE norax_mat.nota_entrada SET situacao = 'F' WHERE nota_entrada = 4512");
    } catch (const db::Error &e) {
        error = e;
    }
    ASSERT_TRUE(error);
    ASSERT_TRUE(QString(error->what()).contains("CTB_ONLINE"));

    TF_Erro erro(&conn);
    // Declared outside the script so that the PDF written while the list is open still exists when
    // pdftotext reads it afterwards.
    QTemporaryDir dir;
    modal.then([&](QDialog &dialog) {
        // The cast is unchecked; the class name compared after Translate confirms which window it
        // was.
        auto &lista = static_cast<TF_ProcessarContabilizacaoInconsistencia &>(dialog);
        EXPECT_EQ(lista.windowTitle(), "Inconsistências Contábeis");
        EXPECT_EQ(lista.quantidade(), 1);
        EXPECT_EQ(lista.L_Total->text(), "Total:1");
        EXPECT_EQ(lista.Grid_Inconsistencia->bandedHeader()->columnCaption(4), "Documento");
        EXPECT_EQ(lista.Grid_Inconsistencia->displayText(lista.DS_Inconsistencia->index(0, 4)), "4512/1");
        // The printed list.
        lista.relatorio()->savePdf(dir.filePath("lista.pdf"));
        // The company was inserted as "Frigorífico Modelo"; the heading gives it in capitals.
        EXPECT_TRUE(lista.sEmpresaContabil == "FRIGORÍFICO MODELO");
        EXPECT_TRUE(lista.sPeriodoContabil.contains(" a "));
        return QDialog::Accepted;
    });
    erro.Translate(nullptr, *error);
    EXPECT_EQ(modal.shownClasses, QStringList{"ui::TF_ProcessarContabilizacaoInconsistencia"})
        << "the error text itself is not shown";
    // Translate has to leave the session's list empty and its counter at zero, or the next
    // accounting error would show old rows again.
    EXPECT_EQ(scalar("SELECT count(*) FROM norax_fis.inconsistencia_contabilizacao"), "0");
    EXPECT_EQ(scalar("SELECT current_setting('norax_fis.pkg_inconsistencia_contabil.quantidade')"), "0");

    QProcess text;
    // The "-" sends the text to standard output. If the tool cannot start, the output is empty and
    // the checks on the printed text fail.
    text.start("pdftotext", {dir.filePath("lista.pdf"), "-"});
    text.waitForFinished(30000);
    // Ligatures ("ﬁ") come back as one character: compare in compatibility form.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(printed.contains("FRIGORÍFICO MODELO"));
    EXPECT_TRUE(printed.contains("Embalagens Sul"));
    EXPECT_TRUE(printed.contains("Total:1"));
}

TEST_F(ErroTest, InconsistencyListHeadingNamesTheSessionsCompany)
{
    const struct {
        const char *empresa; // set on the session; none = never set
        const char *heading;
    } cases[] = {
        {"1", "FRIGORÍFICO MODELO"},
        {nullptr, "<Todas>"},
    };
    for (const auto &c : cases) {
        // A fresh session for each case: the company is a session setting, so reusing one would
        // leave company 1 set when the case without a company runs.
        db::Connection session;
        session.open(testsupport::conninfo());
        if (c.empresa)
            session.execute(QStringLiteral("SELECT norax.pkg_norax_set_empresa(%1)").arg(c.empresa));
        TF_ProcessarContabilizacaoInconsistencia lista(session);
        lista.Q_InconsistenciaReabrir();
        QTemporaryDir dir;
        lista.relatorio()->savePdf(dir.filePath("lista.pdf"));
        EXPECT_EQ(lista.sEmpresaContabil.toStdString(), c.heading);
        // The day comes from the database's own sysdate, not from the clock of the test machine.
        // With no inconsistencies the period runs from today to today, as in "05/03/2026 a
        // 05/03/2026".
        const QString hoje = scalar("SELECT to_char(norax.sysdate(), 'DD/MM/YYYY')");
        EXPECT_EQ(lista.sPeriodoContabil.toStdString(), (hoje + " a " + hoje).toStdString());

        QProcess text;
        text.start("pdftotext", {"-layout", dir.filePath("lista.pdf"), "-"});
        text.waitForFinished(30000);
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        // The -layout option keeps texts that stand side by side on one line, so company and
        // period can both be sought in the second line of the page.
        const QString heading = printed.section('\n', 1, 1);
        EXPECT_TRUE(heading.contains(QString::fromUtf8(c.heading))) << heading.toStdString();
        EXPECT_TRUE(heading.contains("Período: " + hoje + " a " + hoje)) << heading.toStdString();
    }
}

TEST_F(ErroTest, AccountingErrorWithoutInconsistenciesOpensNoWindowAndStillClears)
{
    // Counts the statements that clear the session's list (the stored procedure's own
    // replacement of the list is one, the clearing after it the other).
    testsupport::exec("CREATE TABLE IF NOT EXISTS limpezas (n int);"
                      "CREATE OR REPLACE FUNCTION contar_limpeza() RETURNS trigger LANGUAGE plpgsql AS"
                      " $$BEGIN INSERT INTO limpezas VALUES (1); RETURN NULL; END$$;"
                      "DROP TRIGGER IF EXISTS contar_limpeza ON norax_fis.inconsistencia_contabilizacao_sessao;"
                      "CREATE TRIGGER contar_limpeza AFTER DELETE ON norax_fis.inconsistencia_contabilizacao_sessao"
                      " FOR EACH STATEMENT EXECUTE FUNCTION contar_limpeza();"
                      "DELETE FROM limpezas");
    TF_Erro erro(&conn);
    // A plain runtime_error is enough for the accounting route, since the choice depends on the
    // text and not on the exception's type.
    erro.Translate(nullptr, std::runtime_error("ERRO: CTB_ONLINE: nada a contabilizar"));
    EXPECT_TRUE(modal.shownClasses.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // The trigger fires once per statement, even when a DELETE finds no rows, so the count is 2
    // although the list was empty throughout.
    EXPECT_EQ(testsupport::scalar("SELECT count(*) FROM limpezas"), "2");
    // The trigger would go on counting in later tests on the same database. The table and function
    // may stay, as the setup above copes with finding them.
    testsupport::exec("DROP TRIGGER contar_limpeza ON norax_fis.inconsistencia_contabilizacao_sessao");
}

TEST_F(ErroTest, ConnectionGoneShowsTheRawMessage)
{
    // The process number must be read through conn, so that the command below ends this session
    // and not the one that issues it.
    const QString pid = scalar("SELECT pg_backend_pid()");
    testsupport::exec("SELECT pg_terminate_backend(" + pid + ")");
    TF_Erro erro(&conn);
    modal.then([&](QDialog &) {
        // The ORA prefix stays: turning the text into a friendlier message takes a working
        // database, and without one the text is shown as it came.
        EXPECT_EQ(erro.Memo1->toPlainText(), "ORA-00001: restrição exclusiva violada");
        return QDialog::Accepted;
    });
    erro.Translate(nullptr, std::runtime_error("ORA-00001: restrição exclusiva violada"));
    EXPECT_EQ(modal.shownClasses.size(), 1);

    // The accounting path on a lost connection shows its failure instead of escaping.
    modal.then([&](QDialog &) {
        // Only checks that some text is shown, because the wording comes from the lost connection.
        EXPECT_FALSE(erro.Memo1->toPlainText().isEmpty());
        return QDialog::Accepted;
    });
    erro.Translate(nullptr, std::runtime_error("CTB_ONLINE"));
    EXPECT_EQ(modal.shownClasses.size(), 2);

    // Without any database at all.
    TF_Erro semBanco;
    modal.then([&](QDialog &) {
        EXPECT_EQ(semBanco.Memo1->toPlainText(), "texto cru");
        return QDialog::Accepted;
    });
    semBanco.Translate(nullptr, std::runtime_error("texto cru"));
}
