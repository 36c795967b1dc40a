// The module's exports, by name and with C linkage. A host calls DBSync once it is connected,
// Ex_F_ConferenciaFisicaRedespacho any number of times, and LibExit before it stops; it never
// unloads the library. Errors raised outside a screen's event loop reach the caller as C++
// exceptions.
#include "data/TDataModule_Library.h"
#include "host/Modulo.h"
#include "ui/framework/ModuleObjects.h"
#include "ui/framework/TF_Erro.h"

#include <libpq-fe.h>

#define CONFERENCIA_EXPORT extern "C" __attribute__((visibility("default")))

// Adopts the host's open connection and its session parameters, and installs the exception hook.
CONFERENCIA_EXPORT void DBSync(void * /*ignorado*/, PGconn *handle, void * /*ignorado*/)
{
    if (!modulo::inicia())
        return;
    ui::F_Erro->installAsExceptionHook();
    DataModule_Library->DBSync(handle);
}

// Destroys the module-wide objects.
CONFERENCIA_EXPORT void LibExit()
{
    modulo::finaliza();
}
