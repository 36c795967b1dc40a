#include "labels/LabelJobSql.h"

namespace LabelJobSql {

db::Statement EmpresaDaSessao()
{
    return {QStringLiteral("LabelJob.EmpresaDaSessao"),
            QStringLiteral(R"(SELECT norax.pkg_norax_get_empresa() AS empresa)")};
}

db::Statements catalogo()
{
    return {
        EmpresaDaSessao(),
    };
}

} // namespace LabelJobSql
