/*
 * Builds the exception text and tells failures worth retrying from the rest.
 */
#include "db/Error.h"

namespace db
{

Error::Error(const QString &message, const QString &sqlState, const QString &detail,
             const QString &shown)
    : std::runtime_error((shown.isEmpty() ? message : shown).toStdString()), m_message(message),
      m_sqlState(sqlState), m_detail(detail)
{
}

bool isRetryable(const std::exception &e)
{
    if (dynamic_cast<const ConnectionLost *>(&e) || dynamic_cast<const LockNotAvailable *>(&e))
        return true;
    const auto *d = dynamic_cast<const Error *>(&e);
    // The class is the first two characters: 40001 and 40P01 match, an empty SQLSTATE does not.
    return d && d->sqlState().startsWith(QLatin1String("40"));
}

} // namespace db
