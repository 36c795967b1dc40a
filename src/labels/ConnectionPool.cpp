#include "labels/ConnectionPool.h"

#include "labels/ConnectionPoolSql.h"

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

struct IdleConnection {
    std::unique_ptr<db::Connection> conexao;
    QElapsedTimer desde;
};

// Sets a connection's session to the role and company it serves.
void prepararSessao(db::Connection &c, const QVariant &empresa, const QString &papel)
{
    if (!papel.isEmpty()) {
        db::Query define(c);
        define.setSql(ConnectionPoolSql::DefinePapel());
        define.paramByName(QStringLiteral("papel")).setString(papel);
        define.open();
    }
    if (empresa.isValid()) {
        db::Query define(c);
        define.setSql(ConnectionPoolSql::DefineEmpresa());
        define.paramByName(QStringLiteral("empresa")).setFloat(empresa.toDouble());
        define.open();
    }
}

// Whether an idle connection can still run a statement. Nothing arrives unasked on an idle
// session of ours (no LISTEN): data waiting on its socket is the server's goodbye (restart, idle
// timeout, a terminated backend) or its end of file.
bool stillOpen(db::Connection &c)
{
    PGconn *h = c.handle();
    if (!h || PQstatus(h) != CONNECTION_OK || PQtransactionStatus(h) != PQTRANS_IDLE)
        return false;
    pollfd p{PQsocket(h), POLLIN, 0};
    return p.fd >= 0 && poll(&p, 1, 0) == 0;
}

} // namespace

QString ConnectionPool::poolKey(const QString &conninfo, const QVariant &empresa,
                                const QString &papel)
{
    // The settings as libpq reads them, in its order, less the password: a key sits in memory
    // that any dump shows. Settings libpq cannot read open no connection, so share a key safely.
    QString semSenha;
    char *erro = nullptr;
    if (PQconninfoOption *opcoes = PQconninfoParse(conninfo.toUtf8().constData(), &erro)) {
        for (PQconninfoOption *o = opcoes; o->keyword; ++o)
            if (o->val && qstrcmp(o->keyword, "password") != 0)
                semSenha += QString::fromUtf8(o->keyword) + u'=' + QString::fromUtf8(o->val) +
                            QChar(0x1e);
        PQconninfoFree(opcoes);
    } else {
        semSenha = QStringLiteral("?");
    }
    PQfreemem(erro);
    // The company and role are part of the session: a connection set to one never serves another.
    return semSenha + QChar(0x1f) + (empresa.isValid() ? empresa.toString() : QStringLiteral("-")) +
           QChar(0x1f) + papel;
}

struct ConnectionPool::Data {
    mutable QMutex mutex;
    std::map<QString, std::deque<IdleConnection>> idle;
};

ConnectionPool::ConnectionPool() : m_data(new Data) {}

ConnectionPool &ConnectionPool::instance()
{
    // Never destroyed: label threads may still give connections back while the process ends.
    static ConnectionPool *p = new ConnectionPool;
    return *p;
}

std::unique_ptr<db::Connection> ConnectionPool::take(const QString &conninfo,
                                                     const QVariant &empresa, const QString &papel)
{
    const QString k = poolKey(conninfo, empresa, papel);
    for (;;) {
        IdleConnection o;
        {
            QMutexLocker trava(&m_data->mutex);
            auto it = m_data->idle.find(k);
            if (it == m_data->idle.end() || it->second.empty())
                break;
            // The most recently used first: the others may age out.
            o = std::move(it->second.back());
            it->second.pop_back();
        }
        if (o.desde.elapsed() <= maxIdleMs && stillOpen(*o.conexao)) {
            try {
                // Nothing of the last job's session reaches the next one.
                o.conexao->resetSession();
                prepararSessao(*o.conexao, empresa, papel);
                return std::move(o.conexao);
            } catch (const std::exception &) {
                // a session that cannot be reset is not handed out: a new one follows
            }
        }
        o.conexao->close();
    }
    auto conexao = std::make_unique<db::Connection>();
    // Opened now, and again when the server loses it while a job holds it: the job's next
    // statement (a label's cancellation, say) then finds the same settings and company.
    conexao->setConnector([conninfo, empresa, papel](db::Connection &c) {
        c.open(conninfo);
        prepararSessao(c, empresa, papel);
    });
    conexao->ensureOpen();
    return conexao;
}

void ConnectionPool::giveBack(const QString &conninfo, const QVariant &empresa,
                              const QString &papel, std::unique_ptr<db::Connection> conexao)
{
    if (!conexao)
        return;
    conexao->closeDatasets();
    PGconn *h = conexao->handle();
    const bool sa = conexao->ownsHandle() && h && PQstatus(h) == CONNECTION_OK &&
                    PQtransactionStatus(h) == PQTRANS_IDLE;
    if (sa) {
        IdleConnection o{std::move(conexao), {}};
        o.desde.start();
        QMutexLocker trava(&m_data->mutex);
        std::deque<IdleConnection> &fila = m_data->idle[poolKey(conninfo, empresa, papel)];
        if (int(fila.size()) < maxIdlePerKey) {
            fila.push_back(std::move(o));
            return;
        }
        conexao = std::move(o.conexao);
    }
    conexao->close();
}

void ConnectionPool::closeIdle()
{
    std::map<QString, std::deque<IdleConnection>> fechar;
    {
        QMutexLocker trava(&m_data->mutex);
        fechar.swap(m_data->idle);
    }
    for (auto &[k, fila] : fechar)
        for (IdleConnection &o : fila)
            o.conexao->close();
}

int ConnectionPool::idleCount() const
{
    QMutexLocker trava(&m_data->mutex);
    int n = 0;
    for (const auto &[k, fila] : m_data->idle)
        n += int(fila.size());
    return n;
}

ConnectionLease::ConnectionLease(const QString &conninfo, const QVariant &empresa,
                                 const QString &papel)
    : m_conninfo(conninfo), m_empresa(empresa), m_papel(papel),
      m_conexao(ConnectionPool::instance().take(conninfo, empresa, papel))
{
}

ConnectionLease::~ConnectionLease()
{
    ConnectionPool::instance().giveBack(m_conninfo, m_empresa, m_papel, std::move(m_conexao));
}

} // namespace labels
