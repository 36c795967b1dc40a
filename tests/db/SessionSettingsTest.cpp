#include "DbFixture.h"

#include "db/Error.h"
#include "db/Query.h"

#include <libpq-fe.h>

namespace
{

int g_limite = 200;

// The site's lock limit for the length of a test.
class LockLimit
{
public:
    explicit LockLimit(int ms)
    {
        g_limite = ms;
        db::Connection::setLockLimit([] { return g_limite; });
    }
    ~LockLimit() { db::Connection::setLockLimit(nullptr); }
    LockLimit(const LockLimit &) = delete;
    LockLimit &operator=(const LockLimit &) = delete;
};

class SessionSettingsTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testsupport::exec("DROP TABLE IF EXISTS ordem; CREATE TABLE ordem (id integer PRIMARY KEY, v text);"
                          "INSERT INTO ordem VALUES (1, 'lida')");
        host = PQconnectdb(testsupport::conninfo().toUtf8().constData());
        ASSERT_EQ(PQstatus(host), CONNECTION_OK);
        other = PQconnectdb(testsupport::conninfo().toUtf8().constData());
        ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    }
    void TearDown() override
    {
        PQfinish(other);
        PQfinish(host);
    }

    // The host's own view of one of its settings, asked on its handle directly.
    QString hostSetting(const char *name) const
    {
        PGresult *r = PQexec(host, (QByteArray("SELECT current_setting('") + name + "')").constData());
        const QString v = QString::fromUtf8(PQgetvalue(r, 0, 0));
        PQclear(r);
        return v;
    }
    void hostExec(const char *sql) const { PQclear(PQexec(host, sql)); }

    // Another workstation holds the order's row until release().
    void holdRow() const { PQclear(PQexec(other, "BEGIN; SELECT * FROM ordem WHERE id = 1 FOR UPDATE")); }
    void release() const { PQclear(PQexec(other, "ROLLBACK")); }

    static int update(db::Connection &c)
    {
        db::Query q(c);
        q.setSql("UPDATE ordem SET v = 'gravada' WHERE id = :ID");
        q.paramByName("ID").setInteger(1);
        return q.execSql();
    }

    PGconn *host = nullptr;
    PGconn *other = nullptr;
};

} // namespace

// A row another session holds stops the module's statement at the limit, with the module's own
// message; the host's session keeps its own lock_timeout, in autocommit and in a transaction.
TEST_F(SessionSettingsTest, AdoptedSessionWaitsForALockOnlyUpToTheLimit)
{
    const LockLimit limite(100);
    hostExec("SET lock_timeout TO '7min'");
    db::Connection adopted;
    adopted.adopt(host);
    holdRow();
    for (const bool naTransacao : {false, true}) {
        SCOPED_TRACE(naTransacao ? "in a transaction" : "autocommit");
        if (naTransacao)
            adopted.startTransaction();
        try {
            update(adopted);
            ADD_FAILURE() << "the statement waited past the limit";
        } catch (const db::LockNotAvailable &e) {
            EXPECT_EQ(e.sqlState(), "55P03");
            EXPECT_TRUE(db::isRetryable(e));
            EXPECT_EQ(e.message(), QStringLiteral("A operação não foi concluída porque outro usuário "
                                                  "está gravando os mesmos dados. Tente novamente."));
        }
        if (naTransacao)
            adopted.rollback();
        EXPECT_EQ(hostSetting("lock_timeout"), "7min");
    }
    release();
    EXPECT_EQ(update(adopted), 1);
    EXPECT_EQ(testsupport::scalar("SELECT v FROM ordem WHERE id = 1"), "gravada");
    EXPECT_EQ(hostSetting("lock_timeout"), "7min");
    adopted.close();
}

// A connection of the module's own keeps the limit for good, takes a changed one at its next
// statement and gets it back after a reset.
TEST_F(SessionSettingsTest, OwnConnectionKeepsTheLimit)
{
    const LockLimit limite(250);
    db::Connection own;
    own.open(testsupport::conninfo());
    auto setting = [&own] {
        db::Query q(own);
        q.setSql("SELECT current_setting('lock_timeout')");
        q.open();
        return q.field(0).asString();
    };
    EXPECT_EQ(setting(), "250ms");
    g_limite = 3000;
    EXPECT_EQ(setting(), "3s");
    own.execute(QStringLiteral("SET lock_timeout TO 0"));
    own.resetSession();
    EXPECT_EQ(setting(), "3s");
    holdRow();
    g_limite = 50;
    EXPECT_THROW(update(own), db::LockNotAvailable);
    release();
    EXPECT_EQ(update(own), 1);
}

// Literals are written for standard conforming strings: a session that has them off still reads
// a backslash as a backslash in the module's statements, and keeps its own setting.
TEST_F(SessionSettingsTest, LiteralsReadAsWrittenWhateverTheHostsStrings)
{
    hostExec("SET standard_conforming_strings TO off; SET escape_string_warning TO off");
    db::Connection adopted;
    adopted.adopt(host);
    db::Query q(adopted);
    q.setSql(QStringLiteral("SELECT 'C:\\new\\' || :S::text AS v"));
    q.paramByName("S").setString(QStringLiteral("x"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("C:\\new\\x"));
    EXPECT_EQ(hostSetting("standard_conforming_strings"), "off");
    adopted.close();

    db::Connection own;
    own.open(testsupport::conninfo() + QStringLiteral(" options='-c standard_conforming_strings=off'"));
    db::Query p(own);
    p.setSql(QStringLiteral("SELECT 'a\\b' AS v"));
    p.open();
    EXPECT_EQ(p.field(0).asString(), QStringLiteral("a\\b"));
}
