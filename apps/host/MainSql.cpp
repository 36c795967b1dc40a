#include "MainSql.h"

namespace MainSql {

const char *EsquemaInstalado()
{
    return R"(SELECT to_regclass('norax.norax_session') IS NOT NULL)";
}

const char *InsereParametroSessao()
{
    return R"(INSERT INTO norax.norax_session (name, c_value, n_value) VALUES ($1, $2, $3))";
}

const char *DefineEmpresa()
{
    return R"(SELECT norax.pkg_norax_set_empresa($1::numeric))";
}

db::Statements catalogo()
{
    return {
        db::Statement::libpq(QStringLiteral("conferencia-host.EsquemaInstalado"), QString::fromUtf8(EsquemaInstalado())),
        db::Statement::libpq(QStringLiteral("conferencia-host.InsereParametroSessao"),
                  QString::fromUtf8(InsereParametroSessao())),
        db::Statement::libpq(QStringLiteral("conferencia-host.DefineEmpresa"), QString::fromUtf8(DefineEmpresa())),
    };
}

} // namespace MainSql
