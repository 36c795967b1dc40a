#pragma once

#include "db/Statement.h"

// The statements around a label layout's own (LayoutSandbox).
namespace LayoutSandboxSql {

db::Statement ReadOnly();
// The statement time limit until the transaction (or savepoint) ends; `limite` in milliseconds.
db::Statement TimeLimit();
db::Statement Rollback();
db::Statement Savepoint();
db::Statement RollbackToSavepoint();
db::Statement ReleaseSavepoint();

db::Statements catalogo();

} // namespace LayoutSandboxSql
