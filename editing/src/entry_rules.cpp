#include "rivlo/editing/entry_rules.h"

#include "rivlo/core/numbers.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"

#include <optional>

namespace rivlo::editing {

namespace {

// Empty becomes the default silently; a number outside the range, or a text that is no number
// at all, gives the warning. The text is kept either way.
void rangeRule(std::string& text, std::string_view fallback, int minimum, int maximum, std::string_view message,
               WindowPort& port)
{
    if (text.empty()) {
        text = fallback;
    }
    const auto value = core::wholeNumber<int>(text);
    if (!value || *value < minimum || *value > maximum) {
        port.showMessage(message, MessageIcon::None);
    }
}

// Small letters, then a capital first character.
std::string capitalizePart(std::string_view part)
{
    const std::string lower = core::toLowerWindows1252(part);
    const std::string_view first = core::firstCharacters(lower, 1);
    return core::toUpperWindows1252(first) + lower.substr(first.size());
}

} // namespace

bool digitFilterPasses(char32_t typed)
{
    return typed == kBackspace || (typed >= U'0' && typed <= U'9');
}

char32_t txtAlt_KeyPress(char32_t keyAscii)
{
    return digitFilterPasses(keyAscii) ? keyAscii : 0;
}

char32_t txtEta_KeyPress(char32_t keyAscii)
{
    return digitFilterPasses(keyAscii) ? keyAscii : 0;
}

void txtAlt_LostFocus(WindowModel& model, WindowPort& port)
{
    rangeRule(model.player.txtAlt, kDefaultHeight, kMinHeight, kMaxHeight, kMsgHeightRange, port);
}

void txtEta_LostFocus(WindowModel& model, WindowPort& port)
{
    rangeRule(model.player.txtEta, kDefaultAge, kMinAge, kMaxAge, kMsgAgeRange, port);
}

void txtAbbr_LostFocus(WindowModel& model, WindowPort& /*port*/)
{
    setText(model, Control::txtAbbr, core::toUpperWindows1252(model.txtAbbr));
}

void txtName_LostFocus(WindowModel& model, WindowPort& /*port*/)
{
    if (!model.player.txtName.empty()) {
        setText(model, Control::txtName, CapitalizeName(model.player.txtName));
        model.cmdNextEnabled = true;
    }
    // A complete roster takes no more players; neither does a longer one opened from a file.
    if (model.listDat.size() >= core::kCompleteLineCount) {
        model.cmdNextEnabled = false;
    }
}

std::string CapitalizeName(std::string_view name)
{
    const std::size_t space = name.find(' ');
    if (space == std::string_view::npos) {
        return capitalizePart(name);
    }
    const std::string_view firstPart = name.substr(0, space);
    const std::string_view rest = name.substr(space + 1);
    std::string result = firstPart.empty() ? std::string() : capitalizePart(firstPart);
    result += ' ';
    result += rest.empty() ? std::string() : capitalizePart(rest);
    return result;
}

} // namespace rivlo::editing
