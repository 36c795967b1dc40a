// conferencia-host's failures: one clear message and a non-zero exit code each.
#include "TestDatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Saida {
    int codigo;
    QString erro;
};

Saida roda(const QStringList &argumentos)
{
    QProcess p;
    p.setProgram(QStringLiteral(CONFERENCIA_HOST_PATH));
    p.setArguments(argumentos);
    p.start();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

TEST(HostApp, FailuresAreOneMessageAndAnExitCode)
{
    testsupport::exec("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) "
                      "VALUES (1, 'Matriz') ON CONFLICT DO NOTHING");
    const QString vazio = testsupport::databaseName() + "_vazio";
    testsupport::exec("DROP DATABASE IF EXISTS " + vazio);
    testsupport::exec("CREATE DATABASE " + vazio);
    const QString banco = testsupport::conninfo();

    struct Caso {
        const char *nome;
        QStringList argumentos;
        int codigo;
        QString mensagem;
    } casos[] = {
        {"password refused", {banco, "--param", "PASSWORD=segredo"}, 2,
         "senhas não são gravadas"},
        {"malformed parameter", {banco, "--param", "SEMIGUAL"}, 2, "use NOME=VALOR"},
        {"database unreachable", {"host=/nao/existe dbname=x"}, 3,
         "não foi possível conectar ao banco de dados"},
        {"schema missing", {"dbname=" + vazio}, 4, "o esquema do ERP não está instalado"},
        {"unknown company", {banco, "--company", "999"}, 4,
         "não foi possível selecionar a empresa 999"},
        {"module missing", {banco, "--module", "/nao/existe/libconferencia.so"}, 5,
         "não foi possível carregar o módulo"},
        {"module without the exports", {banco, "--module", QStringLiteral(LIBPQ_PATH)}, 5,
         "não exporta DBSync, Ex_F_ConferenciaFisicaRedespacho e LibExit"},
    };
    for (const auto &c : casos) {
        const Saida s = roda(c.argumentos);
        EXPECT_EQ(s.codigo, c.codigo) << c.nome << ": " << s.erro.toStdString();
        EXPECT_TRUE(s.erro.contains(c.mensagem)) << c.nome << ": " << s.erro.toStdString();
        EXPECT_EQ(s.erro.count(QStringLiteral("conferencia-host: ")), 1) << c.nome;
    }
    // Nothing was written for a refused password.
    EXPECT_EQ(testsupport::scalar("SELECT count(*) FROM norax.norax_session_sessao"), "0");
    testsupport::exec("DROP DATABASE " + vazio);
}

// A password on the command line is seen by every local user: refused in each form libpq reads,
// before anything is opened, and never repeated in the message.
TEST(HostApp, APasswordInTheConnectionStringIsRefused)
{
    const QString banco = testsupport::conninfo();
    const struct {
        const char *nome;
        QString conexao;
        QString mensagem;
    } casos[] = {
        {"keyword", banco + " password=segredo", "~/.pgpass"},
        {"quoted keyword", banco + " password = 'seg redo'", "PGSERVICE"},
        {"URI user info", "postgresql://conferente:segredo@/" + testsupport::databaseName(), "~/.pgpass"},
        {"URI query", "postgres:///" + testsupport::databaseName() + "?password=segredo", "PGSERVICE"},
        {"key password", banco + " sslpassword=segredo", "(sslpassword)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Without a module: a host that took the string would stop there, not open a screen.
        const Saida s = roda({c.conexao, "--module", "/nao/existe/libconferencia.so"});
        EXPECT_EQ(s.codigo, 2) << s.erro.toStdString();
        EXPECT_TRUE(s.erro.contains(c.mensagem)) << s.erro.toStdString();
        EXPECT_FALSE(s.erro.contains("segredo")) << s.erro.toStdString();
    }
    // A string libpq cannot read holds no password it would use: the connection fails as any other.
    const Saida malformada = roda({banco + " password", "--module", "/nao/existe/libconferencia.so"});
    EXPECT_EQ(malformada.codigo, 3) << malformada.erro.toStdString();
    EXPECT_TRUE(malformada.erro.contains("não foi possível conectar ao banco de dados"))
        << malformada.erro.toStdString();
    EXPECT_EQ(testsupport::scalar("SELECT count(*) FROM norax.norax_session_sessao"), "0");
}
