#pragma once

#include "db/Statement.h"

#include <QStringList>

// The statements of the release screen (TF_ConferenciaFisicaRedespachoLiberar).
namespace TF_ConferenciaFisicaRedespachoLiberarSql {

db::Statement Ordens();
db::Statement TravaOrdem();
db::Statement OrdemLiberada();
db::Statement InsereLiberacao();

db::Statements catalogo();

} // namespace TF_ConferenciaFisicaRedespachoLiberarSql
