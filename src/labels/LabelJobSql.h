#pragma once

#include "db/Instrucao.h"

// The statements of a label job's connection (LabelJob).
namespace LabelJobSql {

// The company the session is set to, which the job's own connection takes over.
QString EmpresaDaSessao();

db::Instrucoes catalogo();

} // namespace LabelJobSql
