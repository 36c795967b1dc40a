/*
 * Supplies the query that sets a session's company through a database function, with the company
 * bound as a float.
 */
#include "labels/PoolConexoesSql.h"

namespace PoolConexoesSql {

using T = db::FieldType;

db::Statement DefineEmpresa()
{
    return {QStringLiteral("PoolConexoes.DefineEmpresa"),
            QStringLiteral(R"(SELECT norax.pkg_norax_set_empresa(:empresa))"),
            {{"empresa", T::Float}}};
}

db::Statements catalogo()
{
    return {
        DefineEmpresa(),
    };
}

} // namespace PoolConexoesSql
