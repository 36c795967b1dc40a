#pragma once

#include "db/Statement.h"

#include <QStringList>

// The statements of a label's registration (LabelJobRegistration): the box number, the lot entry and
// what goes with it, the slaughter lots, the shelf position, the cancellation, the slaughter-record
// print mark and the second copy. The sequences are names, bound to RotinasBanco's nextval.
namespace LabelJobRegistrationSql {

db::Statement FabricaDaLinha();
db::Statement ParametrosNumero();
// The box number settings and the next box number, in one round trip.
db::Statement ParametrosNumeroReservando();
db::Statement SequenciaNumeroCaixa();
db::Statement ProximoNumeroCaixa();
db::Statement SequenciaLoteEntrada();
db::Statement InsereLoteEntrada();
db::Statement LoteAnterior();
db::Statement MarcaReprocessado();
db::Statement IncluiContaCorrente();
db::Statement VinculaEtiquetaInterna();
db::Statement SequenciaProducaoAutomatica();
db::Statement InsereProducaoAutomatica();
db::Statement SomaLoteAbate();
db::Statement SequenciaLoteEntradaLoteAbate();
db::Statement PosicaoPrateleira();
db::Statement LiberaPrateleira();
db::Statement EstadoCancelando();
db::Statement ApagaLoteEntrada();
db::Statement EstadoNormal();
db::Statement DesfazReprocessado();
db::Statement ApagaMovimento();
// The print mark of the badge's slaughter records; with `segundaVia`, the second copy of those
// already printed.
db::Statement MarcaRegistroAbate(bool segundaVia);
db::Statement MarcaSegundaVia();
db::Statement InsereSegundaVia();
db::Statement DesmarcaSegundaVia();

db::Statements catalogo();

} // namespace LabelJobRegistrationSql
