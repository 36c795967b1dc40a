#include "labels/PoolConexoesSql.h"

namespace PoolConexoesSql {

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

} // namespace PoolConexoesSql
