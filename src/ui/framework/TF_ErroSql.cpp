/*
 * Builds the named statements behind the error dialog: a query that takes the error text as its
 * one parameter and returns the column mensagem, two calls of database functions without
 * arguments, and a delete that empties the inconsistency table. catalogo gathers them in one list,
 * so a new statement has to be added there as well.
 */
#include "ui/framework/TF_ErroSql.h"

namespace TF_ErroSql {

db::Statement MensagemErro()
{
    return {QStringLiteral("TF_Erro.MensagemErro"),
            QStringLiteral(R"(select norax.pkg_erro_mensagem_erro(:1) mensagem)")};
}

db::Statement GravaInconsistencias()
{
    return db::Statement::libpq(
        QStringLiteral("TF_Erro.GravaInconsistencias"),
        QStringLiteral(R"(SELECT norax_fis.pkg_inconsistencia_contabil_grava_inconsistencia())"));
}

db::Statement ZeraInconsistencias()
{
    return db::Statement::libpq(
        QStringLiteral("TF_Erro.ZeraInconsistencias"),
        QStringLiteral(R"(SELECT norax_fis.pkg_inconsistencia_contabil_zera_inconsistencia())"));
}

db::Statement ApagaInconsistencias()
{
    return db::Statement::libpq(
        QStringLiteral("TF_Erro.ApagaInconsistencias"),
        QStringLiteral(R"(DELETE FROM norax_fis.inconsistencia_contabilizacao)"));
}

db::Statements catalogo()
{
    return {
        MensagemErro(),
        GravaInconsistencias(),
        ZeraInconsistencias(),
        ApagaInconsistencias(),
    };
}

} // namespace TF_ErroSql
