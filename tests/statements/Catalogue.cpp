/*
 * Joins the statement lists that the units' catalogo() functions return into one list, built anew
 * on each call. StatementsTest has the server prepare each entry, and StatementGuardTest checks
 * the names written in companion files under src/ against it. A unit takes part only once its
 * header is included here and its catalogo() stands in the loop below.
 */
#include "Catalogue.h"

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
#include "labels/LabelJobPrintingSql.h"
#include "labels/LabelJobRegistrationSql.h"
#include "labels/LabelJobSql.h"
#include "labels/LabelJobChecksSql.h"
#include "labels/LabelParametersSql.h"
#include "labels/ConnectionPoolSql.h"
#include "labels/LayoutSandboxSql.h"
#include "labels/TParametrosEtiquetaListSql.h"
#include "ui/framework/TF_ErroSql.h"
#include "ui/framework/TF_PesquisaGlobal5ReportSql.h"
#include "ui/framework/TF_PesquisaGlobalSql.h"
#include "ui/framework/TF_ProcessarContabilizacaoInconsistenciaSql.h"

namespace catalogue {

db::Statements all()
{
    // The search dialogs' wrappings, around the statements the screens search with.
    namespace Compras = TF_ConferenciaFisicaRedespachoComprasDetalheSql;
    // Both search catalogues at the end of the loop take this same list, so a search added here is
    // wrapped by each of them.
    const QList<TF_PesquisaGlobal5ReportSql::Pesquisa> searches = {
        {QStringLiteral("Material"), Compras::PesquisaMaterial(0), QStringLiteral("Nome")},
        {QStringLiteral("Unidade"), Compras::PesquisaUnidade(), QStringLiteral("Código")},
    };
    db::Statements statements;
    // Order matters little: a cached-update statement finds its dataset's select by name across
    // the whole list. Names must be unique over all the parts, and also once caseName has turned
    // each character other than an ASCII letter or digit into '_': "A.B" and "A_B" would both
    // become the test case A_B.
    for (const db::Statements &part : {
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
             LabelJobSql::catalogo(),
             LabelJobPrintingSql::catalogo(),
             LabelJobRegistrationSql::catalogo(),
             LabelJobChecksSql::catalogo(),
             LabelParametersSql::catalogo(),
             ConnectionPoolSql::catalogo(),
             LayoutSandboxSql::catalogo(),
             TParametrosEtiquetaListSql::catalogo(),
             TF_ErroSql::catalogo(),
             TF_ProcessarContabilizacaoInconsistenciaSql::catalogo(),
             TF_PesquisaGlobalSql::catalogo(searches),
             TF_PesquisaGlobal5ReportSql::catalogo(searches),
         })
        statements += part;
    return statements;
}

} // namespace catalogue
