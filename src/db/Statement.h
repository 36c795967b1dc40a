#pragma once

#include "db/FieldType.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace db
{

// One statement the module sends, named once where its companion file ("<Unit>Sql.cpp") writes
// it. The name travels with the text into the query that runs it, so that a failure says which
// statement failed; the companion's catalogue is made of these, and tests prepare each of them
// against the database before it ever runs.
class Statement
{
public:
    enum class Kind {
        Query,     // the text has ":NAME" parameters
        Procedure, // the text is the routine's name, called through db::StoredProc
        Libpq,     // the text goes to libpq as it is, with "$n" parameters
        Sequence,  // the text is a sequence's name, which the server resolves when it is bound
    };
    // Parameters bound with a type (setFloat, setInteger, setDate, ...); any other parameter is
    // bound as a string, which the server types from what it meets.
    using ParamTypes = QList<QPair<QString, FieldType>>;

    Statement() = default;
    Statement(const QString &name, const QString &text, const ParamTypes &paramTypes = {})
        : m_name(name), m_text(text), m_paramTypes(paramTypes)
    {
    }
    static Statement procedure(const QString &name, const QString &routine)
    {
        Statement s(name, routine);
        s.m_kind = Kind::Procedure;
        return s;
    }
    static Statement libpq(const QString &name, const QString &text)
    {
        Statement s(name, text);
        s.m_kind = Kind::Libpq;
        return s;
    }
    static Statement sequence(const QString &name, const QString &sequence)
    {
        Statement s(name, sequence);
        s.m_kind = Kind::Sequence;
        return s;
    }
    // A dataset's cached-update statement: the fields of `select`, the dataset's own statement,
    // type its ":X" and ":OLD_X" as the dataset binds them.
    Statement updating(const Statement &select) const
    {
        Statement s = *this;
        s.m_datasetSelect = select.name();
        return s;
    }

    // "Unit.Name": the unit whose companion file writes it, and the statement's own name.
    const QString &name() const { return m_name; }
    const QString &text() const { return m_text; }
    QStringList lines() const { return m_text.split(QLatin1Char('\n')); }
    const ParamTypes &paramTypes() const { return m_paramTypes; }
    Kind kind() const { return m_kind; }
    // The name of the dataset's select, for a cached-update statement.
    const QString &datasetSelect() const { return m_datasetSelect; }

    // The bare text, for whatever takes one (a routine's name, a sequence, a text sent through
    // libpq); a query given the statement itself keeps the name too.
    operator QString() const { return m_text; }
    operator QStringList() const { return lines(); }

private:
    QString m_name;
    QString m_text;
    ParamTypes m_paramTypes;
    Kind m_kind = Kind::Query;
    QString m_datasetSelect;
};

using Statements = QList<Statement>;

} // namespace db
