#pragma once

#include "db/Statement.h"

#include <QStringList>

// The statements of the purchase count screen (TF_ConferenciaFisicaRedespachoComprasDetalhe): its
// header and items with their cached-update statements, the checks and writes of saving and
// closing, and the texts of its material and unit lookups.
namespace TF_ConferenciaFisicaRedespachoComprasDetalheSql {

db::Statement Cabecalho();
db::Statement CabecalhoModifica();
db::Statement Itens();
db::Statement ItensModifica();
db::Statement ItensInsere();
db::Statement ItensExclui();
db::Statement EspecieSerie();
db::Statement IniciaConferencia();
db::Statement SituacaoDaConferencia();
db::Statement SituacaoRedespacho();
db::Statement FornecedorPorCnpj();
db::Statement SituacaoTravada();
db::Statement VinculaNotaEntrada();
db::Statement QuantidadeConferida();
db::Statement GravaSituacao();
db::Statement MaterialNaConferencia();
db::Statement NomeMaterial();
db::Statement UnidadeMedida();
// The conference's id is written into the text (the search dialogs take no parameters): a whole
// number only.
db::Statement PesquisaMaterial(qint64 idConferencia);
db::Statement PesquisaUnidade();
db::Statement SequenciaItem(); // the sequence of the items' ids

db::Statements catalogo();

} // namespace TF_ConferenciaFisicaRedespachoComprasDetalheSql
