#pragma once

#include "db/Statement.h"

#include <QString>

// The statements of the data module (TDataModule_Library): the session-parameter rows the host
// wrote, the role, the NLS settings and the company of a connection.
namespace TDataModule_LibrarySql {

db::Statement ParametrosSessao();
db::Statement ApagaParametrosSessao();
// PostgreSQL's SET ROLE takes no password: membership of the login in the role is the check.
db::Statement DefinePapel();
db::Statement DefineNls();
db::Statement DefineEmpresa();

db::Statements catalogo();

} // namespace TDataModule_LibrarySql
