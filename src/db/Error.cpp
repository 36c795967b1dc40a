#include "db/Error.h"

namespace db
{

Error::Error(const QString &message, const QString &sqlState, const QString &detail)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(sqlState),
      m_detail(detail)
{
}

} // namespace db
