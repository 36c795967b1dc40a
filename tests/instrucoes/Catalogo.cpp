/*
 * Joins the statement lists of the companion files into one list, built afresh on each call and
 * returned by value, so that tests can go through the statements without knowing the units.
 */
#include "Catalogo.h"

#include "apps/host/MainSql.h"
#include "apps/walkthrough/MainSql.h"
#include "conference/ReciboConferenciaSql.h"
#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalheSql.h"
#include "conference/TF_ConferenciaFisicaRedespachoDetalheSql.h"
#include "conference/TF_ConferenciaFisicaRedespachoImprimeEtiquetaSql.h"
#include "conference/TF_ConferenciaFisicaRedespachoLiberarSql.h"
#include "conference/TF_ConferenciaFisicaRedespachoSql.h"
#include "data/RotinasBancoSql.h"
#include "data/TDataModule_LibrarySql.h"

namespace catalogo {

db::Instrucoes todas()
{
    db::Instrucoes todas;
    // A new companion file needs its include above and its catalogo() here, or its statements stay
    // out of the tests. Repeated names are kept, which lets the uniqueness test find them.
    for (const db::Instrucoes &parte : {
             TF_ConferenciaFisicaRedespachoSql::catalogo(),
             TF_ConferenciaFisicaRedespachoComprasDetalheSql::catalogo(),
             TF_ConferenciaFisicaRedespachoDetalheSql::catalogo(),
             TF_ConferenciaFisicaRedespachoLiberarSql::catalogo(),
             TF_ConferenciaFisicaRedespachoImprimeEtiquetaSql::catalogo(),
             ReciboConferenciaSql::catalogo(),
             RotinasBancoSql::catalogo(),
             TDataModule_LibrarySql::catalogo(),
             MainSql::catalogo(),
             RoteiroMainSql::catalogo(),
         })
        todas += parte;
    return todas;
}

} // namespace catalogo
