// The quick way through a player line (arrays made from the field table, a one-pass reader of sound
// lines, a two-digit writer) gives exactly what the careful way gives: the same line, numbers,
// defaults and refusal for every player, the same cut, numbers or message for every line, the same
// texts and pictures for every three numbers.
#include "examples.h"
#include "rivlo/core/player_line.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace rivlo::core {
namespace {

// Lists every control with its text, so that a failure among thousands of generated players can be
// repeated by hand from its message.
std::string describe(const PlayerFields& fields)
{
    std::string text;
    for (const auto& info : playerFieldTable()) {
        text += std::string(info.control) + "=\"" + fields.*info.text + "\" ";
    }
    return text;
}

// Both ways encode the player alike, refusal and message included.
void expectSameEncoding(std::string_view counter, const PlayerFields& fields)
{
    // The call without a third argument takes the quick way; the tag `carefully` selects the
    // careful one, which serves as the reference. A failed ASSERT leaves only this helper, so the
    // loop that called it goes on with its next player.
    const EncodeResult quick = EncodePlayer(counter, fields);
    const EncodeResult careful = EncodePlayer(counter, fields, carefully);
    ASSERT_EQ(quick.line, careful.line) << describe(fields);
    ASSERT_EQ(quick.numbers, careful.numbers) << describe(fields);
    ASSERT_EQ(quick.defaulted, careful.defaulted) << describe(fields);
    // Both must refuse or both accept before the errors are opened: testing quick.error alone is
    // then enough to dereference the two of them.
    ASSERT_EQ(quick.error.has_value(), careful.error.has_value()) << describe(fields);
    if (quick.error) {
        ASSERT_EQ(quick.error->field, careful.error->field) << describe(fields);
        ASSERT_EQ(quick.error->message, careful.error->message) << describe(fields);
    }
}

// Decoding gives the texts of the fields and also five pictures, which are not in the field table
// and so are compared one by one.
void expectSameDecoding(PlayerNumbers numbers)
{
    const DecodedPlayer quick = DecodePlayer(numbers);
    const DecodedPlayer careful = DecodePlayer(numbers, carefully);
    const std::string where = std::to_string(numbers.first) + "," + std::to_string(numbers.second) + "," +
                              std::to_string(numbers.third) + ": ";
    for (const auto& info : playerFieldTable()) {
        ASSERT_EQ(quick.fields.*info.text, careful.fields.*info.text) << where << info.control;
    }
    ASSERT_EQ(quick.pictures.imgStile, careful.pictures.imgStile) << where;
    ASSERT_EQ(quick.pictures.imgColCap, careful.pictures.imgColCap) << where;
    ASSERT_EQ(quick.pictures.imgStBar, careful.pictures.imgStBar) << where;
    ASSERT_EQ(quick.pictures.imgColBar, careful.pictures.imgColBar) << where;
    ASSERT_EQ(quick.pictures.imgScarpa, careful.pictures.imgScarpa) << where;
}

// Both ways read the line alike: the same message, or the same pieces at the same places of the
// line and the same numbers, which then decode alike.
void expectSameReading(std::string_view line)
{
    const auto quick = parsePlayerLine(line);
    const auto careful = parsePlayerLine(line, carefully);
    // After this check the two results are in the same state, so one test of quick decides for
    // both whether there is an error or a value to read.
    ASSERT_EQ(quick.ok(), careful.ok()) << line;
    if (!quick) {
        ASSERT_EQ(quick.error(), careful.error()) << line;
        return;
    }
    // Pieces are compared by offset and size, not by content, since equal texts could hide a wrong
    // cut: in "p1=0,0,0,x" the first number is at {3, 1} and the second at {5, 1}, though both
    // read "0". The subtraction has a meaning only while each piece points into `line` itself.
    const auto place = [&](std::string_view piece) { return std::pair{piece.data() - line.data(), piece.size()}; };
    ASSERT_EQ(place(quick->number), place(careful->number)) << line;
    ASSERT_EQ(place(quick->text1), place(careful->text1)) << line;
    ASSERT_EQ(place(quick->text2), place(careful->text2)) << line;
    ASSERT_EQ(place(quick->text3), place(careful->text3)) << line;
    ASSERT_EQ(place(quick->name), place(careful->name)) << line;
    ASSERT_EQ(quick->numbers, careful->numbers) << line;
    expectSameDecoding(quick->numbers);
}

// Numbers with `code` in the bits of one field and `others` in every other bit.
PlayerNumbers withCode(const PlayerFieldInfo& info, std::uint32_t code, PlayerNumbers others)
{
    // The work is done on unsigned copies, where masks and shifts act on the plain bit pattern: -1
    // becomes a number with all 32 bits set.
    std::array<std::uint32_t, 3> n{static_cast<std::uint32_t>(others.first), static_cast<std::uint32_t>(others.second),
                                   static_cast<std::uint32_t>(others.third)};
    std::uint32_t& number = n[info.place.number - 1U];
    // The field's bits are cleared before the code goes in, or old bits would mix with it. With a
    // mask of 0x30 and a shift of 4, code 2 turns 0xFF into 0xCF and then 0xEF. The code must be
    // below the field's codeCount(), or it would spill into the neighbouring bits.
    number = (number & ~info.place.mask()) | (code << info.place.shift);
    return {static_cast<std::int32_t>(n[0]), static_cast<std::int32_t>(n[1]), static_cast<std::int32_t>(n[2])};
}

TEST(QuickPath, EveryCodeOfEveryFieldDecodesToATextThatEncodesBackToIt)
{
    // Beside the numbers of the worked example, and beside numbers with every bit set.
    for (const PlayerNumbers others : {PlayerNumbers{31860084, 1792252205, 1223215576}, PlayerNumbers{-1, -1, -1}}) {
        // Each code is tried with the other fields' bits as in a real player and with all of them
        // set, so a mask or shift that takes in a neighbour's bit shows up as a wrong text.
        for (const auto& info : playerFieldTable()) {
            // The name travels as text at the end of the line, not as bits of a number, so it has
            // no codes to go through.
            if (info.coding == Coding::Name) {
                continue;
            }
            for (std::uint32_t code = 0; code < info.place.codeCount(); ++code) {
                const PlayerNumbers numbers = withCode(info, code, others);
                expectSameDecoding(numbers);
                const DecodedPlayer decoded = DecodePlayer(numbers);
                const std::string& text = decoded.fields.*info.text;
                // An empty text would not survive the way back: encoding can put a default in its
                // place, and the code would be lost.
                ASSERT_FALSE(text.empty()) << info.control << " code " << code;

                const EncodeResult encoded = EncodePlayer("1", decoded.fields);
                // What follows << is evaluated only when the assertion fails, so the error is
                // there whenever its message is read.
                ASSERT_FALSE(encoded.error) << info.control << " code " << code << ": " << encoded.error->message;
                expectSameEncoding("1", decoded.fields);
                const std::uint32_t back = fieldCode(encoded.numbers, info);
                // Two codes may read as the same text, and encoding can give back only one of
                // them. The code itself is therefore required back only if the field writes it.
                if (info.writes(code)) {
                    EXPECT_EQ(back, code) << info.control << " \"" << text << "\"";
                } else {
                    // A code never written reads as the text of a written one, which keeps it.
                    EXPECT_TRUE(info.writes(back)) << info.control << " code " << code;
                    EXPECT_EQ(DecodePlayer(encoded.numbers).fields.*info.text, text)
                        << info.control << " code " << code;
                }
            }
        }
    }
}

// Texts that come close to what the quick way takes at once, or that it must leave to the careful
// way: numbers with signs, spaces, leading zeros and too many digits, near misses of every item.
std::vector<std::string> awkwardTexts()
{
    // The numbers crowd around the edges of fields (154 to 156, 210 to 212) and of 32-bit and
    // 64-bit integers, where an overflow could turn a refusal into a small valid number:
    // 4294967296 is 0 in 32 bits. Texts with a NUL are given their length, since a plain literal
    // would end at the NUL.
    std::vector<std::string> texts{
        "",
        "0",
        "00",
        "000",
        "0000",
        "1",
        "9",
        "01",
        "012",
        "0012",
        "00000000000000000000012",
        "11",
        "12",
        "13",
        "19",
        "20",
        "99",
        "14",
        "15",
        "32",
        "33",
        "46",
        "47",
        "100",
        "150",
        "154",
        "155",
        "156",
        "0155",
        "210",
        "211",
        "212",
        "999",
        "1000",
        "-0",
        "-00",
        "-1",
        "-12",
        "-13",
        "-19",
        "-",
        "--1",
        "+12",
        " 12",
        "12 ",
        "1 2",
        "1.5",
        "12.0",
        "1e1",
        "0x1",
        "٢",
        "１２",
        std::string("1\0", 2),
        std::string("\0", 1),
        std::string("\0\0", 2),
        std::string("\0\0\0", 3),
        "2147483647",
        "2147483648",
        "4294967295",
        "4294967296",
        "9223372036854775807",
        "9223372036854775808",
        "-9223372036854775808",
        "-9223372036854775809",
        "18446744073709551615",
        "18446744073709551616",
        "99999999999999999999999999",
        std::string(50, '1'), // a refusal quotes only the first characters of it
        "H",
        "I",
        "@",
        "a",
        "si",
        "SI",
        "Si ",
        " No",
        "÷",
        "D 70÷75 K",
        "D 70÷75 Kgg",
        "D 70-75 Kg",
        "Centrocampista",
        "Centrocampista Difensiv",
        "Centrocampista Difensivo ",
        "Centrocampista Laterale!",
        "Difensore centrale",
        "Portiere\n",
        "Q1",
        "A0",
        "P2",
        "J11",
        "Destra",
        "Ambidestra",
        "ambidestro",
    };
    // Every item of every list, and the same with its last byte changed and its first byte
    // changed: the same length, the same key, or both.
    for (const auto& info : playerFieldTable()) {
        // Fields without a list add nothing here. The items must not be empty, because back() and
        // front() are used on them.
        for (const std::string_view item : info.items) {
            texts.emplace_back(item);
            std::string last(item);
            // Flipping bit 0x20 changes the case of an ASCII letter, so "Si" becomes "SI": equal
            // in length and first byte, different only at the end.
            last.back() = static_cast<char>(last.back() ^ 0x20);
            texts.push_back(last);
            std::string first(item);
            // One more in the first byte makes "Si" into "Ti", which differs at the start and
            // agrees in all the rest.
            first.front() = static_cast<char>(first.front() + 1);
            texts.push_back(first);
        }
    }
    return texts;
}

TEST(QuickPath, EncodesAwkwardTextsExactlyAsTheCarefulWay)
{
    const std::vector<std::string> texts = awkwardTexts();
    // A text is tried beside empty fields and beside those of the example player, since the
    // defaults reported for the neighbours are compared too.
    for (const PlayerFields& base : {PlayerFields{}, examples::ugoTenni()}) {
        for (const auto& info : playerFieldTable()) {
            for (const std::string& text : texts) {
                // A fresh copy each time keeps the trials apart: one field differs from the base,
                // so a failure points to that field and text.
                PlayerFields fields = base;
                fields.*info.text = text;
                expectSameEncoding("7", fields);
            }
        }
    }
}

TEST(QuickPath, EncodesRandomPlayersExactlyAsTheCarefulWay)
{
    const std::vector<std::string> texts = awkwardTexts();
    // The fixed seed gives the same players on every run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 random(20261217);
    // Both ends of the distribution are included, hence size() - 1; the list of texts must not be
    // empty, or that would wrap around.
    std::uniform_int_distribution<std::size_t> pick(0, texts.size() - 1);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> length(1, 4);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int player = 0; player < 20000; ++player) {
        PlayerFields fields;
        for (const auto& info : playerFieldTable()) {
            std::string& text = fields.*info.text;
            // The four kinds are equally likely and drawn for each field anew, so good, empty and
            // bad texts meet in one player. That tests which field is refused first, which a
            // single changed field cannot show.
            switch (kind(random)) {
            case 0: // empty: the default, if any
                break;
            case 1: // one of the field's own items or numbers
                // A number lies 7, 14, 21 or 28 above the field's lowest: from a low of 15 come
                // 22, 29, 36 or 43. For a list, the remainder brings an index meant for the longer
                // `texts` into range.
                text = info.items.empty() ? std::to_string(info.number.low + length(random) * 7)
                                          : std::string(info.items[pick(random) % info.items.size()]);
                break;
            case 2:
                text = texts[pick(random)];
                break;
            default: // a few random bytes, digits most of them
                for (int n = length(random); n > 0; --n) {
                    // Of 256 byte values, 200 become digits, as 137 becomes "7". The others, 200
                    // to 255, go in raw; no UTF-8 continuation byte can follow them, so they are
                    // broken UTF-8.
                    const int b = byte(random);
                    text += static_cast<char>(b < 200 ? '0' + b % 10 : b);
                }
                break;
            }
        }
        expectSameEncoding(std::to_string(player % 30), fields);
    }
}

TEST(QuickPath, ReadsAwkwardLinesExactlyAsTheCarefulWay)
{
    // Groups of near misses: missing pieces, ten digits against eleven after leading zeros, the
    // two ends of the 32-bit range and one step past them, stray signs and spaces, wrong prefixes.
    // Commas after the third belong to the name, as in "Rossi, Mario".
    for (const char* line : {
             "",
             "=",
             "p",
             "p1",
             "p1=",
             "p1=,,,",
             "p1=1,2,3,",
             "p1=1,2,3",
             "p1=1,2",
             "p1=1,2,3,Rossi, Mario",
             "p1=1,2,3,,",
             "p1=1,,3,x",
             "p1=1,2,,x",
             "p1=-,1,2,x",
             "p1=-0,-0,-0,x",
             "p1=007,0,0,x",
             "p1=0000000007,0,0,x",
             "p1=00000000007,0,0,x",
             "p1=0000000000,0,0,x",
             "p1=-0000000000,0,0,x",
             "p1=-00000000000,0,0,x",
             "p1=2147483647,-2147483648,0,x",
             "p1=2147483648,0,0,x",
             "p1=-2147483649,0,0,x",
             "p1=4294967295,0,0,x",
             "p1=9999999999,0,0,x",
             "p1=99999999999,0,0,x",
             "p1=0,0,99999999999999999999999,x",
             "p1= 1,2,3,x",
             "p1=1 ,2,3,x",
             "p1=+1,2,3,x",
             "p1=1\r,2,3,x",
             "p1=1.0,2,3,x",
             "p1==1,2,3,x",
             "p1=1,2,3,a=b",
             "p=1,2,3,x",
             "=1,2,3,x",
             "1=1,2,3,x",
             "x1=1,2,3,x",
             "pp1=1,2,3,x",
             "p123456=-1509677419,-1477767790,-1402655683,ABCDEFGHIJKL",
             "p10=-1509677419,-1477767790,-1402655683,ABCDEFGHIJKL",
             "p7=31860084,1792252205,1223215576,Ugo Tenni",
             "p1=-2140143616,0,0,",
         }) {
        expectSameReading(line);
    }
    // The length is passed because a view made from the bare literal would stop at the NUL and see
    // only "p1=1,2". The NUL stands after a number in the first two lines and is the whole name in
    // the third.
    expectSameReading(std::string_view("p1=1,2\0,3,x", 11));
    expectSameReading(std::string_view("p1=1,2,3\0,x", 11));
    expectSameReading(std::string_view("p1=1,2,3,\0", 10));
}

TEST(QuickPath, ReadsRandomLinesExactlyAsTheCarefulWay)
{
    std::mt19937 random(1217);
    // Without arguments the distribution covers the whole range of its type, so each of the 32
    // bits is random.
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_int_distribution<int> choice(0, 15);
    const std::vector<std::string> prefixes{"p1=", "p23=", "p=", "=", "7=", "p1", "p1==", "q9="};
    const std::vector<std::string> oddPieces{"",    "-",   "-0",          "+1",          " 1",         "1 ",
                                             "0",   "00",  "0000000001",  "00000000001", "2147483648", "-2147483649",
                                             "1.5", "1e3", "99999999999", "x",           "1,",         ",1"};
    std::uniform_int_distribution<std::size_t> pickPrefix(0, prefixes.size() - 1);
    std::uniform_int_distribution<std::size_t> pickOdd(0, oddPieces.size() - 1);
    for (int i = 0; i < 50000; ++i) {
        // One line in 16 gets an odd prefix; the others run from "p0=" to "p29=". Rare faults keep
        // most lines sound, so that the quick reader is tried on what it accepts as well as on
        // what it must leave.
        std::string line = choice(random) == 0 ? prefixes[pickPrefix(random)] : "p" + std::to_string(i % 30) + "=";
        // One line in 16 has 0 to 3 pieces, the rest three. A comma follows each piece, the last
        // included, so three pieces leave the name after the third comma.
        const int pieces = choice(random) == 0 ? choice(random) % 4 : 3;
        for (int k = 0; k < pieces; ++k) {
            const int c = choice(random);
            if (c == 0) {
                line += oddPieces[pickOdd(random)];
            } else if (c == 1) {
                // Leading zeros before a number of any length: 4000000000 shifted by 20 gives
                // "003814". The remainder keeps the shift below 32, as a shift by the full width
                // is undefined.
                line += "00" + std::to_string(bits(random) >> (bits(random) % 32));
            } else {
                // Only c == 2 shortens the number. For the other values the shift is 0 and all 32
                // bits are kept, so the cast makes about half of them negative.
                line += std::to_string(static_cast<std::int32_t>(bits(random) >> (c == 2 ? bits(random) % 32 : 0)));
            }
            line += ',';
        }
        line += choice(random) == 0 ? "a,b=c" : "Nome";
        expectSameReading(line);
    }
}

TEST(QuickPath, DecodesRandomNumbersExactlyAsTheCarefulWay)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<std::uint32_t> bits;
    // The three numbers have 96 bits together, too many to go through; random ones mix codes of
    // all fields at once, where the test of every code changes one field at a time.
    for (int i = 0; i < 50000; ++i) {
        expectSameDecoding({static_cast<std::int32_t>(bits(random)), static_cast<std::int32_t>(bits(random)),
                            static_cast<std::int32_t>(bits(random))});
    }
}

TEST(QuickPath, WritesTheLineAsTheCarefulWay)
{
    std::mt19937 random(99);
    std::uniform_int_distribution<std::uint32_t> bits;
    // A writer of two digits at a time meets odd and even lengths differently, as in 7 and 42.
    // Unshifted random numbers would nearly all have nine or ten digits and leave the short ones
    // untried.
    for (int i = 0; i < 20000; ++i) {
        // Numbers of every length: the random bits shifted right by a random amount.
        const auto number = [&] { return static_cast<std::int32_t>(bits(random) >> (bits(random) % 32)); };
        const PlayerNumbers numbers{number(), -number(), number()};
        ASSERT_EQ(formatPlayerLine("12", numbers, "Nome, Jr"), formatPlayerLine("12", numbers, "Nome, Jr", carefully));
    }
}

} // namespace
} // namespace rivlo::core
