/*
 * Adapts the inherited row search to a call that returns one column. abrir fills
 * parametrosPesquisa, sets the order, runs the inherited Open and picks the column from the row it
 * returns; Open is the same path without an order.
 */
#include "ui/framework/TF_PesquisaGlobal2.h"

namespace ui {

const QStringList &TF_PesquisaGlobal2::operadores2()
{
    static const QStringList list{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
    return list;
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(db::Connection *database, QWidget *parent)
    : TF_PesquisaGlobal5Report(database, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    Variante variante;
    variante.filtroAtivo = false;
    variante.multipla = false;
    variante.ordenaPorTitulo = true;
    variante.usaStyle = true;
    definirVariante(variante);
    definirOperadores(operadores2());
}

bool TF_PesquisaGlobal2::abrir(const QString &sql, int resultField, QVariant &result, pgStyle style,
                               int defaultOperator, int defaultField, const QString &orderBy)
{
    result = QVariant();
    // Clears what an earlier search left before the new values go in.
    parametrosPesquisa.reset();
    parametrosPesquisa.Sql = sql;
    parametrosPesquisa.Style = style;
    parametrosPesquisa.DefaultOperator = defaultOperator;
    parametrosPesquisa.DefaultField = defaultField;
    definirOrdenacao(orderBy);
    const std::optional<QStringList> linha = TF_PesquisaGlobal5Report::Open();
    // The order is for this call only; the next search must not inherit it.
    definirOrdenacao(QString());
    // No row chosen, or a column outside 1 to the row's size, leaves result null. With four
    // columns, 4 reads element 3 and 5 fails.
    if (!linha || resultField < 1 || resultField > linha->size())
        return false;
    result = linha->at(resultField - 1);
    return true;
}

bool TF_PesquisaGlobal2::Open(const QString &sql, int resultField, QVariant &result, pgStyle style,
                              int defaultOperator, int defaultField)
{
    return abrir(sql, resultField, result, style, defaultOperator, defaultField, QString());
}

} // namespace ui
