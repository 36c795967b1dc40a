#pragma once

#include "db/Instrucao.h"

// The statements of the error screen (TF_Erro): the database's own text for an error, and the
// accounting inconsistencies it stores, shows and clears.
namespace TF_ErroSql {

QString MensagemErro();
QString GravaInconsistencias();
QString ZeraInconsistencias();
QString ApagaInconsistencias();

db::Instrucoes catalogo();

} // namespace TF_ErroSql
