/*
 * Wraps a caller's SELECT as a subquery to sort its result by column position, and builds the
 * ascending and descending statement for each given search.
 */
#include "ui/framework/TF_PesquisaGlobalSql.h"

namespace TF_PesquisaGlobalSql {

db::Statement Ordenada(const QStringList &original, int coluna, bool descendente)
{
    // One arg call fills all three markers, so a %2 inside the caller's SQL is left alone.
    return {QStringLiteral("TF_PesquisaGlobal.Ordenada"),
            QStringLiteral(R"(SELECT T.* FROM (
%1
) T ORDER BY %2 %3)")
                .arg(original.join(u'\n'), QString::number(coluna),
                     descendente ? QStringLiteral("DESC") : QStringLiteral("ASC"))};
}

db::Statements catalogo(const QList<TF_PesquisaGlobal5ReportSql::Pesquisa> &pesquisas)
{
    db::Statements todas;
    for (const auto &p : pesquisas) {
        const QStringList original = p.sql.split(u'\n');
        for (const bool descendente : {false, true}) {
            const db::Statement ordenada = Ordenada(original, 2, descendente);
            // The suffix tells the two directions apart, as Ordenada gives both the same name.
            todas << db::Statement(
                ordenada.name() + u'.' + p.nome +
                    (descendente ? QStringLiteral(".Descendente") : QStringLiteral(".Ascendente")),
                ordenada.text());
        }
    }
    return todas;
}

} // namespace TF_PesquisaGlobalSql
