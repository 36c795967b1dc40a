#pragma once

#include "db/Instrucao.h"

#include <QStringList>

// The statement of the conference receipt (ReciboConferencia).
namespace ReciboConferenciaSql {

QString Recibo();

db::Instrucoes catalogo();

} // namespace ReciboConferenciaSql
