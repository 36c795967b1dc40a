#pragma once

#include <QString>

namespace ui {

// The messages a screen shows: every screen asks this service instead of calling QMessageBox, so
// that a test can install a scripted one that records what was asked and answers it.
class Dialogs {
public:
    enum class Kind { Warning, Information, Error, Question, StandardMessage };

    virtual ~Dialogs() = default;

    // Modal message with the warning icon and an OK button.
    virtual void warning(const QString &text) = 0;
    // Modal message with the information icon and an OK button.
    virtual void information(const QString &text) = 0;
    // Modal message with the error icon and an OK button.
    virtual void error(const QString &text) = 0;
    // Modal confirmation with Yes and No; true for Yes.
    virtual bool question(const QString &text) = 0;
    // The large always-on-top operator message (TF_MensagemPadrao).
    virtual void standardMessage(const QString &text, int fontSize, bool errorSound) = 0;

    // The service in use: the installed one, or the one that shows real message boxes.
    static Dialogs &current();
    // Installs a service (not owned) and returns the previous one; nullptr goes back to the real one.
    static Dialogs *install(Dialogs *dialogs);
};

// Shorthand used by screens: dialogs().warning("...").
inline Dialogs &dialogs() { return Dialogs::current(); }

} // namespace ui
