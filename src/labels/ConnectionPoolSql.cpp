#include "labels/ConnectionPoolSql.h"

namespace ConnectionPoolSql {

using T = db::FieldType;

QString DefineEmpresa()
{
    return QStringLiteral("SELECT norax.pkg_norax_set_empresa(:empresa)");
}

db::Instrucoes catalogo()
{
    const QString n = QStringLiteral("PoolConexoes.");
    return {
        db::consulta(n + "DefineEmpresa", DefineEmpresa(), {{"empresa", T::Float}}),
    };
}

} // namespace ConnectionPoolSql
