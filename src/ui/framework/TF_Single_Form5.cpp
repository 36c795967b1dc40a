/*
 * Gives a form its exit button, Escape shortcut and pop-up menu, and makes Enter move between
 * controls. An event filter on the whole application passes on only key presses meant for this
 * window's focused control; FormKeyPress then asks enterTargetOf what Enter means there and moves
 * the focus, moves a table's column or leaves the key alone. The filter lasts from constructor to
 * destructor.
 */
#include "TF_Single_Form5.h" // relative: lupdate, run without include paths, must see namespace ui

#include "ui/framework/BandedGrid.h"
#include "ui/framework/HandlerGuard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace ui {

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    B_Sair = addToolButton(QStringLiteral("B_Sair"), QString(), 0, 65);
    B_Sair->move(Panel_Separator_1->width(), B_Sair->y());
    connect(B_Sair, &QToolButton::clicked, this, guarded(this, [this] { B_SairClick(); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QString());
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(Qt::Key_Escape);
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // the shortcut works while the pop-up menu is closed
    connect(Sair1, &QAction::triggered, this, guarded(this, [this] { Sair1Click(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    // Keys go straight to the focused child, so the form has to watch the application to see them
    // first.
    qApp->installEventFilter(this);
    // Named with its class because the derived form's own widgets do not exist yet.
    TF_Single_Form5::traduzirMoldura();
}

void TF_Single_Form5::traduzirMoldura()
{
    TF_Global_Form5::traduzirMoldura();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

// Removed before the base classes are destroyed, so no event reaches a half-destroyed form.
TF_Single_Form5::~TF_Single_Form5() { qApp->removeEventFilter(this); }

void TF_Single_Form5::B_SairClick() { close(); }

// Goes through the button, so Escape does nothing while the button is disabled.
void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // FormShow is skipped when the window system shows the form again, as after minimizing.
    if (!event->spontaneous())
        runGuarded(this, [this] { FormShow(); });
}

bool TF_Single_Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Qt offers a key that a control ignores to its parents as well. Accepting only the focused
    // control handles each press once.
    if (widget->window() != this || widget != QApplication::focusWidget())
        return false;
    bool swallowed = false;
    runGuarded(this, [&] { swallowed = FormKeyPress(static_cast<QKeyEvent *>(event)); });
    return swallowed;
}

namespace {

enum class EnterTarget { Edit, DataGrid, PassThrough };

// What Enter means for the focused control: a memo or a banded grid (or an editor inside one)
// keep it, a plain table view moves its column, anything else moves to the next control.
EnterTarget enterTargetOf(QWidget *focused, QTableView **dataGrid)
{
    // Climbs from the focused control, so an editor inside a grid finds that grid. BandedGrid is
    // tested before QTableView, so it passes through even if it is a table view itself.
    for (QWidget *w = focused; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)
            || qobject_cast<BandedGrid *>(w))
            return EnterTarget::PassThrough;
        if (auto *table = qobject_cast<QTableView *>(w)) {
            *dataGrid = table;
            return EnterTarget::DataGrid;
        }
        if (qobject_cast<QAbstractItemView *>(w))
            return EnterTarget::PassThrough;
    }
    return EnterTarget::Edit;
}

// Moves along the visible columns in display order and wraps within the same row: with columns 0,
// 2, 1 on screen and 2 hidden, 0 goes to 1 and 1 back to 0.
void moveToNextColumn(QTableView *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    QList<int> visible; // logical columns in display order
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            visible << logical;
    }
    if (visible.isEmpty() || !grid->model())
        return;
    const QModelIndex current = grid->currentIndex();
    // Without a current cell, or with it in a hidden column, this is -1 and the next column is the
    // first visible one.
    const int at = current.isValid() ? int(visible.indexOf(current.column())) : -1;
    const int next = (at + 1 < visible.size()) ? visible[at + 1] : visible.first();
    const int row = current.isValid() ? current.row() : 0;
    grid->setCurrentIndex(grid->model()->index(row, next));
}

} // namespace

bool TF_Single_Form5::FormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QTableView *dataGrid = nullptr;
    switch (enterTargetOf(QApplication::focusWidget(), &dataGrid)) {
    case EnterTarget::Edit:
        focusNextChild();
        // Swallowed, so the control being left does not also act on Enter.
        return true;
    case EnterTarget::DataGrid:
        moveToNextColumn(dataGrid);
        // The column has moved, but the table still receives the key.
        return false;
    case EnterTarget::PassThrough:
        return false;
    }
    return false;
}

} // namespace ui
