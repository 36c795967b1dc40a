#include "db/Connection.h"

#include "db/Error.h"
#include "db/PgResult.h"
#include "db/Query.h"

#include <QCoreApplication>

#include <libpq-fe.h>

#include <algorithm>
#include <vector>

namespace db
{

namespace
{

std::atomic<FaultInjection *> g_faults{nullptr};

// Failures the user can only meet by trying again, said in the module's words; the server's own
// text goes to the error's detail.
const char *const textoConexaoPerdida = QT_TRANSLATE_NOOP(
    "db::Connection",
    "A conexão com o banco de dados foi perdida e a operação não foi concluída. Tente novamente.");
const char *const textoConflito =
    QT_TRANSLATE_NOOP("db::Connection", "A operação foi interrompida por um conflito com outra "
                                        "operação simultânea e não foi concluída. Tente novamente.");
const char *const textoBloqueio =
    QT_TRANSLATE_NOOP("db::Connection", "A operação não foi concluída porque outro usuário está "
                                        "gravando os mesmos dados. Tente novamente.");

std::atomic<int (*)()> g_lockLimit{nullptr};

// The lock limit in force for the next statement, in milliseconds; -1 when none is installed.
int lockLimit()
{
    const auto limit = g_lockLimit.load(std::memory_order_acquire);
    return limit ? std::max(0, limit()) : -1;
}

[[noreturn]] void throwLost(const QString &serverText, const QString &state = {})
{
    throw ConnectionLost(QString::fromUtf8(textoConexaoPerdida), state, serverText,
                         QCoreApplication::translate("db::Connection", textoConexaoPerdida));
}

QString quoteConninfoValue(const QString &value)
{
    QString v = value;
    v.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + v + u'\'';
}

QString firstLine(const char *text)
{
    QString t = QString::fromUtf8(text ? text : "").trimmed();
    return t;
}

} // namespace

// Turns a failed result (or a missing one) into the error class its SQLSTATE calls for.
[[noreturn]] void throwResultError(PGconn *conn, PGresult *result)
{
    QString state, message, detail;
    if (result) {
        state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        const QString d = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL));
        const QString h = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_HINT));
        detail = d;
        if (!h.isEmpty())
            detail += (detail.isEmpty() ? QString() : QStringLiteral("\n")) + h;
        if (message.isEmpty())
            message = firstLine(PQresultErrorMessage(result));
    }
    if (message.isEmpty())
        message = firstLine(PQerrorMessage(conn));
    if (message.isEmpty())
        message = QStringLiteral("Falha de comunicação com o banco de dados.");
    const bool lost = PQstatus(conn) == CONNECTION_BAD || state.startsWith(QLatin1String("08")) ||
                      state == u"57P01" || state == u"57P02" || state == u"57P03";
    const QString serverText = detail.isEmpty() ? message : message + u'\n' + detail;
    if (lost)
        throwLost(serverText, state);
    if (state == u"40001" || state == u"40P01")
        throw Error(QString::fromUtf8(textoConflito), state, serverText,
                    QCoreApplication::translate("db::Connection", textoConflito));
    if (state == u"55P03")
        throw LockNotAvailable(QString::fromUtf8(textoBloqueio), state, serverText,
                               QCoreApplication::translate("db::Connection", textoBloqueio));
    if (state.startsWith(QLatin1String("23")))
        throw ConstraintViolation(message, state, detail);
    throw Error(message, state, detail);
}

Connection::Connection() = default;

Connection::~Connection()
{
    for (Query *q : std::as_const(m_queries))
        q->connectionGone();
    m_queries.clear();
    letGo();
}

void Connection::letGo()
{
    if (m_conn && m_owned)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_owned = false;
    m_transaction = false;
}

FaultInjection::Kind FaultInjection::take(const Connection *c)
{
    if (m_only && m_only != c)
        return Kind::None;
    if (++m_sent != m_at || m_kind == Kind::None)
        return Kind::None;
    m_fired = true;
    return m_kind;
}

void Connection::injectFaults(FaultInjection *faults)
{
    g_faults.store(faults, std::memory_order_release);
}

void Connection::setLockLimit(int (*limit)())
{
    g_lockLimit.store(limit, std::memory_order_release);
}

namespace
{

// The settings the module reads and writes values in: UTF-8 text, ISO dates, and string
// literals that take a backslash as the character it is (the module writes literals so).
bool inModuleSettings(PGconn *conn)
{
    const char *encoding = PQparameterStatus(conn, "client_encoding");
    const char *style = PQparameterStatus(conn, "DateStyle");
    const char *strings = PQparameterStatus(conn, "standard_conforming_strings");
    return encoding && qstrcmp(encoding, "UTF8") == 0 && style && qstrncmp(style, "ISO", 3) == 0 &&
           strings && qstrcmp(strings, "on") == 0;
}

// Whether the server reports every setting a switch to the module's settings restores.
bool reportsSettings(PGconn *conn)
{
    return PQparameterStatus(conn, "client_encoding") && PQparameterStatus(conn, "DateStyle") &&
           PQparameterStatus(conn, "standard_conforming_strings");
}

void execOrThrow(PGconn *conn, const char *sql, int nParams = 0,
                 const char *const *values = nullptr)
{
    auto r = adoptResult(PQexecParams(conn, sql, nParams, nullptr, values, nullptr, nullptr, 0));
    if (!r || (PQresultStatus(r.get()) != PGRES_COMMAND_OK &&
               PQresultStatus(r.get()) != PGRES_TUPLES_OK))
        throwResultError(conn, r.get());
}

void setOwnLockLimit(PGconn *conn, int limit)
{
    const QByteArray text = QByteArray::number(limit);
    const char *const values[] = {text.constData()};
    execOrThrow(conn, "SELECT set_config('lock_timeout', $1, false)", 1, values);
}

// A connection of the module's own keeps the module's settings for good.
void prepareSession(PGconn *conn, int limit)
{
    if (PQclientEncoding(conn) != pg_char_to_encoding("UTF8"))
        PQsetClientEncoding(conn, "UTF8");
    const char *style = PQparameterStatus(conn, "DateStyle");
    if (!style || qstrncmp(style, "ISO", 3) != 0)
        execOrThrow(conn, "SET DateStyle TO ISO");
    const char *strings = PQparameterStatus(conn, "standard_conforming_strings");
    if (!strings || qstrcmp(strings, "on") != 0)
        execOrThrow(conn, "SET standard_conforming_strings TO on");
    if (limit >= 0)
        setOwnLockLimit(conn, limit);
}

const char *const switchToModuleSettings =
    "SELECT set_config('client_encoding', 'UTF8', false), set_config('datestyle', 'ISO', false), "
    "set_config('standard_conforming_strings', 'on', false)";
const char *const restoreSettings =
    "SELECT set_config('client_encoding', $1, false), set_config('datestyle', $2, false), "
    "set_config('standard_conforming_strings', $3, false)";
// The same with the module's lock limit; the owner's is kept aside in the session, since the
// client does not learn it, and the subquery keeps it before the limit replaces it.
const char *const switchToModuleSettingsAndLockLimit =
    "SELECT set_config('client_encoding', 'UTF8', false), set_config('datestyle', 'ISO', false), "
    "set_config('standard_conforming_strings', 'on', false), set_config('lock_timeout', $1, false) "
    "FROM (SELECT set_config('conferencia.owner_lock_timeout', current_setting('lock_timeout'), "
    "false) OFFSET 0) owner";
const char *const restoreSettingsAndLockLimit =
    "SELECT set_config('client_encoding', $1, false), set_config('datestyle', $2, false), "
    "set_config('standard_conforming_strings', $3, false), "
    "set_config('lock_timeout', current_setting('conferencia.owner_lock_timeout'), false)";

// The last result of the next statement of a pipeline, and the Sync that closes it.
std::shared_ptr<PGresult> pipelineResult(PGconn *conn)
{
    std::shared_ptr<PGresult> last;
    while (PGresult *r = PQgetResult(conn))
        last = adoptResult(r);
    auto sync = adoptResult(PQgetResult(conn));
    if (sync && PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC && !last)
        last = sync;
    return last;
}

bool succeeded(const std::shared_ptr<PGresult> &r)
{
    const auto st = PQresultStatus(r.get());
    return r && (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK);
}

// What the server answers a statement that loses a serialization conflict.
const char *const serializationFailure =
    "DO $$BEGIN RAISE EXCEPTION 'could not serialize access due to concurrent update' "
    "USING ERRCODE = 'serialization_failure'; END$$";

// Makes the statement about to be sent the one that raises a serialization failure.
void asSerializationFailure(const char *&text, int &nParams, const unsigned int *&types,
                            const char *const *&values, const int *&lengths, const int *&formats)
{
    text = serializationFailure;
    nParams = 0;
    types = nullptr;
    values = nullptr;
    lengths = nullptr;
    formats = nullptr;
}

// Ends the backend of `conn` as an administrator would, from a connection of its own with the
// same parameters, and waits until it is gone: its open transaction is rolled back by then.
void terminateBackend(PGconn *conn)
{
    const QByteArray pid = QByteArray::number(PQbackendPID(conn));
    PQconninfoOption *options = PQconninfo(conn);
    std::vector<const char *> keys, values;
    for (PQconninfoOption *o = options; o && o->keyword; ++o) {
        if (o->val) {
            keys.push_back(o->keyword);
            values.push_back(o->val);
        }
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn *admin = PQconnectdbParams(keys.data(), values.data(), 0);
    PQconninfoFree(options);
    const char *const args[] = {pid.constData()};
    adoptResult(PQexecParams(admin, "SELECT pg_terminate_backend($1::integer, 10000)", 1, nullptr,
                             args, nullptr, nullptr, 0));
    PQfinish(admin);
}

} // namespace

bool Connection::injectedFault()
{
    FaultInjection *faults = g_faults.load(std::memory_order_acquire);
    if (!faults)
        return false;
    switch (faults->take(this)) {
    case FaultInjection::Kind::None:
        return false;
    case FaultInjection::Kind::SerializationFailure:
        return true;
    case FaultInjection::Kind::LostConnection:
        terminateBackend(m_conn);
        return false;
    }
    return false;
}

void Connection::adopt(PGconn *handle)
{
    letGo();
    m_lostConninfo.clear();
    m_transactionLost = false;
    if (!handle)
        return;
    if (PQstatus(handle) != CONNECTION_OK)
        throwResultError(handle, nullptr);
    m_conn = handle;
    m_owned = false;
}

void Connection::open(const QString &conninfo)
{
    letGo();
    PGconn *c = PQconnectdb(conninfo.toUtf8().constData());
    if (!c)
        throw ConnectionLost(QStringLiteral("Sem memória para abrir a conexão."));
    if (PQstatus(c) != CONNECTION_OK) {
        const QString message = firstLine(PQerrorMessage(c));
        PQfinish(c);
        throw ConnectionLost(message);
    }
    m_conn = c;
    m_owned = true;
    try {
        m_ownLockLimit = lockLimit();
        prepareSession(m_conn, m_ownLockLimit);
    } catch (...) {
        letGo();
        throw;
    }
}

void Connection::resetSession()
{
    if (!m_conn || !m_owned || m_transaction)
        throw Error(QStringLiteral("Só uma conexão própria, fora de transação, pode ser reiniciada."));
    auto r = adoptResult(PQexec(m_conn, "DISCARD ALL"));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throwResultError(m_conn, r.get());
    m_ownLockLimit = lockLimit();
    prepareSession(m_conn, m_ownLockLimit);
}

void Connection::close()
{
    closeDatasets();
    letGo();
    m_lostConninfo.clear();
    m_transactionLost = false;
}

bool Connection::isOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

QList<QPair<QString, QString>> Connection::connectionParameters() const
{
    QList<QPair<QString, QString>> out;
    if (!m_conn)
        return out;
    PQconninfoOption *options = PQconninfo(m_conn);
    if (!options)
        return out;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (o->val && *o->val && !(o->dispchar && qstrcmp(o->dispchar, "D") == 0))
            out.append({QString::fromUtf8(o->keyword), QString::fromUtf8(o->val)});
    }
    PQconninfoFree(options);
    return out;
}

QString Connection::conninfo() const
{
    QStringList parts;
    const auto params = connectionParameters();
    for (const auto &[key, value] : params)
        parts << key + u'=' + quoteConninfoValue(value);
    return parts.join(u' ');
}

QString Connection::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
        const int eq = int(line.indexOf(u'='));
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

void Connection::ensureOpen()
{
    if (m_conn && m_connector && PQstatus(m_conn) == CONNECTION_BAD) {
        // A transaction open on it died with it: its commit says so, whatever ran since.
        m_transactionLost = m_transaction || m_transactionLost;
        m_lostConninfo = conninfo();
        letGo();
    }
    if (m_conn)
        return;
    if (m_connector) {
        try {
            m_connector(*this);
        } catch (const ConnectionLost &e) {
            if (m_lostConninfo.isEmpty())
                throw;
            throwLost(e.message()); // the server is still out of reach
        }
        if (m_conn)
            m_lostConninfo.clear();
    }
    if (!m_conn)
        throw Error(QStringLiteral("Banco de dados não conectado."));
}

std::shared_ptr<PGresult> Connection::run(const QByteArray &sql, int nParams,
                                          const unsigned int *types, const char *const *values,
                                          const int *lengths, const int *formats)
{
    ensureOpen();
    // An aborted transaction takes nothing but its end, which needs no settings.
    if (PQtransactionStatus(m_conn) == PQTRANS_INERROR || !reportsSettings(m_conn))
        return runAsIs(sql, nParams, types, values, lengths, formats);
    const int limit = lockLimit();
    if (m_owned && limit != m_ownLockLimit && limit >= 0 && !inTransaction()) {
        // The site changed its limit: a connection of the module's own takes it for good.
        setOwnLockLimit(m_conn, limit);
        m_ownLockLimit = limit;
    }
    // The owner's session never keeps the module's lock limit: it comes with each statement.
    const bool switchLimit = limit >= 0 && (!m_owned || limit != m_ownLockLimit);
    if (inModuleSettings(m_conn) && !switchLimit)
        return runAsIs(sql, nParams, types, values, lengths, formats);
    return runInModuleSettings(sql, nParams, types, values, lengths, formats,
                               switchLimit ? limit : -1);
}

std::shared_ptr<PGresult> Connection::runAsIs(const QByteArray &sql, int nParams,
                                              const unsigned int *types,
                                              const char *const *values, const int *lengths,
                                              const int *formats)
{
    const char *text = sql.constData();
    if (injectedFault())
        asSerializationFailure(text, nParams, types, values, lengths, formats);
    auto r = adoptResult(PQexecParams(m_conn, text, nParams, types, values, lengths, formats, 0));
    if (succeeded(r))
        return r;
    throwResultError(m_conn, r.get());
}

// The session is its owner's (an adopted handle in other settings): the statement runs between
// a switch to the module's settings and a switch back to the owner's, all in one round trip, so
// that the owner never finds its session changed, even while a screen of the module stays open.
// A Sync after each statement lets the statement run as it would alone (in autocommit, its own
// transaction) and the owner's settings come back when it fails; inside a transaction that it
// aborts, the switch back waits for the rollback, which undoes the switch itself.
std::shared_ptr<PGresult> Connection::runInModuleSettings(const QByteArray &sql, int nParams,
                                                          const unsigned int *types,
                                                          const char *const *values,
                                                          const int *lengths,
                                                          const int *formats, int lockLimit)
{
    const QByteArray encoding = PQparameterStatus(m_conn, "client_encoding");
    const QByteArray style = PQparameterStatus(m_conn, "DateStyle");
    const QByteArray strings = PQparameterStatus(m_conn, "standard_conforming_strings");
    const char *const owners[] = {encoding.constData(), style.constData(), strings.constData()};
    const QByteArray limitText = QByteArray::number(lockLimit);
    const char *const limits[] = {limitText.constData()};
    const bool withLimit = lockLimit >= 0;
    const char *text = sql.constData();
    if (injectedFault())
        asSerializationFailure(text, nParams, types, values, lengths, formats);
    if (!PQenterPipelineMode(m_conn))
        throwResultError(m_conn, nullptr);
    int sent = 0;
    if (PQsendQueryParams(m_conn,
                          withLimit ? switchToModuleSettingsAndLockLimit : switchToModuleSettings,
                          withLimit ? 1 : 0, nullptr, withLimit ? limits : nullptr, nullptr,
                          nullptr, 0) &&
        PQpipelineSync(m_conn)) {
        ++sent;
        if (PQsendQueryParams(m_conn, text, nParams, types, values, lengths, formats, 0) &&
            PQpipelineSync(m_conn)) {
            ++sent;
            if (PQsendQueryParams(m_conn,
                                  withLimit ? restoreSettingsAndLockLimit : restoreSettings, 3,
                                  nullptr, owners, nullptr, nullptr, 0) &&
                PQpipelineSync(m_conn))
                ++sent;
        }
    }
    std::shared_ptr<PGresult> results[3];
    for (int i = 0; i < sent; ++i)
        results[i] = pipelineResult(m_conn);
    const bool left = PQexitPipelineMode(m_conn) == 1;
    if (sent < 3 || !left) {
        // Only a broken connection stops a pipeline of three short statements half-way.
        for (const auto &r : results) {
            if (r && !succeeded(r))
                throwResultError(m_conn, r.get());
        }
        throwResultError(m_conn, nullptr);
    }
    if (!succeeded(results[0]))
        throwResultError(m_conn, results[0].get());
    if (!succeeded(results[1]))
        throwResultError(m_conn, results[1].get());
    if (!succeeded(results[2]))
        throwResultError(m_conn, results[2].get());
    return results[1];
}

int Connection::execute(const QString &sql)
{
    auto r = run(sql.toUtf8(), 0, nullptr, nullptr, nullptr, nullptr);
    return atoi(PQcmdTuples(r.get()));
}

int Connection::execute(const Statement &statement)
{
    try {
        return execute(statement.text());
    } catch (Error &e) {
        e.setStatement(statement.name());
        throw;
    }
}

bool Connection::inTransaction() const
{
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
        return false; // a lost connection's transaction died with it
    const auto s = PQtransactionStatus(m_conn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void Connection::startTransaction()
{
    ensureOpen();
    if (inTransaction())
        throw Error(QStringLiteral("Já existe uma transação ativa."));
    // Transaction control carries no values and runs in the owner's settings: a switch back
    // made inside the transaction would otherwise be undone by its rollback.
    runAsIs("BEGIN", 0, nullptr, nullptr, nullptr, nullptr);
    m_transaction = true;
    m_transactionLost = false;
}

void Connection::commit()
{
    ensureOpen();
    if (m_transactionLost || (m_transaction && PQstatus(m_conn) == CONNECTION_BAD)) {
        // The server took the transaction with the connection: nothing of it was written.
        const QString reason = PQstatus(m_conn) == CONNECTION_BAD ? firstLine(PQerrorMessage(m_conn))
                                                                 : QString();
        m_transaction = false;
        m_transactionLost = false;
        throwLost(reason);
    }
    if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        // COMMIT would answer with a silent rollback: say that nothing was written.
        runAsIs("ROLLBACK", 0, nullptr, nullptr, nullptr, nullptr);
        m_transaction = false;
        throw Error(QStringLiteral(
            "A transação foi cancelada por um erro anterior; nenhuma alteração foi gravada."));
    }
    if (!inTransaction()) {
        m_transaction = false;
        return;
    }
    try {
        runAsIs("COMMIT", 0, nullptr, nullptr, nullptr, nullptr);
    } catch (...) {
        // A COMMIT the server refuses ends its transaction; a fault injected in its place only
        // aborts it, so it ends here the same way, and no caller finds it still open.
        if (inTransaction()) {
            try {
                rollback();
            } catch (...) {
            }
        }
        m_transaction = inTransaction();
        throw;
    }
    m_transaction = false;
}

void Connection::rollback()
{
    m_transactionLost = false;
    if (!inTransaction()) {
        m_transaction = false;
        return;
    }
    try {
        runAsIs("ROLLBACK", 0, nullptr, nullptr, nullptr, nullptr);
    } catch (const ConnectionLost &) {
        // the server discards the transaction of a connection it lost
    }
    m_transaction = false;
}

void Connection::closeDatasets()
{
    const QList<Query *> queries = m_queries;
    for (Query *q : queries) {
        if (m_queries.contains(q))
            q->close();
    }
}

void Connection::attach(Query *q)
{
    if (!m_queries.contains(q))
        m_queries.append(q);
}

void Connection::detach(Query *q)
{
    m_queries.removeAll(q);
}

} // namespace db
