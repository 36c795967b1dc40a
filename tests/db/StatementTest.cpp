// A db::Error names the statement of a companion file that failed, however the statement reached
// the server; a text of no statement, or one edited after it was given, names none.
#include "DbFixture.h"

#include "db/Dataset.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Statement.h"
#include "db/StoredProc.h"

#include <functional>

namespace
{

// The schema is rebuilt before each test, so a test may fail or change rows without troubling the
// next one. The NOT NULL on quantidade and the routine that raises whatever its argument are there
// to make the server refuse statements.
class StatementTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testsupport::exec(R"(
DROP SCHEMA IF EXISTS statement_case CASCADE;
CREATE SCHEMA statement_case;
CREATE TABLE statement_case.item (id integer PRIMARY KEY, quantidade numeric NOT NULL);
INSERT INTO statement_case.item VALUES (1, 10), (2, 20);
CREATE FUNCTION statement_case.recusa(p_motivo text) RETURNS integer LANGUAGE plpgsql
  AS $$ BEGIN RAISE EXCEPTION 'ORA-20001: %', p_motivo; END $$;
)");
    }

    // What `action` raised; a test fails when it raised nothing.
    static db::Error errorOf(const std::function<void()> &action)
    {
        // The error is returned by value as a plain db::Error, so a derived kind such as
        // ConstraintViolation is lost here while the statement's name stays. A test that cares
        // about the kind has to catch it itself, as the cached-update test below does.
        try {
            action();
        } catch (const db::Error &e) {
            return e;
        }
        // ADD_FAILURE records the failure without leaving the function, so a placeholder error
        // still has to be returned.
        ADD_FAILURE() << "no db::Error";
        return db::Error(QStringLiteral("none"));
    }
};

// The division fails only when a row is read: ID 1 finds the quantity 10 and 10 / 0 raises, while
// an id that matches no row would give an empty result and no error.
const db::Statement divide(QStringLiteral("Item.Divide"),
                           QStringLiteral(R"(SELECT quantidade / 0 FROM statement_case.item
 WHERE id = :ID)"),
                           {{"ID", db::FieldType::Integer}});

TEST_F(StatementTest, AFailureNamesTheStatementThatFailed)
{
    struct Case {
        const char *how;
        std::function<void(db::Connection &)> action;
        // The name expected in the error; a null QString stands for no name, and it compares equal
        // to an empty one.
        QString statement;
    };
    const Case cases[] = {
        {"setSql, open",
         [](db::Connection &c) {
             db::Query q(c);
             q.setSql(divide);
             q.paramByName("ID").setInteger(1);
             q.open();
         },
         "Item.Divide"},
        {"sql().setLines, execSql",
         [](db::Connection &c) {
             db::Query q(c);
             q.sql().setLines(divide);
             q.paramByName("ID").setInteger(1);
             q.execSql();
         },
         "Item.Divide"},
        {"a parameter left unbound",
         [](db::Connection &c) {
             db::Query q(c);
             // ID stays unbound on purpose. Were it passed as null, the WHERE would match no row
             // and nothing would be divided, so the error expected here has to come from the
             // missing value itself.
             q.setSql(divide);
             q.open();
         },
         "Item.Divide"},
        {"a parameter the text lacks",
         [](db::Connection &c) {
             db::Query q(c);
             q.setSql(divide);
             // Nothing is opened: looking up the unknown parameter must already throw, with the
             // name of the statement set before it.
             q.paramByName("OUTRO");
         },
         "Item.Divide"},
        {"the connection's execute",
         [](db::Connection &c) {
             // There is no WHERE, so the update tries to put null in both rows and the NOT NULL
             // refuses it.
             c.execute(db::Statement::libpq(QStringLiteral("Item.Zera"),
                                            QStringLiteral(R"(UPDATE statement_case.item SET quantidade = NULL)")));
         },
         "Item.Zera"},
        {"a stored routine",
         [](db::Connection &c) {
             db::StoredProc sp(c, db::Statement::procedure(QStringLiteral("Item.Recusa"),
                                                           QStringLiteral("STATEMENT_CASE.RECUSA")));
             sp.paramByName("P_MOTIVO").setString("sem saldo");
             sp.execProc();
         },
         "Item.Recusa"},
        {"a stored routine that does not exist",
         [](db::Connection &c) {
             db::StoredProc sp(c, db::Statement::procedure(QStringLiteral("Item.Ausente"),
                                                           QStringLiteral("STATEMENT_CASE.AUSENTE")));
             sp.execProc();
         },
         "Item.Ausente"},
        {"a text of no statement",
         [](db::Connection &c) {
             db::Query q(c);
             q.setSql(QStringLiteral("SELECT 1 / 0"));
             q.open();
         },
         QString()},
        {"a statement edited line by line",
         [](db::Connection &c) {
             db::Query q(c);
             q.setSql(divide);
             // The added line keeps the SQL valid and row 1 still matches, so the division fails
             // as before. What changes is the name, because the text is no longer the one the
             // statement gave.
             q.sql() << QStringLiteral("   AND id > 0");
             q.paramByName("ID").setInteger(1);
             q.open();
         },
         QString()},
        {"a routine named by a bare text",
         [](db::Connection &c) {
             // P_MOTIVO needs no value, as the routine raises for null too.
             db::StoredProc sp(c, QStringLiteral("STATEMENT_CASE.RECUSA"));
             sp.execProc();
         },
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // All the cases share one connection. None opens a transaction, so a failed statement
        // leaves no aborted block that would refuse the next case.
        const db::Error e = errorOf([&] { c.action(conn); });
        EXPECT_EQ(e.statement(), c.statement);
        // The name is for the details: the message stays the server's own.
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("Item.")));
    }
}

// A constraint keeps its kind of error, and the dataset's cached-update statement is the one
// named when the apply fails, not the select that read the rows.
TEST_F(StatementTest, TheKindOfErrorAndTheInnermostStatementStay)
{
    db::Dataset itens(conn);
    itens.setSql(db::Statement(QStringLiteral("Item.Itens"),
                               QStringLiteral(R"(SELECT id, quantidade FROM statement_case.item ORDER BY id)")));
    // OLD_ID takes the id as it was read and QUANTIDADE the edited value, here null for row 1, the
    // first by id.
    itens.updateSql().modifySql().setLines(
        db::Statement(QStringLiteral("Item.ItensModifica"),
                      QStringLiteral(R"(UPDATE statement_case.item SET quantidade = :QUANTIDADE
 WHERE id = :OLD_ID)")));
    itens.open();
    itens.edit();
    itens.fieldByName("QUANTIDADE").setNull();
    itens.post();
    try {
        // The change waits in the dataset until this call, where the NOT NULL refuses it. Another
        // kind of db::Error would not match the catch and would fail the test.
        itens.applyUpdates();
        FAIL() << "the null quantity was written";
    } catch (const db::ConstraintViolation &e) {
        EXPECT_EQ(e.statement(), QStringLiteral("Item.ItensModifica"));
    }
    // The failed apply must not leave its own name on the dataset, which still answers with its
    // select.
    EXPECT_EQ(itens.statement(), QStringLiteral("Item.Itens"));
}

// Every statement of an action fails in turn, as the fault-injection tests make it: each failure
// names its own statement.
TEST_F(StatementTest, AnInjectedFaultNamesTheStatementItHit)
{
    const db::Statement first(QStringLiteral("Item.Primeira"), QStringLiteral(R"(SELECT 1)"));
    const db::Statement second(QStringLiteral("Item.Segunda"), QStringLiteral(R"(SELECT 2)"));
    // The number is the position of the statement to fail: with 1 the first fails and the second
    // never runs, with 2 the first succeeds and the second fails.
    for (const auto &[at, statement] : {std::pair{1, first.name()}, std::pair{2, second.name()}}) {
        db::FaultInjection faults(db::FaultInjection::Kind::SerializationFailure, at, &conn);
        db::Connection::injectFaults(&faults);
        const db::Error e = errorOf([&] {
            for (const db::Statement &s : {first, second}) {
                db::Query q(conn);
                q.setSql(s);
                q.open();
            }
        });
        // The fault is a local of this loop, registered by address, so it has to be withdrawn
        // before the iteration ends and destroys it. errorOf catches the db::Error, which lets
        // control reach this line.
        db::Connection::injectFaults(nullptr);
        EXPECT_EQ(e.statement(), statement);
    }
}

} // namespace
