#include "DbFixture.h"

#include "db/Dataset.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <libpq-fe.h>

namespace
{

class TransactionTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testsupport::exec(
            "DROP TABLE IF EXISTS mov; CREATE TABLE mov (id integer PRIMARY KEY, v text)");
    }

    static QString count() { return testsupport::scalar("SELECT count(*) FROM mov"); }

    void insert(int id)
    {
        db::Query q(conn);
        q.setSql("INSERT INTO mov VALUES (:ID, 'x')");
        q.paramByName("ID").setInteger(id);
        q.execSql();
    }
};

TEST_F(TransactionTest, CommitRollbackAndAutocommit)
{
    EXPECT_FALSE(conn.inTransaction());
    insert(1); // autocommit
    EXPECT_EQ(count(), "1");

    conn.startTransaction();
    EXPECT_TRUE(conn.inTransaction());
    EXPECT_THROW(conn.startTransaction(), db::Error);
    insert(2);
    EXPECT_EQ(count(), "1"); // not visible to others yet
    conn.rollback();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), "1");

    conn.startTransaction();
    insert(3);
    conn.commit();
    EXPECT_EQ(count(), "2");
    conn.rollback(); // nothing open: no-op
}

TEST_F(TransactionTest, CommitAfterAFailedStatementReportsThatNothingWasWritten)
{
    conn.startTransaction();
    insert(1);
    EXPECT_THROW(insert(1), db::ConstraintViolation);
    EXPECT_TRUE(conn.inTransaction());
    EXPECT_THROW(conn.commit(), db::Error);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), "0");
}

TEST_F(TransactionTest, TerminatedBackendIsAConnectionErrorAndLeavesNothingHalfWritten)
{
    db::Query pid(conn);
    pid.setSql("SELECT pg_backend_pid()");
    pid.open();
    const QString backend = pid.field(0).asString();

    conn.startTransaction();
    insert(1);
    insert(2);
    testsupport::exec("SELECT pg_terminate_backend(" + backend + ")");
    try {
        insert(3);
        FAIL() << "the statement ran on a terminated backend";
    } catch (const db::ConnectionLost &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(conn.inTransaction());
    conn.rollback(); // what a screen's failure path does: must not throw again
    EXPECT_EQ(count(), "0");
}

TEST_F(TransactionTest, ApplyOnALostConnectionKeepsTheLog)
{
    testsupport::exec("INSERT INTO mov VALUES (1, 'a'), (2, 'b')");
    db::Dataset d(conn);
    d.setSql("SELECT id, v FROM mov ORDER BY id");
    d.updateSql().modifySql().setText("UPDATE mov SET v = :V WHERE id = :OLD_ID");
    d.open();
    for (d.first(); !d.eof(); d.next()) {
        d.edit();
        d.fieldByName("V").setString("novo");
        d.post();
    }
    db::Query pid(conn);
    pid.setSql("SELECT pg_backend_pid()");
    pid.open();
    testsupport::exec("SELECT pg_terminate_backend(" + pid.field(0).asString() + ")");
    EXPECT_THROW(d.applyUpdates(), db::ConnectionLost);
    EXPECT_TRUE(d.updatesPending());
    EXPECT_EQ(testsupport::scalar("SELECT string_agg(v, ',' ORDER BY id) FROM mov"), "a,b");

    // a fresh connection takes the same log
    conn.open(testsupport::conninfo());
    d.applyUpdates();
    EXPECT_EQ(testsupport::scalar("SELECT string_agg(v, ',' ORDER BY id) FROM mov"), "novo,novo");
}

TEST_F(TransactionTest, AdoptedHandleStaysWithItsOwner)
{
    PGconn *host = PQconnectdb(testsupport::conninfo().toUtf8().constData());
    ASSERT_EQ(PQstatus(host), CONNECTION_OK);
    {
        db::Connection adopted;
        adopted.adopt(host);
        EXPECT_FALSE(adopted.ownsHandle());
        EXPECT_EQ(adopted.handle(), host);
        db::Query q(adopted);
        q.setSql("SELECT current_database()");
        q.open();
        EXPECT_EQ(q.field(0).asString(), testsupport::databaseName());

        // a worker's twin reaches the same database on a connection of its own
        db::Connection twin;
        twin.open(adopted.conninfo());
        EXPECT_TRUE(twin.ownsHandle());
        db::Query t(twin);
        t.setSql("SELECT current_database(), pg_backend_pid() <> :PID");
        t.paramByName("PID").setInteger(PQbackendPID(host));
        t.open();
        EXPECT_EQ(t.field(0).asString(), testsupport::databaseName());
        EXPECT_TRUE(t.field(1).asBoolean());

        adopted.close(); // detach: the query is closed, the handle is not
        EXPECT_FALSE(q.isActive());
        EXPECT_EQ(adopted.handle(), nullptr);
        adopted.adopt(host); // and again, as a second synchronisation does
        EXPECT_TRUE(adopted.isOpen());
    } // the destructor lets go too
    ASSERT_EQ(PQstatus(host), CONNECTION_OK);
    PGresult *r = PQexec(host, "SELECT 41 + 1");
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "42");
    PQclear(r);
    PQfinish(host);
}

TEST_F(TransactionTest, ClosingDatasetsAndConnectingOnDemand)
{
    db::Connection lazy;
    int connects = 0;
    lazy.params() << "USER NAME=X"
                  << "LANGUAGE=3";
    EXPECT_EQ(lazy.paramValue("language"), "3");
    EXPECT_EQ(lazy.paramValue("DEFAULT COMPANY"), "");
    db::Query a(lazy), b(lazy);
    a.setSql("SELECT 1");
    EXPECT_THROW(a.open(), db::Error); // nothing to connect with
    lazy.setConnector([&](db::Connection &c) {
        ++connects;
        c.open(testsupport::conninfo());
    });
    a.open();
    b.setSql("SELECT 2");
    b.open();
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(lazy.datasets().size(), 2);
    lazy.closeDatasets();
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    EXPECT_TRUE(lazy.isOpen());
}

TEST_F(TransactionTest, UnreachableServerIsAConnectionError)
{
    db::Connection c;
    EXPECT_THROW(c.open("host=/nonexistent-socket-dir port=1 connect_timeout=2"),
                 db::ConnectionLost);
    EXPECT_FALSE(c.isOpen());
}

// A pooled connection handed to another job: what a previous user set on it is gone, the
// module's own settings are back, and only an owned connection outside a transaction is reset.
TEST_F(TransactionTest, ResetSessionForgetsWhatTheLastUserSet)
{
    auto value = [&](const char *sql) {
        db::Query q(conn);
        q.setSql(sql);
        q.open();
        return q.field(0).asString();
    };
    conn.execute(QStringLiteral("SET DateStyle TO German"));
    conn.execute(QStringLiteral("SELECT set_config('norax.empresa', '7', false)"));
    conn.execute(QStringLiteral("PREPARE antigo AS SELECT 1"));
    conn.resetSession();
    EXPECT_EQ(value("SELECT current_setting('norax.empresa', true)"), "");
    EXPECT_EQ(value("SELECT count(*) FROM pg_prepared_statements"), "0");
    EXPECT_TRUE(value("SHOW DateStyle").startsWith("ISO"));
    EXPECT_EQ(value("SHOW client_encoding"), "UTF8");

    conn.startTransaction();
    EXPECT_THROW(conn.resetSession(), db::Error);
    conn.rollback();
    PGconn *host = PQconnectdb(testsupport::conninfo().toUtf8().constData());
    db::Connection adopted;
    adopted.adopt(host);
    EXPECT_THROW(adopted.resetSession(), db::Error);
    adopted.close();
    PQfinish(host);
}

// Settings of one statement: seen by it, gone after it, in or out of the caller's transaction.
TEST_F(TransactionTest, StatementSettingsHoldForTheStatementOnly)
{
    auto setting = [this](const char *name) {
        db::Query q(conn);
        q.setSql(QStringLiteral("SELECT current_setting('%1') v").arg(QLatin1String(name)));
        q.open();
        return q.field(0).asString();
    };
    const QString jit = setting("jit");
    const QString workMem = setting("work_mem");
    db::Query lista(conn);
    lista.setSql("SELECT current_setting('jit') j, current_setting('work_mem') w, "
                 "       current_setting('application_name') a, :ID::integer id");
    // A value is a value, whatever its quotes.
    lista.setStatementSettings({{"jit", "off"}, {"work_mem", "64MB"},
                                {"application_name", "lista'; DROP TABLE mov; --"}});
    lista.paramByName("ID").setInteger(7);
    for (const bool naTransacao : {false, true}) {
        SCOPED_TRACE(naTransacao ? "in a transaction" : "autocommit");
        if (naTransacao) {
            conn.startTransaction();
            insert(1);
        }
        lista.close();
        lista.open();
        EXPECT_EQ(lista.field(0).asString(), "off");
        EXPECT_EQ(lista.field(1).asString(), "64MB");
        EXPECT_EQ(lista.field(2).asString(), "lista'; DROP TABLE mov; --");
        EXPECT_EQ(lista.field(3).asInteger(), 7);
        EXPECT_EQ(setting("jit"), jit);
        EXPECT_EQ(setting("work_mem"), workMem);
        EXPECT_EQ(conn.inTransaction(), naTransacao);
        if (naTransacao) {
            conn.commit();
            EXPECT_EQ(count(), "1");
        }
    }

    // A failing statement leaves no transaction of its own open and the session as it was.
    db::Query falha(conn);
    falha.setSql("SELECT 1 / (:ZERO::integer)");
    falha.setStatementSettings({{"jit", "off"}});
    falha.paramByName("ZERO").setInteger(0);
    EXPECT_THROW(falha.open(), db::Error);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(setting("jit"), jit);
}

} // namespace

namespace
{

// What a guard leaves behind: committed rows, and whether a transaction is still open.
struct CasoGuarda {
    const char *nome;
    bool externa;   // a transaction was open before the guard
    bool confirma;  // the guard's scope calls commit()
    bool lanca;     // the guard's scope throws after its insert
    const char *linhasAntesDoFimExterno; // rows others see when the guard's scope is over
    bool abertaDepois;                   // a transaction is still open then
};

void PrintTo(const CasoGuarda &c, std::ostream *os) { *os << c.nome; }

class TransactionGuardTest : public TransactionTest, public ::testing::WithParamInterface<CasoGuarda>
{
};

TEST_P(TransactionGuardTest, BeginsOrJoinsAndEndsOnlyWhatItBegan)
{
    const CasoGuarda c = GetParam();
    if (c.externa)
        conn.startTransaction();
    try {
        db::Transaction t(conn);
        EXPECT_EQ(t.began(), !c.externa);
        insert(1);
        if (c.lanca)
            throw std::runtime_error("stop");
        if (c.confirma)
            t.commit();
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(count(), c.linhasAntesDoFimExterno);
    EXPECT_EQ(conn.inTransaction(), c.abertaDepois);
    if (c.externa) {
        conn.commit();
        // the joined guard's work belongs to the outer transaction: committed or not with it
        EXPECT_EQ(count(), "1");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TransactionGuardTest,
    ::testing::Values(CasoGuarda{"BeganAndCommitted", false, true, false, "1", false},
                      CasoGuarda{"BeganAndLeftWithoutCommit", false, false, false, "0", false},
                      CasoGuarda{"BeganAndThrown", false, true, true, "0", false},
                      CasoGuarda{"JoinedAndCommitted", true, true, false, "0", true},
                      CasoGuarda{"JoinedAndThrown", true, true, true, "0", true}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(TransactionTest, GuardCommitFailureEndsTheTransactionAndTheGuardDoesNotRollBackAgain)
{
    {
        db::Transaction t(conn);
        insert(1);
        EXPECT_THROW(insert(1), db::ConstraintViolation);
        EXPECT_THROW(t.commit(), db::Error);
        EXPECT_TRUE(t.ended());
    }
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), "0");
    insert(2); // autocommit again
    EXPECT_EQ(count(), "1");
}

// A COMMIT that fails before the server ends the transaction (a fault in its place) leaves it
// open on the connection: the guard ends it, and nothing of it is written.
TEST_F(TransactionTest, GuardCommitThatDidNotEndTheTransactionRollsItBack)
{
    {
        db::Transaction t(conn);
        insert(1);
        db::FaultInjection falha(db::FaultInjection::Kind::SerializationFailure, 1, &conn);
        db::Connection::injectFaults(&falha);
        EXPECT_THROW(t.commit(), db::Error);
        db::Connection::injectFaults(nullptr);
        EXPECT_TRUE(falha.fired());
        EXPECT_TRUE(t.ended());
        EXPECT_FALSE(conn.inTransaction());
    }
    EXPECT_EQ(count(), "0");
    insert(2); // autocommit again
    EXPECT_EQ(count(), "1");
}

} // namespace
