#pragma once

#include "db/Statement.h"

// The statement of the accounting inconsistencies' list (TF_ProcessarContabilizacaoInconsistencia).
namespace TF_ProcessarContabilizacaoInconsistenciaSql {

db::Statement Inconsistencias();

db::Statements catalogo();

} // namespace TF_ProcessarContabilizacaoInconsistenciaSql
