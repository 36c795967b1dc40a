#pragma once

#include <QDialog>

class QAbstractButton;
class QEvent;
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

    // A flat toolbar button in ToolBar1, appended at the right; OrganizaBarraFerramentas orders by tag.
    // `width` is its width at least: a longer caption (another language) widens it and moves the
    // controls to its right along.
    // Its click first writes a cell still being edited (ConfirmaEdicao), then runs the handlers
    // the screen connects.
    QToolButton *addToolButton(const QString &objectName, const QString &caption, int tag,
                               int width = 70, const QString &hint = QString());

    // Writes the cell editor still open in a grid of this window into its model and closes it,
    // as leaving the cell would. Buttons take no focus, so without it a value typed into a cell
    // and followed by a click on a button would never reach the data. False when the grid
    // refused the value (its message given): the editor, if still open, stays.
    bool ConfirmaEdicao();
    // Makes `button` (a grid's own "+"/"-" button, say) run ConfirmaEdicao before the handlers
    // connected after this call; a mouse click whose value the grid refused goes no further.
    void confirmaEdicaoAntes(QAbstractButton *button);

protected:
    // Sets every text the screen shows in the current language. A screen calls it at the end of
    // its constructor; it runs again when the application's language changes.
    //
    // The frame's own texts (the "<Inserir um Título>" placeholder, TF_Single_Form5's "&Sair"
    // button, its tool tip and the Esc menu item) are not part of it: the base classes set them
    // again on their own just before traduzir() runs, so an override sets only the screen's
    // texts and needs to call no base version (calling TF_Single_Form5::traduzir() is harmless:
    // it does nothing). A screen that gives B_Sair a caption of its own sets it in its override.
    virtual void traduzir() {}
    // The frame's own texts in the current language; a frame class that adds texts overrides it
    // and calls its base first. Runs on LanguageChange before traduzir().
    virtual void traduzirMoldura();
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitToolButtons();

    QWidget *m_clientArea;
    bool m_tituloProprio = false; // a screen set its own title: the placeholder is gone for good
    bool m_definindoTitulo = false;
};

} // namespace ui
