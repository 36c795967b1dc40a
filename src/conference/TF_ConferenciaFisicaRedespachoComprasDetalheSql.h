#pragma once

#include "db/Instrucao.h"

#include <QStringList>

// The statements of the purchase count screen (TF_ConferenciaFisicaRedespachoComprasDetalhe): its
// header and items with their cached-update statements, the checks and writes of saving and
// closing, and the texts of its material and unit lookups.
namespace TF_ConferenciaFisicaRedespachoComprasDetalheSql {

QStringList Cabecalho();
QStringList CabecalhoModifica();
QStringList Itens();
QStringList ItensModifica();
QStringList ItensInsere();
QStringList ItensExclui();
QStringList EspecieSerie();
QStringList IniciaConferencia();
QStringList SituacaoDaConferencia();
QStringList SituacaoRedespacho();
QStringList FornecedorPorCnpj();
QStringList SituacaoTravada();
QStringList VinculaNotaEntrada();
QStringList QuantidadeConferida();
QStringList GravaSituacao();
QStringList MaterialNaConferencia();
QStringList NomeMaterial();
QStringList UnidadeMedida();
QString PesquisaMaterial(const QString &idConferencia);
QString PesquisaUnidade();
QString SequenciaItem(); // the sequence of the items' ids

db::Instrucoes catalogo();

} // namespace TF_ConferenciaFisicaRedespachoComprasDetalheSql
