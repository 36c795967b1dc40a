/*
 * Declares functions that return SQL descriptions for the caller to bind and run; two return key
 * searches instead of finished statements.
 */
#pragma once

#include "data/RotinasBancoSql.h"
#include "db/Statement.h"

// The statements of a box label's checks (LabelJobChecks).
namespace LabelJobChecksSql {

db::Statement RestantePecas();
RotinasBancoSql::Busca OrdemProducao();
RotinasBancoSql::Busca ParametroLote();
db::Statement SituacaoItem();
db::Statement ProducaoGenerica();
db::Statement ConcluiItem();
db::Statement IdiomaProduto();
db::Statement DiasFuturosEstoque();
db::Statement SituacaoOrdem();
db::Statement ParametroRendimento();
db::Statement RastreioOrigem();
db::Statement SaldoRetorno();

// Builds the complete list anew on each call.
db::Statements catalogo();

} // namespace LabelJobChecksSql
