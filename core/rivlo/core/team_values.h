// The team values: how strong a roster is in five skill groups.
#pragma once

#include "rivlo/core/player_line.h"

#include <array>
#include <string>
#include <string_view>

namespace rivlo::core {

// The five groups, always processed in this order (top row of the values frame first).
enum class SkillGroup {
    Speed,
    Offense,
    Defence,
    Power,
    Tecnica,
};

inline constexpr int kSkillGroupCount = 5;

struct SkillGroupInfo
{
    SkillGroup group;
    std::string_view caption; // the caption of the group's row
    PlayerField field;        // the rating field the group reads
};

inline constexpr std::array<SkillGroupInfo, kSkillGroupCount> kSkillGroups{{
    {SkillGroup::Speed, "Speed", PlayerField::cboVel},
    {SkillGroup::Offense, "Offense", PlayerField::cboAttacco},
    {SkillGroup::Defence, "Defence", PlayerField::cboDifesa},
    {SkillGroup::Power, "Power", PlayerField::cboPot},
    {SkillGroup::Tecnica, "Tecnica", PlayerField::cboTecn},
}};

constexpr const std::array<SkillGroupInfo, kSkillGroupCount>& skillGroupTable()
{
    return kSkillGroups;
}

// The rating one player adds to each group, in the order of the groups, read from its numbers as
// the window shows it ("12" to "19").
std::array<int, kSkillGroupCount> groupRatings(PlayerNumbers numbers);

// The divisor of every group sum: the constant 22, not the number of player lines.
inline constexpr float kTeamValueDivisor = 22.0f;
// The bars run from 12 to 20.
inline constexpr int kTeamValueBarMinimum = 12;
inline constexpr int kTeamValueBarMaximum = 20;

struct GroupValue
{
    float average = 0.0f; // group sum / 22 in single precision: the bar's value
    int percent = 0;      // (average - 12) * 100 / 7, rounded to the nearest whole number
};

// One group's value from the sum of its ratings over the roster.
GroupValue groupValue(int sum);

// The percentage label's text: the number, a space and the percent sign ("68 %").
std::string percentText(int percent);

} // namespace rivlo::core
