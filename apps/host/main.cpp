// conferencia-host: a small host application for the module. It connects to the database,
// writes the module's session-parameter rows, loads libconferencia.so, calls DBSync, opens the
// main screen and calls LibExit. Every failure is one message and a non-zero exit code.
#include "MainSql.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <libpq-fe.h>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

using DBSyncFn = void (*)(void *, PGconn *, void *);
using ExFn = void (*)(void *, bool);
using LibExitFn = void (*)();

struct ConnCloser {
    void operator()(PGconn *c) const { PQfinish(c); }
};
struct ResultCloser {
    void operator()(PGresult *r) const { PQclear(r); }
};

int falha(const QString &mensagem, int codigo)
{
    std::fprintf(stderr, "conferencia-host: %s\n", mensagem.toLocal8Bit().constData());
    return codigo;
}

bool nomeDeSenha(const QString &nome)
{
    const QString n = nome.toUpper();
    return n.contains(QLatin1String("PASSWORD")) || n.contains(QLatin1String("SENHA")) ||
           n.contains(QLatin1String("PWD"));
}

// Why a connection string from the command line is refused, or empty when it is taken. It is read
// as libpq reads it (keywords or a URI), so a password in any of its forms is seen; the command
// line is visible to every local user, a password there is refused, not only left unused.
QString recusaConexao(const QString &conninfo)
{
    char *erro = nullptr;
    PQconninfoOption *opcoes = PQconninfoParse(conninfo.toUtf8().constData(), &erro);
    if (!opcoes) {
        // Unreadable, so it holds no password libpq would use: connecting says why it fails.
        PQfreemem(erro);
        return {};
    }
    QString senha;
    for (const PQconninfoOption *o = opcoes; o->keyword; ++o) {
        const QByteArray chave(o->keyword);
        if ((chave == "password" || chave == "sslpassword") && o->val && *o->val)
            senha = QString::fromLatin1(chave);
    }
    PQconninfoFree(opcoes);
    if (senha.isEmpty())
        return {};
    return QStringLiteral("a string de conexão traz uma senha (%1), que todo usuário desta máquina "
                          "vê na linha de comando: não é aceita. Guarde a senha no arquivo "
                          "~/.pgpass (ou PGPASSFILE) ou use um arquivo de serviço (PGSERVICE).")
        .arg(senha);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("conferencia-host"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral(
        "Abre a tela \"Conferência Física de Suprimentos\" do módulo libconferencia.so."));
    cli.addHelpOption();
    cli.addPositionalArgument(QStringLiteral("conexao"),
                              QStringLiteral("String de conexão libpq, sem senha (padrão: "
                                             "ambiente PG*; senhas em ~/.pgpass ou PGSERVICE)."),
                              QStringLiteral("[conexao]"));
    const QCommandLineOption optLanguage(QStringLiteral("language"),
                                         QStringLiteral("Idioma da interface (1, 2 ou 3)."),
                                         QStringLiteral("N"));
    const QCommandLineOption optParam(QStringLiteral("param"),
                                      QStringLiteral("Parâmetro de sessão para o módulo."),
                                      QStringLiteral("NOME=VALOR"));
    const QCommandLineOption optModule(QStringLiteral("module"),
                                       QStringLiteral("Caminho de libconferencia.so."),
                                       QStringLiteral("arquivo"));
    const QCommandLineOption optCompany(QStringLiteral("company"),
                                        QStringLiteral("Empresa da sessão (padrão: 1)."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption optNonModal(QStringLiteral("non-modal"),
                                         QStringLiteral("Abre a tela sem modo modal."));
    cli.addOptions({optLanguage, optParam, optModule, optCompany, optNonModal});
    cli.process(app);

    // Session-parameter rows, checked before anything is opened.
    QList<QPair<QString, QString>> parametros;
    if (cli.isSet(optLanguage))
        parametros.append({QStringLiteral("LANGUAGE"), cli.value(optLanguage)});
    for (const QString &p : cli.values(optParam)) {
        const qsizetype eq = p.indexOf(u'=');
        if (eq <= 0)
            return falha(QStringLiteral("parâmetro inválido \"%1\": use NOME=VALOR.").arg(p), 2);
        const QString nome = p.left(eq).trimmed();
        if (nomeDeSenha(nome))
            return falha(QStringLiteral("o parâmetro \"%1\" não é aceito: senhas não são "
                                        "gravadas na sessão (use o arquivo de senhas do libpq).")
                             .arg(nome),
                         2);
        parametros.append({nome, p.mid(eq + 1)});
    }

    const QString conninfo = cli.positionalArguments().value(0);
    if (const QString recusa = recusaConexao(conninfo); !recusa.isEmpty())
        return falha(recusa, 2);
    std::unique_ptr<PGconn, ConnCloser> conn(PQconnectdb(conninfo.toUtf8().constData()));
    if (PQstatus(conn.get()) != CONNECTION_OK)
        return falha(QStringLiteral("não foi possível conectar ao banco de dados: %1")
                         .arg(QString::fromLocal8Bit(PQerrorMessage(conn.get())).trimmed()),
                     3);

    {
        std::unique_ptr<PGresult, ResultCloser> r(
            PQexec(conn.get(), MainSql::EsquemaInstalado()));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || QByteArray(PQgetvalue(r.get(), 0, 0)) != "t")
            return falha(QStringLiteral("o esquema do ERP não está instalado neste banco de "
                                        "dados (carregue-o com erp/load)."),
                         4);
    }

    int ordem = 0;
    for (const auto &[nome, valor] : parametros) {
        const QByteArray n = "*BDE*" + nome.toUtf8(), v = valor.toUtf8(),
                         o = QByteArray::number(++ordem);
        const char *valores[] = {n.constData(), v.constData(), o.constData()};
        std::unique_ptr<PGresult, ResultCloser> r(PQexecParams(
            conn.get(), MainSql::InsereParametroSessao(),
            3, nullptr, valores, nullptr, nullptr, 0));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            return falha(QStringLiteral("não foi possível gravar os parâmetros de sessão: %1")
                             .arg(QString::fromUtf8(PQerrorMessage(conn.get())).trimmed()),
                         4);
    }

    // The ERP's host works in a company; the module takes the session's.
    {
        const QByteArray empresa = cli.value(optCompany).toUtf8();
        const char *valores[] = {empresa.constData()};
        std::unique_ptr<PGresult, ResultCloser> r(
            PQexecParams(conn.get(), MainSql::DefineEmpresa(), 1,
                         nullptr, valores, nullptr, nullptr, 0));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
            return falha(QStringLiteral("não foi possível selecionar a empresa %1: %2")
                             .arg(cli.value(optCompany),
                                  QString::fromUtf8(PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY))),
                         4);
    }

    const QString caminho =
        cli.isSet(optModule)
            ? cli.value(optModule)
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libconferencia.so"));
    QLibrary modulo(caminho);
    // Qt keeps references into a loaded library's code: it stays loaded until the process ends.
    modulo.setLoadHints(QLibrary::PreventUnloadHint);
    if (!modulo.load())
        return falha(QStringLiteral("não foi possível carregar o módulo %1: %2")
                         .arg(caminho, modulo.errorString()),
                     5);
    auto dbSync = reinterpret_cast<DBSyncFn>(modulo.resolve("DBSync"));
    auto abrir = reinterpret_cast<ExFn>(modulo.resolve("Ex_F_ConferenciaFisicaRedespacho"));
    auto libExit = reinterpret_cast<LibExitFn>(modulo.resolve("LibExit"));
    if (!dbSync || !abrir || !libExit)
        return falha(QStringLiteral("o módulo %1 não exporta DBSync, "
                                    "Ex_F_ConferenciaFisicaRedespacho e LibExit.")
                         .arg(caminho),
                     5);

    int codigo = 0;
    try {
        dbSync(nullptr, conn.get(), nullptr);
        if (cli.isSet(optNonModal)) {
            abrir(nullptr, false);
            codigo = QApplication::exec();
        } else {
            abrir(nullptr, true);
        }
    } catch (const std::exception &e) {
        codigo = falha(QString::fromUtf8(e.what()), 6);
    }
    libExit();
    return codigo;
}
