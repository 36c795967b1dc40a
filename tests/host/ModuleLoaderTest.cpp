#include "ModuleLoader.h"

using namespace hosttest;

TEST(ModuleLoader, ExportsByNameWithCLinkage)
{
    EXPECT_NE(exportado<DBSyncFn>("DBSync"), nullptr);
    EXPECT_NE(exportado<LibExitFn>("LibExit"), nullptr);
    EXPECT_NE(modulo().resolve("Ex_F_ConferenciaFisicaRedespacho"), nullptr);
    // Nothing else of the module's code is visible to the host.
    EXPECT_EQ(modulo().resolve("_ZN6modulo6iniciaEv"), nullptr);
}

TEST(ModuleLoader, DBSyncAdoptsTheSessionAndLibExitReleases)
{
    HostConnection host;
    host.exec("INSERT INTO norax.norax_session (name, c_value, n_value) VALUES "
              "('*BDE*LANGUAGE', '2', 1), ('*BDE*USER NAME', 'estoque', 2), ('HOST', 'x', 3)");
    exportado<DBSyncFn>("DBSync")(nullptr, host.handle(), nullptr);
    EXPECT_EQ(host.scalar("SELECT string_agg(name, ',') FROM norax.norax_session"), "HOST");

    exportado<LibExitFn>("LibExit")();
    exportado<LibExitFn>("LibExit")(); // a second call finds nothing to destroy
    // The host's connection is its own: still open and usable.
    EXPECT_EQ(PQstatus(host.handle()), CONNECTION_OK);
    EXPECT_EQ(host.scalar("SELECT 'ok'"), "ok");
}

TEST(ModuleLoader, LibExitWithoutAnyEarlierCallThenDBSyncStillStarts)
{
    exportado<LibExitFn>("LibExit")();
    HostConnection host;
    host.exec("INSERT INTO norax.norax_session (name, c_value, n_value) "
              "VALUES ('*BDE*LANGUAGE', '3', 1)");
    exportado<DBSyncFn>("DBSync")(nullptr, host.handle(), nullptr);
    EXPECT_EQ(host.scalar("SELECT count(*) FROM norax.norax_session"), "0");
    exportado<LibExitFn>("LibExit")();
}

TEST(ModuleLoader, ErrorsOfDBSyncReachTheHost)
{
    HostConnection host;
    host.exec("ALTER VIEW norax.norax_session RENAME TO norax_session_fora");
    EXPECT_ANY_THROW(exportado<DBSyncFn>("DBSync")(nullptr, host.handle(), nullptr));
    host.exec("ALTER VIEW norax.norax_session_fora RENAME TO norax_session");
    exportado<LibExitFn>("LibExit")();
}
