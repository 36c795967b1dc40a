// Start-up of the module as conferencia-host does it, each run in a fresh process: from the
// process start (the parent's CLOCK_MONOTONIC just before starting it) to the first paint of the
// main screen "Conferência Física de Suprimentos" (connect with libpq, set the company, load
// libconferencia.so, DBSync, Ex_F_ConferenciaFisicaRedespacho non-modal), against a bare QWidget
// window shown maximized by the same kind of process; the module's run also tells when each step
// of its start-up ended. Then, with the main screen shown, a user clicks "&Localiza", ticks a
// released order of today in the purchase list and clicks "&Conferir": the time from the click
// to the first paint of the purchase detail. That order is
// the bench's own (number 800000001, a few materials, a release row without conference),
// replaced before each run, since conferring it generates its conference.
// Usage: startup_bench CONNINFO [--company N] [--module PATH] [--runs N]
//   company 1, the built libconferencia.so and 7 runs when not given. CONNINFO: a database with
//   the ERP stand-in and its demo data (erp/load --demo), as a user who may confer in the
//   company, e.g. "dbname=x user=conferente".
// Goals (on the median of the runs): start-up to first paint <= 500 ms; purchase detail first
// paint <= 200 ms after the click.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QLibrary>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace {

using DBSyncFn = void (*)(void *, PGconn *, void *);
using ExFn = void (*)(void *, bool);
using LibExitFn = void (*)();

constexpr const char *NumeroOrdem = "800000001"; // below erp/bench/generate's 900000001 on
constexpr int LimiteFilhoMs = 120000;            // a child that hangs (a message box) is stopped

struct ConnCloser {
    void operator()(PGconn *c) const { PQfinish(c); }
};
struct ResultCloser {
    void operator()(PGresult *r) const { PQclear(r); }
};
using Conexao = std::unique_ptr<PGconn, ConnCloser>;
using Resultado = std::unique_ptr<PGresult, ResultCloser>;

qint64 agoraNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

Conexao conecta(const QString &conninfo)
{
    Conexao c(PQconnectdb(conninfo.toUtf8().constData()));
    if (PQstatus(c.get()) != CONNECTION_OK)
        throw std::runtime_error("não foi possível conectar ao banco de dados: " +
                                 QString::fromLocal8Bit(PQerrorMessage(c.get())).trimmed().toStdString());
    return c;
}

// Runs one statement with text parameters; returns its rows. Throws with the server's message.
Resultado executa(PGconn *c, const char *sql, const QList<QByteArray> &parametros = {})
{
    std::vector<const char *> valores;
    for (const QByteArray &p : parametros)
        valores.push_back(p.constData());
    Resultado r(PQexecParams(c, sql, int(valores.size()), nullptr, valores.data(), nullptr, nullptr, 0));
    const ExecStatusType s = PQresultStatus(r.get());
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        throw std::runtime_error(QString::fromUtf8(PQerrorMessage(c)).trimmed().toStdString());
    return r;
}

// A released order of today for the company, without conference ("Liberado" in the list),
// made afresh: conferring it generates its conference from the ordered items.
void preparaOrdem(const QString &conninfo, const QByteArray &empresa)
{
    Conexao c = conecta(conninfo);
    const QByteArray numero(NumeroOrdem);
    executa(c.get(), "BEGIN");
    for (const char *apaga :
         {"DELETE FROM norax_mat.item_conferencia_fisica_oc WHERE numero_ordem_compra = $1",
          "DELETE FROM norax_mat.liberacao_confere_fisica WHERE numero_ordem_compra = $1",
          "DELETE FROM norax_mat.conferencia_fisica_oc WHERE numero_ordem_compra = $1",
          "DELETE FROM norax_mat.item_ordem_compra WHERE numero_ordem_compra = $1",
          "DELETE FROM norax_mat.ordem_compra WHERE numero_ordem_compra = $1"})
        executa(c.get(), apaga, {numero});
    executa(c.get(), R"(
INSERT INTO norax_mat.ordem_compra
  (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, numero_ordem,
   data_emissao, data_aprovado, aprovado, data_criacao, usuario_criacao, previsao_entrega)
SELECT extract(year FROM norax.sysdate()), $1, $2,
       (SELECT min(codigo_fornecedor) FROM norax_mat.fornecedor), 'BENCH',
       norax.sysdate(), norax.sysdate(), 'S', norax.sysdate(), 'BENCH',
       date_trunc('day', norax.sysdate()))",
            {numero, empresa});
    // Ten materials bought and conferred, none ever blocked.
    executa(c.get(), R"(
INSERT INTO norax_mat.item_ordem_compra
  (ano_ordem_compra, numero_ordem_compra, sequencial_item, codigo_material, quantidade,
   valor_unitario)
SELECT extract(year FROM norax.sysdate()), $1, row_number() OVER (ORDER BY codigo_material),
       codigo_material, 100, 1.5
  FROM (SELECT m.codigo_material FROM norax_mat.material m
         WHERE m.tipo_material = 'M'
           AND NOT EXISTS (SELECT 1 FROM norax_mat.historico_bloqueio_material h
                            WHERE h.codigo_material = m.codigo_material)
         ORDER BY m.codigo_material LIMIT 10) x)",
            {numero});
    executa(c.get(), R"(
INSERT INTO norax_mat.liberacao_confere_fisica
  (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra, id_conferencia_fisica_oc,
   placa_veiculo, nome_motorista, usuario_liberacao, data_liberacao)
VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), extract(year FROM norax.sysdate()), $1,
        NULL, 'BEN 0A01', 'MOTORISTA BENCH', 'PORTARIA', norax.sysdate()))",
            {numero});
    executa(c.get(), "COMMIT");
}

// Records the first paint that reaches a window it looks for.
class PrimeiraPintura : public QObject {
public:
    std::function<bool(QWidget *)> procurada;
    std::function<void(QWidget *)> aoPintar;
    qint64 quandoNs = 0;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint && quandoNs == 0 && objeto->isWidgetType()) {
            auto *w = static_cast<QWidget *>(objeto);
            if (w->isWindow() && procurada && procurada(w)) {
                quandoNs = agoraNs();
                if (aoPintar)
                    aoPintar(w);
            }
        }
        return false;
    }
};

void esperaPintura(const PrimeiraPintura &filtro)
{
    while (filtro.quandoNs == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// What is on screen when a child hangs, usually a message box waiting for an answer.
[[noreturn]] void desiste()
{
    std::fputs("startup_bench: the child did not finish in time; windows shown:\n", stderr);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            const auto *caixa = qobject_cast<QMessageBox *>(w);
            std::fprintf(stderr, "  %s \"%s\" %s\n", w->metaObject()->className(),
                         qPrintable(w->windowTitle()), caixa ? qPrintable(caixa->text()) : "");
        }
    std::fflush(stderr);
    std::_Exit(4);
}

// The purchase list's row of the bench's order, with the cell that holds its tick.
struct LinhaOrdem {
    QModelIndex numero;
    QModelIndex marcacao;
    bool liberado = false;
};

LinhaOrdem achaOrdem(const QAbstractItemModel &modelo)
{
    LinhaOrdem linha;
    for (int row = 0; row < modelo.rowCount() && !linha.numero.isValid(); ++row)
        for (int col = 0; col < modelo.columnCount(); ++col) {
            const QModelIndex i = modelo.index(row, col);
            QString texto = i.data().toString();
            if (texto.remove(u'.') == QLatin1String(NumeroOrdem))
                linha.numero = i;
        }
    if (!linha.numero.isValid())
        return linha;
    for (int col = 0; col < modelo.columnCount(); ++col) {
        const QModelIndex i = modelo.index(linha.numero.row(), col);
        if (i.data(Qt::CheckStateRole).isValid() && !linha.marcacao.isValid())
            linha.marcacao = i;
        if (i.data().toString() == QLatin1String("Liberado"))
            linha.liberado = true;
    }
    return linha;
}

// After the main screen is shown: "&Localiza", a click on the order's tick, then "&Conferir"
// until the purchase detail first paints. Returns the milliseconds from the click.
double mediDetalhe(QWidget &tela, PrimeiraPintura &filtro)
{
    if (!QTest::qWaitForWindowExposed(&tela))
        throw std::runtime_error("a tela principal não foi exibida");
    auto *localiza = tela.findChild<QToolButton *>(QStringLiteral("B_Localiza"));
    auto *conferir = tela.findChild<QToolButton *>(QStringLiteral("B_Conferir"));
    auto *grade = tela.findChild<QTableView *>(QStringLiteral("Grid_Compras"));
    if (!localiza || !conferir || !grade)
        throw std::runtime_error("a tela principal não tem B_Localiza, B_Conferir e Grid_Compras");
    // The first search lists only orders awaiting arrival; the user's rights tick the others.
    QTest::mouseClick(localiza, Qt::LeftButton);
    const LinhaOrdem linha = achaOrdem(*grade->model());
    if (!linha.numero.isValid() || !linha.marcacao.isValid() || !linha.liberado)
        throw std::runtime_error(QStringLiteral("a ordem %1 de hoje não está na lista como \"Liberado\" "
                                                "(empresa da sessão, direitos do usuário?)")
                                     .arg(QLatin1String(NumeroOrdem))
                                     .toStdString());
    grade->scrollTo(linha.marcacao);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(linha.marcacao).center());
    if (linha.marcacao.data(Qt::CheckStateRole).toInt() != Qt::Checked)
        throw std::runtime_error("o clique não marcou a ordem na lista");
    if (!conferir->isEnabled())
        throw std::runtime_error("\"&Conferir\" está desabilitado: o usuário precisa de CONFERIR = 1 "
                                 "em norax_mat.parametro_mat_conf_cega para a empresa");

    filtro.quandoNs = 0;
    filtro.procurada = [](QWidget *w) { return w->inherits("TF_ConferenciaFisicaRedespachoComprasDetalhe"); };
    // The detail is modal: it is closed from its own event loop once it has painted.
    filtro.aoPintar = [](QWidget *w) {
        if (auto *d = qobject_cast<QDialog *>(w))
            QTimer::singleShot(0, d, &QDialog::reject);
    };
    const qint64 cliqueNs = agoraNs();
    QTest::mouseClick(conferir, Qt::LeftButton);
    if (filtro.quandoNs == 0)
        throw std::runtime_error("\"&Conferir\" não abriu o detalhe da compra");
    return double(filtro.quandoNs - cliqueNs) / 1e6;
}

// The steps of the start-up, in the order the child reaches them.
constexpr const char *Fases[] = {"Qt application", "connection and company", "module loaded",
                                 "DBSync", "main screen made", "first paint"};

// A child run: "janela" (bare window), "modulo" (start-up) or "detalhe" (start-up, then the
// purchase detail). Prints "inicio MS", for the module "fase N MS" at the end of each step, and
// for "detalhe" also "detalhe MS".
int filho(int argc, char **argv)
{
    const QByteArray modo = argv[2];
    const qint64 inicioNs = QByteArray(argv[3]).toLongLong();
    int fase = 0;
    auto fimDaFase = [&](qint64 quandoNs) {
        std::printf("fase %d %.3f\n", fase++, double(quandoNs - inicioNs) / 1e6);
    };
    QApplication app(argc, argv);
    fimDaFase(agoraNs());
    QTimer::singleShot(LimiteFilhoMs, &app, [] { desiste(); });
    PrimeiraPintura filtro;
    app.installEventFilter(&filtro);

    if (modo == "janela") {
        QWidget janela;
        filtro.procurada = [&janela](QWidget *w) { return w == &janela; };
        janela.showMaximized();
        esperaPintura(filtro);
        std::printf("inicio %.3f\n", double(filtro.quandoNs - inicioNs) / 1e6);
        return 0;
    }

    const QString conninfo = QString::fromLocal8Bit(argv[4]);
    const QByteArray empresa = argv[5];
    const QString caminho = QString::fromLocal8Bit(argv[6]);
    // As the host: the connection, the schema check, the company, then the module.
    Conexao conn = conecta(conninfo);
    {
        Resultado r = executa(conn.get(), "SELECT to_regclass('norax.norax_session') IS NOT NULL");
        if (QByteArray(PQgetvalue(r.get(), 0, 0)) != "t")
            throw std::runtime_error("o esquema do ERP não está instalado neste banco de dados");
    }
    executa(conn.get(), "SELECT norax.pkg_norax_set_empresa($1::numeric)", {empresa});
    fimDaFase(agoraNs());
    QLibrary modulo(caminho);
    modulo.setLoadHints(QLibrary::PreventUnloadHint);
    if (!modulo.load())
        throw std::runtime_error(modulo.errorString().toStdString());
    auto dbSync = reinterpret_cast<DBSyncFn>(modulo.resolve("DBSync"));
    auto abrir = reinterpret_cast<ExFn>(modulo.resolve("Ex_F_ConferenciaFisicaRedespacho"));
    auto libExit = reinterpret_cast<LibExitFn>(modulo.resolve("LibExit"));
    if (!dbSync || !abrir || !libExit)
        throw std::runtime_error("o módulo não exporta DBSync, Ex_F_ConferenciaFisicaRedespacho e LibExit");
    fimDaFase(agoraNs());

    QWidget *tela = nullptr;
    filtro.procurada = [&tela](QWidget *w) {
        if (w->objectName() != QLatin1String("F_ConferenciaFisicaRedespacho"))
            return false;
        tela = w;
        return true;
    };
    int codigo = 0;
    try {
        dbSync(nullptr, conn.get(), nullptr);
        fimDaFase(agoraNs());
        abrir(nullptr, false);
        fimDaFase(agoraNs());
        esperaPintura(filtro);
        fimDaFase(filtro.quandoNs);
        std::printf("inicio %.3f\n", double(filtro.quandoNs - inicioNs) / 1e6);
        if (modo == "detalhe")
            std::printf("detalhe %.3f\n", mediDetalhe(*tela, filtro));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        codigo = 1;
    }
    libExit();
    std::fflush(stdout);
    return codigo;
}

struct Figuras {
    double inicio = -1;
    double detalhe = -1;
    QMap<int, double> fases; // step -> ms since the process start
};

Figuras rodaFilho(const QString &modo, const QStringList &resto)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 inicioNs = agoraNs();
    p.start(QCoreApplication::applicationFilePath(),
            QStringList{QStringLiteral("--filho"), modo, QString::number(inicioNs)} + resto);
    if (!p.waitForFinished(LimiteFilhoMs + 30000) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("a execução \"%1\" falhou (código %2)")
                                     .arg(modo)
                                     .arg(p.exitCode())
                                     .toStdString());
    Figuras f;
    for (const QByteArray &linha : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> partes = linha.split(' ');
        if (partes.size() == 2 && partes[0] == "inicio")
            f.inicio = partes[1].toDouble();
        else if (partes.size() == 2 && partes[0] == "detalhe")
            f.detalhe = partes[1].toDouble();
        else if (partes.size() == 3 && partes[0] == "fase")
            f.fases[partes[1].toInt()] = partes[2].toDouble();
    }
    if (f.inicio < 0 || (modo == QLatin1String("detalhe") && f.detalhe < 0))
        throw std::runtime_error(QStringLiteral("a execução \"%1\" não informou o tempo").arg(modo).toStdString());
    return f;
}

double melhor(QList<double> v) { return *std::min_element(v.begin(), v.end()); }

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && QByteArray(argv[1]) == "--filho") {
        try {
            return filho(argc, argv);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "startup_bench: %s\n", e.what());
            return 1;
        }
    }

    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addPositionalArgument(QStringLiteral("conninfo"), QStringLiteral("libpq connection string"));
    const QCommandLineOption optCompany(QStringLiteral("company"), QStringLiteral("Company (default 1)."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption optModule(QStringLiteral("module"), QStringLiteral("Path of libconferencia.so."),
                                       QStringLiteral("path"), QStringLiteral(CONFERENCIA_MODULE_PATH));
    const QCommandLineOption optRuns(QStringLiteral("runs"), QStringLiteral("Runs of each (default 7)."),
                                     QStringLiteral("N"), QStringLiteral("7"));
    cli.addOptions({optCompany, optModule, optRuns});
    cli.process(app);
    if (cli.positionalArguments().size() != 1) {
        std::fputs("uso: startup_bench CONEXAO [--company N] [--module ARQUIVO] [--runs N]\n", stderr);
        return 2;
    }
    const QString conninfo = cli.positionalArguments().first();
    const QString empresa = cli.value(optCompany);
    const int rodadas = std::max(1, cli.value(optRuns).toInt());
    const QStringList resto{conninfo, empresa, cli.value(optModule)};

    QList<double> janela, modulo, detalhe;
    QList<QList<double>> fases(std::size(Fases));
    try {
        // Interleaved, so that a slower moment of the machine weighs on both alike.
        for (int i = 0; i < rodadas; ++i) {
            janela << rodaFilho(QStringLiteral("janela"), {}).inicio;
            const Figuras f = rodaFilho(QStringLiteral("modulo"), resto);
            modulo << f.inicio;
            for (auto fase = f.fases.cbegin(); fase != f.fases.cend(); ++fase)
                if (fase.key() >= 0 && fase.key() < fases.size())
                    fases[fase.key()] << fase.value();
        }
        for (int i = 0; i < rodadas; ++i) {
            preparaOrdem(conninfo, empresa.toUtf8());
            detalhe << rodaFilho(QStringLiteral("detalhe"), resto).detalhe;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        return 1;
    }

    const double mJanela = mediana(janela), mModulo = mediana(modulo), mDetalhe = mediana(detalhe);
    std::printf("runs: %d each, company %s\n", rodadas, qPrintable(empresa));
    std::printf("bare window, process start to first paint: best %.1f ms, median %.1f ms\n",
                melhor(janela), mJanela);
    std::printf("main screen, process start to first paint: best %.1f ms, median %.1f ms "
                "(module/bare: best %.2f, median %.2f)\n",
                melhor(modulo), mModulo, melhor(modulo) / melhor(janela), mModulo / mJanela);
    std::printf("main screen steps (median, ms from the process start to the end of each):");
    for (qsizetype i = 0; i < fases.size(); ++i)
        if (!fases[i].isEmpty())
            std::printf("%s %s %.1f", i ? "," : "", Fases[i], mediana(fases[i]));
    std::printf("\n");
    std::printf("purchase detail, click on \"&Conferir\" to first paint: best %.1f ms, median %.1f ms "
                "(order %s, released, 10 items)\n",
                melhor(detalhe), mDetalhe, NumeroOrdem);
    std::printf("goal: start-up to first paint <= 500 ms: median %.1f ms (best %.1f), bare window "
                "median %.1f ms, module/bare %.2f -> ratio %.2f (goal <= 1.00): %s\n",
                mModulo, melhor(modulo), mJanela, mModulo / mJanela, mModulo / 500,
                mModulo <= 500 ? "met" : "NOT met");
    std::printf("goal: purchase detail first paint <= 200 ms after the click: median %.1f ms "
                "(best %.1f) -> ratio %.2f (goal <= 1.00): %s\n",
                mDetalhe, melhor(detalhe), mDetalhe / 200, mDetalhe <= 200 ? "met" : "NOT met");
    return 0;
}
