#include "ui/framework/TF_ErroSql.h"

namespace TF_ErroSql {

QString MensagemErro()
{
    return QStringLiteral("select norax.pkg_erro_mensagem_erro(:1) mensagem");
}

QString GravaInconsistencias()
{
    return QStringLiteral("SELECT norax_fis.pkg_inconsistencia_contabil_grava_inconsistencia()");
}

QString ZeraInconsistencias()
{
    return QStringLiteral("SELECT norax_fis.pkg_inconsistencia_contabil_zera_inconsistencia()");
}

QString ApagaInconsistencias()
{
    return QStringLiteral("DELETE FROM norax_fis.inconsistencia_contabilizacao");
}

db::Instrucoes catalogo()
{
    const QString n = QStringLiteral("TF_Erro.");
    return {
        db::consulta(n + "MensagemErro", MensagemErro()),
        // Sent as they are, through the connection's execute.
        db::libpq(n + "GravaInconsistencias", GravaInconsistencias()),
        db::libpq(n + "ZeraInconsistencias", ZeraInconsistencias()),
        db::libpq(n + "ApagaInconsistencias", ApagaInconsistencias()),
    };
}

} // namespace TF_ErroSql
