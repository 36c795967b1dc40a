// conferencia-walkthrough PASTA [CONEXAO]: the demo's walk through the module without a display.
// It loads libconferencia.so from beside itself as the host does and works the main screen as a
// warehouse user would, leaving screenshots and roteiro.txt in PASTA.
#include "Roteiro.h"

#include <QCheckBox>
#include <QLibrary>
#include <QTabWidget>
#include <QToolButton>

#include <libpq-fe.h>

#include <cstdio>
#include <memory>

namespace {

using DBSyncFn = void (*)(void *, PGconn *, void *);
using ExFn = void (*)(void *, bool);
using LibExitFn = void (*)();

struct ConnCloser {
    void operator()(PGconn *c) const { PQfinish(c); }
};

bool executa(PGconn *c, const char *sql)
{
    PGresult *r = PQexec(c, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "conferencia-walkthrough: %s", PQerrorMessage(c));
    PQclear(r);
    return ok;
}

void clicaBotao(QWidget *tela, const char *nome)
{
    if (auto *b = Roteiro::componente<QToolButton>(tela, QString::fromLatin1(nome)))
        b->click();
    QApplication::processEvents();
}

void marcaSituacoes(QWidget *tela, const QStringList &marcadas)
{
    for (const char *nome : {"CkB_AguardandoCompra", "CkB_LiberadoCompra",
                             "CkB_ConferenciaFisicaCompra", "CkB_ConferidoCompra",
                             "CkB_ConcluidoCompra"})
        if (auto *ck = Roteiro::componente<QCheckBox>(tela, QString::fromLatin1(nome)))
            ck->setChecked(marcadas.contains(QString::fromLatin1(nome)));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fputs("uso: conferencia-walkthrough PASTA [CONEXAO]\n", stderr);
        return 2;
    }
    Roteiro roteiro(args.at(1));

    std::unique_ptr<PGconn, ConnCloser> conn(PQconnectdb(args.value(2).toUtf8().constData()));
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        std::fprintf(stderr, "conferencia-walkthrough: %s", PQerrorMessage(conn.get()));
        return 3;
    }
    if (!executa(conn.get(), "SELECT norax.pkg_norax_set_empresa(1)") ||
        !executa(conn.get(), "INSERT INTO norax.norax_session (name, c_value, n_value) "
                             "VALUES ('*BDE*LANGUAGE', '1', 1)"))
        return 4;

    QLibrary modulo(QApplication::applicationDirPath() + QStringLiteral("/libconferencia.so"));
    modulo.setLoadHints(QLibrary::PreventUnloadHint);
    if (!modulo.load()) {
        std::fprintf(stderr, "conferencia-walkthrough: %s\n", qPrintable(modulo.errorString()));
        return 5;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(modulo.resolve("DBSync"));
    auto abrir = reinterpret_cast<ExFn>(modulo.resolve("Ex_F_ConferenciaFisicaRedespacho"));
    auto libExit = reinterpret_cast<LibExitFn>(modulo.resolve("LibExit"));

    roteiro.registra(QStringLiteral("Conferência Física de Suprimentos: roteiro de demonstração"));
    dbSync(nullptr, conn.get(), nullptr);
    abrir(nullptr, false);
    QWidget *tela = Roteiro::janela(QStringLiteral("F_ConferenciaFisicaRedespacho"));
    if (!tela) {
        std::fputs("conferencia-walkthrough: a tela principal não abriu\n", stderr);
        return 6;
    }
    tela->showNormal();
    tela->resize(1500, 850);
    auto *abas = Roteiro::componente<QTabWidget>(tela, QStringLiteral("PgC_Suprimentos"));
    auto *compras = Roteiro::componente<QTableView>(tela, QStringLiteral("Grid_Compras"));

    roteiro.registra(QStringLiteral("1. A tela abre na aba Compras com as ordens de hoje."));
    roteiro.foto(tela, QStringLiteral("compras"));

    roteiro.registra(QStringLiteral("2. Aba Redespachos."));
    abas->setCurrentIndex(1);
    roteiro.foto(tela, QStringLiteral("redespachos"));
    abas->setCurrentIndex(0);

    roteiro.registra(QStringLiteral("3. Todas as situações marcadas e \"Localiza\"."));
    marcaSituacoes(tela, {"CkB_AguardandoCompra", "CkB_LiberadoCompra",
                          "CkB_ConferenciaFisicaCompra", "CkB_ConferidoCompra",
                          "CkB_ConcluidoCompra"});
    clicaBotao(tela, "B_Localiza");
    roteiro.foto(tela, QStringLiteral("compras-todas-situacoes"));

    roteiro.registra(QStringLiteral("4. Duas ordens \"Aguardando Chegada\" marcadas."));
    const QList<int> aguardando =
        Roteiro::linhasCom(compras, QStringLiteral("SITUACAO_COMPRA"), QStringLiteral("Aguardando Chegada"));
    for (int linha : aguardando.mid(0, 2))
        Roteiro::clica(compras, linha, QStringLiteral("SELECIONADO"));
    roteiro.foto(tela, QStringLiteral("compras-marcadas"));

    roteiro.registra(QStringLiteral("5. Marcar uma ordem de outra situação é recusado."));
    const QList<int> outras =
        Roteiro::linhasCom(compras, QStringLiteral("SITUACAO_COMPRA"), QStringLiteral("Conferido"));
    if (!outras.isEmpty())
        Roteiro::clica(compras, outras.first(), QStringLiteral("SELECIONADO"));
    Roteiro::espera(200);
    roteiro.foto(tela, QStringLiteral("compras-marcacao-recusada"));

    libExit();
    roteiro.registra(QStringLiteral("Fim."));
    std::printf("%s\n", qPrintable(roteiro.pasta().absolutePath()));
    return 0;
}
