#pragma once

// A player's sixteen ratings from one overall rating and his role. Each role has a profile: for
// every rating how far above (its own skills) or below (the others) the overall it leans. The
// profiles are written once, here, and the window, `rivlo-dat import` and the documentation's
// table all take them from roleProfiles().

#include "rivlo/core/codes.h"
#include "rivlo/core/player.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rivlo::core {

inline constexpr int kLowestRating = fields::kRatingRule.low;                                       // 12
inline constexpr int kHighestRating = kLowestRating + static_cast<int>(codes::kRatings.size()) - 1; // 19
inline constexpr std::size_t kRatingCount = 16;

// The sixteen rating fields, in player-line order: the order of a profile's leanings.
inline constexpr std::array<PlayerField, kRatingCount> kRatingFields{
    PlayerField::cboAttacco, PlayerField::cboAcc,   PlayerField::cboVel,   PlayerField::cboDribbl,
    PlayerField::cboRes,     PlayerField::cboEquil, PlayerField::cboReaz,  PlayerField::cboPosit,
    PlayerField::cboCurv,    PlayerField::cboElev,  PlayerField::cboTesta, PlayerField::cboTecn,
    PlayerField::cboPass,    PlayerField::cboPrec,  PlayerField::cboPot,   PlayerField::cboDifesa,
};

// One role's profile: `lean[i]` is how many points rating kRatingFields[i] stands above (positive:
// one of the role's own skills) or below (negative: one of the others) the overall, where the
// range 12–19 leaves room for it. Every rating leans one way or the other, none is 0; the
// leanings add up to 0, so that an overall with room on both sides gives the profile as it is.
struct RoleProfile
{
    std::string_view role; // the role's item in the list, "Portiere"
    std::array<std::int8_t, kRatingCount> lean;

    constexpr bool isOwn(std::size_t rating) const { return lean[rating] > 0; }
};

// The profiles of the eight roles, in the order of the role list.
std::span<const RoleProfile, codes::kRoles.size()> roleProfiles();

// The profile of a role's item written exactly ("Portiere"); nullptr for any other text, the
// empty one included.
const RoleProfile* profileOfRole(std::string_view role);

// The sixteen ratings, in kRatingFields' order, of a player of `profile` whose overall is
// `overall`; nullopt when the overall is not 12–19. The same profile and overall always give the
// same ratings. The rule:
//  - The sum is 16 × overall, so the mean is the overall itself: the closest whole ratings can
//    come to it (it is always reachable, since 16 × 12 to 16 × 19 are all sums of ratings 12–19).
//  - For an overall 13–18 every own skill is above the overall and every other rating below it.
//    At 12 and 19 that leaves no room: all sixteen are the overall.
//  - Within that, each rating is overall + lean + t, held to its bounds (own skills overall + 1 to
//    19, the others 12 to overall − 1), with one whole shift t for all sixteen: the largest t whose
//    sum does not exceed 16 × overall. What the sum still lacks is added one point each to the
//    ratings that t + 1 would raise, the greatest leanings first (among equal ones, the first in
//    kRatingFields' order). So what clamping takes from one rating goes to the others that still
//    have room, and a greater leaning never gives a lower rating.
std::optional<std::array<int, kRatingCount>> ratingsFromOverall(const RoleProfile& profile, int overall);

// Sets the sixteen rating texts of `player` ("12" to "19") from `overall` by `profile`; false,
// and nothing changes, when the overall is not 12–19.
bool setRatingsFromOverall(PlayerFields& player, const RoleProfile& profile, int overall);

} // namespace rivlo::core
