#include "ErpFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs erp/load with the arguments; returns its exit code, stderr in `errors`.
int run(const QStringList &arguments, QString *errors)
{
    QProcess p;
    p.start(QStringLiteral(ERP_LOAD_PROGRAM), arguments);
    if (!p.waitForFinished(120000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Runs erp/load on this process's database.
int load(const QStringList &options, QString *errors)
{
    return run(options + QStringList{testsupport::conninfo()}, errors);
}

// Everything the loader could change: applied versions, objects and their definitions, and the
// rows of every table of the ERP's schemas.
const char *const kFingerprint = R"(
SELECT md5(string_agg(x, '|' ORDER BY x)) FROM (
  SELECT 'v:' || versao || soma || aplicado_em::text FROM norax.versao_esquema
  UNION ALL
  SELECT 'c:' || table_schema || '.' || table_name || '.' || column_name || ':' || data_type
    FROM information_schema.columns WHERE table_schema LIKE 'norax%'
  UNION ALL
  SELECT 'f:' || p.oid::regprocedure::text || md5(p.prosrc)
    FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname LIKE 'norax%'
  UNION ALL
  SELECT 'i:' || indexname || indexdef FROM pg_indexes WHERE schemaname LIKE 'norax%'
  UNION ALL
  SELECT 'r:' || table_schema || '.' || table_name || ':' ||
         (xpath('/row/c/text()', query_to_xml(format('SELECT count(*) AS c FROM %I.%I',
                                                     table_schema, table_name),
                                              false, true, '')))[1]::text
    FROM information_schema.tables
   WHERE table_schema LIKE 'norax%' AND table_type = 'BASE TABLE'
  UNION ALL
  SELECT 's:' || sequencename || ':' || coalesce(last_value::text, '-')
    FROM pg_sequences WHERE schemaname LIKE 'norax%'
) t(x))";

} // namespace

using Loader = ErpTest;

TEST_F(Loader, LoadingAgainChangesNothing)
{
    // The template already holds the schema: a second load finds every version applied.
    const QString before = text(kFingerprint);
    const int versions = value("SELECT count(*) FROM norax.versao_esquema").toInt();
    ASSERT_GT(versions, 0);
    QString errors;
    ASSERT_EQ(load({}, &errors), 0) << errors.toStdString();
    EXPECT_TRUE(errors.trimmed().isEmpty()) << errors.toStdString();
    EXPECT_EQ(text(kFingerprint), before);

    // The demo data is loaded once as well.
    ASSERT_EQ(load({QStringLiteral("--demo")}, &errors), 0) << errors.toStdString();
    const int orders = value("SELECT count(*) FROM norax_mat.ordem_compra").toInt();
    EXPECT_GT(orders, 0);
    const QString withDemo = text(kFingerprint);
    ASSERT_EQ(load({QStringLiteral("--demo")}, &errors), 0) << errors.toStdString();
    EXPECT_EQ(text(kFingerprint), withDemo);
    EXPECT_EQ(value("SELECT count(*) FROM norax_mat.ordem_compra").toInt(), orders);
}

TEST_F(Loader, RefusesUnknownOptionsAndUnreachableDatabases)
{
    QString errors;
    EXPECT_NE(load({QStringLiteral("--no-such-option")}, &errors), 0);
    EXPECT_TRUE(errors.contains("unknown option"));
    EXPECT_NE(run({QStringLiteral("dbname=no_such_database_here")}, &errors), 0);
    EXPECT_TRUE(errors.contains("no_such_database_here")) << errors.toStdString();
}

TEST_F(Loader, ChangedAppliedFilesAreReportedAndAFailingFileLeavesNothingHalfDone)
{
    // A copy of the loader with the schema files and one more file of our own.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QFileInfo program(QStringLiteral(ERP_LOAD_PROGRAM));
    QDir().mkpath(dir.filePath("erp/schema"));
    ASSERT_TRUE(QFile::copy(program.filePath(), dir.filePath("erp/load")));
    const QDir schema(program.dir().filePath("schema"));
    for (const QString &f : schema.entryList({"*.sql"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(schema.filePath(f), dir.filePath("erp/schema/" + f)));
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(dir.filePath("erp/schema/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    const auto loadCopy = [&](QString *errors) {
        QProcess p;
        p.start(dir.filePath("erp/load"), {testsupport::conninfo()});
        p.waitForFinished(120000);
        *errors = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };

    QString errors;
    write("990_extra.sql", "CREATE TABLE norax.extra (a int);\n");
    ASSERT_EQ(loadCopy(&errors), 0) << errors.toStdString();
    EXPECT_EQ(value("SELECT count(*) FROM norax.versao_esquema "
                    "WHERE versao = 'schema/990_extra.sql'").toInt(), 1);

    // Changed after it was applied: reported, not run again.
    write("990_extra.sql", "CREATE TABLE norax.extra (a int, b int);\n");
    ASSERT_EQ(loadCopy(&errors), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains("schema/990_extra.sql was applied before with other content"))
        << errors.toStdString();
    EXPECT_EQ(value("SELECT count(*) FROM information_schema.columns "
                    "WHERE table_schema = 'norax' AND table_name = 'extra'").toInt(), 1);

    // A file that fails halfway: the load fails, nothing of that file stays, and it is not
    // recorded as applied.
    write("991_falha.sql", "CREATE TABLE norax.meia (a int);\nSELECT 1 / 0;\n");
    EXPECT_NE(loadCopy(&errors), 0);
    EXPECT_TRUE(errors.contains("division by zero")) << errors.toStdString();
    EXPECT_TRUE(value("SELECT to_regclass('norax.meia')").isNull());
    EXPECT_EQ(value("SELECT count(*) FROM norax.versao_esquema "
                    "WHERE versao = 'schema/991_falha.sql'").toInt(), 0);
}
