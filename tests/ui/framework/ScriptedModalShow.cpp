/*
 * Runs modal dialogs in tests without a nested event loop. Each window is recorded, shown and
 * passed to a handler chosen by class or taken from the queue, whose result closes it.
 * Construction and destruction swap the installed service, so overlapping instances must nest.
 */
#include "ScriptedModalShow.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace uitest {

ScriptedModalShow::ScriptedModalShow()
    : m_previous(ui::ModalShow::install(this))
{
}

ScriptedModalShow::~ScriptedModalShow() { ui::ModalShow::install(m_previous); }

void ScriptedModalShow::whenShown(const QString &className, Handler handler)
{
    m_byClass.append({className, std::move(handler)});
}

int ScriptedModalShow::exec(QDialog &dialog)
{
    const QString className = QString::fromLatin1(dialog.metaObject()->className());
    shownClasses << className;
    shownTitles << dialog.windowTitle();

    Handler handler;
    // There is no break, so the last matching entry wins and a later whenShown() overrides an
    // earlier one.
    for (const auto &entry : std::as_const(m_byClass))
        if (entry.first == className || className.endsWith(QStringLiteral("::") + entry.first))
            handler = entry.second;
    if (!handler && !m_handlers.empty()) {
        handler = std::move(m_handlers.front());
        m_handlers.pop_front();
    }

    // Turns null if the dialog is deleted while events run or by its handler; the reference must
    // not be used after that.
    QPointer<QDialog> guard(&dialog);
    dialog.setResult(0);
    dialog.show();
    QApplication::processEvents();
    if (!guard)
        return QDialog::Rejected;
    if (!dialog.isVisible()) // closed itself while being shown
        return dialog.result();

    int result = QDialog::Rejected;
    if (handler)
        result = handler(dialog);
    else
        ADD_FAILURE() << "unexpected modal window " << className.toStdString() << " \""
                      << dialog.windowTitle().toStdString() << "\"";
    if (!guard)
        return result;
    if (dialog.isVisible())
        dialog.done(result);
    QApplication::processEvents();
    return dialog.result();
}

} // namespace uitest
