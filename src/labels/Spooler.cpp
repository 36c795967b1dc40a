#include "labels/Spooler.h"

#include <QMutex>
#include <QMutexLocker>

#include <cups/cups.h>

namespace labels {
namespace {

QMutex g_mutex;
QString g_selecionada; // guarded by g_mutex

struct Destinos {
    cups_dest_t *lista = nullptr;
    int quantos = 0;
    Destinos() { quantos = cupsGetDests2(CUPS_HTTP_DEFAULT, &lista); }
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

} // namespace

QStringList Spooler::impressoras()
{
    Destinos destinos;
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
    Destino padrao(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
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
    Destino destino(nome.isEmpty() ? nullptr
                                   : cupsGetNamedDest(CUPS_HTTP_DEFAULT, nomeUtf8.constData(),
                                                      nullptr));
    if (!destino.d) {
        r.falhou = Etapa::Abrir;
        r.codigo = nome.isEmpty() ? int(IPP_STATUS_ERROR_NOT_FOUND) : int(cupsLastError());
        return r;
    }
    const char *fila = destino.d->name;
    const QByteArray tituloUtf8 = titulo.toUtf8();
    const int trabalho =
        cupsCreateJob(CUPS_HTTP_DEFAULT, fila, tituloUtf8.constData(), 0, nullptr);
    if (trabalho <= 0) {
        r.falhou = Etapa::AdicionarTrabalho;
        r.codigo = int(cupsLastError());
        return r;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, fila, trabalho, tituloUtf8.constData(), formato, 1) !=
            HTTP_STATUS_CONTINUE ||
        (!dados.isEmpty() && cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(),
                                                  size_t(dados.size())) != HTTP_STATUS_CONTINUE)) {
        r.falhou = Etapa::Transferir;
        r.codigo = int(cupsLastError());
        cupsFinishDocument(CUPS_HTTP_DEFAULT, fila);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, fila, trabalho, 0);
        return r;
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, fila) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        r.falhou = Etapa::Escalonar;
        r.codigo = int(cupsLastError());
    }
    return r;
}

} // namespace labels
