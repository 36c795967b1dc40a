// Without a Qt application created by the host, the module refuses to start and touches nothing.
#include "ModuleLoader.h"

#include <QCoreApplication>

using namespace hosttest;

TEST(ModuleWithoutApplication, DBSyncRefusesAndLeavesTheRows)
{
    HostConnection host;
    host.exec("INSERT INTO norax.norax_session (name, c_value, n_value) "
              "VALUES ('*BDE*LANGUAGE', '3', 1)");
    testing::internal::CaptureStderr();
    exportado<DBSyncFn>("DBSync")(nullptr, host.handle(), nullptr);
    const std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_NE(erro.find("QApplication"), std::string::npos) << erro;
    EXPECT_EQ(host.scalar("SELECT count(*) FROM norax.norax_session"), "1");
    exportado<LibExitFn>("LibExit")();
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv); // a console host: no widgets possible
    return RUN_ALL_TESTS();
}
