#include "db/Field.h"

#include "db/Error.h"
#include "db/Query.h"
#include "db/ValueText.h"

#include <libpq-fe.h>

namespace db {

namespace vt = valuetext;

// The fast paths read the result's text directly while the row was never changed; everything
// else goes through the row's typed values.

bool Field::isNull() const { return m_owner->readIsNull(m_index); }

QString Field::asString() const { return m_owner->stringAt(m_owner->m_current, m_index); }

double Field::asFloat() const
{
    const Query *q = m_owner;
    if (q->m_state == DatasetState::Browse && q->m_current >= 0) {
        const Query::RowData &r = q->m_rows[size_t(q->m_current)];
        if (!r.values && r.source >= 0 &&
            (m_type == FieldType::Float || m_type == FieldType::Integer)) {
            PGresult *res = q->m_result.get();
            if (PQgetisnull(res, r.source, m_index))
                return 0;
            return vt::toFloat(PQgetvalue(res, r.source, m_index),
                               PQgetlength(res, r.source, m_index));
        }
    }
    return vt::variantToFloat(asVariant(), QStringLiteral("o campo %1").arg(m_name));
}

qint64 Field::asInteger() const
{
    const Query *q = m_owner;
    if (q->m_state == DatasetState::Browse && q->m_current >= 0) {
        const Query::RowData &r = q->m_rows[size_t(q->m_current)];
        if (!r.values && r.source >= 0 && m_type == FieldType::Integer) {
            PGresult *res = q->m_result.get();
            if (PQgetisnull(res, r.source, m_index))
                return 0;
            return vt::toInteger(PQgetvalue(res, r.source, m_index),
                                 PQgetlength(res, r.source, m_index));
        }
    }
    return vt::variantToInteger(asVariant(), QStringLiteral("o campo %1").arg(m_name));
}

QDateTime Field::asDateTime() const
{
    return vt::variantToDateTime(asVariant(), QStringLiteral("o campo %1").arg(m_name));
}

QDate Field::asDate() const { return asDateTime().date(); }

bool Field::asBoolean() const
{
    return vt::variantToBool(asVariant(), QStringLiteral("o campo %1").arg(m_name));
}

QByteArray Field::asBytes() const
{
    const QVariant v = asVariant();
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

QVariant Field::asVariant() const { return m_owner->readValue(m_index); }

QVariant Field::oldValue() const
{
    const Query::RowData *r = m_owner->currentRow();
    if (!r)
        return {};
    if (r->old)
        return (*r->old)[size_t(m_index)];
    if (r->source < 0)
        return {}; // a row inserted in memory had no value before

    return m_owner->cellValue(*r, m_index);
}

void Field::setString(const QString &value) { setValue(QVariant(value)); }
void Field::setFloat(double value) { setValue(QVariant(value)); }
void Field::setInteger(qint64 value) { setValue(QVariant(qlonglong(value))); }
void Field::setDateTime(const QDateTime &value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setDate(const QDate &value) { setValue(value.isValid() ? QVariant(value) : QVariant()); }
void Field::setBool(bool value) { setValue(QVariant(value)); }
void Field::setNull() { setValue(QVariant()); }
void Field::setValue(const QVariant &value) { m_owner->writeValue(m_index, value); }

} // namespace db
