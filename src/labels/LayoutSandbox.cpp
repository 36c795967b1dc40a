#include "labels/LayoutSandbox.h"

#include "labels/LayoutSandboxSql.h"

#include "data/Settings.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"
#include "labels/TextoEtiqueta.h"

namespace labels {

namespace Sql = LayoutSandboxSql;

namespace {

// SQLSTATE query_canceled: what the server answers a statement past its time limit.
const QString kCancelada = QStringLiteral("57014");

} // namespace

int LayoutSandbox::limitMs() { return settings::milliseconds(settings::LayoutLimitMs, 30000); }

LayoutSandbox::LayoutSandbox(db::Connection &connection) : m_connection(connection)
{
    if (m_connection.inTransaction()) {
        m_connection.execute(Sql::Savepoint());
        m_savepoint = true;
    } else {
        m_connection.startTransaction();
    }
    try {
        m_connection.execute(Sql::ReadOnly());
        db::Query limite(m_connection);
        limite.setSql(Sql::TimeLimit());
        limite.paramByName(QStringLiteral("limite")).setString(QString::number(limitMs()));
        limite.open();
    } catch (...) {
        end();
        throw;
    }
}

LayoutSandbox::~LayoutSandbox()
{
    try {
        end();
    } catch (...) {
        // a destructor may run while an exception unwinds: the server drops the work anyway
    }
}

void LayoutSandbox::open(db::Query &query)
{
    try {
        query.open();
    } catch (const db::Error &e) {
        if (e.sqlState() != kCancelada)
            throw;
        //: %1 is the limit in milliseconds
        throw ErroEtiqueta(TextoEtiqueta("LayoutSandbox",
                                         QT_TRANSLATE_NOOP("LayoutSandbox",
                                                           "O comando SQL do Layout de Etiqueta passou do "
                                                           "tempo limite de %1 ms."))
                               .arg(QString::number(limitMs())));
    }
    // A layout's COMMIT would leave whatever follows outside the read-only transaction.
    if (!m_connection.inTransaction())
        throw ErroEtiqueta(TextoEtiqueta("LayoutSandbox",
                                         QT_TRANSLATE_NOOP("LayoutSandbox",
                                                           "O comando SQL do Layout de Etiqueta não pode "
                                                           "encerrar a transação.")));
}

void LayoutSandbox::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (!m_savepoint) {
        // Sent as a statement of its own: a connection lost here fails like any other statement
        // (Connection::rollback would let it pass unseen).
        try {
            if (m_connection.inTransaction())
                m_connection.execute(Sql::Rollback());
        } catch (...) {
            m_connection.rollback();
            throw;
        }
        m_connection.rollback(); // the connection's own account of the transaction ends too
        return;
    }
    if (!m_connection.inTransaction())
        return; // the caller's transaction is gone already
    m_connection.execute(Sql::RollbackToSavepoint());
    m_connection.execute(Sql::ReleaseSavepoint());
}

} // namespace labels
