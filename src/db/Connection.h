#pragma once

#include "db/Statement.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace db
{

class Connection;
class Query;

// Faults injected into the statements of an action, for tests (Connection::injectFaults). With
// Kind::None it only counts the statements; otherwise the `at`-th statement (from 1) fails, once,
// as a lost server (the connection's backend is terminated before it is sent) or a serialization
// failure (the server raises SQLSTATE 40001 in its place) would make it fail.
class FaultInjection
{
public:
    enum class Kind { None, LostConnection, SerializationFailure };

    // `only`: the connection whose statements count; null counts every connection's.
    explicit FaultInjection(Kind kind = Kind::None, int at = 0, const Connection *only = nullptr)
        : m_kind(kind), m_at(at), m_only(only)
    {
    }

    int statements() const { return m_sent.load(); } // counted so far
    bool fired() const { return m_fired.load(); }

private:
    friend class Connection;
    // Counts a statement of `c` and tells the fault it meets (None for most).
    Kind take(const Connection *c);

    const Kind m_kind;
    const int m_at;
    const Connection *const m_only;
    std::atomic<int> m_sent{0};
    std::atomic<bool> m_fired{false};
};

// The database through which statements run: either a handle adopted from its owner (never
// closed here) or a connection of its own opened from a libpq connection string. Autocommit
// unless a transaction was started. A connection is used by one thread at a time.
class Connection
{
public:
    Connection();
    ~Connection(); // closes an owned handle, lets go of an adopted one
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Takes over a handle that stays its owner's: close() and the destructor only let go of it.
    // A handle held before is let go of (finished when owned); open datasets keep their rows,
    // which live in memory, and their change logs, so a lost connection can be replaced.
    // The owner's session settings are left as they are: a statement that needs the module's
    // (UTF-8 text, ISO dates, standard conforming strings, the lock limit) switches to them and
    // back to the owner's in its own round trip.
    void adopt(PGconn *handle);
    // Opens a connection of its own (libpq's means: environment, service and password files),
    // letting go of a previous handle as adopt() does. Throws ConnectionLost when the server
    // cannot be reached.
    void open(const QString &conninfo);
    // Closes the open datasets, then lets go of an adopted handle or finishes an owned one.
    void close();
    // An owned connection as a new one would be: DISCARD ALL (settings, role, prepared
    // statements, temporary tables), then the module's session settings again. Outside a
    // transaction only; an adopted handle is its owner's and is refused.
    void resetSession();

    bool isOpen() const;
    bool ownsHandle() const { return m_owned; }
    PGconn *handle() const { return m_conn; }

    // Connection parameters of the current handle (keyword, value) as libpq reports them, and a
    // connection string made of them, with which a worker opens a twin of this connection.
    QList<QPair<QString, QString>> connectionParameters() const;
    QString conninfo() const;

    // Name=value lines of the module's own parameters (the database component's Params).
    QStringList &params() { return m_params; }
    const QStringList &params() const { return m_params; }
    // Value of the line NAME=... (first match, name without regard to case); empty when absent.
    QString paramValue(const QString &name) const;

    // Run when a statement needs the connection while no handle is held; it is expected to
    // open() the connection (or throw). Without it such a statement fails with a clear error.
    void setConnector(std::function<void(Connection &)> connector)
    {
        m_connector = std::move(connector);
    }
    // Makes sure a usable handle is held: without one, or when the server lost the one held, the
    // connector opens one (with lostConninfo() when replacing).
    void ensureOpen();
    // While the connector replaces a lost handle: that handle's connection string; else empty.
    const QString &lostConninfo() const { return m_lostConninfo; }

    void startTransaction();
    // Throws ConnectionLost, and writes nothing, when the server lost the transaction (also when
    // the lost handle was replaced meanwhile).
    void commit();
    void rollback(); // a no-op when no transaction is open or the connection is gone
    bool inTransaction() const;

    // Runs a statement without parameters, discarding rows; returns the rows affected.
    int execute(const QString &sql);
    // The same for a statement of a companion file: a db::Error it raises carries its name.
    int execute(const Statement &statement);

    // Queries attached to this connection (open or not), in creation order.
    QList<Query *> datasets() const { return m_queries; }
    // Closes every open dataset on this connection (their rows and change logs are dropped).
    void closeDatasets();

    // Internal: raw execution for Query and StoredProc. Returns an owned result whose status is
    // PGRES_COMMAND_OK or PGRES_TUPLES_OK, or throws the matching Error.
    std::shared_ptr<PGresult> run(const QByteArray &sql, int nParams, const unsigned int *types,
                                  const char *const *values, const int *lengths,
                                  const int *formats);

    // Test hook: arms `faults` (nullptr disarms); while unarmed a statement pays one atomic load.
    static void injectFaults(FaultInjection *faults);

    // How long, in milliseconds, a statement of the module waits for a lock that another session
    // holds before it fails with LockNotAvailable (0: without limit), asked before each statement
    // of every connection; null (the default) leaves each session's own lock_timeout. A
    // connection of its own keeps the limit; an adopted session has it for the module's
    // statements only, switched like the module's other settings.
    static void setLockLimit(int (*limit)());

private:
    friend class Query;
    void attach(Query *q);
    void detach(Query *q);
    void letGo();
    std::shared_ptr<PGresult> runAsIs(const QByteArray &sql, int nParams,
                                      const unsigned int *types, const char *const *values,
                                      const int *lengths, const int *formats);
    // The fault an armed FaultInjection gives the next statement: true when the statement is to be
    // replaced by a serialization failure (a lost connection has happened already).
    bool injectedFault();
    std::shared_ptr<PGresult> runInModuleSettings(const QByteArray &sql, int nParams,
                                                  const unsigned int *types,
                                                  const char *const *values, const int *lengths,
                                                  const int *formats, int lockLimit);

    PGconn *m_conn = nullptr;
    int m_ownLockLimit = -1; // the lock limit an owned handle was given; -1: none
    bool m_owned = false;
    bool m_transaction = false;     // opened by startTransaction, not yet ended
    bool m_transactionLost = false; // that transaction's handle was lost and replaced
    QString m_lostConninfo;
    QStringList m_params;
    QList<Query *> m_queries;
    std::function<void(Connection &)> m_connector;
};

} // namespace db
