// Label jobs' connections kept for the next job: reuse, what never comes back, and the end.
#include "LabelJobFixture.h"

#include "db/Query.h"
#include "labels/ConnectionPool.h"
#include "TestDatabase.h"

#include <QThread>

#include <libpq-fe.h>

#include <vector>

namespace {

// These tests count idle connections exactly, and the pool is one instance shared by the whole
// process, so it is emptied on both sides of each test.
class ConnectionPoolTest : public LabelJobFixture {
protected:
    void SetUp() override
    {
        LabelJobFixture::SetUp();
        pool().closeIdle();
    }
    void TearDown() override
    {
        pool().closeIdle();
        LabelJobFixture::TearDown();
    }

    static labels::ConnectionPool &pool() { return labels::ConnectionPool::instance(); }

    static int pid(db::Connection &c) { return PQbackendPID(c.handle()); }

    // Asks the server session itself which company it is on, so the answer does not depend on what
    // the pool believes.
    static int empresa(db::Connection &c)
    {
        db::Query q(c);
        q.setSql(QStringLiteral("SELECT norax.pkg_norax_get_empresa() e"));
        q.open();
        return q.fieldByName(QStringLiteral("E")).asInteger();
    }

    // Whether the server still has that session; a closed one may take a moment to go.
    static bool sessaoExiste(int backend)
    {
        // Polls up to 100 times, 20 ms apart, so about two seconds. It returns false as soon as
        // the session is gone, but true only after the whole wait, which makes expecting true the
        // slow case.
        for (int i = 0; i < 100; ++i) {
            if (contagem(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1")
                             .arg(backend)) == 0)
                return false;
            QThread::msleep(20);
        }
        return true;
    }
};

TEST_F(ConnectionPoolTest, NextJobOfTheSameCompanyRunsOnTheSessionTheLastOneLeft)
{
    LabelJob primeiro(pedido(), false);
    primeiro.abrirConexao(principal);
    // Read while the job still holds the connection; the number is compared after the job has
    // given it back.
    const int sessao = pid(primeiro.bd());
    primeiro.fecharConexao();
    EXPECT_EQ(pool().idleCount(), 1);
    EXPECT_TRUE(sessaoExiste(sessao));

    LabelJob segundo(pedido(), false);
    segundo.abrirConexao(principal);
    EXPECT_EQ(pid(segundo.bd()), sessao);
    EXPECT_EQ(empresa(segundo.bd()), 1);
    EXPECT_EQ(pool().idleCount(), 0); // one job at a time on a connection
    segundo.fecharConexao();
}

TEST_F(ConnectionPoolTest, AnotherCompanyGetsASessionOfItsOwn)
{
    sql(QStringLiteral("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) "
                       "VALUES (2, 'FILIAL') ON CONFLICT DO NOTHING"));
    LabelJob daUm(pedido(), false);
    daUm.abrirConexao(principal);
    const int sessaoDaUm = pid(daUm.bd());
    daUm.fecharConexao();

    // The request from pedido() still says company 1, so the 2 expected below comes from the main
    // session, as it stands when abrirConexao is called.
    principal.execute(QStringLiteral("SELECT norax.pkg_norax_set_empresa(2)"));
    LabelJob daDois(pedido(), false);
    daDois.abrirConexao(principal);
    EXPECT_NE(pid(daDois.bd()), sessaoDaUm);
    EXPECT_EQ(empresa(daDois.bd()), 2);
    daDois.fecharConexao();
    // One idle session for each of the two companies.
    EXPECT_EQ(pool().idleCount(), 2);

    principal.execute(QStringLiteral("SELECT norax.pkg_norax_set_empresa(1)"));
    LabelJob outraDaUm(pedido(), false);
    outraDaUm.abrirConexao(principal);
    // Both sessions were idle at this point, so the match shows that the choice goes by company
    // and not by which was returned last.
    EXPECT_EQ(pid(outraDaUm.bd()), sessaoDaUm);
    EXPECT_EQ(empresa(outraDaUm.bd()), 1);
}

TEST_F(ConnectionPoolTest, ASessionLeftInsideATransactionIsClosedNotKept)
{
    // Covers the two states a session can be left in: a transaction still open, and one that an
    // error has already aborted.
    for (const bool comErro : {false, true}) {
        SCOPED_TRACE(comErro ? "failed transaction" : "open transaction");
        LabelJob j(pedido(), false);
        j.abrirConexao(principal);
        const int sessao = pid(j.bd());
        // Begun by hand, not by a db::Transaction: the session must reach the pool still inside it,
        // which no guard allows, since leaving its scope ends the transaction.
        j.bd().startTransaction();
        j.bd().execute(QStringLiteral("UPDATE norax_pcp.linha_producao SET descricao = 'meio'"));
        if (comErro) {
            // The division by zero aborts the transaction; from then on PostgreSQL refuses further
            // statements until a rollback.
            EXPECT_ANY_THROW(j.bd().execute(QStringLiteral("SELECT 1/0")));
        }
        j.fecharConexao();
        EXPECT_EQ(pool().idleCount(), 0);
        EXPECT_FALSE(sessaoExiste(sessao));
        // The update was not committed, so the server drops it when the session ends and the
        // fixture's description is read again.
        EXPECT_EQ(valor(QStringLiteral("SELECT descricao FROM norax_pcp.linha_producao")),
                  QStringLiteral("Desossa 1"));
    }
}

TEST_F(ConnectionPoolTest, ASessionTheServerEndedMeanwhileIsNotHandedOut)
{
    LabelJob primeiro(pedido(), false);
    primeiro.abrirConexao(principal);
    const int sessao = pid(primeiro.bd());
    primeiro.fecharConexao();
    sql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(sessao));
    // pg_terminate_backend only sends the signal, so this waits for the session to go; otherwise
    // the next job could still find it alive.
    ASSERT_FALSE(sessaoExiste(sessao));

    LabelJob segundo(pedido(), false);
    segundo.abrirConexao(principal);
    EXPECT_NE(pid(segundo.bd()), sessao);
    EXPECT_EQ(empresa(segundo.bd()), 1);
    EXPECT_EQ(segundo.GerarNumeroCaixa().isEmpty(), false);
}

TEST_F(ConnectionPoolTest, KeepsAtMostAsManyIdleSessionsAsJobsRunAtOnceAndClosesThemAtTheEnd)
{
    // Two more than the pool keeps. The jobs are all open at the same time, so none can reuse
    // another's session.
    const int muitos = labels::ConnectionPool::maxIdlePerKey + 2;
    std::vector<std::unique_ptr<LabelJob>> jobs;
    std::vector<int> sessoes;
    for (int i = 0; i < muitos; ++i) {
        jobs.push_back(std::make_unique<LabelJob>(pedido(), false));
        jobs.back()->abrirConexao(principal);
        sessoes.push_back(pid(jobs.back()->bd()));
    }
    // Closed in the order they were opened: the first ones fill the pool up to its limit and the
    // last finds it full, which is why sessoes.back() is the one checked.
    for (auto &j : jobs)
        j->fecharConexao();
    EXPECT_EQ(pool().idleCount(), labels::ConnectionPool::maxIdlePerKey);
    EXPECT_FALSE(sessaoExiste(sessoes.back())); // one past the limit was closed

    pool().closeIdle();
    EXPECT_EQ(pool().idleCount(), 0);
    // Covers the sessions the pool had kept as well as those it turned away.
    for (int s : sessoes)
        EXPECT_FALSE(sessaoExiste(s)) << s;
}

} // namespace
