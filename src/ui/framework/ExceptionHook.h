#pragma once

#include <exception>
#include <functional>

class QObject;

namespace ui {

// Where an exception that escapes an event handler ends: the module's start-up installs the
// exception dialog (TF_Erro::Translate) and uninstalls it at shut-down.
class ExceptionHook {
public:
    using Handler = std::function<void(QObject *sender, const std::exception &error)>;

    static void install(Handler handler);
    static void uninstall();
    static bool installed();

    // Hands the error to the installed hook; without one, shows its raw message through Dialogs.
    // Never throws: a failure of the hook itself falls back to the raw message too.
    static void handle(QObject *sender, const std::exception &error) noexcept;
};

} // namespace ui
