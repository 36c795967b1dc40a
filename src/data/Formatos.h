#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The module's own formats, whatever the machine's locale: dates dd/mm/yyyy in every language;
// numbers a user reads and types with the decimal comma and thousands point of Brazilian
// Portuguese, also in Spanish, and with the decimal point and thousands comma in English, where a
// comma reads as thousands. What the module keeps (stored texts, labels, file names) is always in
// the Brazilian form. Values handed to the database as text use none of these.

// The numbers a user reads and types, in the language of the screens now (LangDispatcher).
QLocale moduleLocale();
// The Brazilian form, for numbers written into what the module keeps.
QLocale brazilianLocale();

// The module's short date format, "dd/MM/yyyy".
QString FormatoDataCurta();

// A number through a picture in the manner of FormatFloat: "0" a digit, "#" a digit when
// significant, "." the place of the decimal comma, "," anywhere among the digits asks for
// thousands points, text in quotes and other characters before or after the digits kept as
// they are; up to three sections "positive;negative;zero". An empty picture (or positive section)
// gives the shortest text of the number. Rounding is half away from zero. Infinities and NaN
// are "INF", "-INF" and "NAN" whatever the picture. The text is in the Brazilian form; a number
// shown on a screen passes moduleLocale(), whose separators take the places of "." and ",".
QString FormatFloat(const QString &formato, double valor);
QString FormatFloat(const QString &formato, double valor, const QLocale &separadores);

// Date, and date with time unless it is midnight, as the module shows them.
QString DataParaTexto(const QDate &data);
QString DataHoraParaTexto(const QDateTime &dataHora);

// A number typed by a user, in moduleLocale()'s separators: the decimal one, and optional
// thousands ones ("1.234,5"; in English "1,234.5"). `ok` tells success.
double TextoParaNumero(const QString &texto, bool *ok = nullptr);
