#pragma once

#include <QLocale>

namespace ui {

// Numbers and dates the module formats or reads itself follow Brazilian Portuguese (decimal
// comma, thousands point, dd/mm/yyyy) whatever the machine's locale.
inline QLocale moduleLocale()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

} // namespace ui
