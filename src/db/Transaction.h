#pragma once

namespace db
{

class Connection;

// A unit of work on a connection. It joins the transaction already open there, or begins one;
// only the guard that began a transaction ends it: commit() commits it, and leaving the scope
// without commit (a return, an exception, a refusal) rolls it back. A joined guard leaves the
// ending to the one that began it.
//
//     db::Transaction t(banco);
//     ... statements ...
//     t.commit();
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction(); // rolls back a transaction it began and did not commit; never throws
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Commits a transaction this guard began (throws what Connection::commit throws, and the
    // transaction is over either way); a joined guard only marks its part done.
    void commit();
    // Rolls back now a transaction this guard began; a joined guard does nothing.
    void rollback();

    // Whether this guard began the transaction (rather than joining one).
    bool began() const { return m_began; }
    // Whether commit() or rollback() has ended this guard's part.
    bool ended() const { return m_ended; }
    Connection &connection() const { return m_connection; }

private:
    Connection &m_connection;
    bool m_began = false;
    bool m_ended = false;
};

} // namespace db
