#include "labels/TParametrosEtiquetaListSql.h"

namespace TParametrosEtiquetaListSql {

using T = db::FieldType;

db::Statement ResolucaoImpressora()
{
    return {QStringLiteral("TParametrosEtiquetaList.ResolucaoImpressora"),
            QStringLiteral(R"(SELECT b.RESOLUCAO_IMPRESSORA_ZEBRA
  FROM NORAX_pcp.parametro_balanca b
 WHERE b.codigo_empresa = :codigo_empresa
   AND b.estacao = :estacao)"),
            {{"codigo_empresa", T::Integer}}};
}

db::Statement LayoutEtiqueta()
{
    return {QStringLiteral("TParametrosEtiquetaList.LayoutEtiqueta"),
            QStringLiteral(R"(SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi,
       L.LAYOUT_ETIQUETA_600dpi
  FROM NORAX_VEN.LAYOUT_EXP L
 WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP
   AND L.NOVO_LAYOUT = 1)"),
            {{"ID_LAYOUT_EXP", T::Float}}};
}

db::Statements catalogo()
{
    return {
        ResolucaoImpressora(),
        LayoutEtiqueta(),
    };
}

} // namespace TParametrosEtiquetaListSql
