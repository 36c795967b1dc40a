#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace ui {

// How the older search dialogs show their search panel; the report dialog always offers it.
enum class pgStyle { pgSingle, pgWordSearch };

// What a caller sets on TF_PesquisaGlobal5Report before Open. Reset to these defaults when the
// dialog is created, after a confirmed result was collected, on any other close and when opening
// fails: a caller sets them anew before every call.
struct TParametrosPesquisa {
    QString Sql;                     // the SELECT, without a trailing semicolon
    QVariant ResultField = 1;        // multiple selection: 0-based column returned per ticked row
    QVariant DefaultField = 2;       // 1-based search column preselected
    QVariant DefaultOperator = 3;    // 1-based comparison preselected (3 = "Contendo")
    QString nomeCampoAtivo;          // column of the active flag; empty = decided from the text
    pgStyle Style = pgStyle::pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;
    // Captions shown for the statement's columns, in statement order, in the user's language;
    // a column without one shows its name. The search still works on the column names.
    QStringList titulos;

    void reset() { *this = TParametrosPesquisa(); }
};

} // namespace ui
