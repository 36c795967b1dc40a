#pragma once

#include "db/Statement.h"

#include <QStringList>

// The statements of the label printing screen (TF_ConferenciaFisicaRedespachoImprimeEtiqueta).
namespace TF_ConferenciaFisicaRedespachoImprimeEtiquetaSql {

db::Statement Cabecalho();
db::Statement Itens();
db::Statement Layouts();

db::Statements catalogo();

} // namespace TF_ConferenciaFisicaRedespachoImprimeEtiquetaSql
