#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Numbers and dates that the label code formats itself, in the module's Brazilian convention
// (decimal comma, thousands point, dd/mm/yyyy) whatever the machine's locale.
namespace labels {

// A number laid out by a picture such as "00000000", "0.000 Kg", "#####0.00" or "#,##0.000":
// "0" a digit always written, "#" a digit written when significant, "." the decimal comma, ","
// in the integer part asks for thousands points, text in quotes and any other character literal.
QString FormatFloat(const QString &formato, double valor);

// The shortest general form of a number (up to 15 significant digits), decimal comma.
QString FloatToStr(double valor);

// dd/mm/yyyy
QString DateToStr(const QDate &data);

// dd/mm/yyyy, followed by " hh:mm:ss" when the time is not midnight.
QString DateTimeToStr(const QDateTime &data);

} // namespace labels
