/*
 * Hands out the installed dialog service or, while none is installed, a shared QtDialogs created
 * on first use.
 */
#include "ui/framework/Dialogs.h"

#include "ui/framework/QtDialogs.h"

namespace ui {

namespace {
Dialogs *installedDialogs = nullptr;
}

Dialogs &Dialogs::current()
{
    if (installedDialogs)
        return *installedDialogs;
    static QtDialogs real;
    return real;
}

Dialogs *Dialogs::install(Dialogs *dialogs)
{
    Dialogs *previous = installedDialogs;
    installedDialogs = dialogs;
    return previous;
}

} // namespace ui
