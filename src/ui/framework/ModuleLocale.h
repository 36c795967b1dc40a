#pragma once

#include "data/Formatos.h"

#include <QLocale>

namespace ui {

// Numbers the screens show and read follow the language of the screens (decimal comma, thousands
// point; in English decimal point, thousands comma) whatever the machine's locale.
inline QLocale moduleLocale() { return ::moduleLocale(); }

} // namespace ui
