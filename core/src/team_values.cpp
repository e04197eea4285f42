#include "rivlo/core/team_values.h"

#include "rivlo/core/numbers.h"

#include <cmath>
#include <string>

namespace rivlo::core {

std::array<int, kSkillGroupCount> groupRatings(PlayerNumbers numbers)
{
    std::array<int, kSkillGroupCount> ratings{};
    for (std::size_t g = 0; g < ratings.size(); ++g) {
        ratings[g] = numberOf(numbers, kSkillGroups[g].field);
    }
    return ratings;
}

GroupValue groupValue(int sum)
{
    GroupValue value;
    // Every step stays in single precision, as the bars and labels have always shown it.
    value.average = static_cast<float>(sum) / kTeamValueDivisor;
    const float percent = (value.average - 12.0f) * 100.0f / 7.0f;
    value.percent = static_cast<int>(std::lround(percent));
    return value;
}

std::string percentText(int percent)
{
    return numberText(percent) + " %";
}

} // namespace rivlo::core
