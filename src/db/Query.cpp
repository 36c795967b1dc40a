/*
 * Runs a parameterised statement through a connection and serves its rows from memory. The text is
 * scanned lazily: a change closes the query and marks it unparsed, and the next use of the
 * parameters rebuilds them, carrying values over by name. open() sends the statement, names the
 * fields and makes one light entry per result row; cells are converted from the PGresult when
 * read, unless the row has its own values or is being edited in m_buffer. Cursor moves call
 * checkBrowseMode first and then moveTo, which fires doAfterScroll.
 */
#include "db/Query.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/PgResult.h"
#include "db/SqlScanner.h"
#include "db/ValueText.h"

#include <QHash>
#include <QRegularExpression>
#include <libpq-fe.h>

namespace db
{

namespace vt = valuetext;

// The callback captures this; copying is deleted, so it cannot end up in another query's text.
Query::Query() : m_sql([this] { sqlChanged(); }) {}

Query::Query(Connection &connection) : Query()
{
    setConnection(&connection);
}

// Only detaches: close() is not called, so no close hook runs, and a subclass's overrides would no
// longer be reachable from here. After connectionGone() the pointer is null and there is nothing
// to detach from.
Query::~Query()
{
    if (m_connection)
        m_connection->detach(this);
}

void Query::setConnection(Connection *connection)
{
    if (connection == m_connection)
        return;
    // Closed while still attached, so the close hooks see the old connection. Setting the same
    // connection again has already returned above and keeps the rows.
    close();
    if (m_connection)
        m_connection->detach(this);
    m_connection = connection;
    if (m_connection)
        m_connection->attach(this);
}

// Leaves m_params in place, because the next parse() takes the bound values from it.
void Query::sqlChanged()
{
    close();
    m_parsed = false;
}

// Does nothing while the text is unchanged. Otherwise the vector is replaced, so a Param reference
// or pointer obtained before a change of text must not be used after the next parse.
void Query::parse() const
{
    if (m_parsed)
        return;
    const auto scanned = sqlscanner::scan(m_sql.text());
    std::vector<Param> params;
    params.reserve(scanned.names.size());
    for (const QString &name : scanned.names) {
        Param p(name);
        for (const Param &old : m_params) {
            if (old.name().compare(name, Qt::CaseInsensitive) == 0) {
                // Copies the whole old parameter: value, type, bound flag and the old spelling of
                // its name. Going from ":ID, :NAME" to ":id, :CITY", the first keeps its value,
                // NAME is dropped and CITY starts unbound.
                p = old;
                break;
            }
        }
        params.push_back(p);
    }
    m_params = std::move(params);
    m_pgText = scanned.text;
    m_parsed = true;
}

int Query::paramCount() const
{
    parse();
    return int(m_params.size());
}

Param &Query::param(int index)
{
    parse();
    // A bad index raises std::out_of_range from at(), not db::Error.
    return m_params.at(size_t(index));
}

Param *Query::findParam(const QString &name)
{
    parse();
    for (Param &p : m_params) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

Param &Query::paramByName(const QString &name)
{
    if (Param *p = findParam(name))
        return *p;
    Error e(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name));
    e.setStatement(statement());
    throw e;
}

QStringList Query::paramNames() const
{
    parse();
    QStringList out;
    for (const Param &p : m_params)
        out << p.name();
    return out;
}

void Query::assignParamValues(const Query &other)
{
    parse();
    other.parse();
    for (Param &p : m_params) {
        for (const Param &o : other.m_params) {
            // An unbound parameter of the other query is skipped, so it does not erase a value
            // already bound here. A match brings the type and a bound null along with it.
            if (o.isBound() && o.name().compare(p.name(), Qt::CaseInsensitive) == 0) {
                p = o;
                break;
            }
        }
    }
}

QStringList Query::paramNamesOf(const QString &text)
{
    return sqlscanner::scan(text).names;
}

std::shared_ptr<PGresult> Query::run(bool wantRows)
{
    try {
        return runText(wantRows);
    } catch (Error &e) {
        // Caught by reference and rethrown with a bare throw, so a subclass reaches the caller as
        // itself, now carrying the statement's name.
        e.setStatement(statement());
        throw;
    }
}

std::shared_ptr<PGresult> Query::runText(bool wantRows)
{
    if (!m_connection)
        throw Error(QStringLiteral("Consulta sem banco de dados."));
    parse();
    const int n = int(m_params.size());
    const size_t count = size_t(n);
    // This vector owns the bytes that `values` points into, so it must stay alive and unchanged
    // until the call returns.
    std::vector<QByteArray> texts(count);
    std::vector<const char *> values(count);
    std::vector<int> lengths(count), formats(count);
    std::vector<unsigned int> types(count);
    for (int i = 0; i < n; ++i) {
        const Param &p = m_params[size_t(i)];
        if (!p.isBound())
            throw Error(
                QStringLiteral("Nenhum valor informado para o parâmetro '%1'.").arg(p.name()));
        // Set before the null check, because a null is also sent with its type.
        types[size_t(i)] = p.wireType();
        formats[size_t(i)] = p.wireBinary() ? 1 : 0;
        if (p.isNull()) {
            values[size_t(i)] = nullptr;
            continue;
        }
        texts[size_t(i)] = p.wireText();
        values[size_t(i)] = texts[size_t(i)].constData();
        lengths[size_t(i)] = int(texts[size_t(i)].size());
    }
    std::shared_ptr<PGresult> r;
    try {
        r = m_statementSettings.isEmpty()
                ? m_connection->run(m_pgText.toUtf8(), n, types.data(), values.data(),
                                    lengths.data(), formats.data())
                : runWithSettings(m_pgText.toUtf8(), n, types.data(), values.data(),
                                  lengths.data(), formats.data());
    } catch (const ConnectionLost &) {
        // This type and the next two pass unchanged: the last handler may build a plain Error, and
        // callers could then no longer catch them by type.
        throw;
    } catch (const ConstraintViolation &) {
        throw;
    } catch (const LockNotAvailable &) {
        throw;
    } catch (const Error &e) {
        // The server numbers the parameters; name them as the text does.
        static const QRegularExpression placeholder(QStringLiteral("\\$(\\d+)"));
        QString message = e.message();
        if (!message.contains(u'$'))
            throw;
        QString out;
        qsizetype last = 0;
        for (auto it = placeholder.globalMatch(message); it.hasNext();) {
            const auto m = it.next();
            const int k = m.captured(1).toInt();
            out += message.mid(last, m.capturedStart() - last);
            // With two parameters ID and NAME, "$2" becomes ":NAME". "$3" is out of range and
            // stays as it came, as does a number too large for toInt(), which yields 0.
            out += (k >= 1 && k <= n) ? u':' + m_params[size_t(k - 1)].name() : m.captured();
            last = m.capturedEnd();
        }
        out += message.mid(last);
        // A new object is needed for the new message, so the SQL state, detail and statement have
        // to be carried over by hand.
        Error named(out, e.sqlState(), e.detail());
        named.setStatement(e.statement());
        throw named;
    }
    // PQcmdTuples gives an empty string for commands that count no rows, which atoi turns into 0.
    // For a SELECT it is the number of rows returned.
    m_rowsAffected = atoi(PQcmdTuples(r.get()));
    if (wantRows && PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw Error(QStringLiteral("A instrução não retornou registros."));
    return r;
}

namespace
{

// set_config(name, value, true) for each setting: transaction-local, values bound.
std::shared_ptr<PGresult> setLocal(Connection &c, const QList<QPair<QString, QString>> &settings)
{
    QStringList calls;
    std::vector<QByteArray> texts;
    for (const auto &[name, value] : settings) {
        // Two placeholders per setting, numbered from the texts gathered so far: the first setting
        // takes $1 and $2, the second $3 and $4.
        calls << QStringLiteral("set_config($%1, $%2, true)").arg(texts.size() + 1).arg(texts.size() + 2);
        texts.push_back(name.toUtf8());
        texts.push_back(value.toUtf8());
    }
    std::vector<const char *> values;
    for (const QByteArray &t : texts)
        values.push_back(t.constData());
    return c.run((QStringLiteral("SELECT ") + calls.join(u',')).toUtf8(), int(values.size()),
                 nullptr, values.data(), nullptr, nullptr);
}

} // namespace

std::shared_ptr<PGresult> Query::runWithSettings(const QByteArray &text, int n,
                                                 const unsigned int *types,
                                                 const char *const *values, const int *lengths,
                                                 const int *formats)
{
    Connection &c = *m_connection;
    if (!c.inTransaction()) {
        // A transaction of the statement's own: its end takes the settings back.
        c.startTransaction();
        try {
            setLocal(c, m_statementSettings);
            auto r = c.run(text, n, types, values, lengths, formats);
            // Inside the try, so a commit that throws is followed by a rollback like any other
            // failure.
            c.commit();
            return r;
        } catch (...) {
            c.rollback();
            throw;
        }
    }
    // Inside the caller's transaction: the values it had come back once the statement is done.
    QList<QPair<QString, QString>> before;
    {
        QStringList names;
        std::vector<QByteArray> texts;
        for (const auto &setting : m_statementSettings) {
            // Asked in the order of m_statementSettings, so column i of the single row returned
            // belongs to setting i.
            names << QStringLiteral("current_setting($%1)").arg(texts.size() + 1);
            texts.push_back(setting.first.toUtf8());
        }
        std::vector<const char *> args;
        for (const QByteArray &t : texts)
            args.push_back(t.constData());
        auto r = c.run((QStringLiteral("SELECT ") + names.join(u',')).toUtf8(), int(args.size()),
                       nullptr, args.data(), nullptr, nullptr);
        for (int i = 0; i < m_statementSettings.size(); ++i)
            before.append({m_statementSettings[i].first, QString::fromUtf8(PQgetvalue(r.get(), 0, i))});
    }
    setLocal(c, m_statementSettings);
    auto r = c.run(text, n, types, values, lengths, formats);
    // Reached only on success. After a failed statement PostgreSQL refuses further ones until a
    // rollback, and that rollback also undoes the transaction-local settings.
    setLocal(c, before);
    return r;
}

void Query::open()
{
    // An open query is left as it is, so new parameter values take effect only after close() and
    // another open().
    if (isActive())
        return;
    // Runs before the parameters are read, so the hook can still bind them. An exception thrown by
    // the hook itself does not lead to doOpenFailed().
    doBeforeOpen();
    try {
        m_result = run(true);
    } catch (...) {
        doOpenFailed();
        throw;
    }
    buildFields();
    const int n = PQntuples(m_result.get());
    m_rows.clear();
    m_rows.resize(size_t(n));
    // A row starts as just its number in the result; no cell is converted yet.
    for (int i = 0; i < n; ++i)
        m_rows[size_t(i)].source = i;
    m_state = DatasetState::Browse;
    m_current = n > 0 ? 0 : -1;
    m_bof = true;
    // An empty result is at both ends at once, so a loop that runs until eof() does not enter its
    // body.
    m_eof = n == 0;
    doAfterOpen();
    doAfterScroll();
}

int Query::execSql()
{
    run(false);
    return m_rowsAffected;
}

void Query::close()
{
    if (!isActive())
        return;
    // The hook still sees the rows, fields and state. After it, references obtained from field()
    // or fieldByName() dangle, while parameters and their values survive.
    doBeforeClose();
    m_buffer.clear();
    m_rows.clear();
    m_fields.clear();
    m_result.reset();
    m_state = DatasetState::Inactive;
    m_current = -1;
    m_bof = m_eof = true;
    doAfterClose();
}

void Query::buildFields()
{
    m_fields.clear();
    PGresult *r = m_result.get();
    const int n = PQnfields(r);
    QHash<QString, int> seen;
    for (int i = 0; i < n; ++i) {
        const QString serverName = QString::fromUtf8(PQfname(r, i));
        QString name = serverName;
        // Only a name entirely in lower case is raised: total becomes TOTAL, while a quoted
        // "Total" keeps its spelling.
        if (name == name.toLower())
            name = name.toUpper(); // an unquoted alias, as the statement wrote it
        // Compared in upper case because findField ignores case; "Id" and id would otherwise be
        // two fields of which only the first could be found.
        const QString key = name.toUpper();
        int &count = seen[key];
        if (count > 0) {
            // repeated names come back as NAME_1, NAME_2, ...
            QString candidate;
            // Columns id, id, id become ID, ID_1, ID_2. With id, id_1, id the third finds ID_1
            // taken and becomes ID_2. `count` refers into the hash, so its last use must come
            // before the insert below, which can move the entries.
            do
                candidate = name + u'_' + QString::number(count++);
            while (seen.contains(candidate.toUpper()));
            seen.insert(candidate.toUpper(), 1);
            name = candidate;
        } else {
            count = 1;
        }
        const unsigned int oid = PQftype(r, i);
        m_fields.emplace_back(this, i, name, serverName, vt::typeOfOid(oid), oid);
    }
}

Field &Query::field(int index)
{
    // Throws std::out_of_range for a bad index, and for any index on a closed query, which has no
    // fields.
    return m_fields.at(size_t(index));
}

Field *Query::findField(const QString &name)
{
    for (Field &f : m_fields) {
        if (f.fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

Field &Query::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(name));
}

QStringList Query::fieldNames() const
{
    QStringList out;
    for (const Field &f : m_fields)
        out << f.fieldName();
    return out;
}

// Cursor -------------------------------------------------------------------------------------

void Query::moveTo(int index, bool forceScroll)
{
    // With rows present, m_bof and m_eof are left alone and setting them is up to the caller. The
    // scroll hook fires when the index changes or when forced.
    const int n = int(m_rows.size());
    if (n == 0) {
        m_current = -1;
        m_bof = m_eof = true;
        if (forceScroll)
            doAfterScroll();
        return;
    }
    const int target = qBound(0, index, n - 1);
    const bool moved = target != m_current;
    m_current = target;
    if (moved || forceScroll)
        doAfterScroll();
}

void Query::first()
{
    if (!isActive())
        return;
    checkBrowseMode();
    // Forced, so the scroll hook runs even if the cursor was already on the first row.
    moveTo(0, true);
    m_bof = true;
    m_eof = m_rows.empty();
}

void Query::last()
{
    if (!isActive())
        return;
    checkBrowseMode();
    moveTo(int(m_rows.size()) - 1, true);
    m_eof = true;
    m_bof = m_rows.empty();
}

void Query::next()
{
    moveBy(1);
}
void Query::prior()
{
    moveBy(-1);
}

void Query::moveBy(int distance)
{
    if (!isActive() || distance == 0)
        return;
    // The hook may post or cancel a pending edit and so change the rows or the cursor; the row
    // count and the target are therefore worked out after it.
    checkBrowseMode();
    const int n = int(m_rows.size());
    const int target = m_current + distance;
    // Stepping past the end stays on the last row and raises m_eof: with 3 rows, next() on the
    // third keeps recNo at 3. Merely arriving on the third row leaves m_eof false, so a loop until
    // eof() still visits it.
    if (target >= n) {
        moveTo(n - 1, false);
        m_eof = true;
        m_bof = n == 0;
    } else if (target < 0) {
        moveTo(0, false);
        m_bof = true;
        m_eof = n == 0;
    } else {
        m_bof = m_eof = false;
        moveTo(target, false);
    }
}

int Query::recNo() const
{
    // The index counts from 0 and recNo from 1: index 0 is record 1, and -1, no row, gives 0.
    return isActive() && m_current >= 0 ? m_current + 1 : 0;
}

void Query::setRecNo(int recNo)
{
    if (!isActive() || m_rows.empty())
        return;
    checkBrowseMode();
    m_bof = m_eof = false;
    // moveTo clamps: with 5 rows, 9 lands on the fifth and 0 on the first, without raising either
    // end flag.
    moveTo(recNo - 1, false);
}

namespace
{

bool matches(FieldType type, const QVariant &cell, const QVariant &key, int options)
{
    const bool cellNull = !cell.isValid() || cell.isNull();
    const bool keyNull = !key.isValid() || key.isNull();
    // Unlike "=" in SQL, null matches null here; it matches nothing else.
    if (cellNull || keyNull)
        return cellNull && keyNull;
    switch (type) {
    case FieldType::Integer:
    case FieldType::Float: {
        bool ok = false;
        const double k = key.toDouble(&ok);
        // A key that does not read as a number matches no row instead of raising an error. The
        // keys 7, 7.0 and "7" all match a cell holding 7.
        return ok && cell.toDouble() == k;
    }
    case FieldType::Date:
        return cell.toDate() == vt::variantToDateTime(key, QStringLiteral("a busca")).date();
    case FieldType::DateTime:
        return cell.toDateTime() == vt::variantToDateTime(key, QStringLiteral("a busca"));
    case FieldType::Boolean:
        return cell.toBool() == vt::variantToBool(key, QStringLiteral("a busca"));
    default: {
        const QString c = cell.toString();
        const QString k = key.toString();
        const auto cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // With PartialKey, "Mar" matches "Maria", and an empty key matches whatever text is not
        // null.
        return (options & PartialKey) ? c.startsWith(k, cs) : c.compare(k, cs) == 0;
    }
    }
}

} // namespace

bool Query::locate(const QString &fieldNames, const QVariantList &values, int options)
{
    if (!isActive())
        return false;
    checkBrowseMode();
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    std::vector<Field *> fields;
    // Resolved before the scan, so an unknown name throws even when there are no rows.
    for (const QString &n : names)
        fields.push_back(&fieldByName(n.trimmed()));
    if (int(fields.size()) != values.size())
        throw Error(QStringLiteral("A busca tem %1 campos e %2 valores.")
                        .arg(fields.size())
                        .arg(values.size()));
    // Searches from the first row wherever the cursor is, so repeating a call finds the same row
    // again, not the next match.
    for (int row = 0; row < int(m_rows.size()); ++row) {
        bool all = true;
        for (size_t k = 0; k < fields.size() && all; ++k)
            all = matches(fields[k]->dataType(), valueAt(row, fields[k]->index()), values[int(k)],
                          options);
        if (all) {
            m_bof = m_eof = false;
            // Forced, so the scroll hook runs even when the row found is the current one.
            moveTo(row, true);
            return true;
        }
    }
    return false;
}

// Cells ----------------------------------------------------------------------------------------

QVariant Query::cellValue(const RowData &row, int column) const
{
    // The order matters: a changed row's own values must hide the result, which still has the data
    // as it was read. A row with neither its own values nor a source reads as null.
    if (row.values)
        return (*row.values)[size_t(column)];
    if (row.source < 0)
        return {};
    PGresult *r = m_result.get();
    if (PQgetisnull(r, row.source, column))
        return {};
    return vt::toVariant(m_fields[size_t(column)].dataType(), PQgetvalue(r, row.source, column),
                         PQgetlength(r, row.source, column));
}

// Uses the result's null flag, so a cell from the server is tested without being converted.
bool Query::cellIsNull(const RowData &row, int column) const
{
    if (row.values) {
        const QVariant &v = (*row.values)[size_t(column)];
        return !v.isValid() || v.isNull();
    }
    return row.source < 0 || PQgetisnull(m_result.get(), row.source, column);
}

// Null when the cursor is on no row. The pointer leads into m_rows, so it does not outlast a
// change to that vector.
const Query::RowData *Query::currentRow() const
{
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return nullptr;
    return &m_rows[size_t(m_current)];
}

QVariant Query::readValue(int column) const
{
    // During an edit or insert the buffer stands in for the current row, so pending values are
    // visible before they reach m_rows.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return m_buffer[size_t(column)];
    const RowData *row = currentRow();
    return row ? cellValue(*row, column) : QVariant();
}

bool Query::readIsNull(int column) const
{
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        const QVariant &v = m_buffer[size_t(column)];
        return !v.isValid() || v.isNull();
    }
    const RowData *row = currentRow();
    return !row || cellIsNull(*row, column);
}

void Query::writeValue(int column, const QVariant &value)
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw Error(QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão."));
    const Field &f = m_fields[size_t(column)];
    // If the conversion throws, the buffer keeps its previous value and fieldWritten is not
    // called.
    m_buffer[size_t(column)] =
        vt::convert(value, f.dataType(), QStringLiteral("o campo %1").arg(f.fieldName()));
    fieldWritten(column);
}

// Returns a full typed copy of the row; a row still held only by the result has every cell
// converted here.
std::vector<QVariant> Query::rowValues(const RowData &row) const
{
    if (row.values)
        return *row.values;
    std::vector<QVariant> out(m_fields.size());
    for (size_t c = 0; c < m_fields.size(); ++c)
        out[c] = cellValue(row, int(c));
    return out;
}

QVariant Query::valueAt(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= int(m_fields.size()))
        return {};
    // The current row goes through readValue so that a pending edit shows here too.
    if (row == m_current)
        return readValue(column);
    return cellValue(m_rows[size_t(row)], column);
}

QVariant Query::valueAt(int row, const QString &fieldName) const
{
    // An unknown name throws, and so does any name on a closed query, while a row out of range
    // gives an invalid variant.
    for (const Field &f : m_fields) {
        if (f.fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return valueAt(row, f.index());
    }
    throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(fieldName));
}

bool Query::isNullAt(int row, int column) const
{
    const QVariant v = valueAt(row, column);
    return !v.isValid() || v.isNull();
}

QString Query::stringAt(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= int(m_fields.size()))
        return {};
    const FieldType type = m_fields[size_t(column)].dataType();
    const RowData &r = m_rows[size_t(row)];
    const bool buffered =
        row == m_current && (m_state == DatasetState::Edit || m_state == DatasetState::Insert);
    // An unchanged row from the server is formatted straight from the result's bytes, without
    // building a QVariant. Buffered, changed and inserted rows take the path through valueAt
    // below.
    if (!buffered && !r.values && r.source >= 0) {
        PGresult *res = m_result.get();
        if (PQgetisnull(res, r.source, column))
            return {};
        return vt::displayText(type, PQgetvalue(res, r.source, column),
                               PQgetlength(res, r.source, column));
    }
    return vt::displayText(type, valueAt(row, column));
}

} // namespace db
