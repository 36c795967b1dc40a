#pragma once

#include "db/Abort.h"

#include <QString>
#include <stdexcept>

namespace db
{

// A database failure: the server's SQLSTATE and message, or a fault found by this layer (an
// unbound parameter, an unknown field), which has no SQLSTATE. what() gives the message, or
// `shown` when given: the message in the user's language.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, const QString &sqlState = {},
                   const QString &detail = {}, const QString &shown = {});

    // Five-character SQLSTATE; empty for faults found by this layer or when the server sent none.
    const QString &sqlState() const { return m_sqlState; }
    // The server's primary message (or this layer's own, in Portuguese), without severity prefix.
    const QString &message() const { return m_message; }
    // DETAIL and HINT lines of the server, when there were any.
    const QString &detail() const { return m_detail; }
    // The catalogue name ("Unit.Name") of the statement that failed, when it has one: for the
    // technical details and logs, never for the user's message.
    const QString &statement() const { return m_statement; }
    // Names the statement unless a name is already there (the innermost statement failed).
    void setStatement(const QString &statement)
    {
        if (m_statement.isEmpty())
            m_statement = statement;
    }

private:
    QString m_message;
    QString m_sqlState;
    QString m_detail;
    QString m_statement;
};

// The connection to the server is gone (SQLSTATE class 08, an administrator's termination, or
// a socket closed under a statement). Whatever the open transaction held was rolled back.
class ConnectionLost : public Error
{
public:
    using Error::Error;
};

// An integrity constraint refused the statement (SQLSTATE class 23: unique, foreign key,
// not-null, check).
class ConstraintViolation : public Error
{
public:
    using Error::Error;
};

// A lock another session holds was not granted within the module's lock limit (SQLSTATE
// 55P03): another user is writing the same rows. The statement's transaction is aborted.
class LockNotAvailable : public Error
{
public:
    using Error::Error;
};

// Whether the same statement may succeed when tried again: the connection was lost, or the
// server refused it for a conflict with another session (SQLSTATE class 40: serialization
// failure, deadlock; or a lock not granted in time). Such a failure says nothing of the data
// or the settings it touched.
bool isRetryable(const std::exception &e);

} // namespace db
