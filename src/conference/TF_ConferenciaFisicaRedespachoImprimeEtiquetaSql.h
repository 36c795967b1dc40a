#pragma once

#include "db/Instrucao.h"

#include <QStringList>

// The statements of the label printing screen (TF_ConferenciaFisicaRedespachoImprimeEtiqueta).
namespace TF_ConferenciaFisicaRedespachoImprimeEtiquetaSql {

QString Cabecalho();
QString Itens();
QString Layouts();

db::Instrucoes catalogo();

} // namespace TF_ConferenciaFisicaRedespachoImprimeEtiquetaSql
