/*
 * Calls a PostgreSQL function or procedure whose parameters are learned from the server's catalog.
 * prepare() queries pg_proc and fills three parallel vectors, the parameters, their modes and
 * their SQL type names, which must keep the same length and order. The parameter accessors,
 * callText() and execProc() prepare first when needed, and a new name from setProcName() discards
 * what was read. execProc() binds the input values, sends callText() over the connection and
 * copies the first result row back into the remaining parameters by column name.
 */
#include "db/StoredProc.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/PgResult.h"
#include "db/Query.h"
#include "db/ValueText.h"

#include <libpq-fe.h>

namespace db
{

namespace vt = valuetext;

StoredProc::StoredProc(Connection &connection, const QString &procName)
    : m_connection(&connection), m_name(procName)
{
}

StoredProc::StoredProc(Connection &connection, const Statement &statement)
    : m_connection(&connection), m_name(statement.text()), m_statement(statement.name())
{
}

void StoredProc::setProcName(const QString &name)
{
    // Setting the same name again keeps the parameters, their values and the statement name.
    if (name == m_name)
        return;
    m_name = name;
    m_statement.clear();
    m_prepared = false;
    m_params.clear();
    m_modes.clear();
    m_sqlTypes.clear();
}

void StoredProc::prepare()
{
    if (m_prepared)
        return;
    try {
        readParams();
    } catch (Error &e) {
        // An error from the catalog lookup leaves with this routine's statement name on it.
        // m_prepared is still false then, so the next access tries again.
        e.setStatement(m_statement);
        throw;
    }
}

void StoredProc::readParams()
{
    const QString name = m_name.trimmed();
    const int dot = int(name.lastIndexOf(u'.'));
    const QString schema = dot < 0 ? QString() : name.left(dot);
    const QString routine = dot < 0 ? name : name.mid(dot + 1);
    // Unquoted names fold to lower case, as the server would read them.
    auto fold = [](const QString &s) {
        // MYPROC becomes myproc, while "My""Proc" loses its outer quotes and becomes My"Proc with
        // its case kept.
        return s.startsWith(u'"')
                   ? s.mid(1, s.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""))
                   : s.toLower();
    };
    Query q(*m_connection);
    // The catalog leaves proallargtypes and proargmodes null when a routine has only input
    // arguments, hence the fallbacks to proargtypes and to an array of 'i' of the same length. The
    // LEFT JOIN keeps a routine without arguments as one row with a null ord. Ordering by oid,
    // then ord, keeps the rows of one routine together and its arguments in call order.
    q.sql()
        << "SELECT p.oid::int8 AS id, p.prokind::text AS kind, quote_ident(n.nspname) || '.' ||"
        << "       quote_ident(p.proname) AS qualified, p.proname::text AS proname,"
        << "       format_type(p.prorettype, NULL) AS rettype, a.ord, a.name, a.mode::text AS mode,"
        << "       format_type(a.typ, NULL) AS typ"
        << "  FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
        << "  LEFT JOIN LATERAL unnest(COALESCE(p.proallargtypes, p.proargtypes::oid[]),"
        << "                           p.proargnames,"
        << "                           COALESCE(p.proargmodes, array_fill('i'::\"char\","
        << "                             ARRAY[cardinality(p.proargtypes::oid[])])))"
        << "       WITH ORDINALITY AS a(typ, name, mode, ord) ON a.typ IS NOT NULL"
        << " WHERE p.proname = :ROUTINE AND p.prokind IN ('f', 'p')"
        << "   AND (CASE WHEN :SCHEMA = '' THEN pg_function_is_visible(p.oid)"
        << "             ELSE n.nspname = :SCHEMA END)"
        << " ORDER BY p.oid, a.ord";
    q.paramByName("ROUTINE").setString(fold(routine));
    q.paramByName("SCHEMA").setString(schema.isEmpty() ? QStringLiteral("") : fold(schema));
    q.open();
    if (q.isEmpty())
        throw Error(QStringLiteral("Procedimento %1 não encontrado.").arg(m_name));
    const qint64 id = q.fieldByName("ID").asInteger();
    // The lists are built in locals and moved into the members at the end, so an exception in the
    // loop leaves the member vectors untouched.
    std::vector<Param> params;
    std::vector<Mode> modes;
    std::vector<QString> types;
    QString returnType;
    QString procName;
    for (; !q.eof(); q.next()) {
        // A second oid means an overload: the name alone cannot tell which argument list is
        // wanted.
        if (q.fieldByName("ID").asInteger() != id)
            throw Error(QStringLiteral("Procedimento %1 tem mais de uma versão; não é possível "
                                       "escolher os parâmetros.")
                            .arg(m_name));
        m_isProcedure = q.fieldByName("KIND").asString() == u"p";
        m_qualifiedName = q.fieldByName("QUALIFIED").asString();
        returnType = q.fieldByName("RETTYPE").asString();
        procName = q.fieldByName("PRONAME").asString();
        if (q.fieldByName("ORD").isNull())
            continue;
        QString argName = q.fieldByName("NAME").asString();
        // An unnamed second argument is called "$2". Names wholly in lower case are then raised,
        // p_id to P_ID, while a mixed one such as pId stays as declared; call() relies on this
        // when it looks up columns.
        if (argName.isEmpty())
            argName = QStringLiteral("$%1").arg(q.fieldByName("ORD").asInteger());
        if (argName == argName.toLower())
            argName = argName.toUpper();
        const QString mode = q.fieldByName("MODE").asString();
        // Columns of RETURNS TABLE ('t') come back like out parameters; modes not tested here,
        // such as variadic, count as In.
        Mode m = Mode::In;
        if (mode == u"o" || mode == u"t")
            m = Mode::Out;
        else if (mode == u"b")
            m = Mode::InOut;
        params.emplace_back(argName);
        modes.push_back(m);
        types.push_back(q.fieldByName("TYP").asString());
    }
    const bool hasOut =
        std::any_of(modes.begin(), modes.end(), [](Mode m) { return m != Mode::In; });
    // A function with out parameters returns its result through them, and a void one has none to
    // give. RESULT goes last, so the declared arguments keep their indexes.
    if (!m_isProcedure && !hasOut && returnType != u"void") {
        params.emplace_back(QStringLiteral("RESULT"));
        modes.push_back(Mode::Result);
        types.push_back(returnType);
    }
    // PostgreSQL names the column of a scalar function in FROM after the function itself.
    m_resultColumn = procName;
    m_params = std::move(params);
    m_modes = std::move(modes);
    m_sqlTypes = std::move(types);
    m_prepared = true;
}

int StoredProc::paramCount()
{
    prepare();
    return int(m_params.size());
}

Param &StoredProc::param(int index)
{
    prepare();
    // at() throws std::out_of_range for a bad index, not db::Error. The reference is valid until
    // setProcName() takes another name, which clears the vector.
    return m_params.at(size_t(index));
}

StoredProc::Mode StoredProc::paramMode(int index)
{
    prepare();
    return m_modes.at(size_t(index));
}

QStringList StoredProc::paramNames()
{
    prepare();
    QStringList out;
    for (const Param &p : m_params)
        out << p.name();
    return out;
}

Param &StoredProc::paramByName(const QString &name)
{
    prepare();
    for (Param &p : m_params) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    Error e(QStringLiteral("Parâmetro '%1' não encontrado em %2.").arg(name, m_name));
    e.setStatement(m_statement);
    throw e;
}

QString StoredProc::callText()
{
    prepare();
    QStringList args;
    // Counts only the values passed, so numbers and indexes can differ. With a an integer in, b a
    // text out and c a numeric in/out, a procedure gets ($1::integer, NULL::text, $2::numeric) and
    // a function ($1::integer, $2::numeric).
    int n = 0;
    for (size_t i = 0; i < m_params.size(); ++i) {
        const Mode m = m_modes[i];
        if (m == Mode::Result)
            continue;
        if (m == Mode::Out) {
            // a procedure's OUT parameters take a placeholder; a function's are not passed
            if (m_isProcedure)
                args << QStringLiteral("NULL::%1").arg(m_sqlTypes[i]);
            continue;
        }
        args << QStringLiteral("$%1::%2").arg(++n).arg(m_sqlTypes[i]);
    }
    return (m_isProcedure ? QStringLiteral("CALL %1(%2)") : QStringLiteral("SELECT * FROM %1(%2)"))
        .arg(m_qualifiedName, args.join(QStringLiteral(", ")));
}

void StoredProc::execProc()
{
    // Outside the try because prepare() already puts the statement name on its own errors.
    prepare();
    try {
        call();
    } catch (Error &e) {
        e.setStatement(m_statement);
        throw;
    }
}

void StoredProc::call()
{
    // Owns the bytes that values points into, so it must outlive run(). Nulls get an entry too,
    // which keeps k in step below.
    std::vector<QByteArray> texts;
    std::vector<unsigned int> types;
    std::vector<int> formats;
    for (size_t i = 0; i < m_params.size(); ++i) {
        const Mode m = m_modes[i];
        if (m == Mode::Result || m == Mode::Out)
            continue;
        const Param &p = m_params[i];
        texts.push_back(p.isNull() ? QByteArray() : p.wireText());
        // Type 0 leaves the type of a null to the server, which takes it from the cast in
        // callText().
        types.push_back(p.isNull() ? 0u : p.wireType());
        formats.push_back(p.isNull() ? 0 : (p.wireBinary() ? 1 : 0));
    }
    std::vector<const char *> values;
    std::vector<int> lengths;
    size_t k = 0;
    for (size_t i = 0; i < m_params.size(); ++i) {
        // Must skip the same modes as callText(), or the values would no longer line up with the
        // "$n" placeholders.
        if (m_modes[i] == Mode::Result || m_modes[i] == Mode::Out)
            continue;
        const Param &p = m_params[i];
        // libpq reads a null pointer as SQL NULL; a pointer to zero bytes would be an empty value.
        values.push_back(p.isNull() ? nullptr : texts[k].constData());
        lengths.push_back(int(texts[k].size()));
        ++k;
    }
    const QString sql = callText();
    auto r = m_connection->run(sql.toUtf8(), int(values.size()), types.data(), values.data(),
                               lengths.data(), formats.data());
    // A CALL without out or in/out parameters returns no row, so there is nothing to copy back.
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) == 0)
        return;
    PGresult *res = r.get();
    for (size_t i = 0; i < m_params.size(); ++i) {
        if (m_modes[i] == Mode::In)
            continue;
        const QString column = m_modes[i] == Mode::Result ? m_resultColumn : m_params[i].name();
        // PQfnumber folds an unquoted name to lower case, so the quotes make the match exact. P_ID
        // is found as p_id at the first try; pId needs the second, with its case kept.
        int c = PQfnumber(res, ('"' + column.toLower() + '"').toUtf8().constData());
        if (c < 0)
            c = PQfnumber(res, ('"' + column + '"').toUtf8().constData());
        // A function returning a row type with a single field names the column after that field,
        // so a lone column is the result whatever it is called.
        if (c < 0 && m_modes[i] == Mode::Result && PQnfields(res) == 1)
            c = 0;
        if (c < 0)
            continue;
        const FieldType type = vt::typeOfOid(PQftype(res, c));
        if (PQgetisnull(res, 0, c)) {
            m_params[i].setNull(type);
        } else {
            m_params[i].setDataType(FieldType::Unknown);
            m_params[i].setValue(
                vt::toVariant(type, PQgetvalue(res, 0, c), PQgetlength(res, 0, c)));
        }
    }
}

} // namespace db
