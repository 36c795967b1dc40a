/*
 * Reads environment variables afresh on each call, as a checked number or as unchanged text.
 */
#include "data/Settings.h"

#include <QtGlobal>

namespace settings {

int milliseconds(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).trimmed().toInt(&ok);
    // Zero is accepted; "-5", "5s" and an empty value give the fallback.
    return ok && value >= 0 ? value : fallback;
}

QString text(const char *name)
{
    return qEnvironmentVariable(name);
}

} // namespace settings
