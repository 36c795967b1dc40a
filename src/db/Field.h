#pragma once

#include "db/FieldType.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db
{

class Query;

// A column of an open query, read (and, on a dataset in Edit or Insert state, written) at the
// query's current row. Owned by the query; valid until it closes.
//
// Names: a result name that is all lower case (an unquoted alias) is reported in upper case; a
// name repeated in the select list comes back as NAME, NAME_1, NAME_2, ... Look-ups ignore case.
class Field
{
public:
    Field(Query *owner, int index, const QString &name, const QString &serverName, FieldType type,
          unsigned int typeOid)
        : m_owner(owner), m_index(index), m_name(name), m_serverName(serverName), m_type(type),
          m_oid(typeOid)
    {
    }

    const QString &fieldName() const { return m_name; }
    // The column's name exactly as the server gave it (an unquoted alias in lower case): the
    // name to write, double-quoted, when a statement wraps this one and refers to the column.
    const QString &serverName() const { return m_serverName; }
    int index() const { return m_index; }
    FieldType dataType() const { return m_type; }
    unsigned int typeOid() const { return m_oid; }

    bool isNull() const;
    // Display text: numbers with a decimal comma and no grouping, dates "dd/MM/yyyy",
    // date-times "dd/MM/yyyy hh:mm:ss" (the time left out at midnight), Booleans
    // "True"/"False"; null gives an empty text.
    QString asString() const;
    double asFloat() const;       // null gives 0; a text that is no number throws db::Error
    qint64 asInteger() const;     // numbers are rounded; null gives 0
    // The value as a whole number, exactly: a fraction or a text that is no whole number throws
    // db::Error instead of being rounded (a number that goes into a statement's text); null gives 0.
    qint64 asWholeNumber() const;
    QDateTime asDateTime() const; // null gives an invalid date-time
    QDate asDate() const;
    bool asBoolean() const;
    QByteArray asBytes() const;
    // The typed value (qlonglong, double, QDate, QDateTime, QString, bool, QByteArray), or an
    // invalid QVariant for null.
    QVariant asVariant() const;
    QVariant value() const { return asVariant(); }
    // The value before the current change of the row (what :OLD_NAME binds).
    QVariant oldValue() const;

    // Writing: the dataset must be in Edit or Insert state (else db::Error). Values convert to
    // the field's type.
    void setString(const QString &value);
    void setFloat(double value);
    void setInteger(qint64 value);
    void setDateTime(const QDateTime &value);
    void setDate(const QDate &value);
    void setBool(bool value);
    void setNull();
    void setValue(const QVariant &value);

private:
    // The server's text of the current cell while the row is as read (nullptr otherwise);
    // *isNull tells a null cell.
    const char *rawText(int *length, bool *isNull) const;

    Query *m_owner;
    int m_index;
    QString m_name;
    QString m_serverName;
    FieldType m_type;
    unsigned int m_oid;
};

} // namespace db
