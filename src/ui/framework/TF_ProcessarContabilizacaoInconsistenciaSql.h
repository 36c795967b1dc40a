#pragma once

#include "db/Instrucao.h"

// The statement of the accounting inconsistencies' list (TF_ProcessarContabilizacaoInconsistencia).
namespace TF_ProcessarContabilizacaoInconsistenciaSql {

QString Inconsistencias();

db::Instrucoes catalogo();

} // namespace TF_ProcessarContabilizacaoInconsistenciaSql
