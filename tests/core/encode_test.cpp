/*
 * Checks how EncodePlayer turns the texts of a player's fields into three signed 32-bit numbers
 * and one line, and how formatPlayerLine prints such numbers. Many cases start from the worked
 * example, change one text and compare the numbers, so an expected value is a baseline plus a code
 * difference times the field's place value. Others start from empty fields, where the defaults
 * apply, or use texts that must be refused with an exact Italian message. The example's texts and
 * the constants for its three numbers have to change together, since the parameterised cases lean
 * on both.
 */
#include "examples.h"
#include "rivlo/core/codes.h"
#include "rivlo/core/player_line.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::core {
namespace {

// Two routes to the defaults must agree: applying the set that EncodePlayer reports as defaulted
// to empty fields, and calling fillDefaults directly. A default changed in only one of them fails
// the last comparison.
TEST(EncodePlayer, AllFieldsEmptyGivesTheDefaultLineAndWritesTheDefaultsBack)
{
    const auto r = EncodePlayer("1", {});
    ASSERT_FALSE(r.error);
    // The first number is bit 31 plus the height. An empty cboOutSide is not "No", so it sets the
    // bit, worth -2147483648; height 155 has code 7 at place 1048576 and adds 7340032. The sum is
    // -2140143616.
    EXPECT_EQ(r.line, "p1=-2140143616,0,0,");
    PlayerFields shown;
    applyDefaults(shown, r.defaulted);
    EXPECT_EQ(shown.txtAlt, "155");
    // Age and shirt number are shown as "0" although they are coded as 15 and 1; the default is
    // the text, not the value it counts as.
    EXPECT_EQ(shown.txtEta, "0");
    EXPECT_EQ(shown.txtNum, "0");
    for (const auto& info : playerFieldTable()) {
        const std::string& text = textOf(shown, info.field);
        // Ratings are recognised by the address of their item list, not by its contents. A rating
        // field that pointed at a copy of the list would fall into the branch that expects an
        // empty text.
        if (info.items.data() == codes::kRatings.data()) {
            EXPECT_EQ(text, "12") << info.control;
        } else if (info.field != PlayerField::txtAlt && info.field != PlayerField::txtEta &&
                   info.field != PlayerField::txtNum) {
            EXPECT_EQ(text, "") << info.control;
        }
    }
    PlayerFields filled;
    fillDefaults(filled);
    EXPECT_EQ(filled, shown);
}

TEST(EncodePlayer, WorkedExample)
{
    const auto r = EncodePlayer("7", examples::ugoTenni());
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.line, examples::kUgoTenniLine);
    // The first number adds up by place: height 178 has code 30, giving 31457280; beard colour D
    // adds 3 * 131072, hairstyle J1 adds 23 * 16 and the role adds 4, which leaves 9216 for other
    // fields. The extra parentheses stay because the preprocessor would take the commas inside the
    // braces as separating macro arguments.
    EXPECT_EQ(r.numbers, (PlayerNumbers{31860084, 1792252205, 1223215576}));
    // Only the empty shirt number takes its default; the texts given stay as they are.
    PlayerFieldSet onlyShirt;
    onlyShirt.insert(PlayerField::txtNum);
    EXPECT_EQ(r.defaulted, onlyShirt);
    PlayerFields shown = examples::ugoTenni();
    applyDefaults(shown, r.defaulted);
    EXPECT_EQ(shown.txtNum, "0");
    EXPECT_EQ(shown.txtAlt, "178");
}

TEST(EncodePlayer, AFieldThatIsRefusedStillReportsTheDefaultsBeforeAndAfterIt)
{
    PlayerFields fields;
    fields.cboVel = "20";
    const auto r = EncodePlayer("1", fields);
    ASSERT_TRUE(r.error);
    EXPECT_TRUE(r.defaulted.contains(PlayerField::txtAlt));
    // cboDifesa comes after cboVel, so the encoder has to go on collecting defaults past the
    // refused field instead of returning there.
    EXPECT_TRUE(r.defaulted.contains(PlayerField::cboDifesa));
    // A refused text is not an empty one: if cboVel were in the set, applying the defaults would
    // overwrite the "20" that the error is about.
    EXPECT_FALSE(r.defaulted.contains(PlayerField::cboVel));
}

// One field of the worked example changed; the three numbers it must give.
struct Variation
{
    // Also becomes the test's name through variationName, so it must stay distinct within its
    // suite once other characters have turned into "_".
    const char* what;
    // A pointer to member lets one test body set whichever text the case names.
    std::string PlayerFields::*field;
    const char* text;
    PlayerNumbers expected;
};

class WorkedExampleVariation : public ::testing::TestWithParam<Variation>
{
};

TEST_P(WorkedExampleVariation, GivesTheNumbers)
{
    auto fields = examples::ugoTenni();
    fields.*GetParam().field = GetParam().text;
    const auto r = EncodePlayer("7", fields);
    // The message is read only when the assertion fails, which is when r.error holds a value, so
    // an empty error is not dereferenced.
    ASSERT_FALSE(r.error) << r.error->message;
    EXPECT_EQ(r.numbers, GetParam().expected);
}

// GoogleTest wants parameter names made of letters, digits and underscores, without duplicates in
// a suite. "shirt 0" becomes "shirt_0" and "Attacco -5" becomes "Attacco__5", which keeps it apart
// from a possible "Attacco 5".
std::string variationName(const ::testing::TestParamInfo<Variation>& testCase)
{
    std::string name;
    for (char c : std::string(testCase.param.what)) {
        // The cast is needed because std::isalnum is undefined for negative values other than EOF,
        // and a plain char above 127 can be negative.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// The three numbers of the unchanged example. A case moves one of them by (new code - old code) *
// place value and expects the other two untouched, so a field that spills into another number is
// caught as well.
constexpr std::int32_t kFirst = 31860084;
constexpr std::int32_t kSecond = 1792252205;
constexpr std::int32_t kThird = 1223215576;

// Old codes and places behind the arithmetic: role 4 at 1, hairstyle 23 at 16, height 30 at
// 1048576, shirt 0 at 67108864, age 9 at 32, build 3 at 4, Attacco 3 at 536870912, foot 1 at
// 1073741824. Height 211 thus reaches 30 + 33 = 63 and age 46 reaches 9 + 22 = 31, the largest
// values of six and five bits.
INSTANTIATE_TEST_SUITE_P(
    OutOfRoleAndCodes, WorkedExampleVariation,
    ::testing::Values(
        // Only "No" clears bit 31: "Si", small letters, empty and anything else set it.
        Variation{"Si", &PlayerFields::cboOutSide, "Si", {-2115623564, kSecond, kThird}},
        Variation{"no", &PlayerFields::cboOutSide, "no", {-2115623564, kSecond, kThird}},
        Variation{"empty", &PlayerFields::cboOutSide, "", {-2115623564, kSecond, kThird}},
        // A role in small letters is unknown: code 0, the code of "Portiere".
        Variation{"terzino", &PlayerFields::cboRuolo, "terzino", {kFirst - 4, kSecond, kThird}},
        Variation{"Terzino", &PlayerFields::cboRuolo, "Terzino", {kFirst - 4 + 2, kSecond, kThird}},
        Variation{
            "Attaccante Laterale", &PlayerFields::cboRuolo, "Attaccante Laterale", {kFirst - 4 + 7, kSecond, kThird}},
        Variation{"Centravanti", &PlayerFields::cboRuolo, "Centravanti", {kFirst - 4 + 6, kSecond, kThird}},
        // "G1" is the 19th hairstyle, code 18 (J1 is 23).
        Variation{"G1", &PlayerFields::cboCapelli, "G1", {kFirst + (18 - 23) * 16, kSecond, kThird}},
        // Heights: below 155 counts as 155; 210 and 211 are the top codes.
        Variation{"150", &PlayerFields::txtAlt, "150", {kFirst - 23 * 1048576, kSecond, kThird}},
        Variation{"0", &PlayerFields::txtAlt, "0", {kFirst - 23 * 1048576, kSecond, kThird}},
        Variation{"210", &PlayerFields::txtAlt, "210", {kFirst + 32 * 1048576, kSecond, kThird}},
        Variation{"211", &PlayerFields::txtAlt, "211", {kFirst + 33 * 1048576, kSecond, kThird}},
        // Shirt number 0 counts as 1; 32 is the largest.
        Variation{"shirt 0", &PlayerFields::txtNum, "0", {kFirst, kSecond, kThird}},
        Variation{"shirt 1", &PlayerFields::txtNum, "1", {kFirst, kSecond, kThird}},
        Variation{"shirt 2", &PlayerFields::txtNum, "2", {kFirst + 67108864, kSecond, kThird}},
        // Age 0 counts as 15.
        Variation{"age 0", &PlayerFields::txtEta, "0", {kFirst, kSecond - 9 * 32, kThird}},
        Variation{"age 46", &PlayerFields::txtEta, "46", {kFirst, kSecond + 22 * 32, kThird}},
        // A rating "0" is coded like "12"; "Attacco" codes 12, 0 and anything outside 13–19 as 0.
        Variation{"Difesa 0", &PlayerFields::cboDifesa, "0", {kFirst, kSecond, kThird}},
        Variation{"Attacco 12", &PlayerFields::cboAttacco, "12", {kFirst, kSecond - 3 * 536870912, kThird}},
        Variation{"Attacco 0", &PlayerFields::cboAttacco, "0", {kFirst, kSecond - 3 * 536870912, kThird}},
        Variation{"Attacco 99", &PlayerFields::cboAttacco, "99", {kFirst, kSecond - 3 * 536870912, kThird}},
        Variation{"Attacco -5", &PlayerFields::cboAttacco, "-5", {kFirst, kSecond - 3 * 536870912, kThird}},
        Variation{"Attacco -15", &PlayerFields::cboAttacco, "-15", {kFirst, kSecond - 3 * 536870912, kThird}},
        // Unknown texts have code 0.
        Variation{"build typed", &PlayerFields::cboFisico, "D 70-75 Kg", {kFirst, kSecond - 3 * 4, kThird}},
        Variation{"foot Destro", &PlayerFields::cboPiede, "Destro", {kFirst, kSecond, kThird - 1073741824}}),
    variationName);

// Texts that come close to a list item (same length, same first or last character, a letter's
// case) but are none: code 0, as if the field were unknown.
INSTANTIATE_TEST_SUITE_P(
    NearMisses, WorkedExampleVariation,
    ::testing::Values(
        Variation{"role same length", &PlayerFields::cboRuolo, "Terzina", {kFirst - 4, kSecond, kThird}},
        Variation{"role last word", &PlayerFields::cboRuolo, "Centrocampista Difensiva", {kFirst - 4, kSecond, kThird}},
        Variation{"role prefix", &PlayerFields::cboRuolo, "Centravant", {kFirst - 4, kSecond, kThird}},
        Variation{"hairstyle unknown digit", &PlayerFields::cboCapelli, "J2", {kFirst - 23 * 16, kSecond, kThird}},
        Variation{"hairstyle small letter", &PlayerFields::cboCapelli, "j1", {kFirst - 23 * 16, kSecond, kThird}},
        Variation{"hairstyle longer", &PlayerFields::cboCapelli, "J11", {kFirst - 23 * 16, kSecond, kThird}},
        Variation{"build first letter", &PlayerFields::cboFisico, "D 70÷75 KG", {kFirst, kSecond - 3 * 4, kThird}},
        Variation{"skin last letter", &PlayerFields::cboPelle, "B - Gialla", {kFirst, kSecond - 1, kThird}},
        Variation{"foot first letter", &PlayerFields::cboPiede, "Sinistra", {kFirst, kSecond, kThird - 1073741824}},
        Variation{"beard colour small letter", &PlayerFields::cboColBar, "d", {kFirst - 3 * 131072, kSecond, kThird}}),
    variationName);

// The second and third numbers of a player whose other fields sit at their lowest values.
struct LowestValues
{
    std::string PlayerFields::*field;
    const char* text;
    // Signed, so a code that reaches bit 31 makes the expected number negative.
    std::int32_t second;
    std::int32_t third;
};

class LowestValuesCase : public ::testing::TestWithParam<LowestValues>
{
};

TEST_P(LowestValuesCase, GivesTheNumbers)
{
    PlayerFields fields;
    fields.*GetParam().field = GetParam().text;
    const auto r = EncodePlayer("1", fields);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.numbers.second, GetParam().second);
    EXPECT_EQ(r.numbers.third, GetParam().third);
}

// The code is the rating minus 12, placed at 536870912 (bit 29). Rating 15 gives 3 * 536870912 =
// 1610612736; 16 gives 4 * 536870912 = 2147483648, which wraps to the lowest 32-bit value; 19
// gives 3758096384 - 4294967296 = -536870912.
INSTANTIATE_TEST_SUITE_P(Attacco, LowestValuesCase,
                         ::testing::Values(LowestValues{&PlayerFields::cboAttacco, "13", 536870912, 0},
                                           LowestValues{&PlayerFields::cboAttacco, "14", 1073741824, 0},
                                           LowestValues{&PlayerFields::cboAttacco, "15", 1610612736, 0},
                                           LowestValues{&PlayerFields::cboAttacco, "16", -2147483647 - 1, 0},
                                           LowestValues{&PlayerFields::cboAttacco, "17", -1610612736, 0},
                                           LowestValues{&PlayerFields::cboAttacco, "18", -1073741824, 0},
                                           LowestValues{&PlayerFields::cboAttacco, "19", -536870912, 0},
                                           LowestValues{&PlayerFields::cboAttacco, "12", 0, 0}));

// Foot sits at bit 30: "Sinistro" is code 1, 1073741824, and "Ambidestro" is code 2, which lands
// on the sign bit. That value is written as -2147483647 - 1 because 2147483648 does not fit a
// 32-bit int. Shoe "B" is code 1 at bit 27.
INSTANTIATE_TEST_SUITE_P(Foot, LowestValuesCase,
                         ::testing::Values(LowestValues{&PlayerFields::cboPiede, "Ambidestro", 0, -2147483647 - 1},
                                           LowestValues{&PlayerFields::cboPiede, "Sinistro", 0, 1073741824},
                                           LowestValues{&PlayerFields::cboScarpa, "B", 0, 134217728}));

// Texts that cannot be packed: refused with a message that names the field and what it accepts.
struct Refusal
{
    std::string PlayerFields::*field;
    const char* text;
    // Names the same field as the member pointer above, in the form the error carries; change the
    // two together.
    PlayerField expectedField;
    // Compared in full, so new wording in the encoder has to be repeated here.
    const char* expectedMessage;
};

class RefusedField : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(RefusedField, NamesTheFieldAndGivesNoLine)
{
    auto fields = examples::ugoTenni();
    fields.*GetParam().field = GetParam().text;
    const auto r = EncodePlayer("7", fields);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->field, GetParam().expectedField);
    EXPECT_EQ(r.error->message, GetParam().expectedMessage);
    // A refusal must not leave a partly built line that a caller could take for a result.
    EXPECT_TRUE(r.line.empty());
}

// The numeric cases sit just outside the limits: 212 for height, 14 and 47 for age, 33 for the
// shirt, 11 and 20 for ratings. "15.5" must not be cut to 15. Attacco is refused only for texts
// that are not whole numbers, since it takes 99 and -5 as code 0.
INSTANTIATE_TEST_SUITE_P(
    NumbersOutsideTheirBits, RefusedField,
    ::testing::Values(
        Refusal{
            &PlayerFields::txtAlt, "212", PlayerField::txtAlt,
            "Attenzione: \"Altezza\" vale \"212\", ma deve essere un numero intero fino a 211 (sotto 155 vale 155)"},
        Refusal{
            &PlayerFields::txtAlt, "abc", PlayerField::txtAlt,
            "Attenzione: \"Altezza\" vale \"abc\", ma deve essere un numero intero fino a 211 (sotto 155 vale 155)"},
        Refusal{&PlayerFields::txtEta, "14", PlayerField::txtEta,
                "Attenzione: \"Età\" vale \"14\", ma deve essere un numero intero fra 15÷46 (0 vale 15)"},
        Refusal{&PlayerFields::txtEta, "47", PlayerField::txtEta,
                "Attenzione: \"Età\" vale \"47\", ma deve essere un numero intero fra 15÷46 (0 vale 15)"},
        Refusal{&PlayerFields::txtNum, "33", PlayerField::txtNum,
                "Attenzione: \"N° Maglia\" vale \"33\", ma deve essere un numero intero fra 1÷32 (0 vale 1)"},
        Refusal{&PlayerFields::cboVel, "20", PlayerField::cboVel,
                "Attenzione: \"Velocità\" vale \"20\", ma deve essere un numero intero fra 12÷19 (0 vale 12)"},
        Refusal{&PlayerFields::cboDifesa, "11", PlayerField::cboDifesa,
                "Attenzione: \"Difesa\" vale \"11\", ma deve essere un numero intero fra 12÷19 (0 vale 12)"},
        Refusal{&PlayerFields::cboPot, "15.5", PlayerField::cboPot,
                "Attenzione: \"Potenza Tiro\" vale \"15.5\", ma deve essere un numero intero fra 12÷19 (0 vale 12)"},
        Refusal{&PlayerFields::cboAttacco, "alto", PlayerField::cboAttacco,
                "Attenzione: \"Attacco\" vale \"alto\", ma deve essere un numero intero"},
        Refusal{&PlayerFields::cboAttacco, "-", PlayerField::cboAttacco,
                "Attenzione: \"Attacco\" vale \"-\", ma deve essere un numero intero"},
        Refusal{
            &PlayerFields::txtAlt, "-1", PlayerField::txtAlt,
            "Attenzione: \"Altezza\" vale \"-1\", ma deve essere un numero intero fino a 211 (sotto 155 vale 155)"}));

// The accepted numbers as the command-line tool's help names them beside each column.
TEST(AcceptedRange, NamesTheNumbersAFieldTakes)
{
    // Apart from Attacco, these texts are also the ending of the refusal messages, after "un
    // numero intero fra " or, for the height, after "un numero intero ".
    EXPECT_EQ(acceptedRange(fieldInfo(PlayerField::txtNum)), "1÷32 (0 vale 1)");
    EXPECT_EQ(acceptedRange(fieldInfo(PlayerField::txtAlt)), "fino a 211 (sotto 155 vale 155)");
    EXPECT_EQ(acceptedRange(fieldInfo(PlayerField::txtEta)), "15÷46 (0 vale 15)");
    EXPECT_EQ(acceptedRange(fieldInfo(PlayerField::cboPot)), "12÷19 (0 vale 12)");
    EXPECT_EQ(acceptedRange(fieldInfo(PlayerField::cboAttacco)), "12÷19 (ogni altro numero intero vale 12)");
}

TEST(EncodePlayer, ReportsTheFirstBadFieldInLineOrder)
{
    auto fields = examples::ugoTenni();
    fields.cboDifesa = "x";
    fields.txtAlt = "x";
    const auto r = EncodePlayer("7", fields);
    ASSERT_TRUE(r.error);
    // The height belongs to the first number, so it is reported ahead of cboDifesa even though
    // both are bad and cboDifesa was set first.
    EXPECT_EQ(r.error->field, PlayerField::txtAlt);
}

TEST(EncodePlayer, WritesTheNameUnchangedCommasAndSpacesIncluded)
{
    auto fields = examples::ugoTenni();
    fields.txtName = " a, b ,è";
    const auto r = EncodePlayer("12", fields);
    ASSERT_FALSE(r.error);
    // The name is the last part of the line, so its commas need no escaping. The numbers equal
    // those of player 7: neither the player number nor the name enters them.
    EXPECT_EQ(r.line, "p12=31860084,1792252205,1223215576, a, b ,è");
}

// Every length a number can have, both signs, and the extremes of 32 bits.
TEST(FormatPlayerLine, WritesEveryNumberAsItsDecimalText)
{
    std::vector<std::int32_t> values{0, -1, 2147483647, -2147483647 - 1};
    // The counter is 64 bits wide because the last step multiplies 1000000000 by 10, which 32 bits
    // cannot hold.
    for (std::int64_t power = 10; power <= 1'000'000'000; power *= 10) {
        // The neighbours of each power straddle a change of length: 9, 10 and 11, up to 999999999,
        // 1000000000 and 1000000001, which still fits 32 bits.
        for (const std::int64_t v : {power - 1, power, power + 1}) {
            values.push_back(static_cast<std::int32_t>(v));
            values.push_back(static_cast<std::int32_t>(-v));
        }
    }
    for (const std::int32_t v : values) {
        const PlayerNumbers numbers{v, -v / 7, v / 3};
        // std::to_string serves as the independent reference for the digits and the sign.
        EXPECT_EQ(formatPlayerLine("23", numbers, "Nome, Jr"), "p23=" + std::to_string(numbers.first) + "," +
                                                                   std::to_string(numbers.second) + "," +
                                                                   std::to_string(numbers.third) + ",Nome, Jr");
    }
}

} // namespace
} // namespace rivlo::core
