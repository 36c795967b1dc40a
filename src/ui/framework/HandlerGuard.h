#pragma once

#include "db/Abort.h"
#include "ui/framework/ExceptionHook.h"

#include <QCoreApplication>

#include <stdexcept>
#include <utility>

class QObject;

namespace ui {

// Runs an event handler so that no exception reaches Qt's event loop: the silent stop of an
// action (db::Abort) ends the handler quietly, any other exception goes to the exception hook.
template <class F>
void runGuarded(QObject *sender, F &&handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (const db::Abort &) {
    } catch (const std::exception &error) {
        ExceptionHook::handle(sender, error);
    } catch (...) {
        ExceptionHook::handle(
            sender, std::runtime_error(QCoreApplication::translate("HandlerGuard", "Erro desconhecido.").toStdString()));
    }
}

// A slot for connect(): runs the handler inside the guard. Any signal may feed it, its arguments
// are not passed on (capture what the handler needs).
template <class F>
auto guarded(QObject *sender, F handler)
{
    return [sender, handler = std::move(handler)]() mutable { runGuarded(sender, handler); };
}

// A slot for connect() that calls a member function without arguments inside the guard.
template <class T>
auto guarded(T *object, void (T::*method)())
{
    return [object, method]() { runGuarded(object, [&] { (object->*method)(); }); };
}

} // namespace ui
