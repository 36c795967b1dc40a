#pragma once

#include "HostConnection.h"
#include "TestDatabase.h"

#include <QLibrary>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

// The built module loaded the way the host loads it, and a host-side connection.
namespace hosttest {

using DBSyncFn = void (*)(void *, PGconn *, void *);
using LibExitFn = void (*)();

inline QLibrary &modulo()
{
    static QLibrary lib(QStringLiteral(CONFERENCIA_MODULE_PATH));
    if (!lib.isLoaded()) {
        lib.setLoadHints(QLibrary::PreventUnloadHint);
        if (!lib.load())
            throw std::runtime_error(lib.errorString().toStdString());
    }
    return lib;
}

template <class F>
F exportado(const char *nome)
{
    return reinterpret_cast<F>(modulo().resolve(nome));
}

using testsupport::HostConnection;

} // namespace hosttest
