#pragma once

#include "db/Statement.h"

#include <QStringList>

// The statements of the redispatch count screen (TF_ConferenciaFisicaRedespachoDetalhe).
namespace TF_ConferenciaFisicaRedespachoDetalheSql {

db::Statement Cabecalho();
db::Statement Itens();
db::Statement ItensModifica();
db::Statement FechaRedespacho();

db::Statements catalogo();

} // namespace TF_ConferenciaFisicaRedespachoDetalheSql
