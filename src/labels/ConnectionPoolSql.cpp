#include "labels/ConnectionPoolSql.h"

namespace ConnectionPoolSql {

using T = db::FieldType;

db::Statement DefineEmpresa()
{
    return {QStringLiteral("ConnectionPool.DefineEmpresa"),
            QStringLiteral(R"(SELECT norax.pkg_norax_set_empresa(:empresa))"),
            {{"empresa", T::Float}}};
}

db::Statements catalogo()
{
    return {
        DefineEmpresa(),
    };
}

} // namespace ConnectionPoolSql
