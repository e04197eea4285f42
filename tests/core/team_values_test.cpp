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

class GroupValueCase : public ::testing::TestWithParam<Sum>
{
};

TEST_P(GroupValueCase, AveragesOver22AndRounds)
{
    const auto value = groupValue(GetParam().sum);
    EXPECT_FLOAT_EQ(value.average, GetParam().average);
    EXPECT_EQ(value.percent, GetParam().percent);
    EXPECT_EQ(percentText(value.percent), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Rosters, GroupValueCase,
                         ::testing::Values(Sum{23 * 12, 276.0f / 22.0f, 8, "8 %"},   // all 12: 12.545…
                                           Sum{23 * 16, 368.0f / 22.0f, 68, "68 %"}, // all 16: 16.727…
                                           Sum{23 * 19, 437.0f / 22.0f, 112, "112 %"},
                                           Sum{345, 345.0f / 22.0f, 53, "53 %"}, // 15.681…
                                           Sum{0, 0.0f, -171, "-171 %"}));

// The example line at index 14 rates Velocità 19, Attacco 17, Difesa 17, Potenza Tiro 19 and
// Tecnica 14; a first number with a height code below 7 changes none of them.
TEST(GroupRatings, ReadEachGroupsRatingFromTheNumbersInTheOrderOfTheRows)
{
    EXPECT_EQ(groupRatings({-1509677419, -1477767790, -1402655683}), (std::array<int, 5>{19, 17, 17, 19, 14}));
    EXPECT_EQ(groupRatings({0, 0, 0}), (std::array<int, 5>{12, 12, 12, 12, 12}));
    EXPECT_EQ(groupRatings({0, -1, -1}), (std::array<int, 5>{19, 19, 19, 19, 19}));
}

} // namespace
} // namespace rivlo::core
