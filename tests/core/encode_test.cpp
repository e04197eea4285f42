#include "rivlo/core/player_line.h"

#include <gtest/gtest.h>

namespace rivlo::core {
namespace {

TEST(EncodePlayer, AllFieldsEmpty)
{
    const auto r = EncodePlayer("1", {});
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.line, "p1=-2140143616,0,0,");
}

} // namespace
} // namespace rivlo::core
