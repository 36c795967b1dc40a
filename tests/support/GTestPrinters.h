#pragma once

#include <QString>

#include <ostream>

// Qt texts as GoogleTest prints them in failure messages: readable, quoted, not as bytes.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
