#pragma once

#include "db/FieldType.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db
{

// One named parameter of a statement (":NAME" in its text; all uses of a name share it).
// A parameter that the text uses must be bound (a value, or null of a type) before running.
//
// How values reach the server: numbers bound as floating point go as exact decimal text typed
// numeric, integers as integer, dates as date, date-times as timestamp, Booleans as boolean,
// bytes as bytea; strings go untyped, so the server reads them as the type of what they are
// compared with or stored into (a code bound as text against a numeric column works). A string
// parameter with nothing to take a type from (":X IS NULL", "concat(:X, ...)") needs a cast in
// the text: ":X::varchar".
class Param
{
public:
    Param() = default;
    explicit Param(const QString &name) : m_name(name) {}

    const QString &name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    bool isBound() const { return m_bound; }
    bool isNull() const { return !m_bound || m_value.isNull(); }

    void setFloat(double value);
    void setInteger(qint64 value);
    void setString(const QString &value);
    void setDateTime(const QDateTime &value); // an invalid date-time binds null
    void setDate(const QDate &value);         // an invalid date binds null
    void setBool(bool value);
    void setBytes(const QByteArray &value);
    void setNull(FieldType type = FieldType::Unknown);
    // Sets the type that setValue converts to (values bound before are converted now).
    void setDataType(FieldType type);
    // A value of the set data type; without one, the type follows the variant (an invalid or
    // null variant binds null). Throws db::Error when the value does not convert.
    void setValue(const QVariant &value);
    // Back to unbound.
    void clear();

    QVariant value() const { return m_bound ? m_value : QVariant(); }
    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDateTime asDateTime() const;

    // Internal: the text sent to the server and its type OID (0 = untyped).
    QByteArray wireText() const;
    unsigned int wireType() const;
    bool wireBinary() const { return m_type == FieldType::Bytes; }

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
    bool m_bound = false;
};

} // namespace db
