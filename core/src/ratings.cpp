#include "rivlo/core/ratings.h"

#include "rivlo/core/numbers.h"

#include <algorithm>
#include <numeric>

namespace rivlo::core {
namespace {

// clang-format off
// Each role's eight own skills lean +3, +3, +2, +2, +2, +1, +1, +1 and its eight other ratings
// −1, −1, −1, −2, −2, −2, −3, −3: eight and eight, because for an overall of 13 every other
// rating must be 12 and for 18 every own skill 19, and only eight and eight then still give a
// mean of exactly 13 and 18 (eight at 14 and eight at 12; eight at 19 and eight at 17).
//
//                                   Att Acc Vel Dri Res Equ Rea Pos Cur Ele Tes Tec Pas Pre Pot Dif
constexpr std::array<RoleProfile, codes::kRoles.size()> kProfiles{{
    {"Portiere",                 {{-3, +1, -1, -2, +1, +2, +3, +2, -2, +2, -1, -2, -1, -3, +1, +3}}},
    {"Terzino",                  {{-3, +2, +3, -1, +2, +1, +1, -1, +1, -2, -2, -1, +2, -3, -2, +3}}},
    {"Difensore Centrale",       {{-3, -1, -1, -3, +1, +2, +2, +1, -2, +2, +3, -2, -1, -2, +1, +3}}},
    {"Centrocampista Difensivo", {{-3, -1, -1, -2, +3, +2, +1, +2, -2, -1, +1, +1, +2, -3, -2, +3}}},
    {"Centrocampista Laterale",  {{-1, +2, +3, +1, +3, -2, -1, +1, +2, -3, -3, +1, +2, -1, -2, -2}}},
    {"Trequartista",             {{+2, +1, -1, +2, -2, -2, -1, +1, +2, -2, -3, +3, +3, +1, -1, -3}}},
    {"Attaccante Laterale",      {{+2, +2, +3, +3, -1, -2, -2, -1, +2, -2, -3, +1, +1, +1, -1, -3}}},
    {"Centravanti",              {{+3, +1, -1, -1, -2, +1, +1, -3, -2, +2, +2, -1, -2, +3, +2, -3}}},
}};
// clang-format on

// What every profile promises ratingsFromOverall(), checked when the program is compiled.
constexpr bool profilesAreSound()
{
    for (std::size_t r = 0; r < kProfiles.size(); ++r) {
        const RoleProfile& profile = kProfiles[r];
        if (profile.role != codes::kRoles[r]) {
            return false;
        }
        int sum = 0;
        std::size_t own = 0;
        for (const std::int8_t lean : profile.lean) {
            if (lean == 0 || lean < kLowestRating - kHighestRating || lean > kHighestRating - kLowestRating) {
                return false;
            }
            sum += lean;
            own += lean > 0 ? 1 : 0;
        }
        if (sum != 0 || own != kRatingCount / 2) {
            return false;
        }
    }
    return true;
}
static_assert(profilesAreSound(), "a role profile is not in the role list's order, or its leanings do not balance");

struct Bounds
{
    int low = kLowestRating;
    int high = kHighestRating;
};

} // namespace

std::span<const RoleProfile, codes::kRoles.size()> roleProfiles()
{
    return kProfiles;
}

const RoleProfile* profileOfRole(std::string_view role)
{
    const auto it =
        std::find_if(kProfiles.begin(), kProfiles.end(), [role](const RoleProfile& p) { return p.role == role; });
    return it == kProfiles.end() ? nullptr : &*it;
}

std::optional<std::array<int, kRatingCount>> ratingsFromOverall(const RoleProfile& profile, int overall)
{
    if (overall < kLowestRating || overall > kHighestRating) {
        return std::nullopt;
    }
    const int target = overall * static_cast<int>(kRatingCount);

    // Own skills above the overall, the others below; where that cannot hold (12 and 19) the range
    // alone, which the sum then fills with the overall everywhere.
    std::array<Bounds, kRatingCount> bounds{};
    int lowest = 0;
    int highest = 0;
    for (std::size_t i = 0; i < kRatingCount; ++i) {
        bounds[i] = profile.isOwn(i) ? Bounds{overall + 1, kHighestRating} : Bounds{kLowestRating, overall - 1};
        lowest += bounds[i].low;
        highest += bounds[i].high;
    }
    if (lowest > target || highest < target) {
        bounds.fill(Bounds{});
    }

    const auto at = [&](std::size_t i, int shift) {
        return std::clamp(overall + profile.lean[i] + shift, bounds[i].low, bounds[i].high);
    };
    const auto sumAt = [&](int shift) {
        int sum = 0;
        for (std::size_t i = 0; i < kRatingCount; ++i) {
            sum += at(i, shift);
        }
        return sum;
    };
    // Far enough either way that every rating stands at a bound.
    constexpr int kReach = 2 * (kHighestRating - kLowestRating);
    int shift = -kReach;
    while (shift < kReach && sumAt(shift + 1) <= target) {
        ++shift;
    }

    std::array<int, kRatingCount> ratings{};
    for (std::size_t i = 0; i < kRatingCount; ++i) {
        ratings[i] = at(i, shift);
    }
    int missing = target - sumAt(shift);
    // The ratings the next shift would raise, greatest leaning first; a stable sort keeps the
    // fields' order among equal ones.
    std::array<std::size_t, kRatingCount> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return profile.lean[a] > profile.lean[b]; });
    for (const std::size_t i : order) {
        if (missing == 0) {
            break;
        }
        if (at(i, shift + 1) > ratings[i]) {
            ++ratings[i];
            --missing;
        }
    }
    return ratings;
}

bool setRatingsFromOverall(PlayerFields& player, const RoleProfile& profile, int overall)
{
    const auto ratings = ratingsFromOverall(profile, overall);
    if (!ratings) {
        return false;
    }
    for (std::size_t i = 0; i < kRatingCount; ++i) {
        textOf(player, kRatingFields[i]) = numberText((*ratings)[i]);
    }
    return true;
}

} // namespace rivlo::core
