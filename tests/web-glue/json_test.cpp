// The JSON the page parses: every text a team can hold arrives as it was, and the page's small
// arguments are read strictly.

#include "json.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace rivlo::ui::web {
namespace {

// Checks JsonWriter and parseJson against literal texts, one direction at a time. The writer's
// chained calls build a text, which must come out as pure ASCII with its commas placed. The
// reader's result is tested for presence before its members or items are dereferenced, since
// refused input yields an empty result.
std::string asJson(std::string_view text)
{
    JsonWriter json;
    json.string(text);
    return json.take();
}

TEST(JsonWriter, TextsBecomePureAsciiThatMeansTheSame)
{
    struct Case
    {
        std::string_view utf8;
        std::string_view json;
    };
    const Case cases[] = {
        {"Tigri", R"("Tigri")"},
        {"a\"b\\c/d", R"("a\"b\\c/d")"},
        {"riga\r\nnuova\tTab", R"("riga\r\nnuova\tTab")"},
        {std::string_view("\0\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
        {"Mazzè 70÷75 °", R"("Mazz\u00e8 70\u00f775 \u00b0")"},
        {"€ ☃", R"("\u20ac \u2603")"},
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},         // beyond the first plane: a pair
        {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"}, // line and paragraph separators
        {"a\xFF"
         "b\xC3",
         R"("a\ufffdb\ufffd")"},                                         // a stray byte, a cut sequence
        {"\xC0\xAF\xED\xA0\x80", R"("\ufffd\ufffd\ufffd\ufffd\ufffd")"}, // overlong, a surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asJson(c.utf8), c.json) << c.json;
    }
}

TEST(JsonWriter, MembersAndItemsAreSeparatedOnce)
{
    JsonWriter json;
    json.beginObject();
    json.key("a").number(1LL);
    json.key("b").beginArray().boolean(true).null().number(8.25).beginObject().endObject().endArray();
    json.key("c").beginObject().key("d").string("").endObject();
    json.endObject();
    // The comma after the empty object's closing brace belongs to the outer object, so separator
    // state must survive nested containers.
    EXPECT_EQ(json.text(), R"({"a":1,"b":[true,null,8.25,{}],"c":{"d":""}})");
}

TEST(JsonReader, ReadsWhatThePageSends)
{
    const auto edits = parseJson(R"( {"canUndo": false, "canRedo":true} )");
    ASSERT_TRUE(edits);
    ASSERT_NE(edits->member("canUndo"), nullptr);
    EXPECT_EQ(*edits->member("canUndo")->asBool(), false);
    EXPECT_EQ(*edits->member("canRedo")->asBool(), true);
    EXPECT_EQ(edits->member("other"), nullptr);

    // The raw literal leaves the escapes for the parser to decode, including the optional \/ for a
    // plain slash.
    const auto paths = parseJson(R"(["/team-open/Tigri.DAT", "/a\u00e8\ud83d\ude00\"b\\", "x\/y"])");
    ASSERT_TRUE(paths && paths->asArray());
    ASSERT_EQ(paths->asArray()->size(), 3U);
    EXPECT_EQ(*(*paths->asArray())[0].asString(), "/team-open/Tigri.DAT");
    EXPECT_EQ(*(*paths->asArray())[1].asString(), "/aè\xF0\x9F\x98\x80\"b\\");
    EXPECT_EQ(*(*paths->asArray())[2].asString(), "x/y");
}

TEST(JsonReader, WhatIsNotJsonIsRefused)
{
    for (const std::string_view text : {"", "{", "[1,]", R"({"a"})", R"({"a":1,})", "01", "1.", "-", "tru", "[] []",
                                        "\"a\nb\"", R"("\x")", R"("\u12")", "{'a':1}", "[1] x"}) {
        EXPECT_FALSE(parseJson(text)) << text;
    }
    EXPECT_TRUE(parseJson(std::string(64, '[') + std::string(64, ']')));
    // Both texts are balanced, so only their depth can decide: 64 levels must be read, 100000
    // refused.
    EXPECT_FALSE(parseJson(std::string(100000, '[') + std::string(100000, ']')));
}

TEST(JsonReader, ALoneSurrogateReadsAsTheReplacementCharacter)
{
    const auto text = parseJson(R"(["\ud83d", "\ude00x", "\ud83d\u0041"])");
    ASSERT_TRUE(text && text->asArray());
    EXPECT_EQ(*(*text->asArray())[0].asString(), "\xEF\xBF\xBD");
    EXPECT_EQ(*(*text->asArray())[1].asString(), "\xEF\xBF\xBDx");
    // The high surrogate must not swallow the escape after it, so A survives. The literal is split
    // because A is a hex digit and would extend \xBD.
    EXPECT_EQ(*(*text->asArray())[2].asString(), "\xEF\xBF\xBD"
                                                 "A");
}

} // namespace
} // namespace rivlo::ui::web
