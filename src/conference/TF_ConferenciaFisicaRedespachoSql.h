#pragma once

#include "db/Instrucao.h"

#include <QStringList>

// The statements of the main screen (TF_ConferenciaFisicaRedespacho): the company list, the
// purchase and redispatch lists, the user's rights, and those of conferring and of undoing a
// release. Procedure names go to db::StoredProc.
namespace TF_ConferenciaFisicaRedespachoSql {

QStringList Empresas();
QStringList Compras(); // parameters by position: the dates, the company, the five situations
QStringList Redespachos();
QStringList ParametroConfCega();
QStringList LiberacaoTravada();
QStringList ConferenciasAnteriores();
QStringList DescartaConferencia(); // a conference generated for a release that released nothing
QStringList ConferenciaPropria();
QStringList ExcluiLiberacao();
QString GeraConferenciaFisicaOc();
QString GeraOrdemCompraRedespacho();

db::Instrucoes catalogo();

} // namespace TF_ConferenciaFisicaRedespachoSql
