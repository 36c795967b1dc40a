#include "labels/ConnectionPoolSql.h"

namespace ConnectionPoolSql {

using T = db::FieldType;

db::Statement DefineEmpresa()
{
    return {QStringLiteral("ConnectionPool.DefineEmpresa"),
            QStringLiteral(R"(SELECT norax.pkg_norax_set_empresa(:empresa))"),
            {{"empresa", T::Float}}};
}

db::Statement DefinePapel()
{
    return {QStringLiteral("ConnectionPool.DefinePapel"),
            QStringLiteral(R"(SELECT set_config('role', :papel, false))")};
}

db::Statements catalogo()
{
    return {
        DefinePapel(),
        DefineEmpresa(),
    };
}

} // namespace ConnectionPoolSql
