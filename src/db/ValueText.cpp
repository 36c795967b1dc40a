/*
 * Turns the server's text cells into typed values and display text, and converts variants from one
 * field type to another. Cell text passes through toVariant, which picks a parser by field type;
 * displayText formats the typed result, or for floats works on the text itself so that no digit is
 * lost to a double. Variants go through convert, which leans on typeOfVariant to learn what is
 * held and on the variantTo functions to do the work. The two sides fail differently: the text
 * parsers yield 0 or an invalid date, while the variant conversions throw db::Error. The functions
 * share no state and need no order of calls.
 */
#include "db/ValueText.h"

#include "db/Error.h"

#include <QLocale>
#include <libpq-fe.h>

#include <charconv>
#include <cmath>

namespace db
{

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown:
        return QStringLiteral("Unknown");
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::Bytes:
        return QStringLiteral("Bytes");
    }
    // Reached by a value outside the enumerators, which gets an empty name. With no default in the
    // switch, a compiler can warn when a new FieldType has no case.
    return {};
}

namespace valuetext
{
namespace
{

// Reads n digits at s; -1 when one is missing.
inline int digits(const char *s, int len, int at, int n)
{
    if (at + n > len)
        return -1;
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const char c = s[at + k];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "YYYY-MM-DD" at the start; returns the characters used (0 when none). The server's years
// have at most 7 digits; more than 9 would not fit an int and are no date.
int parseDate(const char *s, int len, QDate *date)
{
    int y = 0, i = 0;
    while (i < len && s[i] >= '0' && s[i] <= '9') {
        if (i == 9)
            return 0;
        y = y * 10 + (s[i++] - '0');
    }
    // The length test comes before the indexing, so a short text is never read past its end. For
    // "2024-03-15" the year stops at i = 4, the dashes sit at 4 and 7, and i + 6 = 10 characters
    // are used. Years under four digits are refused, which is what lets "15/03/2024" fall through
    // to other formats.
    if (i < 4 || i + 6 > len || s[i] != '-' || s[i + 3] != '-')
        return 0;
    const int m = digits(s, len, i + 1, 2);
    const int d = digits(s, len, i + 4, 2);
    if (m < 0 || d < 0)
        return 0;
    *date = QDate(y, m, d);
    // A nonzero result vouches for the shape alone: "2024-02-30" also returns 10 while *date is
    // invalid. Text after the date is left to the caller.
    return i + 6;
}

// Whether a double rounds to a qint64 (beyond that the conversion is undefined).
bool cabeEmInteiro(double d) { return std::isfinite(d) && std::fabs(d) < 0x1p63; }

// Half away from zero, exactly: qRound64 adds 0.5 first, which beyond 2^52 can round an odd
// integer up to the next one.
qint64 arredonda(double d) { return std::llround(d); }

} // namespace

FieldType typeOfOid(unsigned int oid)
{
    switch (oid) {
    case 20:
    case 21:
    case 23:
    case 26:
        return FieldType::Integer;
    case 700:
    case 701:
    case 1700:
        return FieldType::Float;
    case 1082:
        return FieldType::Date;
    case 1114:
    case 1184:
        return FieldType::DateTime;
    case 16:
        return FieldType::Boolean;
    case 17:
        return FieldType::Bytes;
    case 114:
    case 142:
    case 3802:
        return FieldType::Memo;
    // An OID not listed is handled as text, so an unfamiliar server type still shows its content
    // as sent instead of failing.
    default:
        return FieldType::String;
    }
}

qint64 toInteger(const char *s, int len, bool *ok)
{
    qint64 v = 0;
    auto r = std::from_chars(s, s + len, v);
    // Both tests matter: from_chars stops quietly at the first character it can't use, so "2.5"
    // gives 2 with no error and only r.ptr shows the rest. Whole numbers take this path first
    // because a double cannot hold every integer beyond 2^53. The fallback turns "2.5" into 3,
    // "-2.5" into -3 and "+5" into 5; "9223372036854775808" is out of range there too and gives 0
    // with ok false.
    if (r.ec != std::errc() || r.ptr != s + len) {
        // a number with a fraction or exponent: round it
        bool fok = false;
        const double d = toFloat(s, len, &fok);
        const bool inteiro = fok && cabeEmInteiro(d);
        if (ok)
            *ok = inteiro;
        return inteiro ? arredonda(d) : 0;
    }
    if (ok)
        *ok = true;
    return v;
}

double toFloat(const char *s, int len, bool *ok)
{
    double v = 0;
    const char *b = s;
    // from_chars takes a minus sign but refuses a plus, so a leading one is skipped.
    if (len > 0 && *b == '+')
        ++b;
    auto r = std::from_chars(b, s + len, v);
    const bool good = r.ec == std::errc() && r.ptr == s + len && len > 0;
    if (ok)
        *ok = good;
    return good ? v : 0;
}

QDate toDate(const char *s, int len)
{
    QDate d;
    if (parseDate(s, len, &d) == 0)
        return {};
    // Qt has no year zero and counts years before Christ as negative, so "0044-03-15 BC" becomes
    // year -44.
    if (len >= 3 && s[len - 2] == 'B' && s[len - 1] == 'C')
        return QDate(-d.year(), d.month(), d.day());
    return d;
}

QDateTime toDateTime(const char *s, int len)
{
    QDate date;
    int i = parseDate(s, len, &date);
    if (i == 0)
        return {};
    int h = 0, mi = 0, se = 0, ms = 0;
    if (i < len && s[i] == ' ') {
        // With i on the space, hours, minutes and seconds start 1, 4 and 7 characters further on.
        // In "2024-03-15 10:20:30.123456-03" that is 11, 14 and 17, and i then moves from 10 to
        // 19, the decimal point. A text with no time part keeps midnight.
        h = digits(s, len, i + 1, 2);
        mi = digits(s, len, i + 4, 2);
        se = digits(s, len, i + 7, 2);
        if (h < 0 || mi < 0 || se < 0)
            return {};
        i += 9;
        if (i < len && s[i] == '.') {
            ++i;
            // The first decimal is worth 100000 microseconds, so ".5" counts as 500000 and gives
            // 500 ms. After six digits scale reaches 0 and further ones add nothing, which keeps
            // us from overflowing. The division cuts to milliseconds, the finest QTime holds:
            // 123456 becomes 123.
            int scale = 100000, us = 0;
            while (i < len && s[i] >= '0' && s[i] <= '9') {
                us += (s[i++] - '0') * scale;
                scale /= 10;
            }
            ms = us / 1000;
        }
    }
    const QTime time(h, mi, se, ms);
    if (i < len && (s[i] == '+' || s[i] == '-')) {
        // timestamp with time zone: the session's offset; shown in local time like the rest
        const int sign = s[i] == '-' ? -1 : 1;
        const int oh = digits(s, len, i + 1, 2);
        int om = 0, os = 0;
        if (i + 3 < len && s[i + 3] == ':')
            om = digits(s, len, i + 4, 2);
        if (i + 6 < len && s[i + 6] == ':')
            os = digits(s, len, i + 7, 2);
        // Minutes and seconds of the offset are optional, and qMax turns the -1 of a missing part
        // into 0. The sign covers the whole sum: "-03:30" is -(3 * 3600 + 30 * 60) = -12600
        // seconds.
        const int offset = sign * (qMax(oh, 0) * 3600 + qMax(om, 0) * 60 + qMax(os, 0));
        return QDateTime(date, time, Qt::OffsetFromUTC, offset).toLocalTime();
    }
    return QDateTime(date, time);
}

QByteArray toBytes(const char *s, int len)
{
    // libpq reads up to a zero byte: the cell is copied so that it ends at `len`.
    const QByteArray texto(s, len);
    size_t n = 0;
    unsigned char *raw =
        PQunescapeBytea(reinterpret_cast<const unsigned char *>(texto.constData()), &n);
    if (!raw)
        return {};
    // The bytes are copied out before libpq's buffer is released with PQfreemem. The length comes
    // from n because the data may contain zero bytes.
    QByteArray out(reinterpret_cast<const char *>(raw), qsizetype(n));
    PQfreemem(raw);
    return out;
}

// Parse failures are not reported here: a bad number becomes 0 and a bad date an invalid one.
// Nothing in the arguments tells an SQL null from an empty text, so a caller that cares must test
// for null first.
QVariant toVariant(FieldType type, const char *s, int len)
{
    switch (type) {
    case FieldType::Integer:
        return QVariant(qlonglong(toInteger(s, len)));
    case FieldType::Float:
        return QVariant(toFloat(s, len));
    case FieldType::Date:
        return QVariant(toDate(s, len));
    case FieldType::DateTime:
        return QVariant(toDateTime(s, len));
    case FieldType::Boolean:
        return QVariant(len > 0 && s[0] == 't');
    case FieldType::Bytes:
        return QVariant(toBytes(s, len));
    default:
        return QVariant(QString::fromUtf8(s, len));
    }
}

namespace
{

QString floatDisplay(double d)
{
    if (!std::isfinite(d))
        return QString::number(d);
    QString t;
    // Whole values below 1e15 go through qint64, which also shows -0.0 as "0". Others get 15
    // significant digits, enough to hide binary noise: 0.1 + 0.2 shows as "0,3".
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        t = QString::number(qint64(d));
    else
        t = QString::number(d, 'g', 15);
    t.replace(u'.', u',');
    return t;
}

QString dateTimeDisplay(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    // Midnight is taken to mean that no time was given, so a real 00:00:00 shows as a date alone.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

QString displayText(FieldType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case FieldType::Integer:
        return QString::number(value.toLongLong());
    case FieldType::Float:
        return floatDisplay(value.toDouble());
    case FieldType::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
        return dateTimeDisplay(value.toDateTime());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Bytes:
        return QString::fromUtf8(value.toByteArray());
    default:
        break;
    }
    // String, Memo and Unknown fields arrive here and are formatted by what the variant holds: a
    // double 2.5 in a String field shows as "2,5", where toString would give "2.5".
    switch (typeOfVariant(value)) {
    case FieldType::Float:
        return floatDisplay(value.toDouble());
    case FieldType::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
        return dateTimeDisplay(value.toDateTime());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QString displayText(FieldType type, const char *s, int len)
{
    if (type == FieldType::Float) {
        // numeric keeps its exact digits: drop the scale's trailing zeros, decimal comma
        int end = len;
        bool plain = true;
        int dot = -1;
        for (int k = 0; k < len; ++k) {
            if (s[k] == '.')
                dot = k;
            else if (!(s[k] >= '0' && s[k] <= '9') && !(k == 0 && s[k] == '-'))
                plain = false;
        }
        // Exponents, "NaN" and the like can't be trimmed as text, so they are formatted through a
        // double.
        if (!plain)
            return floatDisplay(toFloat(s, len));
        // Zeros are dropped only after a decimal point, so "1500" stays whole. "12.340" becomes
        // "12,34"; in "1500.00" the zeros go back to the point, which is then dropped too, leaving
        // "1500".
        if (dot >= 0) {
            while (end > dot + 1 && s[end - 1] == '0')
                --end;
            if (end == dot + 1)
                end = dot;
        }
        QString t = QString::fromLatin1(s, end);
        // Latin-1 gives one QChar per byte, so the byte index dot is also the index in t.
        if (dot >= 0 && end > dot)
            t[dot] = u',';
        // Trimming "-0.00" leaves "-0", which is shown without its sign.
        if (t == QLatin1String("-0"))
            t = QStringLiteral("0");
        return t;
    }
    if (type == FieldType::String || type == FieldType::Memo || type == FieldType::Integer)
        return QString::fromUtf8(s, len);
    return displayText(type, toVariant(type, s, len));
}

FieldType typeOfVariant(const QVariant &value)
{
    if (!value.isValid())
        return FieldType::Unknown;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return FieldType::Integer;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Bytes;
    // Whatever has no case counts as String. Memo is never returned, so callers that look for text
    // need to test for String alone.
    default:
        return FieldType::String;
    }
}

namespace
{

// Being noreturn lets the value-returning conversions end a branch with this call and no return
// after it.
[[noreturn]] void badValue(const QVariant &value, const QString &what, const char *kind)
{
    throw Error(QStringLiteral("'%1' não é um valor %2 válido para %3.")
                    .arg(value.toString(), QString::fromUtf8(kind), what));
}

bool textToDouble(QString t, double *out)
{
    t = t.trimmed();
    if (t.isEmpty())
        return false;
    QLocale c = QLocale::c();
    // The C locale groups thousands with commas and would read "1,234" as 1234. Refusing groups
    // makes that text fail here and reach the comma branch, which reads 1.234. "1.234,56" likewise
    // becomes "1234.56", while "1.234" has no comma and is read as 1.234 at once.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    *out = c.toDouble(t, &ok);
    if (!ok && t.contains(u',')) {
        // a number typed the Brazilian way: decimal comma, points grouping thousands
        QString u = t;
        u.remove(u'.').replace(u',', u'.');
        *out = c.toDouble(u, &ok);
    }
    return ok;
}

} // namespace

// A null gives 0, but blank text throws; convert filters blanks out before calling. Dates and
// bytes have no numeric reading and throw as well.
double variantToFloat(const QVariant &value, const QString &what)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (typeOfVariant(value)) {
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Boolean:
        return value.toDouble();
    case FieldType::String: {
        double d = 0;
        if (!textToDouble(value.toString(), &d))
            badValue(value, what, "numérico");
        return d;
    }
    default:
        badValue(value, what, "numérico");
    }
}

qint64 variantToInteger(const QVariant &value, const QString &what)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (typeOfVariant(value)) {
    case FieldType::Integer:
    case FieldType::Boolean:
        return value.toLongLong();
    case FieldType::Float:
        // NaN, infinities and values beyond the qint64 range throw here, unlike toInteger, which
        // reports them through ok.
        if (!cabeEmInteiro(value.toDouble()))
            badValue(value, what, "inteiro");
        return arredonda(value.toDouble());
    case FieldType::String: {
        bool ok = false;
        // Plain integers are read exactly first: through a double, "9007199254740993" would end in
        // 992. Text such as "2,5" fails here and is rounded to 3 below.
        const qint64 v = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return v;
        double d = 0;
        if (!textToDouble(value.toString(), &d) || !cabeEmInteiro(d))
            badValue(value, what, "inteiro");
        return arredonda(d);
    }
    default:
        badValue(value, what, "inteiro");
    }
}

QDateTime variantToDateTime(const QVariant &value, const QString &what)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (typeOfVariant(value)) {
    case FieldType::DateTime:
        return value.toDateTime();
    case FieldType::Date:
        return QDateTime(value.toDate(), QTime(0, 0));
    case FieldType::String: {
        const QString t = value.toString().trimmed();
        const QByteArray u = t.toUtf8();
        // The server's form is tried first, then the Brazilian date with time, then the date alone
        // at midnight. Each try runs only while dt is still invalid, and the error is raised after
        // the last one.
        QDateTime dt = toDateTime(u.constData(), int(u.size()));
        if (!dt.isValid())
            dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(t, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        if (!dt.isValid())
            badValue(value, what, "de data");
        return dt;
    }
    default:
        badValue(value, what, "de data");
    }
}

bool variantToBool(const QVariant &value, const QString &what)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (typeOfVariant(value)) {
    case FieldType::Boolean:
    case FieldType::Integer:
        return value.toLongLong() != 0;
    case FieldType::Float:
        return value.toDouble() != 0;
    case FieldType::String: {
        const QString t = value.toString().trimmed().toUpper();
        if (t == u"T" || t == u"TRUE" || t == u"S" || t == u"SIM" || t == u"1" || t == u"Y")
            return true;
        if (t == u"F" || t == u"FALSE" || t == u"N" || t == u"NAO" || t == u"NÃO" || t == u"0")
            return false;
        // Text outside both lists throws instead of counting as false. Case and outer spaces don't
        // matter, as t is trimmed and upper-cased.
        badValue(value, what, "lógico");
    }
    default:
        badValue(value, what, "lógico");
    }
}

QVariant convert(const QVariant &value, FieldType type, const QString &what)
{
    // A null stays null whatever the target type. The variantTo functions called directly would
    // give 0, false or an invalid date instead, so this test must come before them.
    if (!value.isValid() || value.isNull())
        return QVariant();
    // A blank text clears a number, date or flag, as an emptied edit box does.
    if (type != FieldType::String && type != FieldType::Memo && type != FieldType::Unknown &&
        type != FieldType::Bytes && typeOfVariant(value) == FieldType::String &&
        value.toString().trimmed().isEmpty())
        return QVariant();
    switch (type) {
    case FieldType::Integer:
        return QVariant(qlonglong(variantToInteger(value, what)));
    case FieldType::Float:
        return QVariant(variantToFloat(value, what));
    case FieldType::Date:
        return QVariant(variantToDateTime(value, what).date());
    case FieldType::DateTime:
        return QVariant(variantToDateTime(value, what));
    case FieldType::Boolean:
        return QVariant(variantToBool(value, what));
    case FieldType::Bytes:
        return typeOfVariant(value) == FieldType::Bytes ? value
                                                        : QVariant(value.toString().toUtf8());
    case FieldType::String:
    case FieldType::Memo:
        if (typeOfVariant(value) == FieldType::String)
            return value;
        // Text made here is for data, not for the screen: 2.5 becomes "2.5" where displayText
        // gives "2,5", and dates are written year first, with milliseconds kept.
        if (typeOfVariant(value) == FieldType::Float)
            return QVariant(QString::fromLatin1(floatText(value.toDouble())));
        if (typeOfVariant(value) == FieldType::DateTime)
            return QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
        if (typeOfVariant(value) == FieldType::Date)
            return QVariant(value.toDate().toString(Qt::ISODate));
        return QVariant(value.toString());
    case FieldType::Unknown:
        return value;
    }
    return value;
}

QByteArray floatText(double value)
{
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back exactly, at most 24
    // characters for a double, so buf can't run out and r.ec needs no test. It picks the shorter
    // of plain and exponent notation: 100000.0 gives "1e+05". No terminator is written, hence the
    // length from r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QByteArray(buf, int(r.ptr - buf));
}

} // namespace valuetext
} // namespace db
