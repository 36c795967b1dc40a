/*
 * Ties a recorder's lifetime to the global exception hook, so that tests can read what the guards
 * reported instead of facing a dialog.
 */
#include "ExceptionRecorder.h"

#include "ui/framework/ExceptionHook.h"

namespace uitest {

ExceptionRecorder::ExceptionRecorder()
{
    // The hook keeps a pointer to this object, so the recorder must stay where it was built.
    ui::ExceptionHook::install([this](QObject *sender, const std::exception &error) {
        messages << QString::fromUtf8(error.what());
        // A missing sender adds an empty name, which keeps both lists the same length and their
        // indexes matching.
        senders << (sender ? sender->objectName() : QString());
    });
}

ExceptionRecorder::~ExceptionRecorder() { ui::ExceptionHook::uninstall(); }

} // namespace uitest
