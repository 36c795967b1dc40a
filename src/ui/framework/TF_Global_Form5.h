#pragma once

#include <QDialog>

class QFrame;
class QToolButton;

namespace ui {

// The frame every screen shares: a white toolbar strip across the top (a 5-pixel margin, the
// button row ToolBar1 and a bottom line) over the client area that descendants fill.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QWidget *ToolBar1;
    QFrame *Panel_Separator_1;
    QFrame *Bevel_Panel;

    // Where descendants put their controls (give it a layout).
    QWidget *clientArea() const { return m_clientArea; }

    // A flat toolbar button in ToolBar1, appended at the right; OrganizaToolBar orders by tag.
    QToolButton *addToolButton(const QString &objectName, const QString &caption, int tag,
                               int width = 70, const QString &hint = QString());

private:
    QWidget *m_clientArea;
};

} // namespace ui
