#include "MainSql.h"

namespace RoteiroMainSql {

const char *DefineEmpresa()
{
    return R"(SELECT norax.pkg_norax_set_empresa(1))";
}

QByteArray Idioma(int idioma)
{
    return R"(INSERT INTO norax.norax_session (name, c_value, n_value)
VALUES ('*BDE*LANGUAGE', ')" + QByteArray::number(idioma) + R"(', 1))";
}

db::Statements catalogo()
{
    return {
        db::Statement::libpq(QStringLiteral("conferencia-walkthrough.DefineEmpresa"), QString::fromUtf8(DefineEmpresa())),
        db::Statement::libpq(QStringLiteral("conferencia-walkthrough.Idioma"), QString::fromUtf8(Idioma(1))),
    };
}

} // namespace RoteiroMainSql
