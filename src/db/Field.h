#pragma once

#include "db/FieldType.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

class Query;

// A column of an open query, read (and, on a dataset in Edit or Insert state, written) at the
// query's current row. Owned by the query; valid until it closes.
//
// Names: a result name that is all lower case (an unquoted alias) is reported in upper case; a
// name repeated in the select list comes back as NAME, NAME_1, NAME_2, ... Look-ups ignore case.
class Field {
public:
    Field(Query *owner, int index, const QString &name, FieldType type, unsigned int typeOid)
        : m_owner(owner), m_index(index), m_name(name), m_type(type), m_oid(typeOid)
    {
    }

    const QString &fieldName() const { return m_name; }
    int index() const { return m_index; }
    FieldType dataType() const { return m_type; }
    unsigned int typeOid() const { return m_oid; }

    bool isNull() const;
    // Display text: numbers with a decimal comma and no grouping, dates "dd/MM/yyyy",
    // date-times "dd/MM/yyyy hh:mm:ss" (the time left out at midnight), Booleans
    // "True"/"False"; null gives an empty text.
    QString asString() const;
    double asFloat() const;     // null gives 0; a text that is no number throws db::Error
    qint64 asInteger() const;   // numbers are rounded; null gives 0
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
    Query *m_owner;
    int m_index;
    QString m_name;
    FieldType m_type;
    unsigned int m_oid;
};

} // namespace db
