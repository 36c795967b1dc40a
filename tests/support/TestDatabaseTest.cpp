#include "TestDatabase.h"

#include <gtest/gtest.h>

// Each test process works on its own clone of the template, so tests never see each other's rows.
TEST(TestDatabase, ProcessWorksOnItsOwnClone)
{
    EXPECT_EQ(testsupport::scalar("SELECT current_database()"), testsupport::databaseName());
    EXPECT_NE(testsupport::databaseName(), qEnvironmentVariable("CONFERENCIA_TEST_TEMPLATE"));
    testsupport::exec("CREATE TABLE only_here (id int)");
    EXPECT_EQ(testsupport::scalar("SELECT count(*) FROM only_here"), "0");
}
