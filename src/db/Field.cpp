/*
 * Converts the current row's cell to the type a caller asks for, and passes writes on to the
 * owning query. A field holds no value of its own: each read goes to the query's current row, so
 * the same object gives another value once the cursor moves. Typed getters first try rawText(),
 * which parses the server's text without building a QVariant, and fall back to asVariant() when
 * the row was edited or the field's type does not suit. The setters all end in setValue().
 */
#include "db/Field.h"

#include "db/Error.h"
#include "db/Query.h"
#include "db/ValueText.h"

#include <QRegularExpression>

#include <libpq-fe.h>

namespace db
{

namespace vt = valuetext;

// The fast paths read the result's text directly while the row was never changed; everything
// else goes through the row's typed values.

const char *Field::rawText(int *length, bool *isNull) const
{
    const Query *q = m_owner;
    // While a row is being edited or inserted, the server's text may no longer be its value, so
    // callers must take the typed path.
    if (q->m_state != DatasetState::Browse || q->m_current < 0)
        return nullptr;
    const Query::RowData &r = q->m_rows[size_t(q->m_current)];
    // Typed values replace the server's text, and a negative source marks a row with no
    // counterpart in the result.
    if (r.values || r.source < 0)
        return nullptr;
    PGresult *res = q->m_result.get();
    // Only an empty text can be null: most cells need no null test of their own.
    *length = PQgetlength(res, r.source, m_index);
    *isNull = *length == 0 && PQgetisnull(res, r.source, m_index);
    // For a null cell libpq returns an empty string, not a null pointer. A nullptr from this
    // method therefore means only that the fast path does not apply, and null cells are told by
    // the flag.
    return PQgetvalue(res, r.source, m_index);
}

bool Field::isNull() const
{
    int len = 0;
    bool null = false;
    if (rawText(&len, &null))
        return null;
    return m_owner->readIsNull(m_index);
}

QString Field::asString() const
{
    int len = 0;
    bool null = false;
    if (const char *s = rawText(&len, &null)) {
        if (null)
            return {};
        return vt::displayText(m_type, s, len);
    }
    return vt::displayText(m_type, asVariant());
}

double Field::asFloat() const
{
    int len = 0;
    bool null = false;
    // Only numeric columns hold text that can be parsed directly; other types are converted from
    // their typed value.
    if (m_type == FieldType::Float || m_type == FieldType::Integer) {
        if (const char *s = rawText(&len, &null))
            return null ? 0 : vt::toFloat(s, len);
    }
    return vt::variantToFloat(asVariant(), QStringLiteral("o campo %1").arg(m_name));
}

qint64 Field::asInteger() const
{
    int len = 0;
    bool null = false;
    if (m_type == FieldType::Integer) {
        if (const char *s = rawText(&len, &null))
            return null ? 0 : vt::toInteger(s, len);
    }
    return vt::variantToInteger(asVariant(), QStringLiteral("o campo %1").arg(m_name));
}

// Goes through text instead of rounding, so a fraction is noticed: "12.000" becomes 12, while
// "12.5" fails to parse and throws.
qint64 Field::asWholeNumber() const
{
    const QVariant value = asVariant();
    if (value.isNull() || !value.isValid())
        return 0;
    bool ok = false;
    qint64 whole = 0;
    switch (vt::typeOfVariant(value)) {
    case FieldType::Integer:
        whole = value.toLongLong(&ok);
        break;
    case FieldType::Float: {
        // The server's own digits when they are at hand: a double would hide a small fraction.
        int len = 0;
        bool null = false;
        const char *s = m_type == FieldType::Float ? rawText(&len, &null) : nullptr;
        // Without the server's text the double is written with six decimals and no exponent, so 12
        // becomes "12.000000" and is trimmed below.
        QString text = s && !null ? QString::fromLatin1(s, len)
                                  : QString::number(value.toDouble(), 'f', 6);
        // Matches a decimal point followed by nothing but zeros up to the end, so "12.50" stays
        // whole and is then refused.
        static const QRegularExpression zeros(QStringLiteral("\\.0*$"));
        text.remove(zeros);
        whole = text.toLongLong(&ok);
        break;
    }
    case FieldType::String:
        whole = value.toString().trimmed().toLongLong(&ok);
        break;
    // Other types, such as dates and Booleans, leave ok false and end in the error below.
    default:
        break;
    }
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número inteiro válido para o campo %2.")
                        .arg(value.toString(), m_name));
    return whole;
}

QDateTime Field::asDateTime() const
{
    int len = 0;
    bool null = false;
    if (m_type == FieldType::DateTime || m_type == FieldType::Date) {
        if (const char *s = rawText(&len, &null)) {
            if (null)
                return {};
            // A plain date becomes midnight of that day.
            return m_type == FieldType::DateTime ? vt::toDateTime(s, len)
                                                 : QDateTime(vt::toDate(s, len), QTime(0, 0));
        }
    }
    return vt::variantToDateTime(asVariant(), QStringLiteral("o campo %1").arg(m_name));
}

QDate Field::asDate() const
{
    int len = 0;
    bool null = false;
    if (m_type == FieldType::Date) {
        if (const char *s = rawText(&len, &null))
            return null ? QDate() : vt::toDate(s, len);
    }
    // Date-time columns and edited rows come here, and the time of day is dropped.
    return asDateTime().date();
}

bool Field::asBoolean() const
{
    int len = 0;
    bool null = false;
    if (m_type == FieldType::Boolean) {
        // PostgreSQL writes Booleans as "t" or "f" in text results; null reads as false.
        if (const char *s = rawText(&len, &null))
            return !null && len > 0 && s[0] == 't';
    }
    return vt::variantToBool(asVariant(), QStringLiteral("o campo %1").arg(m_name));
}

QByteArray Field::asBytes() const
{
    const QVariant v = asVariant();
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    // Values that are not bytes give the UTF-8 form of their text; null gives an empty array.
    return v.toString().toUtf8();
}

QVariant Field::asVariant() const
{
    return m_owner->readValue(m_index);
}

QVariant Field::oldValue() const
{
    const Query::RowData *r = m_owner->currentRow();
    if (!r)
        return {};
    // The saved values take precedence, as the row's present ones may already hold the change.
    if (r->old)
        return (*r->old)[size_t(m_index)];
    if (r->source < 0)
        return {}; // a row inserted in memory had no value before

    return m_owner->cellValue(*r, m_index);
}

void Field::setString(const QString &value)
{
    setValue(QVariant(value));
}
void Field::setFloat(double value)
{
    setValue(QVariant(value));
}
void Field::setInteger(qint64 value)
{
    setValue(QVariant(qlonglong(value)));
}
void Field::setDateTime(const QDateTime &value)
{
    // An invalid date-time is stored as null, which mirrors asDateTime() giving an invalid one for
    // null.
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setDate(const QDate &value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setBool(bool value)
{
    setValue(QVariant(value));
}
void Field::setNull()
{
    setValue(QVariant());
}
void Field::setValue(const QVariant &value)
{
    m_owner->writeValue(m_index, value);
}

} // namespace db
