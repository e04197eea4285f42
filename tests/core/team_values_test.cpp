#include "rivlo/core/team_values.h"

#include <gtest/gtest.h>

namespace rivlo::core {
namespace {

struct Sum
{
    int sum;
    float average;
    int percent;
    const char* label;
};

class GroupValueCase : public ::testing::TestWithParam<Sum> {};

TEST_P(GroupValueCase, AveragesOver22AndRounds)
{
    const auto value = groupValue(GetParam().sum);
    EXPECT_FLOAT_EQ(value.average, GetParam().average);
    EXPECT_EQ(value.percent, GetParam().percent);
    EXPECT_EQ(percentText(value.percent), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Rosters, GroupValueCase,
                         ::testing::Values(Sum{23 * 12, 276.0f / 22.0f, 8, "8 %"},  // all 12: 12.545…
                                           Sum{23 * 16, 368.0f / 22.0f, 68, "68 %"}, // all 16: 16.727…
                                           Sum{23 * 19, 437.0f / 22.0f, 112, "112 %"},
                                           Sum{345, 345.0f / 22.0f, 53, "53 %"}, // 15.681…
                                           Sum{0, 0.0f, -171, "-171 %"}));

TEST(SkillGroups, ReadTheirRatingsInTheOrderOfTheRows)
{
    const auto& table = skillGroupTable();
    EXPECT_EQ(table[0].caption, "Speed");
    EXPECT_EQ(table[0].field, PlayerField::cboVel);
    EXPECT_EQ(table[1].field, PlayerField::cboAttacco);
    EXPECT_EQ(table[2].field, PlayerField::cboDifesa);
    EXPECT_EQ(table[3].field, PlayerField::cboPot);
    EXPECT_EQ(table[4].caption, "Tecnica");
    EXPECT_EQ(table[4].field, PlayerField::cboTecn);
}

} // namespace
} // namespace rivlo::core
