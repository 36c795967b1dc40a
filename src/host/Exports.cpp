// The module's exports, by name and with C linkage. A host calls DBSync once it is connected,
// Ex_F_ConferenciaFisicaRedespacho any number of times, and LibExit before it stops; it never
// unloads the library. Errors raised outside a screen's event loop reach the caller as C++
// exceptions.
#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "data/RotinasBanco.h"
#include "data/TDataModule_Library.h"
#include "host/Modulo.h"
#include "ui/framework/Dialogs.h"
#include "ui/framework/ModalShow.h"
#include "ui/framework/ModuleObjects.h"
#include "ui/framework/TF_Erro.h"

#include <QCoreApplication>
#include <QDateTime>
#include <libpq-fe.h>

#include <memory>

#define CONFERENCIA_EXPORT extern "C" __attribute__((visibility("default")))

// Adopts the host's open connection and its session parameters, and installs the exception hook.
CONFERENCIA_EXPORT void DBSync(void * /*ignorado*/, PGconn *handle, void * /*ignorado*/)
{
    if (!modulo::inicia())
        return;
    ui::F_Erro->installAsExceptionHook();
    DataModule_Library->DBSync(handle);
}

// Opens the main screen "Conferência Física de Suprimentos", a new instance on every call.
// Modal: only when the server's clock and this computer's are within 3 hours of each other; the
// screen is destroyed before the call returns. Non-modal: shown at once, no clock check.
CONFERENCIA_EXPORT void Ex_F_ConferenciaFisicaRedespacho(void * /*ignorado*/, bool Modal)
{
    if (!modulo::inicia())
        return;
    // A screen that fails to open never becomes the main-screen reference; the error reaches
    // the host.
    auto tela = std::make_unique<TF_ConferenciaFisicaRedespacho>();
    if (!Modal) {
        modulo::adotaTelaNaoModal(tela.get());
        tela.release()->showMaximized();
        return;
    }
    const QDateTime servidor = DataServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modulo::relogiosConferem(servidor, local)) {
        ui::dialogs().warning(QCoreApplication::translate(
            "Exports", "Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    tela->setWindowState(tela->windowState() | Qt::WindowMaximized);
    ui::showModal(*tela);
}

// Destroys the module-wide objects.
CONFERENCIA_EXPORT void LibExit()
{
    modulo::finaliza();
}
