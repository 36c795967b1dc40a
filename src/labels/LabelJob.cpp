#include "labels/LabelJob.h"

#include "labels/LabelJobSql.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "labels/ConnectionPool.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace {

QMutex g_exibidorMutex;
QPointer<QObject> g_contextoUi;     // guarded by g_exibidorMutex
LabelJob::Exibidor g_exibidor;       // guarded by g_exibidorMutex
std::atomic<quint64> g_geracaoChamadores{0}; // advanced by detachCallers

} // namespace

namespace Sql = LabelJobSql;

LabelJob::LabelJob(const TEtiqueta &etq, bool etqInterna) : etiqueta(etq)
{
    if (etqInterna) {
        etiqueta.etiquetaInterna = true;
        quantidadeEtiquetasInternas = etiqueta.qtdEtiquetas;
        etiqueta.qtdEtiquetas = 1;
    } else {
        etiqueta.Q_ParametrosAdicionais = nullptr;
        etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
        etiqueta.etiquetaInterna = false;
    }
    dataBaseNameThread = etiqueta.dataBaseName.trimmed();
    if (dataBaseNameThread.isEmpty())
        dataBaseNameThread = QStringLiteral("data_base");

    m_callerGeneration = g_geracaoChamadores.load();
    QMutexLocker trava(&g_exibidorMutex);
    m_contextoUi = g_contextoUi;
    m_exibidor = g_exibidor;
}

LabelJob::~LabelJob() = default;

void LabelJob::abrirConexao(db::Connection &principal)
{
    abrirConexao(principal.conninfo(), empresaDe(principal), papelDe(principal));
}

QString LabelJob::papelDe(db::Connection &principal)
{
    db::Query papel(principal);
    papel.setSql(Sql::PapelDaSessao());
    papel.open();
    return papel.fieldByName(QStringLiteral("PAPEL")).asString();
}

QVariant LabelJob::empresaDe(db::Connection &principal)
{
    // The company context lives in the session: the job's connection carries it over.
    db::Query empresa(principal);
    empresa.setSql(Sql::EmpresaDaSessao());
    empresa.open();
    const QVariant codigo = empresa.fieldByName(QStringLiteral("EMPRESA")).asVariant();
    empresa.close();
    return codigo;
}

void LabelJob::abrirConexao(const QString &conninfo, const QVariant &codigo, const QString &papel)
{
    fecharConexao();
    m_conexao = labels::ConnectionPool::instance().take(conninfo, codigo, papel);
    m_conninfoConexao = conninfo;
    m_empresaConexao = codigo;
    m_papelConexao = papel;
}

void LabelJob::fecharConexao()
{
    if (m_conexao)
        labels::ConnectionPool::instance().giveBack(m_conninfoConexao, m_empresaConexao,
                                                   m_papelConexao, std::move(m_conexao));
    m_conexao.reset();
}

db::Connection &LabelJob::bd()
{
    if (!m_conexao)
        throw labels::ErroEtiqueta(
            labels::TextoEtiqueta("LabelJob", QT_TRANSLATE_NOOP("LabelJob", "A conexão da etiqueta (%1) não está aberta."))
                .arg(dataBaseNameThread));
    return *m_conexao;
}

void LabelJob::definirExibidorPadrao(QObject *contextoUi, Exibidor exibidor)
{
    QMutexLocker trava(&g_exibidorMutex);
    g_contextoUi = contextoUi;
    g_exibidor = std::move(exibidor);
}

void LabelJob::definirExibidor(QObject *contextoUi, Exibidor exibidor)
{
    m_contextoUi = contextoUi;
    m_exibidor = std::move(exibidor);
}

void LabelJob::detachCallers() { ++g_geracaoChamadores; }

quint64 LabelJob::callerGeneration() { return g_geracaoChamadores.load(); }

void LabelJob::sincronizar(const std::function<void()> &fn) const
{
    // Checked where the call runs, on the user-interface thread, the only one that cuts jobs off.
    const auto chamar = [geracao = m_callerGeneration, &fn] {
        if (geracao == g_geracaoChamadores.load())
            fn();
    };
    QObject *alvo = m_contextoUi ? m_contextoUi.data() : QCoreApplication::instance();
    if (!alvo || QThread::currentThread() == alvo->thread()) {
        chamar();
        return;
    }
    // The hand-off goes through a std::mutex both ways rather than Qt's blocking connection, so
    // that every tool that checks threads sees the order; the call also ends when Qt discards it
    // unrun (a receiver destroyed meanwhile).
    struct Entrega {
        std::mutex mutex;
        std::condition_variable fim;
        bool acabou = false;
        std::exception_ptr erro; // Qt's event loop carries no exception: brought back here

        void terminar(std::exception_ptr e = {})
        {
            std::lock_guard trava(mutex);
            if (!acabou)
                erro = std::move(e);
            acabou = true;
            fim.notify_all();
        }
    };
    // Ends the call when Qt destroys the queued call, run or not.
    struct Aviso {
        explicit Aviso(std::shared_ptr<Entrega> e) : entrega(std::move(e)) {}
        ~Aviso() { entrega->terminar(); }
        std::shared_ptr<Entrega> entrega;
    };
    const auto entrega = std::make_shared<Entrega>();
    {
        std::lock_guard trava(entrega->mutex); // what this thread wrote, the receiver reads
    }
    QMetaObject::invokeMethod(
        alvo,
        [entrega, aviso = std::make_shared<Aviso>(entrega), &chamar] {
            {
                std::lock_guard trava(entrega->mutex);
            }
            std::exception_ptr erro;
            try {
                chamar();
            } catch (...) {
                erro = std::current_exception();
            }
            entrega->terminar(std::move(erro));
        },
        Qt::QueuedConnection);
    std::unique_lock trava(entrega->mutex);
    entrega->fim.wait(trava, [&] { return entrega->acabou; });
    if (entrega->erro)
        std::rethrow_exception(entrega->erro);
}

void LabelJob::ExibirMensagem()
{
    if (!m_exibidor)
        return;
    sincronizar([this] { m_exibidor(mensagemSincronizada, tamanhoFonteMsg, disparaSomErro); });
}

void LabelJob::MostrarMensagem(const QString &texto, int tamanho)
{
    MostrarMensagem(labels::TextoEtiqueta::igual(texto), tamanho);
}

void LabelJob::MostrarMensagem(const labels::TextoEtiqueta &texto, int tamanho)
{
    mensagemSincronizada = texto.exibido;
    mensagemPortugues = texto.portugues;
    tamanhoFonteMsg = tamanho;
    disparaSomErro = true;
    ExibirMensagem();
}
