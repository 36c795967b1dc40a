#pragma once

#include "ui/framework/Dialogs.h"

namespace ui {

// Dialogs shown as real message boxes over the active window, each through the modal-show service.
class QtDialogs : public Dialogs {
public:
    void warning(const QString &text) override;
    void information(const QString &text) override;
    void error(const QString &text) override;
    bool question(const QString &text) override;
    void standardMessage(const QString &text, int fontSize, bool errorSound) override;
};

} // namespace ui
