/*
 * Checks that two database sessions using the same two names each see, count and delete only their
 * own rows. Most statements go through NORAX.CLAUSULA_IN and norax.norax_session, which filter by
 * session, while the tables ending in _sessao hold the rows of all sessions and are read directly
 * where the purge is checked. The fixture's conn and a second connection, other, play the two
 * sessions, and the outcome depends on which of them runs a statement.
 */
#include "ErpFixture.h"

#include "db/Transaction.h"

#include <QThread>

// NORAX.CLAUSULA_IN and NORAX.NORAX_SESSION show each database session only its own rows.
class SessionPrivacy : public ErpTest {
protected:
    // The base SetUp opens conn first; both sessions are then live for the whole test, which the
    // purge test counts on.
    void SetUp() override
    {
        ErpTest::SetUp();
        other.open(testsupport::conninfo());
    }

    db::Connection other;
};

TEST_F(SessionPrivacy, InClauseRowsAreSeenAndClearedByTheirSessionOnly)
{
    // Both sessions fill key 1 the way the shared routines do.
    exec("INSERT INTO NORAX.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )", {1, 10});
    exec("INSERT INTO NORAX.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )", {1, 11});
    // The same key on purpose: only the session can tell this 20 from the 10 and 11 above.
    exec(other, "INSERT INTO NORAX.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )",
         {1, 20});
    exec(other, "INSERT INTO NORAX.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( :CHAVE , :DADOS )",
         {2, QStringLiteral("2026/1")});

    EXPECT_EQ(value("SELECT string_agg(NUMERO::text, ',' ORDER BY NUMERO) "
                    "FROM NORAX.CLAUSULA_IN WHERE CHAVE = 1").toString(),
              "10,11");
    EXPECT_EQ(value(other, "SELECT string_agg(NUMERO::text, ',' ORDER BY NUMERO) "
                           "FROM NORAX.CLAUSULA_IN WHERE CHAVE = 1").toString(),
              "20");
    // Key 2 was filled by the other session only, so here it looks empty.
    EXPECT_EQ(value("SELECT count(*) FROM NORAX.CLAUSULA_IN WHERE CHAVE = 2").toInt(), 0);

    // Clearing a key without any other filter leaves the other session's rows alone.
    EXPECT_EQ(exec("DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = :Chave", {1}), 2);
    // The two left are the number 20 and the text 2026/1; the delete above matched key 1 but
    // counted only its own session's two rows.
    EXPECT_EQ(value(other, "SELECT count(*) FROM NORAX.CLAUSULA_IN").toInt(), 2);
    // Even a delete without a condition is limited to the session's own rows.
    EXPECT_EQ(exec(other, "DELETE FROM NORAX.CLAUSULA_IN"), 2);

    // Dates land in their own column.
    exec("INSERT INTO NORAX.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )",
         {3, QStringLiteral("2026-12-15 10:30:00")});
    EXPECT_EQ(value("SELECT DATA FROM NORAX.CLAUSULA_IN WHERE CHAVE = 3").toDateTime(),
              QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
}

TEST_F(SessionPrivacy, SessionParametersAreReadAndConsumedByTheirSessionOnly)
{
    // OUTRO lies outside the *BDE* prefix and has to survive the delete below. In a LIKE pattern
    // the asterisks are ordinary characters and only % is a wildcard.
    exec("INSERT INTO norax.norax_session (name, c_value, n_value) VALUES "
         "('*BDE*LANGUAGE', '3', 2), ('*BDE*USER NAME', 'X', 1), ('OUTRO', 'Y', 3)");
    exec(other, "INSERT INTO norax.norax_session (name, c_value, n_value) VALUES "
                "('*BDE*LANGUAGE', '2', 1)");

    db::Query q(conn);
    q.setSql("select * from norax.norax_session where name like '*BDE*%' order by n_value");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    // n_value sets the order, not the order of insertion: USER NAME has 1 and LANGUAGE has 2.
    EXPECT_EQ(q.fieldByName("NAME").asString(), "*BDE*USER NAME");
    q.next();
    EXPECT_EQ(q.fieldByName("C_VALUE").asString(), "3");

    EXPECT_EQ(exec("delete from norax.norax_session where name like '*BDE*%'"), 2);
    EXPECT_EQ(value("SELECT count(*) FROM norax.norax_session").toInt(), 1); // OUTRO stays
    // The other session used the same name, LANGUAGE, and still reads its own value after the
    // delete.
    EXPECT_EQ(value(other, "SELECT c_value FROM norax.norax_session").toString(), "2");
}

TEST_F(SessionPrivacy, RowsOfEndedSessionsArePurgedAlsoWhenTheirProcessIdIsReused)
{
    exec("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1)");
    {
        // The connection lives only in this block, so its session ends with rows in both lists.
        db::Connection gone;
        gone.open(testsupport::conninfo());
        exec(gone, "INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 2)");
        exec(gone, "INSERT INTO norax.norax_session (name, c_value) VALUES ('*BDE*X', 'Y')");
    }
    // A row left by an earlier session whose process id is now this session's own.
    exec("INSERT INTO norax.clausula_in_sessao (token, pid, chave, numero) VALUES ('x', 0, 1, 3)");
    // The row gets this session's process id but another token and a start one day ago, so the
    // process id alone would wrongly mark it as live.
    exec("UPDATE norax.clausula_in_sessao SET token = 'outra', pid = pg_backend_pid(), "
         "inicio_sessao = now() - interval '1 day' WHERE numero = 3");
    // Read from the underlying table, since the filtered name would show only this session's rows.
    // The row must still be there now, or its absence later would prove nothing.
    const int live = value("SELECT count(*) FROM norax.clausula_in_sessao "
                           "WHERE numero = 3").toInt();
    ASSERT_EQ(live, 1);

    // Wait until the server has noticed that the closed session ended.
    for (int i = 0; i < 100 && value("SELECT count(*) FROM pg_stat_activity "
                                     "WHERE datname = current_database()").toInt() > 2; ++i)
        QThread::msleep(20);

    // A new session's first insert purges the ended sessions' rows, not the live ones.
    db::Connection fresh;
    // Opened only after the wait, because the loop expects conn and other to be the last two
    // sessions on the database.
    fresh.open(testsupport::conninfo());
    exec(fresh, "INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 4)");
    // Of the numbers 1 to 4, 2 belonged to the closed session and 3 to the one with the reused
    // process id; 1 and 4 belong to live sessions.
    EXPECT_EQ(value("SELECT string_agg(numero::text, ',' ORDER BY numero) "
                    "FROM norax.clausula_in_sessao").toString(),
              "1,4");
    // The insert into one list also purges the other: the closed session's *BDE*X row is gone.
    EXPECT_EQ(value("SELECT count(*) FROM norax.norax_session_sessao").toInt(), 0);
    EXPECT_EQ(value("SELECT NUMERO FROM NORAX.CLAUSULA_IN").toInt(), 1);
}

TEST_F(SessionPrivacy, SessionKeepsItsRowsAcrossTransactions)
{
    // The first use of the list happens in a transaction that is rolled back.
    {
        // Leaving the block without commit() rolls the insert back.
        db::Transaction descartada(conn);
        exec("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1)");
    }
    // The rollback takes the row away but must not disturb how the session is recognised, as the
    // inserts that follow belong to the same session.
    EXPECT_EQ(value("SELECT count(*) FROM NORAX.CLAUSULA_IN").toInt(), 0);

    {
        db::Transaction gravada(conn);
        exec("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 2)");
        gravada.commit();
    }
    exec("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 3)");
    // One row was written inside a committed transaction and one outside any; both count as this
    // session's, and the discarded 1 stays away.
    EXPECT_EQ(value("SELECT string_agg(NUMERO::text, ',' ORDER BY NUMERO) "
                    "FROM NORAX.CLAUSULA_IN").toString(),
              "2,3");
    EXPECT_EQ(value(other, "SELECT count(*) FROM NORAX.CLAUSULA_IN").toInt(), 0);
}
