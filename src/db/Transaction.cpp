#include "db/Transaction.h"

#include "db/Connection.h"

namespace db
{

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    if (!m_connection.inTransaction()) {
        m_connection.startTransaction();
        m_began = true;
    }
}

Transaction::~Transaction()
{
    if (m_began && !m_ended) {
        try {
            m_connection.rollback();
        } catch (...) {
            // a destructor may run while an exception unwinds: the server drops the work anyway
        }
    }
}

void Transaction::commit()
{
    if (m_ended)
        return;
    m_ended = true;
    if (!m_began)
        return;
    try {
        m_connection.commit();
    } catch (...) {
        // A COMMIT that failed before the server ended the transaction leaves it open: it is
        // over either way, as the caller's rollback() is now a no-op.
        try {
            m_connection.rollback();
        } catch (...) {
        }
        throw;
    }
}

void Transaction::rollback()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_began)
        m_connection.rollback();
}

} // namespace db
