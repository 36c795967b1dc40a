#pragma once

#include "db/Statement.h"

#include <QStringList>

#include <optional>

// The statement the search dialog (TF_PesquisaGlobal5Report) wraps around its caller's: the
// caller's rows as T, the condition on the chosen column, the active-flag filter and the order.
namespace TF_PesquisaGlobal5ReportSql {

// The caller's statement unfiltered, with the marker lines the condition goes between and the
// order (`ordem` empty: none).
db::Statement ConsultaBase(const QString &sql, const QString &ordem);
QString OrdenaPor(int coluna); // the result's column, from 1
QString SemCondicao();
QString Condicao(const QString &comparacao);
// The active flag: the active rows, or the inactive ones.
QString FiltroAtivo(const QString &campo, bool ativos);
// The base statement's lines with `condicao` in place of any earlier one, followed by the
// active-flag line where the dialog shows that filter (an empty line when both kinds are shown).
db::Statement ComCondicao(QStringList linhas, const QString &condicao, const std::optional<QString> &filtro);

// A caller's search statement as the catalogue wraps it: its name, its text and one result
// column as the dataset names it.
struct Pesquisa {
    QString nome;
    QString sql;
    QString coluna;
};
// Every wrapping of the callers' search statements: each operator in each case mode, the
// active-flag filters and the order.
db::Statements catalogo(const QList<Pesquisa> &pesquisas);

} // namespace TF_PesquisaGlobal5ReportSql
