#pragma once

#include "db/Statement.h"

#include <QStringList>

// The statements of the main screen (TF_ConferenciaFisicaRedespacho): the company list, the
// purchase and redispatch lists, the user's rights, and those of conferring and of undoing a
// release. Procedure names go to db::StoredProc.
namespace TF_ConferenciaFisicaRedespachoSql {

db::Statement Empresas();
db::Statement Compras(); // parameters by position: the dates, the company, the five situations
db::Statement Redespachos();
db::Statement ParametroConfCega();
db::Statement LiberacaoTravada();
db::Statement ConferenciasAnteriores();
db::Statement DescartaConferencia(); // a conference generated for a release that released nothing
db::Statement ConferenciaPropria();
db::Statement ExcluiLiberacao();
db::Statement GeraConferenciaFisicaOc();
db::Statement GeraOrdemCompraRedespacho();

db::Statements catalogo();

} // namespace TF_ConferenciaFisicaRedespachoSql
