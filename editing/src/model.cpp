#include "rivlo/editing/model.h"

#include "rivlo/core/text.h"

#include <algorithm>
#include <charconv>

namespace rivlo::editing {

namespace {

constexpr std::array<std::string_view, kControlCount> kControlNames{
    "txtSquadra", "txtAbbr",   "txtID",      "txtIntro",  "txtName",    "txtNum",    "txtAlt",    "txtEta",
    "Text1",      "Text2",     "Text3",      "txtOffset", "cboOutSide", "cboColBar", "cboStlBar", "cboColCap",
    "cboCapelli", "cboRuolo",  "cboAttacco", "cboAcc",    "cboVel",     "cboDribbl", "cboRes",    "cboEquil",
    "cboReaz",    "cboFisico", "cboPelle",   "cboPiede",  "cboScarpa",  "cboPosit",  "cboCurv",   "cboElev",
    "cboTesta",   "cboTecn",   "cboPass",    "cboPrec",   "cboPot",     "cboDifesa", "listDat",   "cmdUpDate",
    "cmdNext",    "cmdValori", "cmdApri",    "cmdSave",   "cmdNew",     "cmdEsci",
};

constexpr std::array<TeamValueRow, core::kSkillGroupCount> kTeamValueRows{{
    {core::SkillGroup::Speed, "pbSpeed", "lblPcSp", &WindowModel::pbSpeed, &WindowModel::lblPcSp,
     &WindowModel::totSpeed},
    {core::SkillGroup::Offense, "pbAtt", "lblPcAtt", &WindowModel::pbAtt, &WindowModel::lblPcAtt, &WindowModel::totAtt},
    {core::SkillGroup::Defence, "pbDif", "lblPcDif", &WindowModel::pbDif, &WindowModel::lblPcDif, &WindowModel::totDif},
    {core::SkillGroup::Power, "pbPot", "lblPcPot", &WindowModel::pbPot, &WindowModel::lblPcPot, &WindowModel::totPot},
    {core::SkillGroup::Tecnica, "pbTec", "lblPcTec", &WindowModel::pbTec, &WindowModel::lblPcTec, &WindowModel::totTec},
}};

// The model's text of a control, or nullptr for controls without one.
std::string* textField(WindowModel& model, Control control)
{
    switch (control) {
    case Control::txtSquadra:
        return &model.txtSquadra;
    case Control::txtAbbr:
        return &model.txtAbbr;
    case Control::txtID:
        return &model.txtID;
    case Control::txtIntro:
        return &model.txtIntro;
    case Control::Text1:
        return &model.Text1;
    case Control::Text2:
        return &model.Text2;
    case Control::Text3:
        return &model.Text3;
    case Control::txtOffset:
        return &model.txtOffset;
    default:
        break;
    }
    if (const auto field = playerFieldOf(control)) {
        return &core::textOf(model.player, *field);
    }
    return nullptr;
}

} // namespace

std::string_view controlName(Control control)
{
    return kControlNames.at(static_cast<std::size_t>(control));
}

std::optional<Control> controlByName(std::string_view name)
{
    const auto it = std::find(kControlNames.begin(), kControlNames.end(), name);
    if (it == kControlNames.end()) {
        return std::nullopt;
    }
    return static_cast<Control>(it - kControlNames.begin());
}

Control controlOf(core::PlayerField field)
{
    // Every player field's control bears the field's name.
    return *controlByName(core::fieldInfo(field).control);
}

std::optional<core::PlayerField> playerFieldOf(Control control)
{
    if (const auto* info = core::fieldByControl(controlName(control))) {
        return info->field;
    }
    return std::nullopt;
}

std::optional<std::size_t> typingLimit(Control control)
{
    switch (control) {
    case Control::txtName:
        return kLimitTxtName;
    case Control::txtAlt:
        return kLimitTxtAlt;
    case Control::txtEta:
        return kLimitTxtEta;
    case Control::txtSquadra:
        return kLimitTxtSquadra;
    case Control::txtAbbr:
        return kLimitTxtAbbr;
    default:
        return std::nullopt;
    }
}

std::string cutToLimit(Control control, std::string_view text)
{
    if (const auto limit = typingLimit(control)) {
        return std::string(core::firstCharacters(text, *limit));
    }
    return std::string(text);
}

std::span<const TeamValueRow, core::kSkillGroupCount> teamValueRows()
{
    return kTeamValueRows;
}

std::optional<std::size_t> selectedIndex(const WindowModel& model)
{
    if (model.selected < 0 || static_cast<std::size_t>(model.selected) >= model.listDat.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(model.selected);
}

int playerCounter(const WindowModel& model)
{
    int value = 0;
    const char* first = model.lblPos.data();
    const char* last = first + model.lblPos.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) {
        return 0;
    }
    return value;
}

void setText(WindowModel& model, Control control, std::string_view text)
{
    if (std::string* field = textField(model, control)) {
        *field = cutToLimit(control, text);
    }
}

const std::string& textOf(const WindowModel& model, Control control)
{
    static const std::string empty;
    // textField() does not change the model; it only picks the member.
    const std::string* field = textField(const_cast<WindowModel&>(model), control);
    return field != nullptr ? *field : empty;
}

} // namespace rivlo::editing
