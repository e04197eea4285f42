#include "rivlo/core/team_values.h"

#include <cmath>
#include <string>

namespace rivlo::core
{

const std::array<SkillGroupInfo, kSkillGroupCount>& skillGroupTable()
{
    static const std::array<SkillGroupInfo, kSkillGroupCount> table{{
        {SkillGroup::Speed, "Speed", PlayerField::cboVel},
        {SkillGroup::Offense, "Offense", PlayerField::cboAttacco},
        {SkillGroup::Defence, "Defence", PlayerField::cboDifesa},
        {SkillGroup::Power, "Power", PlayerField::cboPot},
        {SkillGroup::Tecnica, "Tecnica", PlayerField::cboTecn},
    }};
    return table;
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
    return std::to_string(percent) + " %";
}

}  // namespace rivlo::core
