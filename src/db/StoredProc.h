#pragma once

#include "db/Param.h"
#include "db/Statement.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace db
{

class Connection;

// A call of a stored procedure or function ("SCHEMA.NAME") whose parameters are read from the
// server's catalog when prepared. In and in/out parameters are bound like a query's (unbound
// ones pass null); after execProc the in/out and out parameters hold what the call returned,
// and a function's own result is the parameter "RESULT".
class StoredProc
{
public:
    enum class Mode { In, InOut, Out, Result };

    explicit StoredProc(Connection &connection, const QString &procName = {});
    // A routine of a companion file: a db::Error of the call carries the statement's name.
    StoredProc(Connection &connection, const Statement &statement);

    const QString &procName() const { return m_name; }
    void setProcName(const QString &name);

    // Reads the parameter list; done by the first parameter access or execProc when needed.
    // Throws db::Error when the routine does not exist or has overloads.
    void prepare();
    bool isPrepared() const { return m_prepared; }

    int paramCount();
    Param &param(int index);
    Param &paramByName(const QString &name); // throws db::Error naming an unknown parameter
    Mode paramMode(int index);
    QStringList paramNames();

    void execProc();
    // The statement execProc sends ("CALL ..." or "SELECT * FROM ..."), with "$n" for the in and
    // in/out parameters in order.
    QString callText();
    // The catalogue name of the routine's statement; empty for a name given as a bare text.
    const QString &statement() const { return m_statement; }

private:
    void readParams();
    void call();

    Connection *m_connection;
    QString m_name;
    QString m_statement;
    bool m_prepared = false;
    bool m_isProcedure = false;
    QString m_qualifiedName;
    QString m_resultColumn; // column of a function's own result
    std::vector<Param> m_params;
    std::vector<Mode> m_modes;
    std::vector<QString> m_sqlTypes; // catalog type of each parameter, for the call's casts
};

} // namespace db
