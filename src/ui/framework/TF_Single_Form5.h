#pragma once

#include "ui/framework/TF_Global_Form5.h"

class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;

namespace ui {

// The direct base of every screen: resizable, "&Sair" first on the toolbar, Esc through the
// pop-up menu item Sair1 (it clicks B_Sair, so Esc does whatever the button does), and the form
// sees every key first (KeyPreview) for Enter-key navigation.
//
// A screen derives from it, builds its controls on clientArea() in its constructor, adds toolbar
// buttons with addToolButton(), connects their signals through guarded(), and overrides
// FormShow()/B_SairClick()/FormKeyPress() calling the base first where it keeps the behaviour.
//
// Texts: the screen overrides traduzir() (see TF_Global_Form5) with every text it shows, written
// as tr("..."), and calls traduzir() at the end of its constructor. "&Sair", its tool tip and the
// Esc item translate themselves on a language change before the screen's traduzir() runs; the
// override calls no base version.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton *B_Sair;
    QMenu *PopupMenu3;
    QAction *Sair1;

    // Closes the screen (a modal screen ends with the result Rejected).
    virtual void B_SairClick();
    void Sair1Click();

protected:
    void traduzirMoldura() override;
    // Runs, inside the handler guard, every time the screen is shown.
    virtual void FormShow() {}
    // Every key press that reaches any control of this screen, before the control sees it.
    // Returns true when the key is swallowed. The base does the Enter-key navigation.
    virtual bool FormKeyPress(QKeyEvent *event);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ui
