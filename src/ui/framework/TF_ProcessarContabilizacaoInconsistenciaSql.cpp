/*
 * Provides the query for the inconsistencies sorted by DATA and ESPECIE, with the first 250
 * characters of the error text as descricao, the grid's last column.
 */
#include "ui/framework/TF_ProcessarContabilizacaoInconsistenciaSql.h"

namespace TF_ProcessarContabilizacaoInconsistenciaSql {

db::Statement Inconsistencias()
{
    return {QStringLiteral("TF_ProcessarContabilizacaoInconsistencia.Inconsistencias"),
            QStringLiteral(R"(select i.*,
substr(i.descricao_erro, 1, 250) descricao
from NORAX_FIS.INCONSISTENCIA_CONTABILIZACAO i
order by i.DATA, i.ESPECIE)")};
}

db::Statements catalogo()
{
    return {
        Inconsistencias(),
    };
}

} // namespace TF_ProcessarContabilizacaoInconsistenciaSql
