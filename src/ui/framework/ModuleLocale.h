#pragma once

#include "data/Formatos.h"

#include <QLocale>

namespace ui {

// Numbers and dates the module formats or reads itself follow Brazilian Portuguese (decimal
// comma, thousands point, dd/mm/yyyy) whatever the machine's locale: the module-wide setting.
inline QLocale moduleLocale() { return ::moduleLocale(); }

} // namespace ui
