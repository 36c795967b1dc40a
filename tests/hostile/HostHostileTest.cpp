// conferencia-host run with hostile arguments: one clear message and a non-zero exit code, or
// the value stored as given; never a signal, never a changed statement.
#include "Hostile.h"

#include "TestDatabase.h"

#include <QProcess>

namespace {

struct Saida {
    bool normal;
    int codigo;
    QString erro;
};

// The program ends before opening any screen: the module it is given does not exist.
Saida roda(QStringList argumentos)
{
    argumentos << QStringLiteral("--module") << QStringLiteral("/nao/existe/libconferencia.so");
    QProcess p;
    p.setProgram(QStringLiteral(CONFERENCIA_HOST_PATH));
    p.setArguments(argumentos);
    p.start();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit, p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

// What a program receives of an argument: the operating system ends it at a NUL.
QString recebido(const QString &texto) { return texto.section(QChar(u'\0'), 0, 0); }

class HostHostile : public ::testing::TestWithParam<hostile::Valor> {
protected:
    void SetUp() override
    {
        testsupport::exec(QStringLiteral("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) "
                                         "VALUES (1, 'Matriz') ON CONFLICT DO NOTHING"));
        hostile::preparaCanario();
        antes = hostile::estado();
    }

    // The session rows the run left (name=value, in order).
    static QString sessao()
    {
        return testsupport::scalar(QStringLiteral(
            "SELECT string_agg(name || '=' || coalesce(c_value, '<null>'), chr(10) ORDER BY n_value) "
            "FROM norax.norax_session_sessao"));
    }

    // One message line, the exit a failure's; or, when the module was reached, the session rows.
    static void confereSaida(const Saida &s)
    {
        EXPECT_TRUE(s.normal) << "ended by a signal";
        EXPECT_NE(s.codigo, 0);
        EXPECT_EQ(s.erro.count(QStringLiteral("conferencia-host: ")), 1) << s.erro.left(300).toStdString();
        EXPECT_TRUE(s.erro.endsWith(u'\n'));
    }

    QString antes;
};

const QStringList Sessao{QStringLiteral("norax.norax_session_sessao"), QStringLiteral("norax.clausula_in_sessao")};

} // namespace

// `--param HOSTIL=<value>`: stored as given, or refused with the session-row message.
TEST_P(HostHostile, ParamValor)
{
    testsupport::exec(QStringLiteral("DELETE FROM norax.norax_session_sessao"));
    const QString valor = recebido(GetParam().texto);
    const Saida s = roda({testsupport::conninfo(), QStringLiteral("--param"), QStringLiteral("HOSTIL=") + valor});
    confereSaida(s);
    if (s.codigo == 5) {
        EXPECT_EQ(sessao(), QStringLiteral("*BDE*HOSTIL=") + valor);
    } else {
        EXPECT_EQ(s.codigo, 4) << s.erro.toStdString();
        EXPECT_TRUE(s.erro.contains(QStringLiteral("não foi possível gravar os parâmetros de sessão")));
        EXPECT_GT(valor.size(), 4000);
    }
    hostile::confereIntacto(antes, Sessao);
}

// `--param <value>=1`: a name without "=" before it is refused; any other name is stored as given.
TEST_P(HostHostile, ParamNome)
{
    testsupport::exec(QStringLiteral("DELETE FROM norax.norax_session_sessao"));
    const QString argumento = recebido(GetParam().texto) + QStringLiteral("=1");
    // The name ends at the first "=".
    const QString nome = argumento.section(u'=', 0, 0);
    const Saida s = roda({testsupport::conninfo(), QStringLiteral("--param"), argumento});
    confereSaida(s);
    if (nome.trimmed().isEmpty() && s.codigo == 2) {
        EXPECT_TRUE(s.erro.contains(QStringLiteral("use NOME=VALOR"))) << s.erro.toStdString();
    } else if (s.codigo == 5) {
        EXPECT_EQ(sessao(), QStringLiteral("*BDE*") + nome.trimmed() + argumento.mid(nome.size()));
    } else {
        EXPECT_EQ(s.codigo, 4) << s.erro.toStdString();
        EXPECT_TRUE(s.erro.contains(QStringLiteral("não foi possível gravar os parâmetros de sessão")));
        EXPECT_GT(nome.trimmed().size() + 5, 200);
    }
    hostile::confereIntacto(antes, Sessao);
}

// `--company <value>`: only a company the server takes is selected.
TEST_P(HostHostile, Empresa)
{
    const Saida s = roda({testsupport::conninfo(), QStringLiteral("--company"), recebido(GetParam().texto)});
    confereSaida(s);
    if (s.codigo == 4)
        EXPECT_TRUE(s.erro.contains(QStringLiteral("não foi possível selecionar a empresa"))) << s.erro.toStdString();
    else
        EXPECT_EQ(s.codigo, 5) << s.erro.toStdString();
    hostile::confereIntacto(antes, Sessao);
}

// `--language <value>`: a session row like any other.
TEST_P(HostHostile, Idioma)
{
    testsupport::exec(QStringLiteral("DELETE FROM norax.norax_session_sessao"));
    const QString valor = recebido(GetParam().texto);
    const Saida s = roda({testsupport::conninfo(), QStringLiteral("--language"), valor});
    confereSaida(s);
    if (s.codigo == 5)
        EXPECT_EQ(sessao(), QStringLiteral("*BDE*LANGUAGE=") + valor);
    else
        EXPECT_TRUE(s.codigo == 4 && valor.size() > 4000) << s.erro.toStdString();
    hostile::confereIntacto(antes, Sessao);
}

// The connection string, appended to this database's: libpq reads the whole; the program either
// connects or says why it could not.
TEST_P(HostHostile, Conexao)
{
    const Saida s = roda({testsupport::conninfo() + QLatin1Char(' ') + recebido(GetParam().texto)});
    confereSaida(s);
    if (s.codigo == 3)
        EXPECT_TRUE(s.erro.contains(QStringLiteral("não foi possível conectar ao banco de dados"))) << s.erro.toStdString();
    else
        EXPECT_EQ(s.codigo, 5) << s.erro.toStdString();
    hostile::confereIntacto(antes, Sessao);
}

INSTANTIATE_TEST_SUITE_P(Valores, HostHostile, ::testing::ValuesIn(hostile::valores()), hostile::nome);
