#pragma once

#include "db/Statement.h"

// The statements conferencia-host sends through libpq before it loads the module: the schema
// check, the session-parameter rows and the company.
namespace MainSql {

const char *EsquemaInstalado();
const char *InsereParametroSessao(); // $1 name, $2 text value, $3 order
const char *DefineEmpresa();         // $1 company code

db::Statements catalogo();

} // namespace MainSql
