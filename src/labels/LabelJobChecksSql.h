#pragma once

#include "data/RotinasBancoSql.h"
#include "db/Instrucao.h"

// The statements of a box label's checks (LabelJobChecks).
namespace LabelJobChecksSql {

QString RestantePecas();
RotinasBancoSql::Busca OrdemProducao();
RotinasBancoSql::Busca ParametroLote();
QString SituacaoItem();
QString ProducaoGenerica();
QString ConcluiItem();
QString IdiomaProduto();
QString DiasFuturosEstoque();
QString SituacaoOrdem();
QString ParametroRendimento();
QString RastreioOrigem();
QString SaldoRetorno();

db::Instrucoes catalogo();

} // namespace LabelJobChecksSql
