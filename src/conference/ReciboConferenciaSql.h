#pragma once

#include "db/Statement.h"

#include <QStringList>

// The statement of the conference receipt (ReciboConferencia).
namespace ReciboConferenciaSql {

db::Statement Recibo();

db::Statements catalogo();

} // namespace ReciboConferenciaSql
