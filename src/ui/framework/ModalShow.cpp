/*
 * Routes modal dialogs through a replaceable service kept in one file-wide pointer, which is null
 * while the real one is in use.
 */
#include "ui/framework/ModalShow.h"

#include <QDialog>

namespace ui {

namespace {

class QtModalShow : public ModalShow {
public:
    int exec(QDialog &dialog) override { return dialog.exec(); }
};

ModalShow *installedModalShow = nullptr;

} // namespace

ModalShow &ModalShow::current()
{
    if (installedModalShow)
        return *installedModalShow;
    static QtModalShow real;
    return real;
}

ModalShow *ModalShow::install(ModalShow *modalShow)
{
    // The previous pointer is returned raw, so passing it back to install() restores it.
    ModalShow *previous = installedModalShow;
    installedModalShow = modalShow;
    return previous;
}

int showModal(QDialog &dialog) { return ModalShow::current().exec(dialog); }

} // namespace ui
