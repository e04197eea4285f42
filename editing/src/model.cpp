#include "rivlo/editing/model.h"

#include "rivlo/core/text.h"

#include <algorithm>
#include <type_traits>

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

// The control of each player field, by the field's place in the table, matched by name when the
// program is compiled: a field without a control of its name does not compile.
constexpr std::array<Control, core::kPlayerFieldCount> kFieldControls = [] {
    std::array<Control, core::kPlayerFieldCount> controls{};
    for (std::size_t f = 0; f < controls.size(); ++f) {
        const std::string_view name = core::fieldInfo(static_cast<core::PlayerField>(f)).control;
        const auto it = std::find(kControlNames.begin(), kControlNames.end(), name);
        if (it == kControlNames.end()) {
            throw "a player field has no control of its name";
        }
        controls[f] = static_cast<Control>(it - kControlNames.begin());
    }
    return controls;
}();

// The other way round: the field each control shows, if any.
struct ShownField
{
    bool shows = false;
    core::PlayerField field{};
};
constexpr std::array<ShownField, kControlCount> kControlFields = [] {
    std::array<ShownField, kControlCount> fields{};
    for (std::size_t f = 0; f < kFieldControls.size(); ++f) {
        fields[static_cast<std::size_t>(kFieldControls[f])] = {true, static_cast<core::PlayerField>(f)};
    }
    return fields;
}();

static_assert(kFieldControls[static_cast<std::size_t>(core::PlayerField::cboVel)] == Control::cboVel);
static_assert(kFieldControls[static_cast<std::size_t>(core::PlayerField::txtName)] == Control::txtName);
static_assert(!kControlFields[static_cast<std::size_t>(Control::txtSquadra)].shows);

constexpr std::array<TeamValueRow, core::kSkillGroupCount> kTeamValueRows{{
    {core::SkillGroup::Speed, "pbSpeed", "lblPcSp", &WindowModel::pbSpeed, &WindowModel::lblPcSp},
    {core::SkillGroup::Offense, "pbAtt", "lblPcAtt", &WindowModel::pbAtt, &WindowModel::lblPcAtt},
    {core::SkillGroup::Defence, "pbDif", "lblPcDif", &WindowModel::pbDif, &WindowModel::lblPcDif},
    {core::SkillGroup::Power, "pbPot", "lblPcPot", &WindowModel::pbPot, &WindowModel::lblPcPot},
    {core::SkillGroup::Tecnica, "pbTec", "lblPcTec", &WindowModel::pbTec, &WindowModel::lblPcTec},
}};

// The model's text of a control, or nullptr for controls without one (Model: WindowModel or
// const WindowModel).
template <class Model> auto* textField(Model& model, Control control)
{
    using Text = std::conditional_t<std::is_const_v<Model>, const std::string, std::string>;
    Text* text = nullptr;
    switch (control) {
    case Control::txtSquadra:
        text = &model.txtSquadra;
        break;
    case Control::txtAbbr:
        text = &model.txtAbbr;
        break;
    case Control::txtID:
        text = &model.txtID;
        break;
    case Control::txtIntro:
        text = &model.txtIntro;
        break;
    case Control::Text1:
        text = &model.Text1;
        break;
    case Control::Text2:
        text = &model.Text2;
        break;
    case Control::Text3:
        text = &model.Text3;
        break;
    case Control::txtOffset:
        text = &model.txtOffset;
        break;
    default:
        if (const auto field = playerFieldOf(control)) {
            text = &core::textOf(model.player, *field);
        }
        break;
    }
    return text;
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
    return kFieldControls.at(static_cast<std::size_t>(field));
}

std::optional<core::PlayerField> playerFieldOf(Control control)
{
    const ShownField shown = kControlFields.at(static_cast<std::size_t>(control));
    if (!shown.shows) {
        return std::nullopt;
    }
    return shown.field;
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

void setText(WindowModel& model, Control control, std::string_view text)
{
    if (std::string* field = textField(model, control)) {
        *field = cutToLimit(control, text);
    }
}

const std::string& textOf(const WindowModel& model, Control control)
{
    static const std::string empty;
    const std::string* field = textField(model, control);
    return field != nullptr ? *field : empty;
}

} // namespace rivlo::editing
