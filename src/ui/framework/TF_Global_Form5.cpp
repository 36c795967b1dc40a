/*
 * Lays out a fixed-size dialog with a toolbar strip above a client area and keeps two things right
 * while it lives. Buttons grow with their captions and push their right-hand neighbours along, on
 * showing, on a layout request and on a language change. Clicks on registered buttons first write
 * the open cell editor to its model, so handlers read the value just typed. A window title set by
 * a screen replaces the placeholder for good.
 */
#include "TF_Global_Form5.h" // relative: lupdate, run without include paths, must see namespace ui

#include "ui/framework/BandedGrid.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/OrganizaBarraFerramentas.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// The palette colour shows only because autoFillBackground is on; the parent owns the panel.
QFrame *whitePanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : QDialog(parent)
{
    // Connected before the first placeholder is set: a title change made outside traduzirMoldura
    // marks the title as the screen's own.
    connect(this, &QWidget::windowTitleChanged, this, [this] { m_tituloProprio |= !m_definindoTitulo; });
    TF_Global_Form5::traduzirMoldura();
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // 37 is the strip's height: 5 for the margin, 30 for the button row and 2 for the line, which
    // leaves 210 for the client area.
    resize(398, 210 + 37);

    Panel_ToolBar = whitePanel(this, "Panel_ToolBar");
    Panel_ToolBar->setFixedHeight(37);
    Panel_TopToolBar = whitePanel(Panel_ToolBar, "Panel_TopToolBar");
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar1 = whitePanel(Panel_ToolBar, "ToolBar1");
    ToolBar1->setFixedHeight(30);
    Panel_Separator_1 = whitePanel(ToolBar1, "Panel_Separator_1");
    Panel_Separator_1->setGeometry(0, 0, 1, 30);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(2);

    auto *toolBarLayout = new QVBoxLayout(Panel_ToolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    toolBarLayout->addWidget(Panel_TopToolBar);
    toolBarLayout->addWidget(ToolBar1);
    toolBarLayout->addWidget(Bevel_Panel);

    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("clientArea"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(m_clientArea, 1);
    // A caption changed on a shown window asks ToolBar1, which has no layout, for a new one.
    ToolBar1->installEventFilter(this);
}

void TF_Global_Form5::fitToolButtons()
{
    QList<QToolButton *> buttons = ToolBar1->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    // Children come in creation order, not screen order; going from left to right, each button is
    // measured after those before it have pushed it.
    std::sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    int right = 0;
    for (QToolButton *button : std::as_const(buttons)) {
        QVariant designed = button->property("designedWidth");
        if (!designed.isValid()) {
            designed = button->width(); // the width the screen gave it, in any language
            button->setProperty("designedWidth", designed);
        }
        // A button designed 70 wide whose caption needs 90 gets 90 and pushes its neighbours by
        // 20. When a later caption needs only 60 it returns to 70, and the growth of -20 pulls
        // them back.
        const int width = std::max(designed.toInt(), button->sizeHint().width());
        const int growth = width - button->width();
        // isHidden is true only for a button hidden on purpose, so this also works before the
        // window is shown. A hidden button is resized but moves nothing.
        if (growth != 0 && !button->isHidden()) {
            // QRect::right() is x + width - 1, hence the + 1.
            const int edge = button->geometry().right() + 1;
            for (QObject *child : ToolBar1->children()) {
                auto *w = qobject_cast<QWidget *>(child);
                if (w && w != button && w->x() >= edge)
                    w->move(w->x() + growth, w->y());
            }
        }
        button->resize(width, button->height());
        if (!button->isHidden())
            right = std::max(right, button->geometry().right() + 1);
    }
    // The window keeps every button in sight.
    ToolBar1->setMinimumWidth(right);
}

bool TF_Global_Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ToolBar1 && event->type() == QEvent::LayoutRequest)
        fitToolButtons();
    return QDialog::eventFilter(watched, event);
}

void TF_Global_Form5::showEvent(QShowEvent *event)
{
    // By now the screen's constructor has set its captions, so the first display already has the
    // final widths.
    fitToolButtons();
    QDialog::showEvent(event);
}

QToolButton *TF_Global_Form5::addToolButton(const QString &objectName, const QString &caption,
                                             int tag, int width, const QString &hint)
{
    // Hidden children count too. With only the 1-pixel separator present the first button lands at
    // x = 1, and with a width of 70 the next one at 71.
    int right = 0;
    for (QObject *child : ToolBar1->children())
        if (child->isWidgetType())
            right = std::max(right, static_cast<QWidget *>(child)->geometry().right() + 1);
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus
    if (!hint.isEmpty())
        button->setToolTip(hint);
    button->setGeometry(right, 2, width, 26);
    setTag(button, tag);
    // Has to happen before the button is returned: Qt runs slots in connection order, so the
    // commit precedes the handlers the screen connects.
    confirmaEdicaoAntes(button);
    return button;
}

namespace {

// Commits an open cell editor when the mouse is released on the button, before the button
// emits clicked: a value the grid refuses then ends the click, and none of its handlers runs.
class ConfirmaAoSoltar : public QObject {
public:
    // The button is the filter's parent, so the filter goes away with it.
    ConfirmaAoSoltar(QAbstractButton *button, TF_Global_Form5 *form) : QObject(button), m_button(button), m_form(form) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_button || event->type() != QEvent::MouseButtonRelease || !m_button->isDown())
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left release inside the button becomes a click; dragging off it leaves the editor
        // open.
        if (mouse->button() != Qt::LeftButton || !m_button->rect().contains(mouse->position().toPoint()))
            return false;
        bool confirmou = true;
        runGuarded(m_form, [&] { confirmou = m_form->ConfirmaEdicao(); });
        if (confirmou)
            return false;
        // The button never sees the swallowed release, so it would stay drawn as pressed.
        m_button->setDown(false);
        return true;
    }

private:
    QAbstractButton *m_button;
    TF_Global_Form5 *m_form;
};

} // namespace

void TF_Global_Form5::confirmaEdicaoAntes(QAbstractButton *button)
{
    button->installEventFilter(new ConfirmaAoSoltar(button, this));
    // A click without the mouse (a shortcut, click()) commits here.
    connect(button, &QAbstractButton::clicked, this, guarded(this, [this] { ConfirmaEdicao(); }));
}

// Finds the editor through the keyboard focus, commits it through the cell's delegate and closes
// it. True also means that there was nothing to write.
bool TF_Global_Form5::ConfirmaEdicao()
{
    // An open editor holds the focus inside its view's viewport.
    QWidget *editor = QApplication::focusWidget();
    if (!editor || !isAncestorOf(editor))
        return true;
    QAbstractItemView *view = nullptr;
    // Climbs from the focused widget until a parent is an item view and the widget below it is
    // that view's viewport. A focused grid without an editor, or a field outside a grid, finds no
    // view.
    for (QWidget *w = editor->parentWidget(); w && w != this; w = w->parentWidget()) {
        if (auto *v = qobject_cast<QAbstractItemView *>(w->parentWidget());
            v && v->viewport() == w) {
            view = v;
            break;
        }
    }
    if (!view)
        return true;
    while (editor->parentWidget() != view->viewport()) // a composite editor: its outer widget
        editor = editor->parentWidget();
    const QModelIndex celula = view->currentIndex();
    if (view->indexWidget(celula) != editor)
        return true; // a widget placed in a cell for good, not an editor
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(celula);
    // The view listens to these delegate signals: commitData makes it write the editor's value to
    // the model, closeEditor removes the editor.
    emit delegate->commitData(editor);
    auto *grid = qobject_cast<BandedGrid *>(view);
    // Only a BandedGrid can report a refusal; for other views the commit counts as accepted.
    if (grid && grid->editRefused())
        return false;
    // A handler of the commit may have moved the focus, and the editor closed with it.
    if (view->indexWidget(celula) == editor)
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void TF_Global_Form5::traduzirMoldura()
{
    if (m_tituloProprio)
        return;
    // setWindowTitle emits windowTitleChanged before it returns, so the flag has to surround the
    // call.
    m_definindoTitulo = true;
    setWindowTitle(tr("<Inserir um Título>"));
    m_definindoTitulo = false;
}

void TF_Global_Form5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The frame goes first so that a screen's own caption for a frame control wins; the fit
        // comes last because it measures the new captions.
        traduzirMoldura();
        traduzir();
        fitToolButtons();
    }
    QDialog::changeEvent(event);
}

} // namespace ui
