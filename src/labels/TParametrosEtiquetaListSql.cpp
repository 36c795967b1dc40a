#include "labels/TParametrosEtiquetaListSql.h"

namespace TParametrosEtiquetaListSql {

using T = db::FieldType;

QString ResolucaoImpressora()
{
    return QStringLiteral("SELECT b.RESOLUCAO_IMPRESSORA_ZEBRA "
                          "  FROM NORAX_pcp.parametro_balanca b "
                          " WHERE b.codigo_empresa = :codigo_empresa "
                          "   AND b.estacao = :estacao");
}

QString LayoutEtiqueta()
{
    return QStringLiteral("SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, "
                          "       L.LAYOUT_ETIQUETA_600dpi "
                          "  FROM NORAX_VEN.LAYOUT_EXP L "
                          " WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP "
                          "   AND L.NOVO_LAYOUT = 1");
}

db::Instrucoes catalogo()
{
    const QString n = QStringLiteral("TParametrosEtiquetaList.");
    return {
        db::consulta(n + "ResolucaoImpressora", ResolucaoImpressora(), {{"codigo_empresa", T::Integer}}),
        db::consulta(n + "LayoutEtiqueta", LayoutEtiqueta(), {{"ID_LAYOUT_EXP", T::Float}}),
    };
}

} // namespace TParametrosEtiquetaListSql
