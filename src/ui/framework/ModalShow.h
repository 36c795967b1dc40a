#pragma once

class QDialog;

namespace ui {

// Every modal exec() of the module goes through this service, so that a test can install a
// scripted one that acts on the window while it is "shown" and closes it with a result.
class ModalShow {
public:
    virtual ~ModalShow() = default;

    // Shows the dialog modally and returns its result (QDialog::Accepted, Rejected or a code of
    // the dialog's own) once it has closed.
    virtual int exec(QDialog &dialog) = 0;

    // The service in use: the installed one, or the one that runs QDialog::exec().
    static ModalShow &current();
    // Installs a service (not owned) and returns the previous one; nullptr goes back to the real one.
    static ModalShow *install(ModalShow *modalShow);
};

// Shows a dialog modally through the current service.
int showModal(QDialog &dialog);

} // namespace ui
