#pragma once

#include "ui/framework/ModalShow.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <deque>
#include <functional>

namespace uitest {

// Modal show for tests: the dialog is shown (not modally, no event loop of its own), the next
// queued handler acts on it (clicks, types, inspects; it may open further modal windows, which
// take the following handlers), then the dialog is closed with the handler's result unless it
// closed itself. Installed while it lives.
class ScriptedModalShow : public ui::ModalShow {
public:
    // Returns the result to close the dialog with, when the handler left it open.
    using Handler = std::function<int(QDialog &dialog)>;

    ScriptedModalShow();
    ~ScriptedModalShow() override;

    // The handler of the next modal window, in order of showing.
    void then(Handler handler) { m_handlers.push_back(std::move(handler)); }
    // Handlers of one dialog class, used before the queue (for windows a test does not care
    // about in order, e.g. every TF_Erro).
    void whenShown(const QString &className, Handler handler);

    // Class names (metaObject) of the windows shown, in order, and their window titles.
    QStringList shownClasses;
    QStringList shownTitles;
    int pending() const { return int(m_handlers.size()); }

    int exec(QDialog &dialog) override;

private:
    std::deque<Handler> m_handlers;
    QList<QPair<QString, Handler>> m_byClass;
    ui::ModalShow *m_previous;
};

} // namespace uitest
