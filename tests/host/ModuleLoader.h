#pragma once

#include "TestDatabase.h"

#include <QLibrary>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

// The built module loaded the way the host loads it, and a host-side connection.
namespace hosttest {

using DBSyncFn = void (*)(void *, PGconn *, void *);
using LibExitFn = void (*)();

inline QLibrary &modulo()
{
    static QLibrary lib(QStringLiteral(CONFERENCIA_MODULE_PATH));
    if (!lib.isLoaded()) {
        lib.setLoadHints(QLibrary::PreventUnloadHint);
        if (!lib.load())
            throw std::runtime_error(lib.errorString().toStdString());
    }
    return lib;
}

template <class F>
F exportado(const char *nome)
{
    return reinterpret_cast<F>(modulo().resolve(nome));
}

struct ConnCloser {
    void operator()(PGconn *c) const { PQfinish(c); }
};

class HostConnection {
public:
    HostConnection() : m_conn(PQconnectdb(testsupport::conninfo().toUtf8().constData()))
    {
        if (PQstatus(m_conn.get()) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(m_conn.get()));
    }
    PGconn *handle() const { return m_conn.get(); }
    QString scalar(const char *sql)
    {
        PGresult *r = PQexec(handle(), sql);
        QString v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0
                        ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                        : QStringLiteral("<erro>");
        PQclear(r);
        return v;
    }
    void exec(const char *sql)
    {
        PGresult *r = PQexec(handle(), sql);
        const bool ok =
            PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(handle()));
    }

private:
    std::unique_ptr<PGconn, ConnCloser> m_conn;
};

} // namespace hosttest
