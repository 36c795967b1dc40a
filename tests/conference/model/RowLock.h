#pragma once

#include "TestDatabase.h"
#include "db/Connection.h"

#include <libpq-fe.h>

#include <gtest/gtest.h>

namespace testsupport
{

// The site's lock limit, short, while a test lasts; then none again.
class LockLimit
{
public:
    LockLimit() { db::Connection::setLockLimit([] { return 100; }); }
    ~LockLimit() { db::Connection::setLockLimit(nullptr); }
    LockLimit(const LockLimit &) = delete;
    LockLimit &operator=(const LockLimit &) = delete;
};

// Another user's workstation in the middle of a save: its open transaction holds the rows a
// statement locks until release().
class RowLock
{
public:
    explicit RowLock(const QString &lockingSql)
        : m_conn(PQconnectdb(testsupport::conninfo().toUtf8().constData()))
    {
        PQclear(PQexec(m_conn, "BEGIN"));
        PGresult *r = PQexec(m_conn, lockingSql.toUtf8().constData());
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(m_conn);
        EXPECT_GT(PQntuples(r), 0) << "the statement locks no row";
        PQclear(r);
    }
    ~RowLock() { PQfinish(m_conn); }
    RowLock(const RowLock &) = delete;
    RowLock &operator=(const RowLock &) = delete;

    void release() { PQclear(PQexec(m_conn, "ROLLBACK")); }

private:
    PGconn *m_conn;
};

} // namespace testsupport
