/*
 * Ties each control to its name and, where it has them, to its text in WindowModel, its caption
 * and its typing limit, so that other editing code can address a box by its Control alone.
 * Controls and player fields are converted into each other by a fixed offset, which works only
 * while both list the fields in the same order; static assertions check this at compile time.
 * Reads and writes of texts both go through textField, and writes are cut to the limit on the way.
 */
#include "rivlo/editing/model.h"

#include "rivlo/core/team_file.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <type_traits>

namespace rivlo::editing {

namespace {

#define RIVLO_CONTROL_NAME(name) #name,
// An entry's position must equal its Control's numeric value: controlName and controlByName cast
// straight between the two.
constexpr std::array<std::string_view, kControlCount> kControlNames{RIVLO_CONTROLS(RIVLO_CONTROL_NAME)};
#undef RIVLO_CONTROL_NAME

// The player fields' controls follow each other in the order of the field table.
constexpr std::size_t kFirstFieldControl = static_cast<std::size_t>(Control::cboOutSide);

constexpr Control fieldControl(core::PlayerField field)
{
    return static_cast<Control>(kFirstFieldControl + static_cast<std::size_t>(field));
}

// Finds each table entry's control by offset and compares the names, so an order that differs
// between the two stops the build instead of sending a text to the wrong box.
constexpr bool fieldControlsCarryTheFieldsNames()
{
    for (const auto& info : core::playerFieldTable()) {
        if (kControlNames[static_cast<std::size_t>(fieldControl(info.field))] != info.control) {
            return false;
        }
    }
    return true;
}
static_assert(fieldControlsCarryTheFieldsNames());
static_assert(fieldControl(core::PlayerField::cboVel) == Control::cboVel);
static_assert(fieldControl(core::PlayerField::txtName) == Control::txtName);

// The order of the rows matters: showGroupValues pairs row g with sums[g], so moving a row would
// show one group's value under another.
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
        // Player fields share one unbroken range of controls, so they need no case here; a control
        // outside it leaves text null.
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
    return fieldControl(field);
}

// Undoes fieldControl: cboOutSide gives offset 0, and the range stops kPlayerFieldCount controls
// later, that end excluded.
std::optional<core::PlayerField> playerFieldOf(Control control)
{
    const auto index = static_cast<std::size_t>(control);
    if (index < kFirstFieldControl || index >= kFirstFieldControl + core::kPlayerFieldCount) {
        return std::nullopt;
    }
    return static_cast<core::PlayerField>(index - kFirstFieldControl);
}

std::string_view headerCaption(Control control)
{
    switch (control) {
    case Control::txtSquadra:
        return core::kCaptionTeamName;
    case Control::txtAbbr:
        return core::kCaptionAbbr;
    case Control::txtID:
        return core::kCaptionTeamNumber;
    case Control::txtIntro:
        return core::kCaptionIntro;
    default:
        return {};
    }
}

// Expects the index of a player line. An index equal to kHeaderLineCount gives player 0 + 1 = 1;
// for a lower one the unsigned subtraction wraps.
std::string rosterLineName(std::size_t index)
{
    return "riga " + std::to_string(index + 1) + " dell'elenco (giocatore " +
           std::to_string(index - core::kHeaderLineCount + 1) + ")";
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

// Turns the signed selection, -1 for none, into an index valid for listDat. A selection at or past
// the end counts as none.
std::optional<std::size_t> selectedIndex(const WindowModel& model)
{
    if (model.selected < 0 || static_cast<std::size_t>(model.selected) >= model.listDat.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(model.selected);
}

// A control without a text is ignored. cutToLimit builds a new string before the assignment, so
// the argument may view the very field being written, as in Form_Load.
void setText(WindowModel& model, Control control, std::string_view text)
{
    if (std::string* field = textField(model, control)) {
        *field = cutToLimit(control, text);
    }
}

const std::string& textOf(const WindowModel& model, Control control)
{
    // The result is a reference, so the fallback has to outlive the call.
    static const std::string empty;
    const std::string* field = textField(model, control);
    return field != nullptr ? *field : empty;
}

std::string counterText(int counter)
{
    return std::to_string(counter);
}

} // namespace rivlo::editing
