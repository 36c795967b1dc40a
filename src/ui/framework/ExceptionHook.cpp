#include "ui/framework/ExceptionHook.h"

#include "db/Error.h"
#include "ui/framework/Dialogs.h"

#include <QString>
#include <QtGlobal>

namespace ui {

namespace {

ExceptionHook::Handler &hook()
{
    static ExceptionHook::Handler handler;
    return handler;
}

void showRaw(const std::exception &error) noexcept
{
    try {
        dialogs().error(QString::fromUtf8(error.what()));
    } catch (...) {
        // The log names the failed statement; the user's message never does.
        const auto *banco = dynamic_cast<const db::Error *>(&error);
        if (banco && !banco->statement().isEmpty())
            qWarning("%s [SQL: %s]", error.what(), qPrintable(banco->statement()));
        else
            qWarning("%s", error.what());
    }
}

} // namespace

void ExceptionHook::install(Handler handler) { hook() = std::move(handler); }

void ExceptionHook::uninstall() { hook() = nullptr; }

bool ExceptionHook::installed() { return static_cast<bool>(hook()); }

void ExceptionHook::handle(QObject *sender, const std::exception &error) noexcept
{
    // A copy, so that a hook that uninstalls itself while it runs stays alive until it returns.
    Handler handler = hook();
    if (!handler) {
        showRaw(error);
        return;
    }
    try {
        handler(sender, error);
    } catch (...) {
        showRaw(error);
    }
}

} // namespace ui
