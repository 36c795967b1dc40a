#pragma once

#include "db/Instrucao.h"

#include <QStringList>

// The statements of a label's registration (LabelJobRegistration): the box number, the lot entry and
// what goes with it, the slaughter lots, the shelf position, the cancellation, the slaughter-record
// print mark and the second copy. The sequences are names, bound to RotinasBanco's nextval.
namespace LabelJobRegistrationSql {

QString FabricaDaLinha();
QString ParametrosNumero();
// The box number settings and the next box number, in one round trip.
QString ParametrosNumeroReservando();
QString SequenciaNumeroCaixa();
QString ProximoNumeroCaixa();
QString SequenciaLoteEntrada();
QStringList InsereLoteEntrada();
QString LoteAnterior();
QString MarcaReprocessado();
QString IncluiContaCorrente();
QString VinculaEtiquetaInterna();
QString SequenciaProducaoAutomatica();
QString InsereProducaoAutomatica();
QString SomaLoteAbate();
QString SequenciaLoteEntradaLoteAbate();
QString PosicaoPrateleira();
QString LiberaPrateleira();
QString EstadoCancelando();
QString ApagaLoteEntrada();
QString EstadoNormal();
QString DesfazReprocessado();
QString ApagaMovimento();
// The print mark of the badge's slaughter records; with `segundaVia`, the second copy of those
// already printed.
QString MarcaRegistroAbate(bool segundaVia);
QString MarcaSegundaVia();
QString InsereSegundaVia();
QString DesmarcaSegundaVia();

db::Instrucoes catalogo();

} // namespace LabelJobRegistrationSql
