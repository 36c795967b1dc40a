#pragma once

#include "db/Statement.h"

// The statement of the label connections' pool (ConnectionPool).
namespace ConnectionPoolSql {

// Sets a new connection's session to the company it serves.
db::Statement DefineEmpresa();

db::Statements catalogo();

} // namespace ConnectionPoolSql
