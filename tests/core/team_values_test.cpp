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

// Worked by hand: average = sum / 22, percentage = (average - 12) * 100 / 7, to the nearest.
//   23 x 12 = 276: 12.545454… -> 0.545454 * 100 / 7 = 7.79 -> 8 (the lowest a full roster gives)
//   23 x 19 = 437: 19.863636… -> 7.863636 * 100 / 7 = 112.34 -> 112 (the highest)
//   22 x 19 = 418: 19 exactly -> 100; 22 x 12 = 264: 12 exactly -> 0 (22 players fill the bar)
//   11 x 19 + 12 x 12 = 353: 16.045454… -> 57.79 -> 58
//   345: 15.681818… -> 52.60 -> 53; 0 (no rating read): 0 -> -171.43 -> -171
INSTANTIATE_TEST_SUITE_P(Rosters, GroupValueCase,
                         ::testing::Values(Sum{276, 12.545454f, 8, "8 %"}, Sum{437, 19.863636f, 112, "112 %"},
                                           Sum{418, 19.0f, 100, "100 %"}, Sum{264, 12.0f, 0, "0 %"},
                                           Sum{353, 16.045454f, 58, "58 %"}, Sum{345, 15.681818f, 53, "53 %"},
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
