/*
 * Follows a player line from its text to what is shown: cutPlayerLine() splits it into texts,
 * parsePlayerLine() gives three signed 32-bit numbers or a message, and DecodePlayer() reads
 * groups of bits in those numbers as field texts and picture names. Tables of known numbers pin
 * single fields, mostly by changing one group of bits at a time. Further tests go through every
 * code in playerFieldTable() and check that codeText() agrees with DecodePlayer(), and that bits
 * outside the fields change nothing. Results must be checked with ok() before their value is used.
 */
#include "rivlo/core/numbers.h"
#include "rivlo/core/pictures.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace rivlo::core {
namespace {

using F = PlayerField;

// The labels p9, p10 and p123 differ in length while the rest stays the same, so a cut at a fixed
// column would lose or add a character in at least two of them.
TEST(CutPlayerLine, CutsJustAfterTheEqualsSignWhateverTheNumberLength)
{
    for (const char* line :
         {"p10=-1509677419,-1477767790,-1402655683,ABCDEFGHIJKL", "p9=-1509677419,-1477767790,-1402655683,ABCDEFGHIJKL",
          "p123=-1509677419,-1477767790,-1402655683,ABCDEFGHIJKL"}) {
        const auto cut = cutPlayerLine(line);
        ASSERT_TRUE(cut.ok()) << line;
        // The pieces are still text at this stage, and the name keeps all its 12 characters;
        // shortening it is a separate step.
        EXPECT_EQ(cut->text1, "-1509677419");
        EXPECT_EQ(cut->text2, "-1477767790");
        EXPECT_EQ(cut->text3, "-1402655683");
        EXPECT_EQ(cut->name, "ABCDEFGHIJKL");
    }
}

// Only the first three commas after the equals sign separate. Later ones belong to the name, and a
// third comma with nothing after it gives an empty name, not an error.
TEST(CutPlayerLine, KeepsCommasOfTheNameAndAnEmptyName)
{
    EXPECT_EQ(cutPlayerLine("p1=1,2,3,Rossi, Mario")->name, "Rossi, Mario");
    EXPECT_EQ(cutPlayerLine("p1=-2140143616,0,0,")->name, "");
    EXPECT_EQ(cutPlayerLine("p7=1,2,3,x")->number, "7");
}

// One line that must be refused and the exact message for it. Both point to string literals, so
// nothing has to be kept alive for them.
struct Malformed
{
    const char* line;
    const char* message;
};

class MalformedLine : public ::testing::TestWithParam<Malformed>
{
};

// Compares the whole message, so any change in its wording has to be made in the table below too.
TEST_P(MalformedLine, SaysWhy)
{
    const auto parsed = parsePlayerLine(GetParam().line);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), GetParam().message);
}

// "p1=1,2,3" fails for want of the third comma, though the name after it may be empty. The numbers
// are tried one past each end of the range (2147483648 and -2147483649) and far beyond it, where
// the message must still quote the text as written. A plus sign or a leading space is refused as
// well.
INSTANTIATE_TEST_SUITE_P(
    NotOfTheForm, MalformedLine,
    ::testing::Values(
        Malformed{"p1-2140143616,0,0,", "manca il segno \"=\" dopo il numero del giocatore"},
        Malformed{"", "manca il segno \"=\" dopo il numero del giocatore"},
        Malformed{"p1=1,2,3", "dopo il segno \"=\" servono tre numeri e il nome, separati da virgole"},
        Malformed{"p1=1,2", "dopo il segno \"=\" servono tre numeri e il nome, separati da virgole"},
        Malformed{"p1=1,x,3,", "il secondo numero \"x\" non è un numero intero fra -2147483648 e 2147483647"},
        Malformed{"p1=,0,0,", "il primo numero \"\" non è un numero intero fra -2147483648 e 2147483647"},
        Malformed{"p1=2147483648,0,0,",
                  "il primo numero \"2147483648\" non è un numero intero fra -2147483648 e 2147483647"},
        Malformed{"p1=0,0,-2147483649,",
                  "il terzo numero \"-2147483649\" non è un numero intero fra -2147483648 e 2147483647"},
        Malformed{"p1=+5,0,0,", "il primo numero \"+5\" non è un numero intero fra -2147483648 e 2147483647"},
        Malformed{"p1= 5,0,0,", "il primo numero \" 5\" non è un numero intero fra -2147483648 e 2147483647"},
        Malformed{"p1=99999999999999999999999,0,0,",
                  "il primo numero \"99999999999999999999999\" non è un numero intero fra -2147483648 e "
                  "2147483647"}));

// Leading zeros are fine ("007" is 7), but a sign alone, a plus, a space, an exponent or a
// hexadecimal prefix makes the whole text no number. There is no partial reading: "12 " does not
// give 12.
TEST(WholeNumber, ReadsTheWholeTextAsANumberOfItsTypeAndNothingElse)
{
    // Written as a subtraction because the literal 2147483648 does not fit a 32-bit int, so the
    // lowest value cannot be written as one int literal with a minus.
    EXPECT_EQ(wholeNumber<std::int32_t>("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(wholeNumber<std::int32_t>("2147483647"), 2147483647);
    EXPECT_EQ(wholeNumber<std::int32_t>("0"), 0);
    EXPECT_EQ(wholeNumber<std::int32_t>("007"), 7);
    for (const char* bad : {"", "-", "+5", "1e3", "0x10", "12 ", " 12", "--1", "2147483648", "-2147483649"}) {
        EXPECT_FALSE(wholeNumber<std::int32_t>(bad)) << bad;
    }
    // A type without a sign takes no "-", not even before 0.
    EXPECT_EQ(wholeNumber<unsigned>("155"), 155U);
    EXPECT_FALSE(wholeNumber<unsigned>("-0"));
}

// The example line at index 14: every field and picture it shows.
TEST(DecodePlayer, ExampleLine)
{
    const auto parsed = parsePlayerLine("p10=-1509677419,-1477767790,-1402655683,ABCDEFGHIJKL");
    ASSERT_TRUE(parsed.ok());
    const auto d = DecodePlayer(parsed->numbers);
    // The first number is 0xA6042695 as bits. Its top bit is set, giving "Si"; the five bits from
    // 26 hold 9, shown as shirt 10; the six from 20 hold 32, shown as 148 + 32 = 180; the three
    // from 17 hold 2, "C"; the three from 13 hold 1, "B".
    const std::map<F, std::string> expected{
        {F::cboOutSide, "Si"},
        {F::txtNum, "10"},
        {F::txtAlt, "180"},
        {F::cboColBar, "C"},
        {F::cboStlBar, "B"},
        {F::cboColCap, "D"},
        {F::cboCapelli, "C1"},
        {F::cboRuolo, "Trequartista"},
        {F::cboAttacco, "17"},
        {F::cboAcc, "13"},
        {F::cboVel, "19"},
        {F::cboDribbl, "18"},
        {F::cboRes, "17"},
        {F::cboEquil, "16"},
        {F::cboReaz, "15"},
        {F::txtEta, "27"},
        {F::cboFisico, "E 75÷80 Kg"},
        {F::cboPelle, "C - Marrone"},
        {F::cboPiede, "Ambidestro"},
        {F::cboScarpa, "F"},
        {F::cboPosit, "16"},
        {F::cboCurv, "15"},
        {F::cboElev, "13"},
        {F::cboTesta, "14"},
        {F::cboTecn, "14"},
        {F::cboPass, "18"},
        {F::cboPrec, "12"},
        {F::cboPot, "19"},
        {F::cboDifesa, "17"},
    };
    // A mismatch prints the control's name, since the loop would otherwise not tell which field
    // was wrong.
    for (const auto& [field, text] : expected) {
        EXPECT_EQ(textOf(d.fields, field), text) << fieldInfo(field).control;
    }
    // Picture names are not always the field texts: beard colour "C" gives "CC1", beard style "B"
    // gives "BB" and shoe "F" gives "FS", while hair colour and hairstyle are used as they are.
    EXPECT_EQ(
        d.pictures,
        (PreviewPictures{.imgColBar = "CC1", .imgStBar = "BB", .imgColCap = "D", .imgStile = "C1", .imgScarpa = "FS"}));
    // The name is limited by a call of its own, which here keeps 10 of the 12 characters.
    EXPECT_EQ(firstCharacters(parsed->name, kNameLength), "ABCDEFGHIJ");
}

// First numbers with the other two at 0: the fields of the first number and the pictures.
struct FirstNumber
{
    // Signed, as in the line of text; the top bit is a field of its own, so setting it makes the
    // number negative.
    std::int32_t first;
    const char* outSide;
    const char* shirt;
    const char* height;
    const char* beardColour;
    const char* beardStyle;
    const char* hairColour;
    const char* hairstyle;
    // Held apart from the texts because equal texts can give different pictures: beard "A" with
    // "A" shows none for code 0, but "AA1" and "AA" when both codes are 7.
    PreviewPictures pictures;
};

class FirstNumberCase : public ::testing::TestWithParam<FirstNumber>
{
};

TEST_P(FirstNumberCase, Decodes)
{
    const auto& c = GetParam();
    const auto d = DecodePlayer({c.first, 0, 0});
    EXPECT_EQ(d.fields.cboOutSide, c.outSide);
    EXPECT_EQ(d.fields.txtNum, c.shirt);
    EXPECT_EQ(d.fields.txtAlt, c.height);
    EXPECT_EQ(d.fields.cboColBar, c.beardColour);
    EXPECT_EQ(d.fields.cboStlBar, c.beardStyle);
    EXPECT_EQ(d.fields.cboColCap, c.hairColour);
    EXPECT_EQ(d.fields.cboCapelli, c.hairstyle);
    // No number in the table sets a bit of the role, so it is the same for every case and needs no
    // column.
    EXPECT_EQ(d.fields.cboRuolo, "Portiere");
    EXPECT_EQ(d.pictures, c.pictures);
}

// Most cases add one thing to 7340032, which is 7 * 2^20: height code 7, shown as 155. One more
// step of 2^20 gives 8388608 and 156. Adding 2^26 gives 74448896 and shirt 2; the sign bit gives
// -2140143616 and "Si"; 2^17 gives 7471104 and beard colour "B"; 2^13 gives 7348224 and beard
// style "B". Either beard code above 0 is enough to show a style picture, but a colour picture
// needs a colour code above 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, FirstNumberCase,
    ::testing::Values(
        FirstNumber{7340032,
                    "No",
                    "1",
                    "155",
                    "A",
                    "A",
                    "A",
                    "A1",
                    {.imgColBar = "", .imgStBar = "", .imgColCap = "A", .imgStile = "A1", .imgScarpa = "AS"}},
        FirstNumber{-2140143616,
                    "Si",
                    "1",
                    "155",
                    "A",
                    "A",
                    "A",
                    "A1",
                    {.imgColBar = "", .imgStBar = "", .imgColCap = "A", .imgStile = "A1", .imgScarpa = "AS"}},
        FirstNumber{74448896,
                    "No",
                    "2",
                    "155",
                    "A",
                    "A",
                    "A",
                    "A1",
                    {.imgColBar = "", .imgStBar = "", .imgColCap = "A", .imgStile = "A1", .imgScarpa = "AS"}},
        FirstNumber{8388608,
                    "No",
                    "1",
                    "156",
                    "A",
                    "A",
                    "A",
                    "A1",
                    {.imgColBar = "", .imgStBar = "", .imgColCap = "A", .imgStile = "A1", .imgScarpa = "AS"}},
        FirstNumber{7471104,
                    "No",
                    "1",
                    "155",
                    "B",
                    "A",
                    "A",
                    "A1",
                    {.imgColBar = "BB1", .imgStBar = "AA", .imgColCap = "A", .imgStile = "A1", .imgScarpa = "AS"}},
        FirstNumber{7348224,
                    "No",
                    "1",
                    "155",
                    "A",
                    "B",
                    "A",
                    "A1",
                    {.imgColBar = "", .imgStBar = "BB", .imgColCap = "A", .imgStile = "A1", .imgScarpa = "AS"}},
        FirstNumber{7340400,
                    "No",
                    "1",
                    "155",
                    "A",
                    "A",
                    "A",
                    "J1",
                    {.imgColBar = "", .imgStBar = "", .imgColCap = "A", .imgStile = "J1", .imgScarpa = "AS"}},
        // Height codes below 7 are never written and read as 155; beard code 7 as "A".
        FirstNumber{0,
                    "No",
                    "1",
                    "155",
                    "A",
                    "A",
                    "A",
                    "A1",
                    {.imgColBar = "", .imgStBar = "", .imgColCap = "A", .imgStile = "A1", .imgScarpa = "AS"}},
        FirstNumber{7340032 + 7 * 131072 + 7 * 8192,
                    "No",
                    "1",
                    "155",
                    "A",
                    "A",
                    "A",
                    "A1",
                    {.imgColBar = "AA1", .imgStBar = "AA", .imgColCap = "A", .imgStile = "A1", .imgScarpa = "AS"}}));

struct OtherNumbers
{
    std::int32_t second;
    std::int32_t third;
    // Lists only the fields a case is about; those left out are not checked.
    std::map<F, std::string> expected;
    std::string shoePicture;
};

class OtherNumbersCase : public ::testing::TestWithParam<OtherNumbers>
{
};

TEST_P(OtherNumbersCase, Decodes)
{
    // The first number stays at height code 7 with its other fields at 0, so whatever differs
    // between cases comes from the second and third numbers.
    const auto d = DecodePlayer({7340032, GetParam().second, GetParam().third});
    for (const auto& [field, text] : GetParam().expected) {
        EXPECT_EQ(textOf(d.fields, field), text) << fieldInfo(field).control;
    }
    EXPECT_EQ(d.pictures.imgScarpa, GetParam().shoePicture);
}

// What the second number shows when all its bits but the attack's are 0: skills start at 12 and
// age at 15. Attack is missing because each case adds its own.
const std::map<F, std::string> kSecondLowest{
    {F::cboAcc, "12"},  {F::cboVel, "12"}, {F::cboDribbl, "12"},        {F::cboRes, "12"},          {F::cboEquil, "12"},
    {F::cboReaz, "12"}, {F::txtEta, "15"}, {F::cboFisico, "A < 60 Kg"}, {F::cboPelle, "A - Bianco"}};

// Takes the map by value, so the shared base stays as it is and each case gets its own copy with
// one field set.
std::map<F, std::string> with(std::map<F, std::string> base, F field, std::string text)
{
    base[field] = std::move(text);
    return base;
}

// Attack is the top three bits of the second number, read without a sign: 2^29 is code 1 and shows
// 13, 3 * 2^29 is 1610612736 and shows 15, and -536870912 is code 7 and shows 19. In the third
// number the top two bits are the foot, with 0 "Destro", 1 "Sinistro" and 2 "Ambidestro", and 2^27
// is one step of the shoe.
INSTANTIATE_TEST_SUITE_P(
    Examples, OtherNumbersCase,
    ::testing::Values(OtherNumbers{1073741824, 0, with(kSecondLowest, F::cboAttacco, "14"), "AS"},
                      OtherNumbers{536870912, 0, with(kSecondLowest, F::cboAttacco, "13"), "AS"},
                      OtherNumbers{1610612736, 0, with(kSecondLowest, F::cboAttacco, "15"), "AS"},
                      OtherNumbers{-2147483647 - 1, 0, with(kSecondLowest, F::cboAttacco, "16"), "AS"},
                      OtherNumbers{-536870912, 0, with(kSecondLowest, F::cboAttacco, "19"), "AS"},
                      OtherNumbers{
                          0, 1073741824, {{F::cboPiede, "Sinistro"}, {F::cboScarpa, "A"}, {F::cboTecn, "12"}}, "AS"},
                      OtherNumbers{0, -2147483647 - 1, {{F::cboPiede, "Ambidestro"}, {F::cboScarpa, "A"}}, "AS"},
                      OtherNumbers{0, 134217728, {{F::cboPiede, "Destro"}, {F::cboScarpa, "B"}}, "BS"},
                      // Bit 30 of a negative third number is never written: still "Ambidestro".
                      OtherNumbers{0, -1073741824, {{F::cboPiede, "Ambidestro"}, {F::cboScarpa, "A"}}, "AS"}));

TEST(DecodePlayer, IgnoresBitsThatAreNeverWritten)
{
    // Bits 3, 12 and 16 of the first number and 13 of the second are 0 here, so setting them in
    // the noisy copy is a real change. They are named one by one as well as through writtenBits(),
    // so the test still sets them if writtenBits() ever counted them as used.
    const PlayerNumbers sound{31860084, 1792252205, 1223215576};
    // Bits 3, 12 and 16 of the first number and 13 of the second, and whatever other bit no field holds.
    const PlayerNumbers noisy{sound.first | (1 << 3) | (1 << 12) | (1 << 16) |
                                  static_cast<std::int32_t>(~writtenBits(1)),
                              sound.second | (1 << 13) | static_cast<std::int32_t>(~writtenBits(2)),
                              sound.third | static_cast<std::int32_t>(~writtenBits(3))};
    // Fields and pictures are compared apart, as stray bits could reach the pictures without
    // changing any text.
    EXPECT_EQ(DecodePlayer(noisy).fields, DecodePlayer(sound).fields);
    EXPECT_EQ(DecodePlayer(noisy).pictures, DecodePlayer(sound).pictures);
}

// A field's text depends on its own code alone: codeText() gives, for every code of every field,
// what DecodePlayer shows for numbers with that code, whatever the other bits hold.
TEST(CodeText, IsWhatDecodingShowsForEveryCodeOfEveryField)
{
    for (const auto& info : playerFieldTable()) {
        if (info.coding == Coding::Name) {
            // A name is not held in the numbers, so it has no codes to go through and any code
            // gives an empty text.
            EXPECT_EQ(codeText(info.field, 0), "");
            continue;
        }
        for (std::uint32_t code = 0; code < info.place.codeCount(); ++code) {
            // The surroundings are all 0, all 1 and a mixed pattern, so a mask or shift that lets
            // in a neighbouring bit shows up in at least one of them.
            for (const std::uint32_t rest : {0U, 0xFFFFFFFFU, 0x5A5A5A5AU}) {
                // Clears the field's own bits in the surroundings, then puts the code there. With
                // a three-bit field at shift 17, code 2 and all other bits 1, this gives
                // 0xFFF1FFFF | 0x00040000 = 0xFFF5FFFF.
                const std::uint32_t mixed = (rest & ~info.place.mask()) | (code << info.place.shift);
                const auto number = static_cast<std::int32_t>(mixed);
                // The code goes only into the number that holds the field; the other two are
                // filled with the surroundings, so a field read from the wrong number is caught.
                const PlayerNumbers numbers{info.place.number == 1 ? number : static_cast<std::int32_t>(rest),
                                            info.place.number == 2 ? number : static_cast<std::int32_t>(rest),
                                            info.place.number == 3 ? number : static_cast<std::int32_t>(rest)};
                // The table row itself says which member to compare, so a row added to the table
                // is tested without any change here.
                EXPECT_EQ(codeText(info.field, code), DecodePlayer(numbers, carefully).fields.*info.text)
                    << info.control << " code " << code;
            }
        }
        // The first code past the range must give an empty text, not wrap round to code 0 or read
        // beyond the items.
        EXPECT_EQ(codeText(info.field, info.place.codeCount()), "") << info.control;
    }
}

// The match is exact and belongs to the field: "j1" is not "J1", and "H" names a picture as a hair
// colour but none as a beard style.
TEST(PictureName, IsTheOneTheItemNamesAndNoneForAnyOtherText)
{
    const struct
    {
        F field;
        const char* item;
        const char* name;
    } cases[]{
        {F::cboCapelli, "J1", "J1"},
        {F::cboColCap, "H", "H"},
        {F::cboStlBar, "B", "BB"},
        {F::cboColBar, "C", "CC1"},
        {F::cboScarpa, "F", "FS"},
        // Texts that are no item of the field, and a field without pictures.
        {F::cboStlBar, "H", ""},
        {F::cboCapelli, "j1", ""},
        {F::cboScarpa, "", ""},
        {F::cboRuolo, "Portiere", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictureName(c.field, c.item), c.name) << fieldInfo(c.field).control << " " << c.item;
    }
}

// Taking the value of a failed result must stop the program. GoogleTest runs suites whose names
// end in DeathTest before the others.
TEST(ParsePlayerLineDeathTest, AFailedResultHasNoValueToGive)
{
#ifdef NDEBUG
    // With NDEBUG assertions are compiled out, so there would be no stop to observe. The skip
    // returns from the test, and the lines after it do not run.
    GTEST_SKIP() << "the check is an assertion";
#endif
#if GTEST_HAS_DEATH_TEST
    const auto parsed = parsePlayerLine("p1=x,0,0,");
    ASSERT_FALSE(parsed.ok());
    // The empty pattern accepts any output, as the wording of an assertion differs between
    // platforms; only the death itself counts.
    EXPECT_DEATH((void)parsed.value(), "");
#else
    GTEST_SKIP() << "no death tests where a test cannot start a process of its own";
#endif
}

} // namespace
} // namespace rivlo::core
