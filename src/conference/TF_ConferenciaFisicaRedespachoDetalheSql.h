#pragma once

#include "db/Instrucao.h"

#include <QStringList>

// The statements of the redispatch count screen (TF_ConferenciaFisicaRedespachoDetalhe).
namespace TF_ConferenciaFisicaRedespachoDetalheSql {

QString Cabecalho();
QString Itens();
QString ItensModifica();
QString FechaRedespacho();

db::Instrucoes catalogo();

} // namespace TF_ConferenciaFisicaRedespachoDetalheSql
