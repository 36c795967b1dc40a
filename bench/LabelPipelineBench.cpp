// Labels per second through the whole label pipeline (worker thread, its own connection, box
// numbering, rendering, the port) to a file port with no confirmation pause, against the time
// the server spent on the jobs' statements plus the time to write the same bytes to the port.
// Then the threads and memory that 10,000 queued labels take, asked as one request of 10,000 (as
// the label screen does) and as 10,000 requests, while a port is held so that none runs.
// Goal: per label <= 2 x (server time of its statements + the port write); connections and
// threads serve job after job.
// Usage: labels_bench [conninfo] [labels]  (default: PG*, 200). The database must hold the ERP
// schema (erp/load); the bench writes a layout of its own (id 99001) and lot numbers into it.
#include "data/TDataModule_Library.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"
#include "labels/ConnectionPool.h"
#include "labels/PrinterPort.h"
#include "labels/TEtiqueta.h"
#include "labels/TFixCriticalSection.h"
#include "labels/TGeraEtiquetaTesteira.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {

struct Estatisticas {
    double transacoes = 0;
    double tempoAtivoMs = 0;
};

Estatisticas estatisticas(db::Connection &c)
{
    db::Query limpa(c);
    limpa.setSql(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    limpa.open();
    db::Query q(c);
    q.setSql(QStringLiteral("SELECT xact_commit + xact_rollback AS t, active_time AS a "
                            "  FROM pg_stat_database WHERE datname = current_database()"));
    q.open();
    return {q.fieldByName(QStringLiteral("T")).asFloat(), q.fieldByName(QStringLiteral("A")).asFloat()};
}

// "Threads:" and "VmRSS:" (KiB) of this process.
std::pair<long, long> threadsEMemoria()
{
    long threads = -1, rss = -1;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &linha : status.readAll().split('\n')) {
            if (linha.startsWith("Threads:"))
                threads = linha.mid(8).trimmed().toLong();
            else if (linha.startsWith("VmRSS:"))
                rss = linha.mid(6).trimmed().split(' ').value(0).toLong();
        }
    return {threads, rss};
}

void esperar(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString conninfo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int n = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    try {
        TDataModule_Library dm;
        DataModule_Library = &dm;
        dm.Database1.open(conninfo);
        const QString preparo = QStringLiteral(R"(
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social, sif) VALUES (1, 'BENCH', '1')
  ON CONFLICT DO NOTHING;
DELETE FROM norax_ven.layout_exp_campo WHERE id_layout_exp_registro = 99001;
DELETE FROM norax_ven.layout_exp_registro WHERE id_layout_exp = 99001;
DELETE FROM norax_ven.layout_exp WHERE id_layout_exp = 99001;
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (99001, 'Bench', 'SELECT :NUMERO_CAIXA caixa, :PESO peso, :CODIGO_PRODUTO produto', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (99001, 99001, 1, 1);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (99001, 1, 'C', NULL, 4, 'CX'), (99001, 2, 'V', NULL, 20, 'CAIXA'),
         (99001, 3, 'V', '990D000', 10, 'peso'), (99001, 4, 'V', NULL, 10, 'produto');
)");
        for (const QString &comando : preparo.split(u';', Qt::SkipEmptyParts))
            if (!comando.trimmed().isEmpty())
                dm.Database1.execute(comando);
        dm.SetEmpresa(1);
        TGeraEtiquetaTesteira::definirPausaConfirmacao(0);

        QTemporaryDir pasta;
        qputenv("TMPDIR", pasta.path().toLocal8Bit());
        const QString porta = pasta.filePath(QStringLiteral("porta.prn"));

        TEtiqueta e;
        e.qtdEtiquetas = 1;
        e.imprimeTesteira = true;
        e.idLayoutImpressao = 99001;
        e.portaImpressora = porta;
        e.codigoEmpresa = 1;
        e.codigoProduto = QStringLiteral("P100");
        e.pesoLiquido = 12.5;

        const Estatisticas antes = estatisticas(dm.Database1);
        QElapsedTimer relogio;
        relogio.start();
        for (int i = 0; i < n; ++i)
            TGeraEtiquetaTesteira::CriarEtq(e, false);
        aguardaTrabalhosEtiqueta();
        const double pipelineMs = double(relogio.nsecsElapsed()) / 1e6;

        // Sessions report their counters as they end: close the pooled ones, then wait until
        // the counters settle.
        labels::ConnectionPool::instance().closeIdle();
        Estatisticas depois = estatisticas(dm.Database1);
        for (int i = 0; i < 50; ++i) {
            esperar(100);
            const Estatisticas agora = estatisticas(dm.Database1);
            if (agora.transacoes == depois.transacoes && agora.tempoAtivoMs == depois.tempoAtivoMs && i > 5)
                break;
            depois = agora;
        }

        QFile f(porta);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        relogio.restart();
        for (int i = 0; i < n; ++i) {
            labels::PrinterPort p;
            p.abrir(porta);
            p.escrever(bytes);
            p.fechar();
        }
        const double escritaMs = double(relogio.nsecsElapsed()) / 1e6;

        const double servidorMs = depois.tempoAtivoMs - antes.tempoAtivoMs;
        // The bench's own two statistics reads per sample are left out only roughly.
        const double comandos = (depois.transacoes - antes.transacoes) / n;
        std::printf("labels: %d, bytes per label: %lld\n", n, static_cast<long long>(bytes.size()));
        std::printf("pipeline: %.1f ms, %.1f labels/s, %.3f ms/label\n", pipelineMs,
                    n * 1000.0 / pipelineMs, pipelineMs / n);
        std::printf("server time of the statements: %.3f ms/label; port writes: %.3f ms/label\n",
                    servidorMs / n, escritaMs / n);
        std::printf("ratio pipeline / (server + writes): %.2f\n", pipelineMs / (servidorMs + escritaMs));
        std::printf("statements (transactions) per label: %.1f\n", comandos);
        const double razao = pipelineMs / (servidorMs + escritaMs);
        std::printf("goal: label pipeline, per label: %.2f ms for %.2f ms of server time and "
                    "%.2f ms of port writes -> ratio %.2f (goal <= 2.00): %s\n",
                    pipelineMs / n, servidorMs / n, escritaMs / n, razao,
                    razao <= 2.0 ? "met" : "NOT met");

        const int fila = 10000;
        for (const bool umPedido : {true, false}) {
            TFixCriticalSection::instance().lock(); // a port held: nothing of the queue runs
            const auto [threadsAntes, memoriaAntes] = threadsEMemoria();
            if (umPedido)
                TGeraEtiquetaTesteira::CriarEtqs(e, false, fila);
            else
                for (int i = 0; i < fila; ++i)
                    TGeraEtiquetaTesteira::CriarEtq(e, false);
            const auto [threadsDepois, memoriaDepois] = threadsEMemoria();
            std::printf("%d labels queued as %s: threads +%ld, memory +%ld KiB\n", fila,
                        umPedido ? "one request" : "separate requests",
                        threadsDepois - threadsAntes, memoriaDepois - memoriaAntes);
            TGeraEtiquetaTesteira::descartarFila();
            TFixCriticalSection::instance().unlock();
            aguardaTrabalhosEtiqueta();
        }
        DataModule_Library = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "labels_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
