#include "labels/TGeraEtiquetaTesteira.h"

#include "data/TDataModule_Library.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "labels/LabelBinds.h"
#include "labels/TFixCriticalSection.h"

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

        if (etiqueta.validaTesteira) {
            m_job.ValidarEtiqueta();
            if (etiqueta.etiquetaRetornoMateriaPrima) {
                etiqueta.pesoRetornoMateriaPrima -= etiqueta.pesoLiquido;
                etiqueta.qtdeEtiquetaRetorno -= 1;
                if (!m_job.validouEtq)
                    return;
            }
        }

        if (m_job.validouEtq && etiqueta.geraLoteEntrada) {
            etiqueta.producao = 1;
            m_job.GerarLoteEntrada();
        }
        if (etiqueta.atualizaLoteAbate == 1)
            m_job.AtualizarLoteAbate();
        if (m_job.validouEtq && etiqueta.atualizaPrateleira)
            m_job.AtualizarPrateleira();

        if (m_job.validouEtq && etiqueta.imprimeTesteira) {
            if (etiqueta.seta2ViaImpressa)
                registrarSegundaVia();
            bool impressa = m_job.ImprimirEtiquetaLayout(false);
            if (impressa)
                impressa = m_job.ImprimirEtiquetaLayout(true);
            if (!impressa && etiqueta.seta2ViaImpressa)
                desfazerSegundaVia();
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

void TGeraEtiquetaTesteira::registrarSegundaVia()
{
    db::Query marca(m_job.bd());
    marca.setSql(QStringLiteral(" update /*PRG #8214*/ norax_pcp.lote_entrada "
                                "    set segunda_via = 1 "
                                "  where numero_caixa = :numero_caixa "));
    labels::ligarNumeroCaixa(marca.paramByName(QStringLiteral("numero_caixa")), etiqueta.numeroCaixa);
    marca.execSql();

    db::Query registro(m_job.bd());
    registro.setSql(QStringLiteral(
        "INSERT INTO norax_pcp.segunda_via (id_lote_entrada, id_motivo_segunda_via, estacao) "
        "VALUES (:id_lote_entrada, :id_motivo_segunda_via, :estacao)"));
    registro.paramByName(QStringLiteral("id_lote_entrada"))
        .setFloat(labels::numeroObrigatorio(etiqueta.idLoteEntrada));
    registro.paramByName(QStringLiteral("id_motivo_segunda_via"))
        .setFloat(labels::numeroObrigatorio(etiqueta.idMotivoSegundaVia));
    registro.paramByName(QStringLiteral("estacao")).setString(etiqueta.nomeTerminal);
    registro.execSql();
}

void TGeraEtiquetaTesteira::desfazerSegundaVia()
{
    db::Query desfaz(m_job.bd());
    desfaz.setSql(QStringLiteral(" update /*PRG #8214*/ norax_pcp.lote_entrada "
                                 "    set segunda_via = 0 "
                                 "  where numero_caixa = :numero_caixa "));
    labels::ligarNumeroCaixa(desfaz.paramByName(QStringLiteral("numero_caixa")), etiqueta.numeroCaixa);
    desfaz.execSql();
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
