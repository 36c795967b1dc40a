#include "ui/framework/TF_PesquisaGlobalSql.h"

namespace TF_PesquisaGlobalSql {

QStringList Ordenada(const QStringList &original, int coluna, bool descendente)
{
    QStringList ordenada{QStringLiteral("SELECT T.* FROM (")};
    ordenada << original;
    ordenada << QStringLiteral(") T ORDER BY %1 %2").arg(coluna).arg(descendente ? "DESC" : "ASC");
    return ordenada;
}

db::Instrucoes catalogo(const QList<TF_PesquisaGlobal5ReportSql::Pesquisa> &pesquisas)
{
    const QString n = QStringLiteral("TF_PesquisaGlobal.");
    db::Instrucoes todas;
    for (const auto &p : pesquisas) {
        const QStringList original = p.sql.split(u'\n');
        for (const bool descendente : {false, true})
            todas << db::consulta(n + p.nome + (descendente ? ".Descendente" : ".Ascendente"),
                                  Ordenada(original, 2, descendente).join(u'\n'));
    }
    return todas;
}

} // namespace TF_PesquisaGlobalSql
