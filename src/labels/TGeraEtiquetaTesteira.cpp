#include "labels/TGeraEtiquetaTesteira.h"

#include "data/TDataModule_Library.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "labels/LabelBinds.h"
#include "labels/TFixCriticalSection.h"
#include "db/Abort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QSemaphore>
#include <QTimer>

#include <exception>

namespace {

std::atomic<int> g_pausa{-1};
int g_ativos = 0; // user-interface thread only

QSemaphore &vagasSpool()
{
    static QSemaphore *vagas = new QSemaphore(TGeraEtiquetaTesteira::maxTrabalhosSpool);
    return *vagas;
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

int TGeraEtiquetaTesteira::trabalhosEmAndamento() { return g_ativos; }

TGeraEtiquetaTesteira *TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta &etq, bool etqInterna)
{
    auto *t = new TGeraEtiquetaTesteira(etq, etqInterna);
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
    return t;
}

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna)
    : m_job(etq, etqInterna), etiqueta(m_job.etiqueta)
{
    ++g_ativos;
    monitor();
    // The main connection belongs to this thread: its settings and company are read here.
    try {
        db::Connection &principal = Data_Base();
        m_conninfo = principal.conninfo();
        m_empresa = LabelJob::empresaDe(principal);
        m_empresaLida = true;
    } catch (const std::exception &e) {
        m_conninfo = QString::fromUtf8(e.what());
    }
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira()
{
    --g_ativos;
    emit monitor()->trabalhoLiberado();
}

void TGeraEtiquetaTesteira::run()
{
    bool travou = false;
    bool vaga = false;
    try {
        // Job start: port jobs one at a time; the connection only once the job may run.
        if (etiqueta.usaSpoolImpressora) {
            vagasSpool().acquire();
            vaga = true;
        } else {
            TFixCriticalSection::instancia().lock();
            travou = true;
        }
        try {
            if (!m_empresaLida)
                throw db::Error(m_conninfo);
            m_job.abrirConexao(m_conninfo, m_empresa);
        } catch (const std::exception &e) {
            // Without a connection no label of the request can be made: say so.
            m_job.MostrarMensagem(QStringLiteral("Problemas ao gerar Etiqueta Testeira! ") +
                                      QChar(u'\r') + QString::fromUtf8(e.what()),
                                  12);
            throw;
        }
        IniciarProcesso();
        executarEtiquetas();
    } catch (...) {
        // The job ends; nothing reaches the caller.
    }
    try {
        m_job.fecharConexao();
    } catch (...) {
    }
    m_job.setProcessoTerminado(true);
    if (travou)
        TFixCriticalSection::instancia().unlock();
    if (vaga)
        vagasSpool().release();
    emit trabalhoEncerrado();
}

void TGeraEtiquetaTesteira::IniciarProcesso()
{
    m_job.setProcessoTerminado(false);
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
            m_job.setProcessoTerminado(true);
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
            throw;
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
    QString motivo = m_job.mensagemSincronizada; // an abort has shown its message already
    try {
        std::rethrow_exception(erro);
    } catch (const db::Abort &) {
    } catch (const std::exception &e) {
        motivo = QStringLiteral("Problemas ao gerar Etiqueta Testeira! ") + QChar(u'\r') +
                 QString::fromUtf8(e.what());
        m_job.MostrarMensagem(motivo, 12);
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
    const QString texto = QStringLiteral("Etiquetas : 1 de ") + QString::number(etiqueta.qtdEtiquetas);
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
    const QString texto = QStringLiteral("Etiquetas Impressas: ") +
                          QString::number(etiqueta.iteracaoEtiquetas) + QStringLiteral(" de ") +
                          QString::number(etiqueta.qtdEtiquetas);
    m_job.sincronizar([&] {
        if (QObject *barra = etiqueta.BarraStatus.data())
            definirTexto(barra, texto);
    });
}

void TGeraEtiquetaTesteira::AtualizarRastreabilidade()
{
    if (db::Dataset *ds = etiqueta.Q_Rastreabilidade)
        m_job.sincronizar([ds] { reabrir(*ds); });
}

void TGeraEtiquetaTesteira::AtualizarResumo()
{
    if (db::Dataset *ds = etiqueta.Q_Resumo)
        m_job.sincronizar([ds] { reabrir(*ds); });
}

void TGeraEtiquetaTesteira::AtualizarPallet()
{
    db::Dataset *ds = etiqueta.Q_BuscaPallet;
    if (!ds)
        return;
    bool reaberto = true;
    m_job.sincronizar([&] {
        try {
            reaberto = reabrir(*ds);
        } catch (const std::exception &) {
        }
    });
    if (!reaberto)
        m_job.MostrarMensagem(QStringLiteral("Problemas com a impressão da Etiqueta Pallet!"), 20);
}

void TGeraEtiquetaTesteira::AtualizarSaldoProducao()
{
    db::Dataset *ds = etiqueta.Q_SaldoProducao;
    if (!ds)
        return;
    m_job.sincronizar([ds] {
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
