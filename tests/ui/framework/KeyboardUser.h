#pragma once

#include <QModelIndex>
#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QWidget;

namespace uitest {

// A user at the keyboard and the mouse on a real grid: every step goes through QTest events on
// the widgets, never through the model, so the paths where typed data gets lost are the ones
// exercised.
class KeyboardUser {
public:
    // Clicks the cell with the mouse; returns false when the cell did not become current.
    static bool clicaCelula(QAbstractItemView &grid, const QModelIndex &celula);
    // Clicks the cell, opens its editor with F2 and types `texto` over what it held. The editor
    // stays open; returns it (null when none opened).
    static QWidget *digitaSemSair(QAbstractItemView &grid, const QModelIndex &celula, const QString &texto);
    // The editor open in the grid, or null.
    static QWidget *editorAberto(QAbstractItemView &grid);
    // A key in the open editor (Enter, an arrow), or on the grid when none is open.
    static void tecla(QAbstractItemView &grid, int tecla);
    // A click on a button, as on a toolbar: buttons take no focus, the editor stays open.
    static void clica(QAbstractButton &botao);
};

} // namespace uitest
