#include "labels/ZplRenderer.h"

#include <gtest/gtest.h>

namespace {

TEST(ZplRenderer, Placeholder) { EXPECT_TRUE(labels::EhZpl("^XA^XZ")); }

} // namespace
