/*
 * Holds one parameter's value next to its type and turns both into what libpq is given. The typed
 * setters overwrite type and value together, while setValue and setDataType convert to the type in
 * force, which outlives both clear() and a null. Query::runText reads wireType and wireBinary for
 * null parameters too, and asks for wireText only when there is a value.
 */
#include "db/Param.h"

#include "db/Error.h"
#include "db/ValueText.h"

namespace db
{

namespace vt = valuetext;

namespace
{
QString what(const QString &name)
{
    return QStringLiteral("o parâmetro %1").arg(name);
}
} // namespace

void Param::setFloat(double value)
{
    m_type = FieldType::Float;
    m_value = value;
    m_bound = true;
}

void Param::setInteger(qint64 value)
{
    m_type = FieldType::Integer;
    m_value = qlonglong(value);
    m_bound = true;
}

void Param::setString(const QString &value)
{
    m_type = FieldType::String;
    m_value = value.isNull() ? QStringLiteral("") : value; // an empty text is a value, not null
    m_bound = true;
}

void Param::setDateTime(const QDateTime &value)
{
    m_type = FieldType::DateTime;
    m_value = value.isValid() ? QVariant(value) : QVariant();
    m_bound = true;
}

void Param::setDate(const QDate &value)
{
    m_type = FieldType::Date;
    m_value = value.isValid() ? QVariant(value) : QVariant();
    m_bound = true;
}

void Param::setBool(bool value)
{
    m_type = FieldType::Boolean;
    m_value = value;
    m_bound = true;
}

void Param::setBytes(const QByteArray &value)
{
    m_type = FieldType::Bytes;
    m_value = value;
    m_bound = true;
}

void Param::setNull(FieldType type)
{
    // Without a new type the earlier one stays: setInteger(5) followed by setNull() sends a null
    // that is still typed as an integer.
    if (type != FieldType::Unknown)
        m_type = type;
    m_value = QVariant();
    m_bound = true;
}

void Param::setDataType(FieldType type)
{
    // Converted before m_type changes, so if the conversion throws, the parameter keeps its old
    // type and value.
    if (m_bound && !m_value.isNull())
        m_value = vt::convert(m_value, type, what(m_name));
    m_type = type;
}

void Param::setValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        setNull(m_type);
        return;
    }
    // A type already set wins over the variant's own: after setInteger(5), a text "7" goes through
    // the conversion to Integer.
    const FieldType type = m_type != FieldType::Unknown ? m_type : vt::typeOfVariant(value);
    m_value = vt::convert(value, type, what(m_name));
    m_type = type;
    m_bound = true;
}

void Param::clear()
{
    m_value = QVariant();
    m_bound = false;
}

QString Param::asString() const
{
    if (isNull())
        return {};
    return vt::displayText(m_type, m_value);
}

double Param::asFloat() const
{
    return vt::variantToFloat(value(), what(m_name));
}
qint64 Param::asInteger() const
{
    return vt::variantToInteger(value(), what(m_name));
}
QDateTime Param::asDateTime() const
{
    return vt::variantToDateTime(value(), what(m_name));
}

QByteArray Param::wireText() const
{
    switch (m_type) {
    case FieldType::Float:
        return vt::floatText(m_value.toDouble());
    case FieldType::Integer:
        return QByteArray::number(m_value.toLongLong());
    case FieldType::Date:
        return m_value.toDate().toString(Qt::ISODate).toLatin1();
    case FieldType::DateTime: {
        // Sent as local wall-clock time without a zone, to the millisecond: 12:00 UTC on a machine
        // at UTC-3 goes as 09:00:00.000.
        const QDateTime dt = m_value.toDateTime().toLocalTime();
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
    }
    case FieldType::Boolean:
        return m_value.toBool() ? "t" : "f";
    case FieldType::Bytes:
        // Raw bytes, unescaped, because wireBinary() makes runText send this parameter in binary
        // format with its length.
        return m_value.toByteArray();
    default:
        return m_value.toString().toUtf8();
    }
}

unsigned int Param::wireType() const
{
    switch (m_type) {
    case FieldType::Float:
        return 1700; // numeric: exact, and a numeric key keeps its index
    case FieldType::Integer: {
        // The value picks the type: 2147483647 still goes as 23, while 2147483648 no longer fits
        // 32 bits and goes as 20.
        const qlonglong v = m_value.toLongLong();
        return (v >= INT32_MIN && v <= INT32_MAX) ? 23 : 20;
    }
    case FieldType::Date:
        return 1082;
    case FieldType::DateTime:
        return 1114;
    case FieldType::Boolean:
        return 16;
    case FieldType::Bytes:
        return 17;
    default:
        return 0; // untyped: the server reads it as what it meets
    }
}

} // namespace db
