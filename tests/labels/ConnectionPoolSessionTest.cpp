// What a label job's pooled connection carries from one job to the next: nothing of the last
// job's session, the main session's role, and no password in the pool's keys.
#include "LabelJobFixture.h"

#include "db/Query.h"
#include "labels/ConnectionPool.h"

#include <libpq-fe.h>

namespace {

// Empties the shared pool before and after each test here, so a session taken from it can only be
// one that this test left there.
class PooledSession : public LabelJobFixture {
protected:
    void SetUp() override
    {
        LabelJobFixture::SetUp();
        labels::ConnectionPool::instance().closeIdle();
    }
    void TearDown() override
    {
        labels::ConnectionPool::instance().closeIdle();
        LabelJobFixture::TearDown();
    }
    // Runs on the given connection, because role, settings and temp tables belong to a single
    // session; returns the first column of the first row as text.
    static QString naSessao(db::Connection &c, const QString &consulta)
    {
        db::Query q(c);
        q.setSql(consulta);
        q.open();
        return q.field(0).asString();
    }
};

} // namespace

TEST_F(PooledSession, ComesBackCleanWithTheMainSessionsRole)
{
    // The module's main session acts as the ERP's role, as the data module sets it.
    principal.execute(QStringLiteral("SET ROLE norax_user"));

    LabelJob primeiro(pedido(), false);
    primeiro.abrirConexao(principal);
    db::Connection &c = primeiro.bd();
    EXPECT_EQ(naSessao(c, QStringLiteral("SELECT current_user")), QStringLiteral("norax_user"));
    // The backend process id identifies the server session, so meeting it again later proves
    // reuse.
    const int sessao = PQbackendPID(c.handle());
    // What a job (or a layout run before the hardening) might leave behind.
    c.execute(QStringLiteral("SELECT set_config('norax.sobra', '1', false)"));
    // This is in milliseconds; the "0" expected later is the server's default, so it assumes no
    // timeout is configured for the database or the role.
    c.execute(QStringLiteral("SET statement_timeout = 1234"));
    // A temp table lasts as long as its session, and resetting the settings would not drop it.
    c.execute(QStringLiteral("CREATE TEMP TABLE sobra (x integer)"));
    // Puts the session back on its login role, so the second job sees norax_user only if the role
    // is set again for it.
    c.execute(QStringLiteral("RESET ROLE"));
    sql(QStringLiteral("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) "
                       "VALUES (2, 'FILIAL') ON CONFLICT DO NOTHING"));
    // Leaves the session on company 2 while the main session stays on 1, the value the second job
    // must read.
    c.execute(QStringLiteral("SELECT norax.pkg_norax_set_empresa(2)"));
    primeiro.fecharConexao();

    LabelJob segundo(pedido(), false);
    segundo.abrirConexao(principal);
    db::Connection &d = segundo.bd();
    // Stops here on a different session, since a new one would pass the checks below without any
    // cleaning.
    ASSERT_EQ(PQbackendPID(d.handle()), sessao) << "the same pooled session";
    // With true, a setting that does not exist gives NULL instead of an error, and a custom one
    // that was reset gives an empty text; QString() equals both.
    EXPECT_EQ(naSessao(d, QStringLiteral("SELECT current_setting('norax.sobra', true)")), QString());
    EXPECT_EQ(naSessao(d, QStringLiteral("SELECT current_setting('statement_timeout')")), QStringLiteral("0"));
    EXPECT_EQ(naSessao(d, QStringLiteral("SELECT to_regclass('pg_temp.sobra')::text")), QString());
    EXPECT_EQ(naSessao(d, QStringLiteral("SELECT current_user")), QStringLiteral("norax_user"));
    EXPECT_EQ(naSessao(d, QStringLiteral("SELECT norax.pkg_norax_get_empresa()")), QStringLiteral("1"));
    segundo.fecharConexao();
}

TEST(ConnectionPoolKey, HoldsNoPassword)
{
    using labels::ConnectionPool;
    const QString a = ConnectionPool::poolKey(
        QStringLiteral("host=/tmp dbname=erp user=ana password=segredo1"), 1, QStringLiteral("norax_user"));
    // The URI form carries the password between the user and the host, and %2Ftmp is the encoded
    // /tmp.
    const QString b = ConnectionPool::poolKey(
        QStringLiteral("postgresql://ana:segredo2@%2Ftmp/erp"), 1, QStringLiteral("norax_user"));
    const QString c = ConnectionPool::poolKey(
        QStringLiteral("host=/tmp dbname=erp user=ana"), 1, QStringLiteral("norax_user"));
    EXPECT_FALSE(a.contains(QStringLiteral("segredo"))) << a.toStdString();
    EXPECT_FALSE(b.contains(QStringLiteral("segredo"))) << b.toStdString();
    EXPECT_EQ(a, c) << "the same server, database and user share their connections";
    // This and the next two keys each differ from c in a single part: the user, the number, the
    // role.
    EXPECT_NE(c, ConnectionPool::poolKey(QStringLiteral("host=/tmp dbname=erp user=bia"), 1,
                                         QStringLiteral("norax_user")));
    EXPECT_NE(c, ConnectionPool::poolKey(QStringLiteral("host=/tmp dbname=erp user=ana"), 2,
                                         QStringLiteral("norax_user")));
    EXPECT_NE(c, ConnectionPool::poolKey(QStringLiteral("host=/tmp dbname=erp user=ana"), 1, QString()));
    // The quote is not closed, so libpq cannot parse this string; its text must stay out of the
    // key even then.
    EXPECT_FALSE(ConnectionPool::poolKey(QStringLiteral("password='sem fim"), 1, QString())
                     .contains(QStringLiteral("sem fim")));
}
