/*
 * Checks that refusals and errors stop the caller while ok, question and warning do not, and that
 * the test process has a core application only.
 */
#include "conference/model/Outcome.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

// The models' tests run without a window: no widget application exists in this process.
TEST(ModelTests, RunWithoutAWidgetApplication)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // The cast also gives null for a null pointer, so the assertion above has to come first.
    EXPECT_EQ(qobject_cast<QGuiApplication *>(QCoreApplication::instance()), nullptr);
}

TEST(Outcome, StopsOnlyOnRefusalsAndErrors)
{
    EXPECT_FALSE(model::Outcome::ok().stops());
    EXPECT_TRUE(model::Outcome::ok().isOk());
    EXPECT_TRUE(model::Outcome::refused("x", "CAMPO").stops());
    EXPECT_EQ(model::Outcome::refused("x", "CAMPO").field, "CAMPO");
    EXPECT_TRUE(model::Outcome::error("x").stops());
    EXPECT_FALSE(model::Outcome::question("x").stops());
    EXPECT_FALSE(model::Outcome::warning("x").stops());
}
