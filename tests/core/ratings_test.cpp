#include "rivlo/core/player_line.h"
#include "rivlo/core/ratings.h"
#include "test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <tuple>

namespace rivlo::core {
namespace {

using Ratings = std::array<int, kRatingCount>;

std::size_t indexOf(PlayerField field)
{
    return static_cast<std::size_t>(std::find(kRatingFields.begin(), kRatingFields.end(), field) -
                                    kRatingFields.begin());
}

// Every role with every overall.
class EveryRoleAndOverall : public ::testing::TestWithParam<std::tuple<std::size_t, int>>
{
protected:
    const RoleProfile& profile() const { return roleProfiles()[std::get<0>(GetParam())]; }
    int overall() const { return std::get<1>(GetParam()); }
    Ratings ratings() const
    {
        const auto made = ratingsFromOverall(profile(), overall());
        EXPECT_TRUE(made.has_value());
        return made.value_or(Ratings{});
    }
};

// The mean is as close to the overall as whole ratings allow: its distance |sum / 16 − overall|
// is the least that sixteen whole numbers from 12 to 19 can reach, which is 0 for every overall
// 12–19 (16 × overall is itself such a sum). So the sum must be exactly 16 × overall.
TEST_P(EveryRoleAndOverall, MeanIsTheOverallExactly)
{
    const Ratings r = ratings();
    EXPECT_EQ(std::accumulate(r.begin(), r.end(), 0), 16 * overall());
}

TEST_P(EveryRoleAndOverall, EachRatingIsWithinTwelveToNineteen)
{
    for (const int rating : ratings()) {
        EXPECT_GE(rating, 12);
        EXPECT_LE(rating, 19);
    }
}

// Own skills above the overall, the others below it, wherever the range leaves room for it; at
// 12 and 19 it leaves none and every rating is the overall.
TEST_P(EveryRoleAndOverall, OwnSkillsStandAboveTheOverallAndTheOthersBelow)
{
    const Ratings r = ratings();
    for (std::size_t i = 0; i < kRatingCount; ++i) {
        const std::string what = std::string(profile().role) + " " + std::string(fieldInfo(kRatingFields[i]).caption) +
                                 " at " + std::to_string(overall());
        if (overall() == 12 || overall() == 19) {
            EXPECT_EQ(r[i], overall()) << what;
        } else if (profile().isOwn(i)) {
            EXPECT_GT(r[i], overall()) << what;
        } else {
            EXPECT_LT(r[i], overall()) << what;
        }
    }
}

// Clamping and what it redistributes never turn a greater leaning into a lower rating.
TEST_P(EveryRoleAndOverall, AGreaterLeaningNeverGivesALowerRating)
{
    const Ratings r = ratings();
    for (std::size_t i = 0; i < kRatingCount; ++i) {
        for (std::size_t j = 0; j < kRatingCount; ++j) {
            if (profile().lean[i] > profile().lean[j]) {
                EXPECT_GE(r[i], r[j]) << profile().role << " " << fieldInfo(kRatingFields[i]).caption << " / "
                                      << fieldInfo(kRatingFields[j]).caption << " at " << overall();
            }
        }
    }
}

TEST_P(EveryRoleAndOverall, IsTheSameEveryTimeAndFillsTheTextsWithIt)
{
    const Ratings r = ratings();
    EXPECT_EQ(ratingsFromOverall(profile(), overall()), r);
    // From the role's text, as the window and the sheet give it.
    const RoleProfile* byRole = profileOfRole(profile().role);
    ASSERT_EQ(byRole, &profile());
    PlayerFields player;
    player.txtName = "Ugo";
    ASSERT_TRUE(setRatingsFromOverall(player, *byRole, overall()));
    for (std::size_t i = 0; i < kRatingCount; ++i) {
        EXPECT_EQ(textOf(player, kRatingFields[i]), std::to_string(r[i]));
    }
    EXPECT_EQ(player.txtName, "Ugo");
    EXPECT_TRUE(player.cboRuolo.empty()) << "only the ratings change";
}

INSTANTIATE_TEST_SUITE_P(Ratings, EveryRoleAndOverall,
                         ::testing::Combine(::testing::Range<std::size_t>(0, codes::kRoles.size()),
                                            ::testing::Range(12, 20)));

// Where the range leaves room on both sides (overall + lean within 12–19 for every rating), the
// ratings are the profile as written.
TEST(RatingsFromOverall, WithRoomOnBothSidesGiveTheProfileAsWritten)
{
    for (const RoleProfile& profile : roleProfiles()) {
        for (const int overall : {15, 16}) {
            Ratings expected{};
            for (std::size_t i = 0; i < kRatingCount; ++i) {
                expected[i] = overall + profile.lean[i];
            }
            EXPECT_EQ(ratingsFromOverall(profile, overall), expected) << profile.role << " " << overall;
        }
    }
}

// Worked by hand for a goalkeeper (Att Acc Vel Dri Res Equ Rea Pos Cur Ele Tes Tec Pas Pre Pot Dif
// leaning −3 +1 −1 −2 +1 +2 +3 +2 −2 +2 −1 −2 −1 −3 +1 +3):
//  - 13: the others must all be 12 (8 × 12 = 96), so the own skills share 208 − 96 = 112: all 14.
//  - 14: bounds 15–19 for the own skills, 12–13 for the others. Shift 0 gives 127 + 99 = 226,
//    too much; shift −1 gives own 15 15 15 16 15 15 15 16 (Acc Res Equ Rea Pos Ele Pot Dif: 122)
//    and others all 12 (96): 218. The 6 points missing go to those shift 0 would raise, greatest
//    leaning first: Reazione, Difesa (+3), Equilibrio, Positivo, Elevazione (+2), then of the −1s
//    (Velocità, Colpi di Testa, Passaggi) the first, Velocità.
//  - 18: the own skills are all 19 (152), the others share 288 − 152 = 136: all 17.
TEST(RatingsFromOverall, ClampsAndGivesWhatTheRangeTookToTheRatingsWithRoom)
{
    const RoleProfile& keeper = *profileOfRole("Portiere");
    EXPECT_EQ(ratingsFromOverall(keeper, 13),
              (Ratings{12, 14, 12, 12, 14, 14, 14, 14, 12, 14, 12, 12, 12, 12, 14, 14}));
    EXPECT_EQ(ratingsFromOverall(keeper, 14),
              (Ratings{12, 15, 13, 12, 15, 16, 17, 16, 12, 16, 12, 12, 12, 12, 15, 17}));
    EXPECT_EQ(ratingsFromOverall(keeper, 18),
              (Ratings{17, 19, 17, 17, 19, 19, 19, 19, 17, 19, 17, 17, 17, 17, 19, 19}));
    // The example's own words: a goalkeeper's Reazione above his Attacco, at every overall with room.
    for (int overall = 13; overall <= 18; ++overall) {
        const auto r = ratingsFromOverall(keeper, overall).value();
        EXPECT_GT(r[indexOf(PlayerField::cboReaz)], r[indexOf(PlayerField::cboAttacco)]) << overall;
    }
}

TEST(RatingsFromOverall, RefusesAnOverallOutsideTwelveToNineteen)
{
    const RoleProfile& striker = *profileOfRole("Centravanti");
    for (const int overall : {0, 11, 20, -12, 1000}) {
        EXPECT_FALSE(ratingsFromOverall(striker, overall).has_value()) << overall;
        PlayerFields player;
        player.cboAttacco = "16";
        const PlayerFields before = player;
        EXPECT_FALSE(setRatingsFromOverall(player, striker, overall));
        EXPECT_EQ(player, before);
    }
}

TEST(ProfileOfRole, TakesOnlyARoleOfTheListWrittenExactly)
{
    for (std::size_t r = 0; r < codes::kRoles.size(); ++r) {
        ASSERT_NE(profileOfRole(codes::kRoles[r]), nullptr) << codes::kRoles[r];
        EXPECT_EQ(profileOfRole(codes::kRoles[r])->role, codes::kRoles[r]);
    }
    for (const std::string_view other : {"", "terzino", "Portiere ", "Ala", "0"}) {
        EXPECT_EQ(profileOfRole(other), nullptr) << other;
    }
}

// The ratings made encode as a player line whose numbers carry them.
TEST(RatingsFromOverall, EncodeAsTheRatingsOfThePlayerLine)
{
    PlayerFields player;
    player.cboRuolo = "Trequartista";
    player.txtName = "Ugo";
    ASSERT_TRUE(setRatingsFromOverall(player, *profileOfRole(player.cboRuolo), 17));
    const auto encoded = EncodePlayer("1", player);
    ASSERT_FALSE(encoded.error.has_value());
    const auto decoded = DecodePlayer(encoded.numbers);
    for (const PlayerField field : kRatingFields) {
        EXPECT_EQ(textOf(decoded.fields, field), textOf(player, field)) << fieldInfo(field).caption;
    }
}

#ifndef __EMSCRIPTEN__
// The table of profiles in the file format's page, made here from the profiles themselves: a
// change to either that the other does not follow fails. (The browser build's tests run without
// the source tree; the other builds check it.)
TEST(RoleProfiles, AreTheTableOfTheFormatPage)
{
    std::string table = "| Rating |";
    std::string rule = "|---|";
    for (const RoleProfile& profile : roleProfiles()) {
        table += " " + std::string(profile.role) + " |";
        rule += "---|";
    }
    table += "\n" + rule + "\n";
    for (std::size_t i = 0; i < kRatingCount; ++i) {
        table += "| " + std::string(fieldInfo(kRatingFields[i]).caption) + " |";
        for (const RoleProfile& profile : roleProfiles()) {
            const int lean = profile.lean[i];
            table += (lean > 0 ? " +" : " \u2212") + std::to_string(lean > 0 ? lean : -lean) + " |";
        }
        table += "\n";
    }
    const std::string page = testing::readBytes(RIVLO_FORMAT_PAGE);
    EXPECT_NE(page.find("\n\n" + table + "\n"), std::string::npos) << "core/FORMAT.md should hold\n" << table;
}
#endif

} // namespace
} // namespace rivlo::core
