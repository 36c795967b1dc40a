// The fault-injection hook of db::Connection, and what a connection does after the faults it
// injects: every kind of statement counted, a lost backend or a serialization failure at the
// chosen one, and a lost connection replaced through the connector.
#include "DbFixture.h"

#include "db/Dataset.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "db/Transaction.h"

#include <libpq-fe.h>

#include <functional>

namespace
{

using Kind = db::FaultInjection::Kind;

// Arms the faults for the scope.
struct Armed {
    explicit Armed(db::FaultInjection &f) { db::Connection::injectFaults(&f); }
    ~Armed() { db::Connection::injectFaults(nullptr); }
    Armed(const Armed &) = delete;
    Armed &operator=(const Armed &) = delete;
};

class FaultInjectionTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testsupport::exec("DROP TABLE IF EXISTS falha; CREATE TABLE falha (id integer PRIMARY KEY, v text);"
                          "INSERT INTO falha VALUES (1, 'a'), (2, 'b');"
                          "CREATE OR REPLACE FUNCTION public.dobro_falha(p_valor integer) RETURNS integer"
                          " LANGUAGE sql AS $$ SELECT p_valor * 2 $$");
    }

    static QString valores() { return testsupport::scalar("SELECT string_agg(v, ',' ORDER BY id) FROM falha"); }

    static int pid(db::Connection &c)
    {
        db::Query q(c);
        q.setSql("SELECT pg_backend_pid()");
        q.open();
        return int(q.field(0).asInteger());
    }

    void insert(int id)
    {
        db::Query q(conn);
        q.setSql("INSERT INTO falha VALUES (:ID, 'x')");
        q.paramByName("ID").setInteger(id);
        q.execSql();
    }
};

// Each way a statement reaches the server counts once; a connection left out counts nothing,
// and a disarmed hook counts nothing at all.
TEST_F(FaultInjectionTest, EveryStatementOfTheConnectionIsCounted)
{
    db::Dataset d(conn);
    d.setSql("SELECT id, v FROM falha ORDER BY id");
    d.updateSql().modifySql().setText("UPDATE falha SET v = :V WHERE id = :OLD_ID");
    db::StoredProc sp(conn, "PUBLIC.DOBRO_FALHA");
    db::Connection outra;
    outra.open(testsupport::conninfo());

    struct Caso {
        const char *nome;
        std::function<void()> faz;
        int comandos;
    };
    const Caso casos[] = {
        {"query", [&] { pid(conn); }, 1},
        {"execute", [&] { conn.execute("SELECT 1"); }, 1},
        {"stored procedure, read from the catalog and called", [&] {
             sp.paramByName("P_VALOR").setInteger(2);
             sp.execProc();
         }, 2},
        {"transaction", [&] {
             conn.startTransaction();
             insert(3);
             conn.commit();
         }, 3},
        {"rollback", [&] {
             conn.startTransaction();
             conn.rollback();
         }, 2},
        {"dataset's update statements in their transaction", [&] {
             d.open();
             for (d.first(); !d.eof(); d.next()) {
                 d.edit();
                 d.fieldByName("V").setString("novo");
                 d.post();
             }
             d.applyUpdates();
             d.commitUpdates();
             d.close();
         }, 1 + 1 + 3 + 1}, // rows 1, 2 and the transaction case's 3
        {"another connection's statement", [&] { pid(outra); }, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db::FaultInjection contagem(Kind::None, 0, &conn);
        {
            const Armed armed(contagem);
            c.faz();
        }
        EXPECT_EQ(contagem.statements(), c.comandos);
        EXPECT_FALSE(contagem.fired());
        pid(conn); // disarmed
        EXPECT_EQ(contagem.statements(), c.comandos);
    }

    db::FaultInjection todas(Kind::None, 0, nullptr);
    {
        const Armed armed(todas);
        pid(conn);
        pid(outra);
    }
    EXPECT_EQ(todas.statements(), 2) << "without a connection named, every one counts";
}

// The k-th statement of a transaction fails as its kind makes it fail, and nothing of the
// transaction is stored; the message says what happened and that the user may try again.
TEST_F(FaultInjectionTest, TheChosenStatementFailsAndTheTransactionStoresNothing)
{
    struct Caso {
        Kind kind;
        int at; // 1 BEGIN, 2 and 3 the inserts, 4 COMMIT
        bool perdida;
    };
    const Caso casos[] = {
        {Kind::LostConnection, 2, true},    {Kind::LostConnection, 3, true},
        {Kind::LostConnection, 4, true},    {Kind::SerializationFailure, 1, false},
        {Kind::SerializationFailure, 3, false}, {Kind::SerializationFailure, 4, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.perdida ? "lost connection" : "serialization failure") + " at " +
                     std::to_string(c.at));
        conn.open(testsupport::conninfo());
        const int antes = pid(conn);
        db::FaultInjection falha(c.kind, c.at, &conn);
        try {
            const Armed armed(falha);
            conn.startTransaction();
            insert(10);
            insert(11);
            conn.commit();
            ADD_FAILURE() << "nothing failed";
        } catch (const db::Error &e) {
            EXPECT_EQ(bool(dynamic_cast<const db::ConnectionLost *>(&e)), c.perdida);
            EXPECT_TRUE(db::isRetryable(e));
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      c.perdida ? "A conexão com o banco de dados foi perdida e a operação não foi "
                                  "concluída. Tente novamente."
                                : "A operação foi interrompida por um conflito com outra operação "
                                  "simultânea e não foi concluída. Tente novamente.");
            if (!c.perdida) {
                EXPECT_EQ(e.sqlState(), "40001");
            }
            EXPECT_FALSE(e.detail().isEmpty()) << "the server's own text is kept";
        }
        conn.rollback();
        EXPECT_TRUE(falha.fired());
        EXPECT_FALSE(conn.inTransaction());
        EXPECT_EQ(valores(), "a,b");
        EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(antes)),
                  c.perdida ? "0" : "1")
            << "a lost connection's backend is gone";
    }
}

// With a connector, the statement after a loss runs on a new session; a transaction the loss
// took says so at its commit, even though its later statements found a connection again.
TEST_F(FaultInjectionTest, ALostConnectionIsReplacedAndItsTransactionIsNotTakenAsCommitted)
{
    int aberturas = 0;
    conn.setConnector([&](db::Connection &c) {
        ++aberturas;
        EXPECT_FALSE(c.lostConninfo().isEmpty());
        c.open(c.lostConninfo());
    });
    const int antes = pid(conn);
    db::FaultInjection falha(Kind::LostConnection, 2, &conn);
    {
        const Armed armed(falha);
        conn.startTransaction();
        EXPECT_THROW(insert(10), db::ConnectionLost);
    }
    // A caller that went on as if nothing happened (no rollback): its statement finds a new
    // session, in autocommit, and its commit is refused.
    insert(11);
    EXPECT_EQ(aberturas, 1);
    EXPECT_NE(pid(conn), antes);
    EXPECT_THROW(conn.commit(), db::ConnectionLost);
    EXPECT_EQ(valores(), "a,b,x");

    // The usual way: the failure's catch rolls back, the retry starts a new transaction.
    testsupport::exec("DELETE FROM falha WHERE id = 11");
    db::FaultInjection outra(Kind::LostConnection, 3, &conn);
    {
        const Armed armed(outra);
        conn.startTransaction();
        insert(10);
        EXPECT_THROW(insert(11), db::ConnectionLost);
        conn.rollback();
    }
    conn.startTransaction();
    insert(10);
    insert(11);
    conn.commit();
    EXPECT_EQ(aberturas, 2);
    EXPECT_EQ(valores(), "a,b,x,x");
}

// A COMMIT the server refuses ends its transaction: one refused through an injected fault ends
// it too, so a guard whose commit failed leaves nothing open and nothing written.
TEST_F(FaultInjectionTest, AFailedCommitEndsTheTransactionAsTheServerWould)
{
    const auto action = [&] {
        db::Transaction t(conn);
        insert(7);
        t.commit();
    };
    db::FaultInjection counting(Kind::None, 0, &conn);
    {
        Armed armed(counting);
        action();
    }
    testsupport::exec("DELETE FROM falha WHERE id = 7");
    db::FaultInjection atCommit(Kind::SerializationFailure, counting.statements(), &conn);
    {
        Armed armed(atCommit);
        EXPECT_THROW(action(), db::Error);
    }
    EXPECT_TRUE(atCommit.fired());
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(valores(), QStringLiteral("a,b"));
    insert(8); // autocommit again
    EXPECT_EQ(valores(), QStringLiteral("a,b,x"));
}

} // namespace
