#include "TF_Global_Form5.h" // relative: lupdate, run without include paths, must see namespace ui

#include "ui/framework/HandlerGuard.h"
#include "ui/framework/OrganizaToolBar.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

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
    connect(this, &QWidget::windowTitleChanged, this, [this] { m_tituloProprio |= !m_definindoTitulo; });
    TF_Global_Form5::traduzirMoldura();
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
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
}

QToolButton *TF_Global_Form5::addToolButton(const QString &objectName, const QString &caption,
                                             int tag, int width, const QString &hint)
{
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
    confirmaEdicaoAntes(button);
    return button;
}

void TF_Global_Form5::confirmaEdicaoAntes(QAbstractButton *button)
{
    connect(button, &QAbstractButton::clicked, this, guarded(this, [this] { ConfirmaEdicao(); }));
}

void TF_Global_Form5::ConfirmaEdicao()
{
    // An open editor holds the focus inside its view's viewport.
    QWidget *editor = QApplication::focusWidget();
    if (!editor || !isAncestorOf(editor))
        return;
    QAbstractItemView *view = nullptr;
    for (QWidget *w = editor->parentWidget(); w && w != this; w = w->parentWidget()) {
        if (auto *v = qobject_cast<QAbstractItemView *>(w->parentWidget());
            v && v->viewport() == w) {
            view = v;
            break;
        }
    }
    if (!view)
        return;
    while (editor->parentWidget() != view->viewport()) // a composite editor: its outer widget
        editor = editor->parentWidget();
    if (view->indexWidget(view->currentIndex()) != editor)
        return; // a widget placed in a cell for good, not an editor
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(view->currentIndex());
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TF_Global_Form5::traduzirMoldura()
{
    if (m_tituloProprio)
        return;
    m_definindoTitulo = true;
    setWindowTitle(tr("<Inserir um Título>"));
    m_definindoTitulo = false;
}

void TF_Global_Form5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        traduzirMoldura();
        traduzir();
    }
    QDialog::changeEvent(event);
}

} // namespace ui
