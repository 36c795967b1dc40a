#pragma once

// Internal to the database layer: conversions between the server's text form and typed values.
#include "db/FieldType.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db::valuetext
{

FieldType typeOfOid(unsigned int oid);

// The server's text of a value (as PQgetvalue gives it) to numbers and dates. `ok` is false when
// the text is no such value.
qint64 toInteger(const char *s, int len, bool *ok = nullptr);
double toFloat(const char *s, int len, bool *ok = nullptr);
QDate toDate(const char *s, int len);
QDateTime toDateTime(const char *s, int len);
QByteArray toBytes(const char *s, int len); // bytea in hex or escape form
// The typed value of a cell of the given type.
QVariant toVariant(FieldType type, const char *s, int len);

// Display text of a typed value (see Field::asString).
QString displayText(FieldType type, const QVariant &value);
// Display text straight from the server's text (numbers keep their exact digits).
QString displayText(FieldType type, const char *s, int len);

// Conversions of a variant to the kind of a type; throw db::Error naming `what` when impossible.
QVariant convert(const QVariant &value, FieldType type, const QString &what);
double variantToFloat(const QVariant &value, const QString &what);
qint64 variantToInteger(const QVariant &value, const QString &what);
QDateTime variantToDateTime(const QVariant &value, const QString &what);
bool variantToBool(const QVariant &value, const QString &what);
// The kind of value a variant holds (Unknown for an invalid one).
FieldType typeOfVariant(const QVariant &value);

// Shortest decimal text that reads back as the same double.
QByteArray floatText(double value);

} // namespace db::valuetext
