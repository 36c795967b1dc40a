#pragma once

#include "TestDatabase.h"

#include <QString>
#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace testsupport {

// The host's side of a test: a raw libpq connection of its own to the process's database, as the
// ERP's host holds it before handing it to the module.
class HostConnection {
public:
    HostConnection() : m_conn(PQconnectdb(conninfo().toUtf8().constData()))
    {
        if (PQstatus(m_conn.get()) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(m_conn.get()));
    }
    PGconn *handle() const { return m_conn.get(); }

    // First value of a query; "<erro>" when it fails or gives no row.
    QString scalar(const char *sql)
    {
        PGresult *r = PQexec(handle(), sql);
        QString v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0
                        ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                        : QStringLiteral("<erro>");
        PQclear(r);
        return v;
    }
    QString scalar(const QString &sql) { return scalar(sql.toUtf8().constData()); }

    void exec(const char *sql)
    {
        PGresult *r = PQexec(handle(), sql);
        const bool ok =
            PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(handle()));
    }

    // A session-parameter row, as the host writes it for the module.
    void writeRow(const QString &name, const QString &value, int order)
    {
        const QByteArray n = name.toUtf8(), v = value.toUtf8(), o = QByteArray::number(order);
        const char *params[] = {n.constData(), v.constData(), o.constData()};
        PGresult *r = PQexecParams(handle(),
                                   "INSERT INTO norax.norax_session (name, c_value, n_value) "
                                   "VALUES ($1, $2, $3)",
                                   3, nullptr, params, nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(handle()));
    }

private:
    struct Closer {
        void operator()(PGconn *c) const { PQfinish(c); }
    };
    std::unique_ptr<PGconn, Closer> m_conn;
};

} // namespace testsupport
