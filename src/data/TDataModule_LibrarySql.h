#pragma once

#include "db/Instrucao.h"

#include <QString>

// The statements of the data module (TDataModule_Library): the session-parameter rows the host
// wrote, the role, the NLS settings and the company of a connection.
namespace TDataModule_LibrarySql {

QString ParametrosSessao();
QString ApagaParametrosSessao();
// PostgreSQL's SET ROLE takes no password: membership of the login in the role is the check.
QString DefinePapel();
QString DefineNls();
QString DefineEmpresa();

db::Instrucoes catalogo();

} // namespace TDataModule_LibrarySql
