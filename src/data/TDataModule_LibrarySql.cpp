/*
 * Holds the fixed statements with which TDataModule_Library takes over or prepares a session.
 * DBSync reads the parameter rows and then deletes them; a connection the module opens gets the
 * role, the NLS settings and the company, in that order.
 */
#include "data/TDataModule_LibrarySql.h"

namespace TDataModule_LibrarySql {

db::Statement ParametrosSessao()
{
    // In LIKE the asterisks are ordinary characters and only % is a wildcard. The order matters
    // for duplicates, since paramValue returns the first match.
    return {QStringLiteral("TDataModule_Library.ParametrosSessao"),
            QStringLiteral(
                R"(select * from norax.norax_session where name like '*BDE*%' order by n_value)")};
}

db::Statement ApagaParametrosSessao()
{
    // The filter must stay the same as in ParametrosSessao, or rows would be deleted unread or
    // left behind.
    return {QStringLiteral("TDataModule_Library.ApagaParametrosSessao"),
            QStringLiteral(R"(delete from norax.norax_session where name like '*BDE*%')")};
}

db::Statement DefinePapel()
{
    return {QStringLiteral("TDataModule_Library.DefinePapel"),
            QStringLiteral(R"(SET ROLE NORAX_USER)")};
}

db::Statement DefineNls()
{
    return {QStringLiteral("TDataModule_Library.DefineNls"),
            QStringLiteral(R"(SELECT NORAX.SET_NLS_PARAMETERS())")};
}

db::Statement DefineEmpresa()
{
    return {QStringLiteral("TDataModule_Library.DefineEmpresa"),
            QStringLiteral(R"(SELECT NORAX.PKG_NORAX_SET_EMPRESA(:empresa))"),
            {{"empresa", db::FieldType::Float}}};
}

db::Statements catalogo()
{
    return {
        ParametrosSessao(), ApagaParametrosSessao(), DefinePapel(), DefineNls(), DefineEmpresa(),
    };
}

} // namespace TDataModule_LibrarySql
