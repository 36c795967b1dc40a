#pragma once

#include "db/Statement.h"

// The statements of a label job's connection (LabelJob).
namespace LabelJobSql {

// The company the session is set to, which the job's own connection takes over.
db::Statement EmpresaDaSessao();
// The role the session acts as, which the job's own connection takes over.
db::Statement PapelDaSessao();

db::Statements catalogo();

} // namespace LabelJobSql
