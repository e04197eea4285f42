#include "rivlo/core/text.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

namespace rivlo::core {
namespace {

TEST(Windows1252, EveryByteRoundTripsThroughUtf8)
{
    for (int b = 0; b < 256; ++b) {
        // Built from a count and a char, because a C string would lose the zero byte.
        const std::string byte(1, static_cast<char>(b));
        const auto back = toWindows1252(fromWindows1252(byte));
        ASSERT_TRUE(back) << b;
        EXPECT_EQ(*back, byte) << b;
    }
}

TEST(Windows1252, TheRangeThatDiffersFromLatin1)
{
    EXPECT_EQ(fromWindows1252("\x80\x8A\x9C\x9F\xE8\xF7"), "€ŠœŸè÷");
    EXPECT_EQ(toWindows1252("€"), "\x80");
    // U+0080 is a Latin-1 control that Windows-1252 puts € on: it cannot be written.
    EXPECT_FALSE(toWindows1252("\u0080"));
    // Only the first character without a byte is returned, although "✗" has none either.
    EXPECT_EQ(firstUnmappable("ok ✓ ✗"), U'✓');
    // A lone lead byte is no character at all, so U+FFFD is reported in its place.
    EXPECT_EQ(firstUnmappable("\xC3"), U'\uFFFD');
    EXPECT_FALSE(firstUnmappable("Pelè €"));
}

TEST(Characters, CountAndCutByCharactersNotBytes)
{
    EXPECT_EQ(characterCount("èèèèèèèèèèè"), 11u);
    EXPECT_EQ(firstCharacters("èèèèèèèèèèè", 10), "èèèèèèèèèè");
    EXPECT_EQ(firstCharacters("abc", 10), "abc");
    EXPECT_EQ(dropCharacters("longname=Città", 9), "Città");
    EXPECT_FALSE(dropCharacters("long", 9));
}

// A character is named as the user sees it, in typographic quotes; one that shows nothing of its own
// between them by its code alone.
TEST(Characters, AreNamedAsTheUserSeesThem)
{
    const std::vector<std::pair<char32_t, std::string>> cases{
        {U'è', "“è”"},          {U':', "“:”"},         {U'"', "“\"”"},        {U'ő', "“ő”"},
        {U'\U0001F600', "“😀”"}, {U'\t', "U+0009"},     {U'\x7F', "U+007F"},   {U'\x85', "U+0085"},
        {U'\xA0', "U+00A0"},    {U'\xAD', "U+00AD"},   {U'\u200B', "U+200B"}, {U'\u0301', "U+0301"},
        {U'\uFEFF', "U+FEFF"},  {U'\uFFFD', "U+FFFD"}, {U'\u3000', "U+3000"},
    };
    for (const auto& [c, named] : cases) {
        EXPECT_EQ(describeCharacter(c), named) << static_cast<unsigned>(c);
    }
}

TEST(Characters, QuotedTextIsCutAfterFortyCharacters)
{
    // The core:: prefix keeps argument-dependent lookup from also finding std::quoted for a
    // std::string.
    EXPECT_EQ(core::quoted(""), "\"\"");
    EXPECT_EQ(core::quoted(std::string(40, 'a')), "\"" + std::string(40, 'a') + "\"");
    EXPECT_EQ(core::quoted(std::string(41, 'a')), "\"" + std::string(40, 'a') + "…\"");
    // Counted in characters, never cut inside one.
    std::string accents;
    for (int i = 0; i < 50; ++i) {
        accents += "è";
    }
    // 40 characters of two bytes each are 80 bytes.
    EXPECT_EQ(core::quoted(accents), "\"" + accents.substr(0, 80) + "…\"");
    // A megabyte of text makes a short quote.
    EXPECT_LT(core::quoted(std::string(1 << 20, 'x')).size(), 50u);
}

// A start given apart is quoted whole, however long; only the text after it is cut.
TEST(Characters, QuotedStartStaysWholeBeforeTheCutText)
{
    const std::string start(60, 's');
    EXPECT_EQ(core::quoted(start, ""), "\"" + start + "\"");
    EXPECT_EQ(core::quoted(start, std::string(40, 'a')), "\"" + start + std::string(40, 'a') + "\"");
    EXPECT_EQ(core::quoted(start, std::string(41, 'a')), "\"" + start + std::string(40, 'a') + "…\"");
    EXPECT_EQ(core::quoted("", std::string(41, 'a')), core::quoted(std::string(41, 'a')));
}

TEST(Utf8, WellFormedOnlyWhenEverySequenceIsWhole)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    // Some literals are split because a hex escape takes in any hex digit after it: "\x80b" would
    // be read as one escape. The surrogate case encodes U+D800, the one beyond the range U+110000,
    // and 0xE8 announces two more bytes that never come.
    const Case cases[] = {
        {"empty", "", true},
        {"two, three and four bytes", "\xC3\xA8\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"the replacement character itself", "\xEF\xBF\xBD", true},
        {"a stray continuation byte",
         "a\x80"
         "b",
         false},
        {"a sequence cut at the end", "ab\xE2\x82", false},
        {"a lead byte followed by ASCII",
         "\xC3"
         "A",
         false},
        {"an overlong form", "\xE0\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a Windows-1252 letter", "Pel\xE8", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isUtf8(c.bytes), c.utf8) << c.what;
    }
}

// Each character read whole, a byte that starts no well-formed sequence read alone as U+FFFD: the
// one reading of UTF-8 the window, the page and the files share.
TEST(Utf8, EachCharacterIsReadWholeAndAMalformedByteAlone)
{
    constexpr char32_t R = kReplacementCharacter;
    struct Case
    {
        std::string bytes;
        std::u32string read;
    };
    const Case cases[] = {
        {"a\xC3\xA8\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E8\u20AC\U0001F600"},
        {"\xEF\xBF\xBD", {R}},
        {"a\x80"
         "b",
         {U'a', R, U'b'}},
        {"ab\xE2\x82", {U'a', U'b', R, R}},
        {"\xC3"
         "A",
         {R, U'A'}},
        {"\xE0\x80\xAF", {R, R, R}},
        {"\xED\xA0\x80", {R, R, R}},
        {"\xF4\x90\x80\x80", {R, R, R, R}},
    };
    for (const auto& c : cases) {
        std::u32string read;
        for (std::size_t pos = 0; pos < c.bytes.size();) {
            read += nextCharacter(c.bytes, pos);
        }
        EXPECT_EQ(read, c.read) << c.bytes;
        // Made well-formed, the text reads as the same characters, the replacements written out.
        const std::string sound = wellFormedUtf8(c.bytes);
        EXPECT_TRUE(isUtf8(sound)) << c.bytes;
        std::u32string readAgain;
        for (std::size_t pos = 0; pos < sound.size();) {
            readAgain += nextCharacter(sound, pos);
        }
        EXPECT_EQ(readAgain, c.read) << c.bytes;
    }
}

// UTF-16 as the toolkits hold text: a pair of units is one character, a unit of a pair alone is
// the replacement character, and every well-formed text comes back as it went.
TEST(Utf16, PairsAreOneCharacterAndALoneSurrogateIsReplaced)
{
    struct Case
    {
        std::u16string units;
        std::string utf8;
    };
    const Case cases[] = {
        {u"a\u00E8\u20AC\U0001F600", "a\xC3\xA8\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {{u'a', 0xD83D}, "a\xEF\xBF\xBD"},
        {{0xDE00, u'x'}, "\xEF\xBF\xBDx"},
        {{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromUtf16(c.units), c.utf8) << c.utf8;
        if (c.utf8.find("\xEF\xBF\xBD") == std::string::npos) {
            EXPECT_EQ(toUtf16(c.utf8), c.units) << c.utf8;
        }
    }
    EXPECT_EQ(toUtf16("a\x80"), (std::u16string{u'a', 0xFFFD}));
}

// A control character anywhere in a long text, before, in and after the blocks that are passed
// over whole; and a C2 that begins no control character (U+00A0) is no control character.
TEST(Characters, FirstControlCharacterWhereverItStands)
{
    const std::string plain(40, 'a');
    EXPECT_EQ(firstControlCharacter(plain), std::nullopt);
    for (std::size_t at = 0; at <= plain.size(); ++at) {
        for (const auto& [inserted, expected] : {std::pair<std::string, std::optional<char32_t>>{"\t", U'\t'},
                                                 {"\x7F", U'\x7F'},
                                                 {"\xC2\x85", U'\x85'},
                                                 {"\xC2\xA0", std::nullopt}}) {
            std::string text = plain;
            text.insert(at, inserted);
            EXPECT_EQ(firstControlCharacter(text), expected) << at;
            // Only the first one counts.
            text += '\x01';
            EXPECT_EQ(firstControlCharacter(text), expected ? expected : std::optional<char32_t>(U'\x01')) << at;
        }
    }
}

// What goes to a terminal or a message names every control character, C0, DEL and C1 alike, and
// leaves everything else (U+00A0, which also starts with C2, accents, the euro) as it is.
TEST(Characters, ControlCharactersAreNamedForTerminalsAndMessages)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Rossi", "Rossi"},
        {"a\tb", "aU+0009b"},
        {"\x01", "U+0001"},
        {"fine\x7F", "fineU+007F"},
        {"a\xC2\x85"
         "b",
         "aU+0085b"},
        {"\xC2\x80\xC2\x9F", "U+0080U+009F"},
        {"\xC2\xA0\xC3\xA8\xE2\x82\xAC", "\xC2\xA0\xC3\xA8\xE2\x82\xAC"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(withControlsNamed(text), shown) << text;
        EXPECT_EQ(core::quoted(text), "\"" + shown + "\"") << text;
        EXPECT_EQ(quotedWhole(text), "\"" + shown + "\"") << text;
    }
}

TEST(Characters, CapitalsOfWindows1252Letters)
{
    // "ß" has no single capital letter and stays as it is, as do digits and spaces.
    EXPECT_EQ(toUpperWindows1252("èàùòìéç abc šœÿ ß1"), "ÈÀÙÒÌÉÇ ABC ŠŒŸ ß1");
    EXPECT_EQ(toLowerWindows1252("ÈÀ ABC ŠŸ"), "èà abc šÿ");
}

} // namespace
} // namespace rivlo::core
