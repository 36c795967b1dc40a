#include "MainSql.h"

namespace RoteiroMainSql {

const char *DefineEmpresa()
{
    return "SELECT norax.pkg_norax_set_empresa(1)";
}

QByteArray Idioma(int idioma)
{
    return "INSERT INTO norax.norax_session (name, c_value, n_value) "
           "VALUES ('*BDE*LANGUAGE', '" + QByteArray::number(idioma) + "', 1)";
}

db::Instrucoes catalogo()
{
    return {
        db::libpq(QStringLiteral("conferencia-walkthrough.DefineEmpresa"), QString::fromUtf8(DefineEmpresa())),
        db::libpq(QStringLiteral("conferencia-walkthrough.Idioma"), QString::fromUtf8(Idioma(1))),
    };
}

} // namespace RoteiroMainSql
