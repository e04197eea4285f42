#include "rivlo/core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace rivlo::core {
namespace {

TEST(Windows1252, EveryByteRoundTripsThroughUtf8)
{
    for (int b = 0; b < 256; ++b) {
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
    EXPECT_EQ(firstUnmappable("ok ✓ ✗"), U'✓');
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
    EXPECT_EQ(describeCharacter(U'è'), "«è» (U+00E8)");
}

TEST(Characters, CapitalsOfWindows1252Letters)
{
    EXPECT_EQ(toUpperWindows1252("èàùòìéç abc šœÿ ß1"), "ÈÀÙÒÌÉÇ ABC ŠŒŸ ß1");
    EXPECT_EQ(toLowerWindows1252("ÈÀ ABC ŠŸ"), "èà abc šÿ");
}

} // namespace
} // namespace rivlo::core
