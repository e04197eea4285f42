/*
 * Checks the rules applied to what is typed into the entry fields: capitals, the height and age
 * ranges, the keys let through, the enabling of Next and the length limits. Tables drive the name
 * and range checks, pairing a typed text with the text expected afterwards. The focus handlers
 * change a WindowModel in place and report through a RecordingPort, whose call list shows whether
 * a message or a focus move was asked for. Each test makes its own model and port, so no state
 * passes from one test to another.
 */
#include "recording_port.h"
#include "rivlo/editing/entry_rules.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::editing {
namespace {

using testing::message;
using testing::RecordingPort;
using Calls = std::vector<std::string>;

// --- CapitalizeName -----------------------------------------------------------------------

struct NameCase
{
    const char* typed;
    const char* becomes;
};

class CapitalizeNameTable : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(CapitalizeNameTable, OnlyTheFirstCharacterOfEachOfTheTwoPartsBecomesACapital)
{
    EXPECT_EQ(CapitalizeName(GetParam().typed), GetParam().becomes);
}

// Only the first space splits the text, and what follows each part's first character goes to lower
// case. So "de la rosa" is "de" and "la rosa" and gives "De La rosa". In "van  berg" the second
// part starts with a space, which has no capital, so the b stays small.
INSTANTIATE_TEST_SUITE_P(, CapitalizeNameTable,
                         ::testing::Values(NameCase{"ugo tenni", "Ugo Tenni"}, NameCase{"ROSSI", "Rossi"},
                                           NameCase{"de la rosa", "De La rosa"}, NameCase{"van  berg", "Van  berg"},
                                           NameCase{" rossi", " Rossi"}, NameCase{"rossi ", "Rossi "},
                                           NameCase{"x", "X"}, NameCase{"èRIC", "Èric"}, NameCase{"DI ÀLBA", "Di Àlba"},
                                           NameCase{"o'NEIL", "O'neil"}, NameCase{"12 ab", "12 Ab"}));

// --- Height and age on focus lost ---------------------------------------------------------

struct RangeCase
{
    Control field;
    const char* typed;
    const char* after;
    bool warns;
};

class RangeRule : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(RangeRule, WarnsOutsideTheRangeAndKeepsTheText)
{
    const auto& c = GetParam();
    WindowModel model;
    RecordingPort port;
    // setText also cuts to the field's limit, three characters for both fields, so the table's
    // texts must be no longer than that to arrive whole.
    setText(model, c.field, c.typed);
    if (c.field == Control::txtAlt) {
        txtAlt_LostFocus(model, port);
    } else {
        txtEta_LostFocus(model, port);
    }
    EXPECT_EQ(textOf(model, c.field), c.after);
    const auto expected = c.field == Control::txtAlt ? kMsgHeightRange : kMsgAgeRange;
    EXPECT_EQ(port.calls, c.warns ? Calls{message(expected)} : Calls{}) << "no focus move, at most one message";
}

// Both bounds are valid: 155 and 210 pass, 154 and 211 warn. An empty field takes the lower bound
// without a message, while a text that is no number, such as 18a, warns and stays as typed.
INSTANTIATE_TEST_SUITE_P(
    Height, RangeRule,
    ::testing::Values(RangeCase{Control::txtAlt, "154", "154", true}, RangeCase{Control::txtAlt, "155", "155", false},
                      RangeCase{Control::txtAlt, "210", "210", false}, RangeCase{Control::txtAlt, "211", "211", true},
                      RangeCase{Control::txtAlt, "0", "0", true}, RangeCase{Control::txtAlt, "", "155", false},
                      RangeCase{Control::txtAlt, "18a", "18a", true}, RangeCase{Control::txtAlt, "-1", "-1", true},
                      RangeCase{Control::txtAlt, " 18", " 18", true}));

INSTANTIATE_TEST_SUITE_P(
    Age, RangeRule,
    ::testing::Values(RangeCase{Control::txtEta, "14", "14", true}, RangeCase{Control::txtEta, "15", "15", false},
                      RangeCase{Control::txtEta, "46", "46", false}, RangeCase{Control::txtEta, "47", "47", true},
                      RangeCase{Control::txtEta, "0", "0", true}, RangeCase{Control::txtEta, "", "15", false},
                      RangeCase{Control::txtEta, "ab", "ab", true}));

TEST(RangeRule, MessagesUseTheDivisionSignAndTheAccentedLetter)
{
    EXPECT_EQ(kMsgHeightRange, "Attenzione l'altezza deve essere compresa fra 155\u00F7210");
    EXPECT_EQ(kMsgAgeRange, "Attenzione l'et\u00E0 deve essere compresa fra 15\u00F746");
}

// --- Digit filter -------------------------------------------------------------------------

TEST(DigitFilter, LetsThroughDigitsAndBackspaceOnly)
{
    for (char32_t c = U'0'; c <= U'9'; ++c) {
        EXPECT_EQ(txtAlt_KeyPress(c), c);
        EXPECT_EQ(txtEta_KeyPress(c), c);
    }
    EXPECT_EQ(txtAlt_KeyPress(kBackspace), kBackspace);
    EXPECT_EQ(txtEta_KeyPress(kBackspace), kBackspace);
    // A result of zero swallows the key. Superscript two and the digits of other scripts are here
    // because a Unicode-wide digit test could accept them, while the fields take ASCII 0 to 9.
    for (const char32_t c : {U'a', U'Z', U'-', U'+', U'.', U',', U' ', U'\r', U'\t', char32_t{27}, U'\u00B2',
                             U'\u0663' /* Arabic-Indic three */, U'\uFF11' /* full-width one */}) {
        EXPECT_EQ(txtAlt_KeyPress(c), 0U) << static_cast<unsigned>(c);
        EXPECT_EQ(txtEta_KeyPress(c), 0U) << static_cast<unsigned>(c);
    }
}

// --- Abbreviation and name rule -----------------------------------------------------------

TEST(AbbreviationRule, TurnsTheTextIntoCapitals)
{
    WindowModel model;
    RecordingPort port;
    for (const auto& [typed, becomes] : {std::pair{"xyz", "XYZ"}, {"XYZ", "XYZ"}, {"", ""}, {"èa1", "ÈA1"}}) {
        model.txtAbbr = typed;
        txtAbbr_LostFocus(model, port);
        EXPECT_EQ(model.txtAbbr, becomes);
    }
    EXPECT_TRUE(port.calls.empty());
}

TEST(NameRule, CapitalisesAndEnablesNextOnlyForANonEmptyName)
{
    WindowModel model;
    RecordingPort port;
    txtName_LostFocus(model, port);
    EXPECT_FALSE(model.cmdNextEnabled) << "an empty name does not enable Next";

    model.player.txtName = "ugo tenni";
    txtName_LostFocus(model, port);
    EXPECT_EQ(model.player.txtName, "Ugo Tenni");
    EXPECT_TRUE(model.cmdNextEnabled);

    model.player.txtName.clear();
    txtName_LostFocus(model, port);
    EXPECT_TRUE(model.cmdNextEnabled) << "an empty name leaves Next as it was";
    EXPECT_TRUE(port.calls.empty());
}

TEST(NameRule, KeepsNextDisabledWhileTheRosterHolds28Lines)
{
    WindowModel model;
    RecordingPort port;
    // 28 lines are 5 header lines plus 23 players, a full roster. Next starts enabled to show that
    // the rule switches it off rather than leaving it as it was; with 27 lines one place is free
    // and the same handler switches it on.
    model.listDat.assign(28, "x");
    model.cmdNextEnabled = true;
    model.player.txtName = "rossi";
    txtName_LostFocus(model, port);
    EXPECT_EQ(model.player.txtName, "Rossi");
    EXPECT_FALSE(model.cmdNextEnabled);

    model.listDat.resize(27);
    txtName_LostFocus(model, port);
    EXPECT_TRUE(model.cmdNextEnabled);
}

TEST(TypingLimits, TextsPutInByTheProgramAreCutByCharacters)
{
    WindowModel model;
    // An è takes two bytes in UTF-8, so a cut counted in bytes would keep only half as many
    // letters.
    setText(model, Control::txtName, "èèèèèèèèèèèè");
    EXPECT_EQ(model.player.txtName, "èèèèèèèèèè");
    setText(model, Control::txtSquadra, "Squadra lunghissima");
    EXPECT_EQ(model.txtSquadra, "Squadra lunghis");
    setText(model, Control::txtAbbr, "ABCD");
    EXPECT_EQ(model.txtAbbr, "ABC");
    setText(model, Control::txtAlt, "1800");
    EXPECT_EQ(model.player.txtAlt, "180");
    setText(model, Control::txtEta, "2000");
    EXPECT_EQ(model.player.txtEta, "200");
    setText(model, Control::txtIntro, std::string(200, 'a'));
    EXPECT_EQ(model.txtIntro.size(), 200U) << "no limit";
}

TEST(Controls, NamesRoundTripAndPlayerFieldsMapToTheirControls)
{
    // The cast needs the enumerators to run from 0 to kControlCount - 1 without gaps; a control
    // beyond the count would not be checked.
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const auto control = static_cast<Control>(i);
        EXPECT_EQ(controlByName(controlName(control)), control);
    }
    for (const auto& info : core::playerFieldTable()) {
        EXPECT_EQ(controlName(controlOf(info.field)), info.control);
        EXPECT_EQ(playerFieldOf(controlOf(info.field)), info.field);
    }
    // A control that belongs to no player field gives an empty result, which tests as false.
    EXPECT_FALSE(playerFieldOf(Control::txtSquadra));
}

} // namespace
} // namespace rivlo::editing
