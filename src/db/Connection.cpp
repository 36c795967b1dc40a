#include "db/Connection.h"

#include "db/Error.h"
#include "db/PgResult.h"
#include "db/Query.h"

#include <libpq-fe.h>

namespace db
{

namespace
{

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
    if (lost)
        throw ConnectionLost(message, state, detail);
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
}

static void prepareSession(PGconn *conn)
{
    // Values are read and written as UTF-8 text and ISO dates.
    if (PQclientEncoding(conn) != pg_char_to_encoding("UTF8"))
        PQsetClientEncoding(conn, "UTF8");
    const char *style = PQparameterStatus(conn, "DateStyle");
    if (!style || qstrncmp(style, "ISO", 3) != 0) {
        auto r = adoptResult(PQexec(conn, "SET DateStyle TO ISO"));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            throwResultError(conn, r.get());
    }
}

void Connection::adopt(PGconn *handle)
{
    letGo();
    if (!handle)
        return;
    if (PQstatus(handle) != CONNECTION_OK)
        throwResultError(handle, nullptr);
    m_conn = handle;
    m_owned = false;
    prepareSession(m_conn);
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
        prepareSession(m_conn);
    } catch (...) {
        letGo();
        throw;
    }
}

void Connection::close()
{
    closeDatasets();
    letGo();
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
    if (m_conn)
        return;
    if (m_connector)
        m_connector(*this);
    if (!m_conn)
        throw Error(QStringLiteral("Banco de dados não conectado."));
}

std::shared_ptr<PGresult> Connection::run(const QByteArray &sql, int nParams,
                                          const unsigned int *types, const char *const *values,
                                          const int *lengths, const int *formats)
{
    ensureOpen();
    auto r = adoptResult(
        PQexecParams(m_conn, sql.constData(), nParams, types, values, lengths, formats, 0));
    const auto st = PQresultStatus(r.get());
    if (r && (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK))
        return r;
    throwResultError(m_conn, r.get());
}

int Connection::execute(const QString &sql)
{
    auto r = run(sql.toUtf8(), 0, nullptr, nullptr, nullptr, nullptr);
    return atoi(PQcmdTuples(r.get()));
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
    execute(QStringLiteral("BEGIN"));
}

void Connection::commit()
{
    ensureOpen();
    if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        // COMMIT would answer with a silent rollback: say that nothing was written.
        execute(QStringLiteral("ROLLBACK"));
        throw Error(QStringLiteral(
            "A transação foi cancelada por um erro anterior; nenhuma alteração foi gravada."));
    }
    if (!inTransaction())
        return;
    execute(QStringLiteral("COMMIT"));
}

void Connection::rollback()
{
    if (!inTransaction())
        return;
    try {
        execute(QStringLiteral("ROLLBACK"));
    } catch (const ConnectionLost &) {
        // the server discards the transaction of a connection it lost
    }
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
