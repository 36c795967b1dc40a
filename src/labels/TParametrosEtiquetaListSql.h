#pragma once

#include "db/Statement.h"

// The statements of a template label (TParametrosEtiquetaList): the printer resolution of the
// workstation and the layout's statement and templates. The layout's own statement is data.
namespace TParametrosEtiquetaListSql {

db::Statement ResolucaoImpressora();
db::Statement LayoutEtiqueta();

db::Statements catalogo();

} // namespace TParametrosEtiquetaListSql
