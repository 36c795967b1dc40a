// DBSync under injected database faults: the host hands its connection and its session-parameter
// rows to the module while the k-th statement the module sends fails. The host shows what the
// call threw (as conferencia-host does) and, as its own connection may be gone, connects again
// and writes its rows again before it calls DBSync once more.
#include "FalhasGravacao.h"

#include "TestDatabase.h"
#include "data/TDataModule_Library.h"
#include "ui/framework/Dialogs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdio>
#include <memory>

namespace {

// The host: its connection, in company 7, with the rows it writes for the module.
class Hospedeiro {
public:
    ~Hospedeiro() { PQfinish(m_conn); }

    void conecta()
    {
        PQfinish(m_conn);
        m_conn = PQconnectdb(testsupport::conninfo().toUtf8().constData());
        ASSERT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
        exec("SELECT norax.pkg_norax_set_empresa(7)");
        exec("INSERT INTO norax.norax_session (name, c_value, n_value) VALUES"
             " ('*BDE*USER NAME', 'CONFERENTE', 1), ('*BDE*LANGUAGE', '3', 2), ('OUTRO', 'fica', 3)");
        m_token = valor("SELECT norax.sessao_token()");
    }

    PGconn *handle() const { return m_conn; }
    bool perdida() const { return PQstatus(m_conn) != CONNECTION_OK; }

    // The rows of the host's session, as a session of its own reads them (also when the host's
    // session is gone: they stay until a new session clears them).
    QString linhas() const
    {
        return testsupport::scalar(QStringLiteral("SELECT string_agg(name || '=' || c_value, ',' ORDER BY n_value)"
                                                  " FROM norax.norax_session_sessao WHERE token = '%1'")
                                       .arg(m_token));
    }

private:
    void exec(const char *sql)
    {
        PGresult *r = PQexec(m_conn, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        ASSERT_TRUE(ok) << PQerrorMessage(m_conn);
    }
    QString valor(const char *sql)
    {
        PGresult *r = PQexec(m_conn, sql);
        const QString v = QString::fromUtf8(PQgetvalue(r, 0, 0));
        PQclear(r);
        return v;
    }

    PGconn *m_conn = nullptr;
    QString m_token;
};

class FalhasDBSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::exec("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social)"
                          " VALUES (7, 'Frigorífico Sete') ON CONFLICT DO NOTHING");
    }
    void TearDown() override { fecha(); }

    // The module goes, and with it the language the rows chose.
    void fecha()
    {
        if (dm)
            dm->siLangDispatcher_Main.setActiveLanguage(1);
        dm.reset();
        DataModule_Library = nullptr;
    }

    std::unique_ptr<TDataModule_Library> dm;
    Hospedeiro hospedeiro;
    falhas::Dialogos dialogos;
};

TEST_F(FalhasDBSync, EveryStatementFailingConsumesAllOrNothingAndTheRetryTakesTheRows)
{
    falhas::Acao a;
    a.nome = QStringLiteral("DBSync's consumption of the session-parameter rows");
    a.prepara = [this] {
        fecha();
        dm = std::make_unique<TDataModule_Library>();
        DataModule_Library = dm.get();
        hospedeiro.conecta();
    };
    // The host's rows, and what the module took of them.
    a.estado = [this] {
        return QStringLiteral("linhas: %1 | parametros: %2 | idioma %3")
            .arg(hospedeiro.linhas(), dm->Database1.params().join(u','))
            .arg(dm->siLangDispatcher_Main.activeLanguage());
    };
    a.faz = [this](falhas::Usuario &u) {
        u.faz(QStringLiteral("DBSync"), [this] {
            if (hospedeiro.perdida())
                hospedeiro.conecta();
            try {
                dm->DBSync(hospedeiro.handle());
            } catch (const std::exception &e) {
                ui::dialogs().error(QString::fromUtf8(e.what()));
            }
        });
    };
    a.encerra = [this] {
        EXPECT_FALSE(dm->Database1.inTransaction());
        fecha();
    };
    const falhas::Figuras f = falhas::percorre(a, nullptr, dialogos);
    std::printf("[ figures  ] %s: %d statements, %d runs with a fault, %d failures met\n",
                a.nome.toUtf8().constData(), f.comandos, f.tentativas, f.falhas);
}

} // namespace
