/*
 * Supplies the two queries that read a session's company and current role, neither taking a bind,
 * and lists both in catalogo under their LabelJob names.
 */
#include "labels/LabelJobSql.h"

namespace LabelJobSql {

db::Statement EmpresaDaSessao()
{
    return {QStringLiteral("LabelJob.EmpresaDaSessao"),
            QStringLiteral(R"(SELECT norax.pkg_norax_get_empresa() AS empresa)")};
}

db::Statement PapelDaSessao()
{
    return {QStringLiteral("LabelJob.PapelDaSessao"),
            QStringLiteral(R"(SELECT current_user AS papel)")};
}

db::Statements catalogo()
{
    return {
        EmpresaDaSessao(),
        PapelDaSessao(),
    };
}

} // namespace LabelJobSql
