#pragma once

#include "data/RotinasBancoSql.h"
#include "db/Statement.h"

// The lookups of a label's parameters (LabelParameters), as RotinasBanco's BuscaValor takes them.
namespace LabelParametersSql {

// The scale-parameter id of a workstation, keyed on its name in upper case.
RotinasBancoSql::Busca ParametroBalanca();
// The company of a production line (the box numbering looks it up too).
RotinasBancoSql::Busca EmpresaDaLinha();

db::Statements catalogo();

} // namespace LabelParametersSql
