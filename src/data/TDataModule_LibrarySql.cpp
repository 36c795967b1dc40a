#include "data/TDataModule_LibrarySql.h"

namespace TDataModule_LibrarySql {

QString ParametrosSessao()
{
    return QStringLiteral("select * from norax.norax_session where name like '*BDE*%' order by n_value");
}

QString ApagaParametrosSessao()
{
    return QStringLiteral("delete from norax.norax_session where name like '*BDE*%'");
}

QString DefinePapel()
{
    return QStringLiteral("SET ROLE NORAX_USER");
}

QString DefineNls()
{
    return QStringLiteral("SELECT NORAX.SET_NLS_PARAMETERS()");
}

QString DefineEmpresa()
{
    return QStringLiteral("SELECT NORAX.PKG_NORAX_SET_EMPRESA(:empresa)");
}

db::Instrucoes catalogo()
{
    const QString n = QStringLiteral("TDataModule_Library.");
    return {
        db::consulta(n + "ParametrosSessao", ParametrosSessao()),
        db::consulta(n + "ApagaParametrosSessao", ApagaParametrosSessao()),
        db::consulta(n + "DefinePapel", DefinePapel()),
        db::consulta(n + "DefineNls", DefineNls()),
        db::consulta(n + "DefineEmpresa", DefineEmpresa(), {{"empresa", db::FieldType::Float}}),
    };
}

} // namespace TDataModule_LibrarySql
