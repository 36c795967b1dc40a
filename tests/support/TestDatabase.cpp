#include "TestDatabase.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {
namespace {

struct ConnDeleter {
    void operator()(PGconn *c) const { PQfinish(c); }
};
struct ResultDeleter {
    void operator()(PGresult *r) const { PQclear(r); }
};
using ConnPtr = std::unique_ptr<PGconn, ConnDeleter>;
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>; // takes ownership of the result

QString templateName()
{
    const QString t = qEnvironmentVariable("CONFERENCIA_TEST_TEMPLATE");
    return t.isEmpty() ? QStringLiteral("conferencia_template") : t;
}

ConnPtr connect(const QString &dbname)
{
    const QByteArray info = ("dbname=" + dbname).toUtf8();
    ConnPtr c(PQconnectdb(info.constData()));
    if (PQstatus(c.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("test database: ") + PQerrorMessage(c.get()));
    return c;
}

void run(PGconn *c, const QString &sql)
{
    ResultPtr r(PQexec(c, sql.toUtf8().constData()));
    const auto st = PQresultStatus(r.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string("test database: ") + PQerrorMessage(c) + " in: " +
                                 sql.toStdString());
}

QString quoteIdent(const QString &name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

QString g_name;

void dropAtExit()
{
    if (g_name.isEmpty())
        return;
    try {
        auto c = connect(QStringLiteral("postgres"));
        run(c.get(), "DROP DATABASE IF EXISTS " + quoteIdent(g_name) + " WITH (FORCE)");
    } catch (...) {
        // the throw-away cluster goes with the run anyway
    }
}

void create()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Seeded by the system: a database a killed run left behind never meets a reused pid's name.
        const QString name = QStringLiteral("t_%1_%2")
                                 .arg(getpid())
                                 .arg(QRandomGenerator::system()->bounded(100000));
        auto c = connect(QStringLiteral("postgres"));
        run(c.get(), "CREATE DATABASE " + quoteIdent(name) + " TEMPLATE " +
                         quoteIdent(templateName()));
        g_name = name;
        std::atexit(dropAtExit);
    });
}

} // namespace

QString databaseName()
{
    create();
    return g_name;
}

QString conninfo() { return "dbname=" + databaseName(); }

void exec(const QString &sql)
{
    auto c = connect(databaseName());
    run(c.get(), sql);
}

QString scalar(const QString &sql)
{
    auto c = connect(databaseName());
    ResultPtr r(PQexec(c.get(), sql.toUtf8().constData()));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string("test database: ") + PQerrorMessage(c.get()));
    if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0))
        return {};
    return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
}

} // namespace testsupport
