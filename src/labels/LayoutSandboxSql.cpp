/*
 * Holds the commands that fence in a layout's query: read-only mode and a time limit on entry,
 * then either a full rollback or a return to a savepoint.
 */
#include "labels/LayoutSandboxSql.h"

namespace LayoutSandboxSql {

db::Statement ReadOnly()
{
    return db::Statement::libpq(QStringLiteral("LayoutSandbox.ReadOnly"),
                                QStringLiteral(R"(SET TRANSACTION READ ONLY)"));
}

db::Statement TimeLimit()
{
    // set_config takes text, so the milliseconds are bound as a string; its last argument, true,
    // keeps the value local to the transaction.
    return {QStringLiteral("LayoutSandbox.TimeLimit"),
            QStringLiteral(R"(SELECT set_config('statement_timeout', :limite, true))")};
}

db::Statement Rollback()
{
    return db::Statement::libpq(QStringLiteral("LayoutSandbox.Rollback"),
                                QStringLiteral(R"(ROLLBACK)"));
}

db::Statement Savepoint()
{
    return db::Statement::libpq(QStringLiteral("LayoutSandbox.Savepoint"),
                                QStringLiteral(R"(SAVEPOINT layout_sandbox)"));
}

db::Statement RollbackToSavepoint()
{
    // The name must match the one in Savepoint and ReleaseSavepoint.
    return db::Statement::libpq(QStringLiteral("LayoutSandbox.RollbackToSavepoint"),
                                QStringLiteral(R"(ROLLBACK TO SAVEPOINT layout_sandbox)"));
}

db::Statement ReleaseSavepoint()
{
    // Rolling back to a savepoint leaves it defined, so this removes it afterwards.
    return db::Statement::libpq(QStringLiteral("LayoutSandbox.ReleaseSavepoint"),
                                QStringLiteral(R"(RELEASE SAVEPOINT layout_sandbox)"));
}

db::Statements catalogo()
{
    return {
        ReadOnly(), TimeLimit(), Rollback(), Savepoint(), RollbackToSavepoint(), ReleaseSavepoint(),
    };
}

} // namespace LayoutSandboxSql
