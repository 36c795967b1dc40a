#pragma once

#include "db/Statement.h"

#include <QByteArray>

// The statements the walk-through sends through libpq before it loads the module (its orders
// come from DadosRoteiro.sql).
namespace RoteiroMainSql {

const char *DefineEmpresa();
QByteArray Idioma(int idioma); // the session's language row

db::Statements catalogo();

} // namespace RoteiroMainSql
