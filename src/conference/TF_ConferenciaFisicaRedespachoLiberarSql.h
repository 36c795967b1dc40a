#pragma once

#include "db/Instrucao.h"

#include <QStringList>

// The statements of the release screen (TF_ConferenciaFisicaRedespachoLiberar).
namespace TF_ConferenciaFisicaRedespachoLiberarSql {

QString Ordens();
QString TravaOrdem();
QString OrdemLiberada();
QString InsereLiberacao();

db::Instrucoes catalogo();

} // namespace TF_ConferenciaFisicaRedespachoLiberarSql
