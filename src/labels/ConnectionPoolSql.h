#pragma once

#include "db/Statement.h"

// The statements of the label connections' pool (ConnectionPool).
namespace ConnectionPoolSql {

// Sets a new connection's session to the company it serves.
db::Statement DefineEmpresa();
// Sets a connection's session to the role of the module's main session (membership is the check).
db::Statement DefinePapel();

db::Statements catalogo();

} // namespace ConnectionPoolSql
