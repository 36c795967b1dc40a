#pragma once

#include <QString>

// A site's settings: environment variables of the process that loads the module, read when
// used, so that a change shows on the next action. README.md ("Settings") lists them.
namespace settings {

inline constexpr char LayoutLimitMs[] = "CONFERENCIA_LAYOUT_LIMITE_MS";
inline constexpr char LockLimitMs[] = "CONFERENCIA_BLOQUEIO_LIMITE_MS";
inline constexpr char PortLimitMs[] = "CONFERENCIA_PORTA_LIMITE_MS";

// A whole, non-negative number of milliseconds; `fallback` when unset or not such a number.
int milliseconds(const char *name, int fallback);

// The setting's text; empty when unset.
QString text(const char *name);

} // namespace settings
