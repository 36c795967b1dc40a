#pragma once

#include "db/Statement.h"

// The statements of the error screen (TF_Erro): the database's own text for an error, and the
// accounting inconsistencies it stores, shows and clears.
namespace TF_ErroSql {

db::Statement MensagemErro();
db::Statement GravaInconsistencias();
db::Statement ZeraInconsistencias();
db::Statement ApagaInconsistencias();

db::Statements catalogo();

} // namespace TF_ErroSql
