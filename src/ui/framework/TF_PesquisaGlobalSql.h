#pragma once

#include "ui/framework/TF_PesquisaGlobal5ReportSql.h"

// The statement the plain search dialog (TF_PesquisaGlobal) wraps around its caller's to sort
// by a column.
namespace TF_PesquisaGlobalSql {

// The caller's lines sorted by the result's column `coluna` (from 1).
db::Statement Ordenada(const QStringList &original, int coluna, bool descendente);

// Each sorting of the callers' search statements.
db::Statements catalogo(const QList<TF_PesquisaGlobal5ReportSql::Pesquisa> &pesquisas);

} // namespace TF_PesquisaGlobalSql
