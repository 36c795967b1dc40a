#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class Connection;
}

namespace labels {

// Open connections of ended label jobs, kept for the next job with the same settings and
// company: opening a connection costs more than a label's own statements. A connection serves
// one job at a time; it is kept only when it comes back sound and outside any transaction, and
// one that has waited long or that the server has closed meanwhile is never handed out.
class ConnectionPool {
public:
    static ConnectionPool &instance();

    // An idle connection of these settings and company, or a new one opened with them and set to
    // the company (when valid). Throws db::ConnectionLost when the server cannot be reached.
    std::unique_ptr<db::Connection> take(const QString &conninfo, const QVariant &empresa);
    // Gives a job's connection back: kept for reuse when sound, else closed.
    void giveBack(const QString &conninfo, const QVariant &empresa,
                  std::unique_ptr<db::Connection> conexao);
    // Closes every idle connection (the module's end, or a test that needs none left).
    void closeIdle();
    int idleCount() const;

    // At most this many idle connections per settings and company: as many as jobs run at once.
    static constexpr int maxIdlePerKey = 5;
    // An idle connection older than this is closed rather than handed out (milliseconds).
    static constexpr qint64 maxIdleMs = 5 * 60 * 1000;

private:
    ConnectionPool();
    struct Data;
    Data *m_data; // never freed, as the pool itself
};

} // namespace labels
