#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The module's own formats: Brazilian Portuguese (decimal comma, thousands point, dd/mm/yyyy)
// whatever the machine's locale. Values handed to the database as text do not use these.

// The module-wide locale: Brazilian Portuguese, whatever the machine's.
const QLocale &moduleLocale();

// The module's short date format, "dd/MM/yyyy".
QString FormatoDataCurta();

// A number through a picture in the manner of FormatFloat: "0" a digit, "#" a digit when
// significant, "." the place of the decimal comma, "," anywhere among the digits asks for
// thousands points, text in quotes and other characters before or after the digits kept as
// they are; up to three sections "positive;negative;zero". An empty picture (or positive section)
// gives the shortest text of the number. Rounding is half away from zero. Infinities and NaN
// are "INF", "-INF" and "NAN" whatever the picture.
QString FormatFloat(const QString &formato, double valor);

// Date, and date with time unless it is midnight, as the module shows them.
QString DataParaTexto(const QDate &data);
QString DataHoraParaTexto(const QDateTime &dataHora);

// A number typed by a user: decimal comma, optional thousands points. `ok` tells success.
double TextoParaNumero(const QString &texto, bool *ok = nullptr);
