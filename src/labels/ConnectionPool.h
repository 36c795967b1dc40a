#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class Connection;
}

namespace labels {

// Open connections of ended label jobs, kept for the next job with the same settings, company
// and role: opening a connection costs more than a label's own statements. A connection serves
// one job at a time; it is kept only when it comes back sound and outside any transaction, and
// one that has waited long or that the server has closed meanwhile is never handed out. A kept
// connection is reset before the next job takes it (DISCARD ALL: whatever a job left in the
// session goes), then set to the company and role again. Passwords never become part of a key.
class ConnectionPool {
public:
    static ConnectionPool &instance();

    // An idle connection of these settings, company and role, or a new one opened with them: set
    // to the role (when not empty; the role of the module's main session) and to the company
    // (when valid). Throws db::ConnectionLost when the server cannot be reached.
    std::unique_ptr<db::Connection> take(const QString &conninfo, const QVariant &empresa,
                                         const QString &papel);
    // Gives a job's connection back: kept for reuse when sound, else closed.
    void giveBack(const QString &conninfo, const QVariant &empresa, const QString &papel,
                  std::unique_ptr<db::Connection> conexao);
    // Closes every idle connection (the module's end, or a test that needs none left).
    void closeIdle();
    int idleCount() const;

    // At most this many idle connections per settings and company: as many as jobs run at once.
    static constexpr int maxIdlePerKey = 5;
    // An idle connection older than this is closed rather than handed out (milliseconds).
    static constexpr qint64 maxIdleMs = 5 * 60 * 1000;

    // The key of a connection's settings, company and role, without any password.
    static QString poolKey(const QString &conninfo, const QVariant &empresa, const QString &papel);

private:
    ConnectionPool();
    struct Data;
    Data *m_data; // never freed, as the pool itself
};

// A pooled connection for one scope, given back at its end: statements that must not run on
// the main connection's session (a label layout's) run on it.
class ConnectionLease {
public:
    ConnectionLease(const QString &conninfo, const QVariant &empresa, const QString &papel);
    ~ConnectionLease();
    ConnectionLease(const ConnectionLease &) = delete;
    ConnectionLease &operator=(const ConnectionLease &) = delete;

    db::Connection &connection() { return *m_conexao; }

private:
    QString m_conninfo;
    QVariant m_empresa;
    QString m_papel;
    std::unique_ptr<db::Connection> m_conexao;
};

} // namespace labels
