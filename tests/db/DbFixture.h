#pragma once

#include "db/Connection.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

// A test with a connection of its own to this process's database; each test rebuilds the
// tables it uses in its SetUp.
class DbTest : public ::testing::Test
{
protected:
    void SetUp() override { conn.open(testsupport::conninfo()); }

    db::Connection conn;
};
