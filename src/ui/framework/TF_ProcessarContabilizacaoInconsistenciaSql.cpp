#include "ui/framework/TF_ProcessarContabilizacaoInconsistenciaSql.h"

namespace TF_ProcessarContabilizacaoInconsistenciaSql {

QString Inconsistencias()
{
    return QStringLiteral("select i.*,\n"
                          "substr(i.descricao_erro, 1, 250) descricao\n"
                          "from NORAX_FIS.INCONSISTENCIA_CONTABILIZACAO i\n"
                          "order by i.DATA, i.ESPECIE");
}

db::Instrucoes catalogo()
{
    return {db::consulta(QStringLiteral("TF_ProcessarContabilizacaoInconsistencia.Inconsistencias"),
                         Inconsistencias())};
}

} // namespace TF_ProcessarContabilizacaoInconsistenciaSql
