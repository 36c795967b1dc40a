#pragma once

#include "db/Instrucao.h"

// The statements of a template label (TParametrosEtiquetaList): the printer resolution of the
// workstation and the layout's statement and templates. The layout's own statement is data.
namespace TParametrosEtiquetaListSql {

QString ResolucaoImpressora();
QString LayoutEtiqueta();

db::Instrucoes catalogo();

} // namespace TParametrosEtiquetaListSql
