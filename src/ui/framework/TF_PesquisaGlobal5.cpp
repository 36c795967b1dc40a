/*
 * Specialises the older search with a hidden ROWID column, the operator list from operadores() and
 * an optional initial order, then leaves the search itself to abrir.
 */
#include "ui/framework/TF_PesquisaGlobal5.h"

#include "ui/framework/TF_PesquisaGlobal5ReportSql.h"

namespace ui {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(db::Connection *database, QWidget *parent)
    : TF_PesquisaGlobal2(database, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    Variante variante;
    variante.filtroAtivo = false;
    variante.multipla = false;
    variante.ordenaPorTitulo = true;
    variante.usaStyle = true;
    variante.colunaOculta = QStringLiteral("ROWID");
    // The base constructor has already set its own variant and operators; these calls come later
    // and replace both.
    definirVariante(variante);
    definirOperadores(operadores());
}

bool TF_PesquisaGlobal5::Open(const QString &sql, int resultField, QVariant &result, int orderField,
                              pgStyle style, int defaultOperator, int defaultField)
{
    // Zero or less means no initial order.
    const QString orderBy = orderField > 0 ? TF_PesquisaGlobal5ReportSql::OrdenaPor(orderField) : QString();
    return abrir(sql, resultField, result, style, defaultOperator, defaultField, orderBy);
}

} // namespace ui
