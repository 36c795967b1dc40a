#include "data/RotinasBanco.h"
#include "data/TDataModule_Library.h"

#include "HostConnection.h"
#include "TestDatabase.h"
#include "db/Error.h"
#include "db/Query.h"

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
    EXPECT_EQ(dm.Database1.handle(), host.handle());
}

TEST_F(DBSyncTest, NoRowsEmptiesParamsAndResetsTheLanguage)
{
    host.writeRow("*BDE*LANGUAGE", "2", 1);
    dm.DBSync(host.handle());
    EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), 2);

    host.writeRow("SEM PREFIXO", "x", 1);
    dm.DBSync(host.handle());
    EXPECT_TRUE(dm.Database1.params().isEmpty());
    EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), 1);
    EXPECT_EQ(host.scalar("SELECT count(*) FROM norax.norax_session"), "1");
}

TEST_F(DBSyncTest, LanguageThatIsNoNumberFallsBackToPortuguese)
{
    for (const QString &valor : {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("9")}) {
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
    dm.DBSync(host.handle());
    EXPECT_FALSE(lista.isActive());

    DataModule_Library = nullptr;
    {
        TDataModule_Library outro;
        outro.DBSync(host.handle());
    } // destroyed: lets go of the handle without closing it
    EXPECT_EQ(PQstatus(host.handle()), CONNECTION_OK);
    EXPECT_EQ(host.scalar("SELECT 41 + 1"), "42");
}

TEST(SelfConnect, RoleLanguageSettingsAndDefaultCompany)
{
    testsupport::exec("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) "
                      "VALUES (1, 'Matriz'), (5, 'Filial 5') ON CONFLICT DO NOTHING");
    struct Caso {
        QString empresa;
        int esperada;
    } casos[] = {{"5", 5}, {"abc", 1}, {"", 1}};
    for (const auto &c : casos) {
        TDataModule_Library dm;
        DataModule_Library = &dm;
        // The connection string names the test database; the rest comes from PG*.
        qputenv("PGDATABASE", testsupport::databaseName().toUtf8());
        if (!c.empresa.isEmpty())
            dm.Database1.params() << "DEFAULT COMPANY=" + c.empresa;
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
    f.write("; textos da grade\n[Zulu]\nNoData=z\n[Alfa]\nNoData=<Nenhum dado>\nX=a=b\n");
    f.close();

    GridLocalizer l;
    ASSERT_TRUE(l.loadFromFile(path));
    EXPECT_EQ(l.languages(), (QStringList{"Zulu", "Alfa"}));
    EXPECT_EQ(l.text("NoData", "padrão"), "padrão"); // inactive
    l.setLanguageIndex(1);
    l.setActive(true);
    EXPECT_EQ(l.text("NoData", "padrão"), "<Nenhum dado>");
    EXPECT_EQ(l.text("X", ""), "a=b");
    EXPECT_EQ(l.text("Outro", "padrão"), "padrão");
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
        TDataModule_Library semArquivo;
        EXPECT_FALSE(semArquivo.cxLocalizer.isActive());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Portuguese]\nNoData=pt\n");
    f.close();
    TDataModule_Library dm;
    QFile::remove(path);
    EXPECT_TRUE(dm.cxLocalizer.isActive());
    EXPECT_EQ(dm.cxLocalizer.text("NoData", ""), "pt"); // one language: index clamped to it
}
