#pragma once

#include "db/Instrucao.h"

// The statement of the label connections' pool (ConnectionPool).
namespace ConnectionPoolSql {

// Sets a new connection's session to the company it serves.
QString DefineEmpresa();

db::Instrucoes catalogo();

} // namespace ConnectionPoolSql
