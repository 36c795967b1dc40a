/*
 * Checks the two ways the library module gets a connection. DBSync adopts a libpq handle owned by
 * the host and consumes the "*BDE*" rows the host left in norax.norax_session; without a host, the
 * module connects by itself on first use, from its params and the PG* environment. Later tests
 * cover the grid text file and a host whose encoding and date style differ from the module's.
 * Tests that call the free routines publish the module in DataModule_Library first and clear it
 * before the module is destroyed.
 */
#include "data/RotinasBanco.h"
#include "data/TDataModule_Library.h"

#include "HostConnection.h"
#include "TestDatabase.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

namespace {

class DBSyncTest : public ::testing::Test {
protected:
    void SetUp() override { DataModule_Library = &dm; }
    void TearDown() override { DataModule_Library = nullptr; }
    TDataModule_Library dm;
    testsupport::HostConnection host;
};

} // namespace

TEST_F(DBSyncTest, RowsReadInOrderPrefixesRemovedAndConsumed)
{
    // The last argument gives the reading order, so rows written as 2, 1, 3 come out as USER NAME,
    // LANGUAGE, AB. The marker is removed wherever it occurs: "*BDE*A*BDE*B" becomes "AB". OUTRO
    // has no marker, so it is neither read nor deleted.
    host.writeRow("*BDE*LANGUAGE", "3", 2);
    host.writeRow("*BDE*USER NAME", "X", 1);
    host.writeRow("*BDE*A*BDE*B", "v", 3);
    host.writeRow("OUTRO", "fica", 0);
    dm.DBSync(host.handle());

    EXPECT_EQ(dm.Database1.params(), (QStringList{"USER NAME=X", "LANGUAGE=3", "AB=v"}));
    EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), 3);
    EXPECT_EQ(host.scalar("SELECT string_agg(name, ',') FROM norax.norax_session"), "OUTRO");
    // The module works in the host's session.
    EXPECT_EQ(DataServidor().isValid(), true);
    // The same handle, not a second connection: session settings and session-bound rows are shared
    // with the host.
    EXPECT_EQ(dm.Database1.handle(), host.handle());
}

TEST_F(DBSyncTest, NoRowsEmptiesParamsAndResetsTheLanguage)
{
    host.writeRow("*BDE*LANGUAGE", "2", 1);
    dm.DBSync(host.handle());
    EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), 2);

    // A row without the marker counts as no row. The second sync must therefore drop the params of
    // the first and return the language to 1, while this row stays in the table.
    host.writeRow("SEM PREFIXO", "x", 1);
    dm.DBSync(host.handle());
    EXPECT_TRUE(dm.Database1.params().isEmpty());
    EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), 1);
    EXPECT_EQ(host.scalar("SELECT count(*) FROM norax.norax_session"), "1");
}

TEST_F(DBSyncTest, LanguageThatIsNoNumberFallsBackToPortuguese)
{
    for (const QString &valor : {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("9")}) {
        // Starting from 3 makes a reset visible. "abc" and an empty value are not numbers and give
        // 1; 9 is a number but no language, so the dispatcher ignores it and 3 stays.
        dm.siLangDispatcher_Main.setActiveLanguage(3);
        host.writeRow("*BDE*LANGUAGE", valor, 1);
        dm.DBSync(host.handle());
        EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), valor == "9" ? 3 : 1)
            << valor.toStdString();
    }
}

TEST_F(DBSyncTest, OpenDatasetsClosedAndTheHostKeepsItsConnection)
{
    dm.DBSync(host.handle());
    db::Query lista(dm.Database1);
    lista.setSql("SELECT 1 AS x");
    lista.open();
    // Syncing again closes datasets opened on the connection, even though the handle is the same;
    // callers must reopen them.
    dm.DBSync(host.handle());
    EXPECT_FALSE(lista.isActive());

    DataModule_Library = nullptr;
    {
        TDataModule_Library outro;
        outro.DBSync(host.handle());
    } // destroyed: lets go of the handle without closing it
    EXPECT_EQ(PQstatus(host.handle()), CONNECTION_OK);
    // PQstatus reports only what libpq knows locally; a query that returns proves the server
    // session is still alive.
    EXPECT_EQ(host.scalar("SELECT 41 + 1"), "42");
}

TEST(SelfConnect, RoleLanguageSettingsAndDefaultCompany)
{
    testsupport::exec("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) "
                      "VALUES (1, 'Matriz'), (5, 'Filial 5') ON CONFLICT DO NOTHING");
    // An empty empresa means that no DEFAULT COMPANY param is added. That case and the non-numeric
    // "abc" both fall back to company 1.
    struct Caso {
        QString empresa;
        int esperada;
    } casos[] = {{"5", 5}, {"abc", 1}, {"", 1}};
    for (const auto &c : casos) {
        // A new module for each case, because the params are read when it connects, so they must
        // be in place before the first routine call.
        TDataModule_Library dm;
        DataModule_Library = &dm;
        // The connection string names the test database; the rest comes from PG*.
        qputenv("PGDATABASE", testsupport::databaseName().toUtf8());
        if (!c.empresa.isEmpty())
            dm.Database1.params() << "DEFAULT COMPANY=" + c.empresa;
        // Nothing has opened Database1 yet: this call makes the module connect. The checks below
        // depend on it, and ownsHandle() is true because here the handle is not borrowed from a
        // host.
        EXPECT_EQ(EmpresaAtual(), QVariant(c.esperada)) << c.empresa.toStdString();
        EXPECT_TRUE(dm.Database1.ownsHandle());
        db::Query q(dm.Database1);
        q.setSql("SELECT current_user, current_setting('datestyle')");
        q.open();
        EXPECT_EQ(q.field(0).asString(), "norax_user");
        EXPECT_EQ(q.field(1).asString(), "ISO, YMD");
        DataModule_Library = nullptr;
    }
}

TEST(SelfConnect, ConninfoFromParamsNeverCarriesAPassword)
{
    TDataModule_Library dm;
    // SERVER NAME becomes the libpq service and USER NAME the user, while PASSWORD is left out.
    // Values are quoted for libpq, so a blank survives and the apostrophe in o'brien gets a
    // backslash.
    dm.Database1.params() << "SERVER NAME=erp prod" << "USER NAME=o'brien"
                          << "PASSWORD=segredo";
    EXPECT_EQ(dm.conninfoProprio(), "service='erp prod' user='o\\'brien'");
}

TEST(GridLocalizer, LanguagesInFileOrderSecondChosenAndClamped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("traducaodevexpress.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Zulu stands before Alfa so that sorting the sections would be noticed. The value "a=b" shows
    // that a line is split at its first equals sign only.
    f.write("; textos da grade\n[Zulu]\nNoData=z\n[Alfa]\nNoData=<Nenhum dado>\nX=a=b\n");
    f.close();

    GridLocalizer l;
    ASSERT_TRUE(l.loadFromFile(path));
    EXPECT_EQ(l.languages(), (QStringList{"Zulu", "Alfa"}));
    EXPECT_EQ(l.text("NoData", "padrão"), "padrão"); // inactive
    // The index counts from zero in file order, so 1 is Alfa. Until the localizer is activated,
    // text() returns the caller's default.
    l.setLanguageIndex(1);
    l.setActive(true);
    EXPECT_EQ(l.text("NoData", "padrão"), "<Nenhum dado>");
    EXPECT_EQ(l.text("X", ""), "a=b");
    EXPECT_EQ(l.text("Outro", "padrão"), "padrão");
    // Only indexes 0 and 1 exist, so 5 is clamped to the last one.
    l.setLanguageIndex(5);
    EXPECT_EQ(l.languageIndex(), 1);

    GridLocalizer vazio;
    EXPECT_FALSE(vazio.loadFromFile(dir.filePath("nao-existe.ini")));
}

TEST(GridLocalizer, FileBesideTheExecutableLoadedAtCreation)
{
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath("traducaodevexpress.ini");
    {
        // Must run before the file is written: this module has to find nothing beside the
        // executable.
        TDataModule_Library semArquivo;
        EXPECT_FALSE(semArquivo.cxLocalizer.isActive());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Portuguese]\nNoData=pt\n");
    f.close();
    TDataModule_Library dm;
    // The texts were loaded by the constructor, so the file can go at once. Removing it before the
    // checks keeps it away from other tests even if one fails.
    QFile::remove(path);
    EXPECT_TRUE(dm.cxLocalizer.isActive());
    EXPECT_EQ(dm.cxLocalizer.text("NoData", ""), "pt"); // one language: index clamped to it
}

namespace {

// A value read by the host on its own session, as the bytes its client encoding gives.
QByteArray valorDoHospedeiro(PGconn *conn, const char *sql)
{
    // Anything but exactly one row gives "<erro>", so a failed query shows up as a mismatch in the
    // caller. The value is copied before PQclear frees the result that owns it.
    PGresult *r = PQexec(conn, sql);
    const QByteArray v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1
                             ? QByteArray(PQgetvalue(r, 0, 0))
                             : QByteArray("<erro>");
    PQclear(r);
    return v;
}

} // namespace

// A host whose session runs in another client encoding and date style hands it to the module;
// the module reads and writes accented text and dates right, and the host finds its session
// as it left it.
TEST(HostSession, ModuleWorksInTheHostsSessionAndLeavesItsSettings)
{
    struct Caso {
        const char *encoding;
        const char *dateStyle;
        const char *dataDoHospedeiro; // 2024-03-05 as the host's session prints it
    } casos[] = {
        {"LATIN1", "SQL, DMY", "05/03/2024"},
        {"WIN1252", "German, DMY", "05.03.2024"},
        {"UTF8", "Postgres, MDY", "03-05-2024"},
    };
    const QString texto = QStringLiteral("AÇÚCAR São João");
    const QDate data(2024, 3, 5);
    const QDateTime momento(data, QTime(13, 45, 10));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.encoding);
        // The characters used are the same in every one of these encodings but UTF-8.
        const QByteArray textoDoHospedeiro =
            qstrcmp(c.encoding, "UTF8") == 0 ? texto.toUtf8() : texto.toLatin1();
        testsupport::HostConnection host;
        // From here on the server takes and sends this session's text in that encoding, so the raw
        // bytes used below must match it.
        host.exec((QByteArray("SET client_encoding = '") + c.encoding + "'").constData());
        host.exec((QByteArray("SET DateStyle = '") + c.dateStyle + "'").constData());
        {
            // The text goes in as a bound parameter in the host's own bytes, just as a host would
            // leave it; DBSync then has to decode it correctly.
            const char *params[] = {textoDoHospedeiro.constData()};
            PGresult *r = PQexecParams(host.handle(),
                                       "INSERT INTO norax.norax_session (name, c_value, n_value) "
                                       "VALUES ('*BDE*CLIENTE', $1, 1)",
                                       1, nullptr, params, nullptr, nullptr, 0);
            ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(host.handle());
            PQclear(r);
        }

        TDataModule_Library dm;
        DataModule_Library = &dm;
        dm.DBSync(host.handle());
        EXPECT_EQ(dm.Database1.params(), QStringList{"CLIENTE=" + texto});

        {
            // One write inside a transaction and two outside it, because the conversion has to
            // hold in both situations.
            db::Transaction transacao(dm.Database1);
            InsereClausulaIn(71, texto);
            transacao.commit();
        }
        InsereClausulaIn(72, data);
        InsereClausulaIn(73, momento);
        EXPECT_EQ(BuscaValor("NORAX.CLAUSULA_IN", "CARACTER", "CHAVE", 71), QVariant(texto));
        // The column keeps a timestamp, so a plain date is read back as midnight of that day.
        EXPECT_EQ(BuscaValor("NORAX.CLAUSULA_IN", "DATA", "CHAVE", 72),
                  QVariant(QDateTime(data, QTime(0, 0))));
        EXPECT_EQ(BuscaValor("NORAX.CLAUSULA_IN", "DATA", "CHAVE", 73), QVariant(momento));
        // Here text and timestamp serve as key values, which tests conversion on the way to the
        // server as well as back.
        EXPECT_EQ(BuscaValor("NORAX.CLAUSULA_IN", "CHAVE", "CARACTER", texto).toInt(), 71);
        EXPECT_EQ(BuscaValor("NORAX.CLAUSULA_IN", "CHAVE", "DATA", momento).toInt(), 73);
        // A statement that fails, alone and inside a transaction that is then rolled back.
        EXPECT_THROW(BuscaValor("NORAX.CLAUSULA_IN", "NAO_EXISTE", "CHAVE", 71), db::Error);
        {
            // PostgreSQL refuses further statements in a transaction after an error, so a rollback
            // must follow. It also removes row 74, which is why only three values are expected
            // below.
            db::Transaction transacao(dm.Database1);
            InsereClausulaIn(74, texto);
            EXPECT_THROW(BuscaValor("NORAX.CLAUSULA_IN", "NAO_EXISTE", "CHAVE", 74), db::Error);
            transacao.rollback();
        }
        DataModule_Library = nullptr;

        // What was written, as a UTF-8 session of its own reads it.
        const QString token =
            QString::fromLatin1(valorDoHospedeiro(host.handle(), "SELECT norax.sessao_token()"));
        EXPECT_EQ(testsupport::scalar("SHOW client_encoding"), "UTF8");
        // The reading session is a different one, so rows are picked by the host session's token.
        // to_char fixes the date format whatever the DateStyle, and ordering by chave gives 71,
        // 72, 73.
        const QString gravado = "SELECT string_agg(coalesce(caracter, to_char(data, "
                                "'YYYY-MM-DD HH24:MI:SS')), '|' ORDER BY chave) "
                                "FROM norax.clausula_in_sessao WHERE token = '" +
                                token + "'";
        EXPECT_EQ(testsupport::scalar(gravado),
                  texto + "|2024-03-05 00:00:00|2024-03-05 13:45:10");

        // The host's session is as the host left it, and the host reads its own data right.
        EXPECT_EQ(valorDoHospedeiro(host.handle(), "SHOW client_encoding"), c.encoding);
        // Checked only after the successful writes, the failed statements and the rollback, so a
        // setting changed on any of those paths and not restored would show here.
        EXPECT_EQ(valorDoHospedeiro(host.handle(), "SHOW DateStyle"), c.dateStyle);
        EXPECT_EQ(valorDoHospedeiro(host.handle(),
                                    "SELECT caracter FROM norax.clausula_in WHERE chave = 71"),
                  textoDoHospedeiro);
        EXPECT_EQ(valorDoHospedeiro(host.handle(),
                                    "SELECT data::date FROM norax.clausula_in WHERE chave = 72"),
                  c.dataDoHospedeiro);
    }
}
