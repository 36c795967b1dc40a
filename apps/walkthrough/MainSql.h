#pragma once

#include "db/Instrucao.h"

#include <QByteArray>

// The statements the walk-through sends through libpq before it loads the module (its orders
// come from DadosRoteiro.sql).
namespace RoteiroMainSql {

const char *DefineEmpresa();
QByteArray Idioma(int idioma); // the session's language row

db::Instrucoes catalogo();

} // namespace RoteiroMainSql
