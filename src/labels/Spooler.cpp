#include "labels/Spooler.h"

#include "labels/PrinterPort.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <sys/socket.h>

namespace labels {
namespace {

QMutex g_mutex;
QString g_selecionada; // guarded by g_mutex

// Called while a network wait finds nothing: it goes on waiting until the step's deadline.
int aguardar(http_t *, void *prazo)
{
    return static_cast<QDeadlineTimer *>(prazo)->hasExpired() ? 0 : 1;
}

// A connection of its own to the CUPS server of the process (CUPS_SERVER, client.conf) whose
// every wait ends at the deadline of the step under way: a server that takes the connection and
// never answers fails the step instead of holding the label's thread.
struct ConexaoLocal {
    http_t *http = nullptr;
    int limiteMs;
    QDeadlineTimer prazo;

    ConexaoLocal() : limiteMs(PrinterPort::limiteMs())
    {
        etapa();
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            limiteMs, nullptr);
        if (http)
            httpSetTimeout(http, std::min(limiteMs, 100) / 1000.0, aguardar, &prazo);
    }
    ~ConexaoLocal() { httpClose(http); }
    ConexaoLocal(const ConexaoLocal &) = delete;
    ConexaoLocal &operator=(const ConexaoLocal &) = delete;

    void etapa() { prazo.setRemainingTime(limiteMs); }
    // The status of a failed step; a step that timed out may leave none of its own.
    static int codigo()
    {
        const ipp_status_t estado = cupsLastError();
        return estado > IPP_STATUS_OK_EVENTS_COMPLETE ? int(estado)
                                                      : int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
    }
};

struct Destinos {
    cups_dest_t *lista = nullptr;
    int quantos = 0;
    explicit Destinos(ConexaoLocal &c)
    {
        c.etapa();
        if (c.http)
            quantos = cupsGetDests2(c.http, &lista);
    }
    ~Destinos() { cupsFreeDests(quantos, lista); }
};

struct Destino {
    cups_dest_t *d; // owned: freed with cupsFreeDests
    explicit Destino(cups_dest_t *dest) : d(dest) {}
    ~Destino()
    {
        if (d)
            cupsFreeDests(1, d);
    }
};

std::runtime_error falhaCups(const QString &o_que, const QString &onde, http_t *http = nullptr)
{
    // A request that did not get through has the connection's error as its reason.
    const int erro = http ? httpError(http) : 0;
    const QString motivo = erro != 0 ? QString::fromLocal8Bit(std::strerror(erro))
                                     : QString::fromUtf8(cupsLastErrorString());
    return std::runtime_error(QStringLiteral("%1 %2: %3").arg(o_que, onde, motivo).toStdString());
}

} // namespace

struct Spooler::Remessa::Conexao {
    QByteArray servidor;
    QByteArray fila;
    QString onde; // for messages
    int limiteMs = 0;
    QDeadlineTimer prazo; // of the step under way
    http_t *http = nullptr;
    int trabalho = 0;
    bool documentoAberto = false;
    bool concluida = false;

    Conexao() = default;
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;
    ~Conexao()
    {
        if (trabalho > 0 && !concluida) {
            // The connection may be in the middle of a request: the job is cancelled over a
            // fresh one.
            httpClose(http);
            http = nullptr;
            try {
                http = conectar();
                cupsCancelJob2(http, fila.constData(), trabalho, 0);
            } catch (const std::exception &) {
                // the server is gone, and the job with no document will not print
            }
        }
        httpClose(http);
    }

    // Each step (connecting and opening the job, a write, closing the document) has the limit.
    void etapa() { prazo.setRemainingTime(limiteMs); }

    // Connects to the server, or throws with the reason why it cannot.
    http_t *conectar()
    {
        etapa();
        // A zero wait only resolves the name, so that a failed connection keeps its reason.
        http_t *h = httpConnect2(servidor.constData(), ippPort(), nullptr, AF_UNSPEC,
                                 HTTP_ENCRYPTION_IF_REQUESTED, 1, 0, nullptr);
        if (!h)
            throw falhaCups(QStringLiteral("não foi possível conectar a"), onde);
        if (httpReconnect2(h, limiteMs, nullptr) != 0) {
            const int erro = httpError(h);
            httpClose(h);
            throw std::runtime_error(QStringLiteral("não foi possível conectar a %1: %2")
                                         .arg(onde, QString::fromLocal8Bit(std::strerror(erro)))
                                         .toStdString());
        }
        httpSetTimeout(h, std::min(limiteMs, 100) / 1000.0, aguardar, &prazo);
        return h;
    }
};

Spooler::Remessa::Remessa(const QString &servidor, const QString &fila, const char *formato,
                          const QString &titulo, int limiteMs)
    : m_conexao(std::make_unique<Conexao>())
{
    m_conexao->servidor = servidor.toUtf8();
    m_conexao->fila = fila.toUtf8();
    m_conexao->onde = QStringLiteral("\\\\%1\\%2").arg(servidor, fila);
    m_conexao->limiteMs = limiteMs;
    m_conexao->http = m_conexao->conectar();
    const QByteArray tituloUtf8 = titulo.toUtf8();
    // Create-Job by the queue's own address: cupsCreateJob would look the queue up on the local
    // server as well when this one does not answer in time.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, m_conexao->servidor.constData(),
                     ippPort(), "/printers/%s", m_conexao->fila.constData());
    char recurso[HTTP_MAX_URI];
    {
        char esquema[32], usuario[256], host[256];
        int porta = 0;
        httpSeparateURI(HTTP_URI_CODING_ALL, uri, esquema, sizeof esquema, usuario,
                        sizeof usuario, host, sizeof host, &porta, recurso, sizeof recurso);
    }
    ipp_t *pedido = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 tituloUtf8.constData());
    ipp_t *resposta = cupsDoRequest(m_conexao->http, pedido, recurso); // frees the request
    if (ipp_attribute_t *id = ippFindAttribute(resposta, "job-id", IPP_TAG_INTEGER);
        id && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        m_conexao->trabalho = ippGetInteger(id, 0);
    ippDelete(resposta);
    if (m_conexao->trabalho <= 0) {
        m_conexao->trabalho = 0;
        throw falhaCups(QStringLiteral("não foi possível criar o trabalho em"), m_conexao->onde,
                        m_conexao->http);
    }
    if (cupsStartDocument(m_conexao->http, m_conexao->fila.constData(), m_conexao->trabalho, tituloUtf8.constData(),
                          formato, 1) != HTTP_STATUS_CONTINUE)
        throw falhaCups(QStringLiteral("não foi possível abrir o documento em"), m_conexao->onde,
                        m_conexao->http);
    m_conexao->documentoAberto = true;
}

Spooler::Remessa::~Remessa() = default;

void Spooler::Remessa::escrever(const QByteArray &dados)
{
    if (!m_conexao->documentoAberto)
        throw std::runtime_error("documento não aberto");
    m_conexao->etapa();
    if (!dados.isEmpty() &&
        cupsWriteRequestData(m_conexao->http, dados.constData(), size_t(dados.size())) !=
            HTTP_STATUS_CONTINUE)
        throw falhaCups(QStringLiteral("falha ao enviar dados para"), m_conexao->onde, m_conexao->http);
}

void Spooler::Remessa::concluir()
{
    if (!m_conexao->documentoAberto)
        throw std::runtime_error("documento não aberto");
    m_conexao->etapa();
    const ipp_status_t estado = cupsFinishDocument(m_conexao->http, m_conexao->fila.constData());
    m_conexao->documentoAberto = false;
    if (estado > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw falhaCups(QStringLiteral("falha ao concluir o trabalho em"), m_conexao->onde, m_conexao->http);
    m_conexao->concluida = true;
}

QStringList Spooler::impressoras()
{
    ConexaoLocal conexao;
    Destinos destinos(conexao);
    QStringList nomes;
    for (int i = 0; i < destinos.quantos; ++i)
        if (!destinos.lista[i].instance)
            nomes << QString::fromUtf8(destinos.lista[i].name);
    return nomes;
}

QString Spooler::impressoraAtual()
{
    {
        QMutexLocker trava(&g_mutex);
        if (!g_selecionada.isEmpty())
            return g_selecionada;
    }
    ConexaoLocal conexao;
    if (!conexao.http)
        return {};
    Destino padrao(cupsGetNamedDest(conexao.http, nullptr, nullptr));
    return padrao.d ? QString::fromUtf8(padrao.d->name) : QString();
}

void Spooler::selecionarImpressora(const QString &nome)
{
    QMutexLocker trava(&g_mutex);
    g_selecionada = nome;
}

Spooler::Resultado Spooler::imprimir(const QString &impressora, const QByteArray &dados,
                                     const char *formato, const QString &titulo)
{
    Resultado r;
    const QString nome = impressora.trimmed().isEmpty() ? impressoraAtual() : impressora.trimmed();
    const QByteArray nomeUtf8 = nome.toUtf8();
    ConexaoLocal conexao;
    http_t *http = conexao.http;
    if (nome.isEmpty() || !http) {
        r.falhou = Etapa::Abrir;
        r.codigo = nome.isEmpty() ? int(IPP_STATUS_ERROR_NOT_FOUND) : ConexaoLocal::codigo();
        return r;
    }
    // The queue is asked for by its address alone: cupsGetNamedDest would go on to browse the
    // network for it, with waits of its own, when the server does not answer.
    {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         ippPort(), "/printers/%s", nomeUtf8.constData());
        ipp_t *pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     nullptr, "printer-name");
        conexao.etapa();
        ipp_t *resposta = cupsDoRequest(http, pedido, "/"); // frees the request
        const bool existe = resposta && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
        ippDelete(resposta);
        if (!existe) {
            r.falhou = Etapa::Abrir;
            r.codigo = ConexaoLocal::codigo();
            return r;
        }
    }
    const char *fila = nomeUtf8.constData();
    const QByteArray tituloUtf8 = titulo.toUtf8();
    conexao.etapa();
    const int trabalho = cupsCreateJob(http, fila, tituloUtf8.constData(), 0, nullptr);
    if (trabalho <= 0) {
        r.falhou = Etapa::AdicionarTrabalho;
        r.codigo = ConexaoLocal::codigo();
        return r;
    }
    conexao.etapa();
    bool transferido =
        cupsStartDocument(http, fila, trabalho, tituloUtf8.constData(), formato, 1) ==
        HTTP_STATUS_CONTINUE;
    conexao.etapa();
    transferido = transferido && (dados.isEmpty() ||
                                  cupsWriteRequestData(http, dados.constData(),
                                                       size_t(dados.size())) == HTTP_STATUS_CONTINUE);
    if (!transferido) {
        r.falhou = Etapa::Transferir;
        r.codigo = ConexaoLocal::codigo();
        // The request may be half sent: the job is cancelled over a fresh connection.
        ConexaoLocal outra;
        if (outra.http)
            cupsCancelJob2(outra.http, fila, trabalho, 0);
        return r;
    }
    conexao.etapa();
    if (cupsFinishDocument(http, fila) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        r.falhou = Etapa::Escalonar;
        r.codigo = ConexaoLocal::codigo();
    }
    return r;
}

} // namespace labels
