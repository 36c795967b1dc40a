#include "KeyboardUser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace uitest {

bool KeyboardUser::clicaCelula(QAbstractItemView &grid, const QModelIndex &celula)
{
    // A user works in the window in front (a dialog closed just before may have left another).
    if (!grid.window()->isActiveWindow()) {
        grid.window()->activateWindow();
        (void)QTest::qWaitForWindowActive(grid.window());
    }
    grid.scrollTo(celula);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(celula).center());
    QApplication::processEvents();
    return grid.currentIndex() == celula;
}

QWidget *KeyboardUser::editorAberto(QAbstractItemView &grid)
{
    QWidget *foco = QApplication::focusWidget();
    return foco && grid.viewport()->isAncestorOf(foco) ? foco : nullptr;
}

QWidget *KeyboardUser::digitaSemSair(QAbstractItemView &grid, const QModelIndex &celula,
                                       const QString &texto)
{
    if (!clicaCelula(grid, celula))
        return nullptr;
    QTest::keyClick(&grid, Qt::Key_F2);
    QWidget *editor = editorAberto(grid);
    if (!editor)
        return nullptr;
    if (auto *linha = qobject_cast<QLineEdit *>(editor))
        linha->selectAll();
    QTest::keyClicks(editor, texto);
    return editor;
}

void KeyboardUser::tecla(QAbstractItemView &grid, int tecla)
{
    QWidget *alvo = editorAberto(grid);
    QTest::keyClick(alvo ? alvo : &grid, Qt::Key(tecla));
    QApplication::processEvents();
}

void KeyboardUser::clica(QAbstractButton &botao)
{
    QTest::mouseClick(&botao, Qt::LeftButton);
    QApplication::processEvents();
}

} // namespace uitest
