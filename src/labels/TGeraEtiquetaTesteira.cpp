#include "labels/TGeraEtiquetaTesteira.h"

#include "data/TDataModule_Library.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "labels/LabelBinds.h"
#include "labels/ConnectionPool.h"
#include "labels/TextoEtiqueta.h"
#include "labels/TFixCriticalSection.h"
#include "db/Abort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The head of a failure that ends the job; the error's own text follows it.
labels::TextoEtiqueta problemasTesteira()
{
    //: %1 is a line break
    return labels::TextoEtiqueta("LabelJob", QT_TRANSLATE_NOOP("LabelJob", "Problemas ao gerar Etiqueta Testeira! %1"))
        .arg(QStringLiteral("\r"));
}

std::atomic<int> g_pausa{-1};
std::atomic<int> g_ativos{0}; // jobs queued or running, not yet freed

// The settings, company and role of the module's main connection, which belongs to the
// user-interface thread and is read there; when it cannot be read, `conninfo` holds the reason.
struct ConexaoPrincipal {
    QString conninfo;
    QVariant empresa;
    QString papel;
    bool lida = false;
};

ConexaoPrincipal lerConexaoPrincipal()
{
    ConexaoPrincipal c;
    try {
        db::Connection &principal = Data_Base();
        c.conninfo = principal.conninfo();
        c.empresa = LabelJob::empresaDe(principal);
        c.papel = LabelJob::papelDe(principal);
        c.lida = true;
    } catch (const std::exception &e) {
        c.conninfo = QString::fromUtf8(e.what());
    }
    return c;
}

// Status bars take the text through showMessage, labels through their text property.
void definirTexto(QObject *alvo, const QString &texto)
{
    if (alvo->metaObject()->indexOfMethod("showMessage(QString)") >= 0)
        QMetaObject::invokeMethod(alvo, "showMessage", Qt::DirectConnection, Q_ARG(QString, texto));
    else
        alvo->setProperty("text", texto);
}

// Closes and reopens a caller's dataset; false when reopening failed.
bool reabrir(db::Dataset &ds)
{
    ds.close();
    try {
        ds.open();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

MonitorTrabalhosEtiqueta *TGeraEtiquetaTesteira::monitor()
{
    // First reached from CriarEtq, on the user-interface thread.
    static MonitorTrabalhosEtiqueta *m = new MonitorTrabalhosEtiqueta;
    return m;
}

int TGeraEtiquetaTesteira::pausaConfirmacao()
{
    int ms = g_pausa.load();
    if (ms < 0) {
        bool ok = false;
        ms = qEnvironmentVariableIntValue("CONFERENCIA_PAUSA_ETIQUETA_MS", &ok);
        if (!ok || ms < 0)
            ms = 800;
        g_pausa.store(ms);
    }
    return ms;
}

void TGeraEtiquetaTesteira::definirPausaConfirmacao(int ms) { g_pausa.store(ms < 0 ? 0 : ms); }

int TGeraEtiquetaTesteira::trabalhosEmAndamento() { return g_ativos.load(); }

// ---- the queue ---------------------------------------------------------------------------------

// Many jobs of one request, made one at a time as their turn comes.
struct LoteEtiquetas {
    TEtiqueta pedido;
    bool interna = false;
    int restantes = 0;
    ConexaoPrincipal conexao;
    quint64 geracao = 0; // whose callers the request's jobs reach
};

// One queue of jobs and the threads serving it: a thread takes the next job, runs it and ends
// when nothing is left.
struct FilaEtiquetas {
    struct Item {
        TGeraEtiquetaTesteira *trabalho = nullptr; // a job made by CriarEtq
        std::shared_ptr<LoteEtiquetas> lote;      // or jobs still to be made
    };

    explicit FilaEtiquetas(int max) : maxThreads(max) {}

    void enfileirar(Item item)
    {
        QMutexLocker trava(&mutex);
        itens.push_back(std::move(item));
        if (threads < maxThreads) {
            ++threads;
            ++g_threads;
            QThread *t = QThread::create([this] { servir(); });
            QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
            t->start();
        }
    }

    // The next job, made now when it comes from a batch; null when the queue is empty, and
    // then this thread leaves.
    TGeraEtiquetaTesteira *proximo()
    {
        QMutexLocker trava(&mutex);
        while (!itens.empty()) {
            Item &frente = itens.front();
            if (frente.trabalho) {
                TGeraEtiquetaTesteira *t = frente.trabalho;
                itens.pop_front();
                return t;
            }
            LoteEtiquetas &l = *frente.lote;
            if (l.restantes <= 0) {
                itens.pop_front();
                continue;
            }
            --l.restantes;
            auto *t = new TGeraEtiquetaTesteira(l.pedido, l.interna, l.conexao.conninfo,
                                                l.conexao.empresa, l.conexao.papel, l.conexao.lida);
            t->m_job.setCallerGeneration(l.geracao);
            if (l.restantes == 0)
                itens.pop_front();
            // Freed by deferred deletion on the user-interface thread, as CriarEtq's jobs are.
            if (QCoreApplication *app = QCoreApplication::instance())
                t->moveToThread(app->thread());
            return t;
        }
        --threads;
        --g_threads;
        return nullptr;
    }

    void servir()
    {
        while (TGeraEtiquetaTesteira *t = proximo()) {
            t->run();
            t->deleteLater();
        }
    }

    // Jobs not started yet, taken out of the queue.
    std::vector<TGeraEtiquetaTesteira *> retirar(int &deLotes)
    {
        QMutexLocker trava(&mutex);
        std::vector<TGeraEtiquetaTesteira *> feitos;
        deLotes = 0;
        for (Item &i : itens) {
            if (i.trabalho)
                feitos.push_back(i.trabalho);
            else
                deLotes += i.lote->restantes;
        }
        itens.clear();
        return feitos;
    }

    QMutex mutex;
    std::deque<Item> itens;
    const int maxThreads;
    int threads = 0;
    static inline std::atomic<int> g_threads{0};
};

namespace {

// Port jobs take turns anyway (one lock for the whole job): one thread serves them all.
FilaEtiquetas &filaPorta()
{
    static FilaEtiquetas *f = new FilaEtiquetas(1);
    return *f;
}

FilaEtiquetas &filaSpool()
{
    static FilaEtiquetas *f = new FilaEtiquetas(TGeraEtiquetaTesteira::maxSpoolJobs);
    return *f;
}

FilaEtiquetas &filaDe(const TEtiqueta &etq)
{
    return etq.usaSpoolImpressora ? filaSpool() : filaPorta();
}

std::mutex g_rodando;                            // guards g_emExecucao
std::vector<TGeraEtiquetaTesteira *> g_emExecucao; // running jobs, for descartarFila

} // namespace

int TGeraEtiquetaTesteira::threadsInUse() { return FilaEtiquetas::g_threads.load(); }

TGeraEtiquetaTesteira *TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta &etq, bool etqInterna)
{
    auto *t = new TGeraEtiquetaTesteira(etq, etqInterna);
    filaDe(etq).enfileirar({t, nullptr});
    return t;
}

void TGeraEtiquetaTesteira::CriarEtqs(const TEtiqueta &etq, bool etqInterna, int quantidade)
{
    if (quantidade <= 0)
        return;
    monitor();
    auto lote = std::make_shared<LoteEtiquetas>();
    lote->pedido = etq;
    lote->interna = etqInterna;
    lote->restantes = quantidade;
    lote->conexao = lerConexaoPrincipal(); // once for the whole batch
    lote->geracao = LabelJob::callerGeneration();
    g_ativos += quantidade;
    filaDe(etq).enfileirar({nullptr, std::move(lote)});
}

int TGeraEtiquetaTesteira::descartarFila()
{
    int descartados = 0;
    for (FilaEtiquetas *f : {&filaPorta(), &filaSpool()}) {
        int deLotes = 0;
        for (TGeraEtiquetaTesteira *t : f->retirar(deLotes)) {
            t->m_job.definirProcessoTerminado(true);
            t->deleteLater();
            ++descartados;
        }
        g_ativos -= deLotes;
        descartados += deLotes;
    }
    {
        std::lock_guard trava(g_rodando);
        for (TGeraEtiquetaTesteira *t : g_emExecucao)
            t->Terminate();
    }
    emit monitor()->trabalhoLiberado();
    return descartados;
}

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna)
    : m_job(etq, etqInterna), etiqueta(m_job.etiqueta)
{
    ++g_ativos;
    monitor();
    const ConexaoPrincipal c = lerConexaoPrincipal();
    m_conninfo = c.conninfo;
    m_empresa = c.empresa;
    m_papel = c.papel;
    m_empresaLida = c.lida;
}

// A job of a batch: counted when the batch was queued.
TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna,
                                             const QString &conninfo, const QVariant &empresa,
                                             const QString &papel, bool empresaLida)
    : m_job(etq, etqInterna), etiqueta(m_job.etiqueta), m_conninfo(conninfo), m_empresa(empresa),
      m_papel(papel), m_empresaLida(empresaLida)
{
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira()
{
    // run() lets go of g_rodando last: taking it here orders the job's thread before this in
    // terms every thread checker sees, not only through Qt's deferred deletion.
    {
        std::lock_guard trava(g_rodando);
    }
    --g_ativos;
    emit monitor()->trabalhoLiberado();
}

void TGeraEtiquetaTesteira::run()
{
    {
        std::lock_guard trava(g_rodando);
        g_emExecucao.push_back(this);
    }
    bool travou = false;
    try {
        // Job start: port jobs one at a time; the connection only once the job may run.
        if (!etiqueta.usaSpoolImpressora) {
            TFixCriticalSection::instance().lock();
            travou = true;
        }
        try {
            if (!m_empresaLida)
                throw db::Error(m_conninfo);
            m_job.abrirConexao(m_conninfo, m_empresa, m_papel);
        } catch (const std::exception &e) {
            // Without a connection no label of the request can be made: say so.
            m_job.MostrarMensagem(problemasTesteira() + labels::textoDoErro(e), 12);
            throw db::Abort();
        }
        IniciarProcesso();
        executarEtiquetas();
    } catch (const db::Abort &) {
        // The job ends; nothing reaches the caller, the user was told.
    } catch (const std::exception &e) {
        // A failure outside a label's steps (its number, its checks) ends the job too: say so.
        try {
            m_job.MostrarMensagem(problemasTesteira() + labels::textoDoErro(e), 12);
        } catch (...) {
        }
    } catch (...) {
    }
    try {
        m_job.fecharConexao();
    } catch (...) {
    }
    m_job.definirProcessoTerminado(true);
    if (travou)
        TFixCriticalSection::instance().unlock();
    {
        std::lock_guard trava(g_rodando);
        std::erase(g_emExecucao, this);
    }
    emit trabalhoEncerrado();
}

void TGeraEtiquetaTesteira::IniciarProcesso()
{
    m_job.definirProcessoTerminado(false);
    etiqueta.iteracaoEtiquetas = 0;
    IniciarStatus();
    if (etiqueta.qtdEtiquetas <= 0)
        etiqueta.qtdEtiquetas = 1;
    IniciarBarraProgresso();
}

void TGeraEtiquetaTesteira::executarEtiquetas()
{
    for (int i = 0; i < etiqueta.qtdEtiquetas; ++i) {
        if (isInterruptionRequested()) {
            m_job.definirProcessoTerminado(true);
            return;
        }
        ++etiqueta.iteracaoEtiquetas;

        // A number given by the caller serves the first label only; "ISENTO" serves them all.
        if (etiqueta.numeroCaixa.toUpper() != QLatin1String("ISENTO") &&
            (etiqueta.numeroCaixa.isEmpty() || etiqueta.iteracaoEtiquetas > 1))
            etiqueta.numeroCaixa = m_job.GerarNumeroCaixa();

        m_job.validouEtq = true;
        etiqueta.retornoValidacaoTesteira = m_job.validouEtq;
        m_job.novaCaixa();

        if (etiqueta.validaTesteira) {
            m_job.ValidarEtiqueta();
            if (etiqueta.etiquetaRetornoMateriaPrima) {
                etiqueta.pesoRetornoMateriaPrima -= etiqueta.pesoLiquido;
                etiqueta.qtdeEtiquetaRetorno -= 1;
                if (!m_job.validouEtq)
                    return;
            }
        }

        bool segundaViaMarcada = false;
        try {
            if (m_job.validouEtq && etiqueta.geraLoteEntrada) {
                etiqueta.producao = 1;
                m_job.GerarLoteEntrada();
            }
            if (etiqueta.atualizaLoteAbate == 1)
                m_job.AtualizarLoteAbate();
            if (m_job.validouEtq && etiqueta.atualizaPrateleira)
                m_job.AtualizarPrateleira();

            if (m_job.validouEtq && etiqueta.imprimeTesteira) {
                if (etiqueta.seta2ViaImpressa) {
                    m_job.RegistrarSegundaVia();
                    segundaViaMarcada = true;
                }
                bool impressa = m_job.ImprimirEtiquetaLayout(false);
                if (impressa)
                    impressa = m_job.ImprimirEtiquetaLayout(true);
                if (!impressa && segundaViaMarcada)
                    m_job.DesfazerSegundaVia();
            }
        } catch (...) {
            // The job ends here; the box it registered must not stay without its label.
            encerrarCaixa(std::current_exception(), segundaViaMarcada);
            throw db::Abort(); // the user was told
        }
        etiqueta.retornoValidacaoTesteira = m_job.validouEtq;

        AvancarBarraProgresso();
        AtualizarStatusImpressas();
        AtualizarRastreabilidade();
        AtualizarResumo();
        AtualizarPallet();
        AtualizarSaldoProducao();

        if (m_job.validouEtq && (m_job.etiquetaImpressa || !etiqueta.imprimeTesteira)) {
            MostrarConfirmaPesagem();
            if (const int ms = pausaConfirmacao(); ms > 0)
                QThread::msleep(ms);
            OcultarConfirmaPesagem();
        } else {
            etiqueta.retornoValidacaoTesteira = m_job.etiquetaImpressa;
        }
    }
}

void TGeraEtiquetaTesteira::encerrarCaixa(std::exception_ptr erro, bool segundaViaMarcada)
{
    // An abort has shown its message already; the reason is in Portuguese whatever the language.
    QString motivo = m_job.mensagemPortugues;
    try {
        std::rethrow_exception(erro);
    } catch (const db::Abort &) {
    } catch (const std::exception &e) {
        const labels::TextoEtiqueta mensagem = problemasTesteira() + labels::textoDoErro(e);
        motivo = mensagem.portugues;
        m_job.MostrarMensagem(mensagem, 12);
    } catch (...) {
    }
    try {
        m_job.cancelarCaixaPendente(QStringLiteral("03-") + motivo);
        if (segundaViaMarcada)
            m_job.DesfazerSegundaVia();
    } catch (const std::exception &) {
        // The connection itself failed: nothing more can be undone from here.
    }
}

// ---- the caller's objects, on the user-interface thread ----------------------------------------

void TGeraEtiquetaTesteira::IniciarStatus()
{
    if (!etiqueta.BarraStatus)
        return;
    const QString texto = QCoreApplication::translate("TGeraEtiquetaTesteira", "Etiquetas : 1 de %1")
                              .arg(etiqueta.qtdEtiquetas);
    m_job.sincronizar([&] {
        if (QObject *barra = etiqueta.BarraStatus.data()) {
            if (barra->metaObject()->indexOfMethod("clearMessage()") >= 0)
                QMetaObject::invokeMethod(barra, "clearMessage", Qt::DirectConnection);
            definirTexto(barra, texto);
        }
    });
}

void TGeraEtiquetaTesteira::IniciarBarraProgresso()
{
    if (!etiqueta.BarraProgressao)
        return;
    m_job.sincronizar([&] {
        if (QObject *gauge = etiqueta.BarraProgressao.data()) {
            gauge->setProperty("maximum", etiqueta.qtdEtiquetas);
            gauge->setProperty("value", 0);
        }
    });
}

void TGeraEtiquetaTesteira::AvancarBarraProgresso()
{
    if (!etiqueta.BarraProgressao)
        return;
    m_job.sincronizar([&] {
        if (QObject *gauge = etiqueta.BarraProgressao.data())
            gauge->setProperty("value", gauge->property("value").toInt() + 1);
    });
}

void TGeraEtiquetaTesteira::AtualizarStatusImpressas()
{
    if (!etiqueta.BarraStatus)
        return;
    const QString texto = QCoreApplication::translate("TGeraEtiquetaTesteira", "Etiquetas Impressas: %1 de %2")
                              .arg(etiqueta.iteracaoEtiquetas)
                              .arg(etiqueta.qtdEtiquetas);
    m_job.sincronizar([&] {
        if (QObject *barra = etiqueta.BarraStatus.data())
            definirTexto(barra, texto);
    });
}

void TGeraEtiquetaTesteira::AtualizarRastreabilidade()
{
    if (const labels::CallerRef<db::Dataset> &ref = etiqueta.Q_Rastreabilidade)
        m_job.sincronizar([&ref] {
            if (db::Dataset *ds = ref.get())
                reabrir(*ds);
        });
}

void TGeraEtiquetaTesteira::AtualizarResumo()
{
    if (const labels::CallerRef<db::Dataset> &ref = etiqueta.Q_Resumo)
        m_job.sincronizar([&ref] {
            if (db::Dataset *ds = ref.get())
                reabrir(*ds);
        });
}

void TGeraEtiquetaTesteira::AtualizarPallet()
{
    if (!etiqueta.Q_BuscaPallet)
        return;
    bool reaberto = true;
    m_job.sincronizar([&] {
        try {
            if (db::Dataset *ds = etiqueta.Q_BuscaPallet.get())
                reaberto = reabrir(*ds);
        } catch (const std::exception &) {
        }
    });
    if (!reaberto)
        m_job.MostrarMensagem(labels::TextoEtiqueta("TGeraEtiquetaTesteira",
                                                    QT_TRANSLATE_NOOP("TGeraEtiquetaTesteira",
                                                                      "Problemas com a impressão da Etiqueta Pallet!")),
                              20);
}

void TGeraEtiquetaTesteira::AtualizarSaldoProducao()
{
    if (!etiqueta.Q_SaldoProducao)
        return;
    m_job.sincronizar([this] {
        db::Dataset *ds = etiqueta.Q_SaldoProducao.get();
        if (!ds)
            return;
        try {
            const QString campo = QStringLiteral("CODIGO_PRODUTO");
            QString codigo;
            if (ds->isActive() && !ds->isEmpty())
                codigo = ds->fieldByName(campo).asString();
            ds->close();
            ds->open();
            if (!codigo.isEmpty())
                ds->locate(campo, codigo);
            if (ds->isEmpty())
                ds->close();
        } catch (const std::exception &) {
        }
    });
}

void TGeraEtiquetaTesteira::MostrarConfirmaPesagem()
{
    if (!etiqueta.pnlConfirmaPesagem)
        return;
    m_job.sincronizar([&] {
        if (QObject *painel = etiqueta.pnlConfirmaPesagem.data()) {
            painel->setProperty("visible", true);
            if (painel->metaObject()->indexOfMethod("repaint()") >= 0)
                QMetaObject::invokeMethod(painel, "repaint", Qt::DirectConnection);
        }
    });
}

void TGeraEtiquetaTesteira::OcultarConfirmaPesagem()
{
    if (!etiqueta.pnlConfirmaPesagem)
        return;
    m_job.sincronizar([&] {
        if (QObject *painel = etiqueta.pnlConfirmaPesagem.data())
            painel->setProperty("visible", false);
    });
}

// ---- shut-down ---------------------------------------------------------------------------------

bool aguardaTrabalhosEtiqueta(int limiteMs)
{
    QElapsedTimer relogio;
    relogio.start();
    MonitorTrabalhosEtiqueta *m = TGeraEtiquetaTesteira::monitor();
    while (TGeraEtiquetaTesteira::trabalhosEmAndamento() > 0) {
        if (limiteMs >= 0 && relogio.elapsed() >= limiteMs)
            return false;
        QEventLoop espera;
        QObject::connect(m, &MonitorTrabalhosEtiqueta::trabalhoLiberado, &espera, &QEventLoop::quit);
        // Ended jobs are freed by deferred deletion, which a nested loop may leave pending.
        QTimer::singleShot(50, &espera, &QEventLoop::quit);
        espera.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool encerraTrabalhosEtiqueta(int limiteMs, std::FILE *relatorio)
{
    const bool todos = aguardaTrabalhosEtiqueta(limiteMs);
    // What LibExit frees next (screens, dialogs, the data module) is out of every job's reach
    // before it returns, however long a job that outlived the wait still runs.
    LabelJob::detachCallers();
    if (todos) {
        labels::ConnectionPool::instance().closeIdle();
        return true;
    }
    const int descartadas = TGeraEtiquetaTesteira::descartarFila();
    aguardaTrabalhosEtiqueta(std::min(limiteMs, 2000));
    labels::ConnectionPool::instance().closeIdle();
    if (relatorio) {
        std::fprintf(relatorio,
                     "conferencia: encerrado com %d trabalho(s) de etiqueta ainda em andamento; "
                     "%d etiqueta(s) da fila não impressa(s)\n",
                     TGeraEtiquetaTesteira::trabalhosEmAndamento(), descartadas);
        std::fflush(relatorio);
    }
    return false;
}
