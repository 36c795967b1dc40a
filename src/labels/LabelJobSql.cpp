#include "labels/LabelJobSql.h"

namespace LabelJobSql {

using T = db::FieldType;

QString EmpresaDaSessao()
{
    return QStringLiteral("SELECT norax.pkg_norax_get_empresa() AS empresa");
}

db::Instrucoes catalogo()
{
    const QString n = QStringLiteral("LabelJob.");
    return {
        db::consulta(n + "EmpresaDaSessao", EmpresaDaSessao()),
    };
}

} // namespace LabelJobSql
