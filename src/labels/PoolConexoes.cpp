#include "labels/PoolConexoes.h"

#include "labels/PoolConexoesSql.h"

#include "db/Connection.h"
#include "db/Query.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

#include <libpq-fe.h>
#include <poll.h>

#include <deque>
#include <map>

namespace labels {

namespace {

struct Ociosa {
    std::unique_ptr<db::Connection> conexao;
    QElapsedTimer desde;
};

QString chave(const QString &conninfo, const QVariant &empresa)
{
    // The company is part of the session: a connection set to one company never serves another.
    return conninfo + QChar(0x1f) + (empresa.isValid() ? empresa.toString() : QStringLiteral("-"));
}

// Whether an idle connection can still run a statement. Nothing arrives unasked on an idle
// session of ours (no LISTEN): data waiting on its socket is the server's goodbye (restart, idle
// timeout, a terminated backend) or its end of file.
bool aindaAberta(db::Connection &c)
{
    PGconn *h = c.handle();
    if (!h || PQstatus(h) != CONNECTION_OK || PQtransactionStatus(h) != PQTRANS_IDLE)
        return false;
    pollfd p{PQsocket(h), POLLIN, 0};
    return p.fd >= 0 && poll(&p, 1, 0) == 0;
}

} // namespace

struct PoolConexoes::Dados {
    mutable QMutex mutex;
    std::map<QString, std::deque<Ociosa>> ociosas;
};

PoolConexoes::PoolConexoes() : d(new Dados) {}

PoolConexoes &PoolConexoes::instancia()
{
    // Never destroyed: label threads may still give connections back while the process ends.
    static PoolConexoes *p = new PoolConexoes;
    return *p;
}

std::unique_ptr<db::Connection> PoolConexoes::tomar(const QString &conninfo, const QVariant &empresa)
{
    const QString k = chave(conninfo, empresa);
    for (;;) {
        Ociosa o;
        {
            QMutexLocker trava(&d->mutex);
            auto it = d->ociosas.find(k);
            if (it == d->ociosas.end() || it->second.empty())
                break;
            // The most recently used first: the others may age out.
            o = std::move(it->second.back());
            it->second.pop_back();
        }
        if (o.desde.elapsed() <= maxOciosaMs && aindaAberta(*o.conexao))
            return std::move(o.conexao);
        o.conexao->close();
    }
    auto conexao = std::make_unique<db::Connection>();
    // Opened now, and again when the server loses it while a job holds it: the job's next
    // statement (a label's cancellation, say) then finds the same settings and company.
    conexao->setConnector([conninfo, empresa](db::Connection &c) {
        c.open(conninfo);
        if (empresa.isValid()) {
            db::Query define(c);
            define.setSql(PoolConexoesSql::DefineEmpresa());
            define.paramByName(QStringLiteral("empresa")).setFloat(empresa.toDouble());
            define.open();
        }
    });
    conexao->ensureOpen();
    return conexao;
}

void PoolConexoes::devolver(const QString &conninfo, const QVariant &empresa,
                            std::unique_ptr<db::Connection> conexao)
{
    if (!conexao)
        return;
    conexao->closeDatasets();
    PGconn *h = conexao->handle();
    const bool sa = conexao->ownsHandle() && h && PQstatus(h) == CONNECTION_OK &&
                    PQtransactionStatus(h) == PQTRANS_IDLE;
    if (sa) {
        Ociosa o{std::move(conexao), {}};
        o.desde.start();
        QMutexLocker trava(&d->mutex);
        std::deque<Ociosa> &fila = d->ociosas[chave(conninfo, empresa)];
        if (int(fila.size()) < maxOciosasPorChave) {
            fila.push_back(std::move(o));
            return;
        }
        conexao = std::move(o.conexao);
    }
    conexao->close();
}

void PoolConexoes::fecharOciosas()
{
    std::map<QString, std::deque<Ociosa>> fechar;
    {
        QMutexLocker trava(&d->mutex);
        fechar.swap(d->ociosas);
    }
    for (auto &[k, fila] : fechar)
        for (Ociosa &o : fila)
            o.conexao->close();
}

int PoolConexoes::ociosas() const
{
    QMutexLocker trava(&d->mutex);
    int n = 0;
    for (const auto &[k, fila] : d->ociosas)
        n += int(fila.size());
    return n;
}

} // namespace labels
