// Delimited text: the fields that need quotes, and the rows read back from awkward text, with each
// separator and each way of taking a quote that is never closed.

#include "rivlo/core/delimited.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::core {
namespace {

// The text with every "|" made the separator.
std::string withSeparator(std::string_view text, char separator)
{
    std::string made(text);
    for (char& ch : made) {
        if (ch == '|') {
            ch = separator;
        }
    }
    return made;
}

std::vector<std::string> withSeparator(const std::vector<std::string>& cells, char separator)
{
    std::vector<std::string> made;
    for (const auto& cell : cells) {
        made.push_back(withSeparator(cell, separator));
    }
    return made;
}

std::vector<DelimitedRow> readAll(std::string_view text, DelimitedReading reading)
{
    std::vector<DelimitedRow> rows;
    DelimitedReader reader(text, reading);
    while (auto row = reader.next()) {
        rows.push_back(std::move(*row));
    }
    return rows;
}

// The ways texts are read: CSV files with a comma or a semicolon, where a quote never closed ends
// the text, and rows pasted from a spreadsheet, where it is a character.
const DelimitedReading kReadings[] = {
    {',', UnclosedQuote::EndsTheText},
    {';', UnclosedQuote::EndsTheText},
    {'\t', UnclosedQuote::IsText},
};

struct RowCase
{
    const char* what;
    std::string_view text; // "|" stands for the separator
    std::vector<DelimitedRow> rows;
};

TEST(DelimitedReader, ReadsAwkwardFieldsAlikeWithEverySeparator)
{
    const RowCase cases[] = {
        {"doubled quotes inside quotes", "\"say \"\"hi\"\"\"|x\n", {{1, {"say \"hi\"", "x"}}}},
        {"a quote inside an unquoted field is text", "D\"Amico|x\"\n", {{1, {"D\"Amico", "x\""}}}},
        {"a separator inside quotes", "\"a|b\"|c", {{1, {"a|b", "c"}}}},
        {"a line break inside quotes starts no row",
         "a|\"one\r\ntwo\rthree\"\nb|c\n",
         {{1, {"a", "one\r\ntwo\rthree"}}, {2, {"b", "c"}}}},
        {"an empty last field, with and without a line end", "a|\nb|", {{1, {"a", ""}}, {2, {"b", ""}}}},
        {"CR-only line ends", "a|b\rc|d\r", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"CR LF, LF and CR mixed", "a\r\nb\nc\rd", {{1, {"a"}}, {2, {"b"}}, {3, {"c"}}, {4, {"d"}}}},
        {"CR LF then an empty line", "a\r\n\r\nb", {{1, {"a"}}, {2, {""}}, {3, {"b"}}}},
        {"empty lines and empty fields", "a\n\n||\n", {{1, {"a"}}, {2, {""}}, {3, {"", "", ""}}}},
        {"empty quoted fields", "\"\"|\"\"\r\n", {{1, {"", ""}}}},
        {"text after the closing quote is kept and told",
         "\"ab\"c|\"d\"\"\"e f|g\n",
         {{1, {"abc", "d\"e f", "g"}, 0, {1, 2}}}},
        {"a quote closed at the very end", "\"x\ny\"", {{1, {"x\ny"}}}},
        {"nothing at all", "", {}},
        {"only a line end", "\r\n", {{1, {""}}}},
        {"bytes that are not UTF-8 pass unchanged", "\xE8|\x80\xFF", {{1, {"\xE8", "\x80\xFF"}}}},
    };
    for (const DelimitedReading reading : kReadings) {
        for (const auto& c : cases) {
            std::vector<DelimitedRow> expected = c.rows;
            for (auto& row : expected) {
                row.cells = withSeparator(row.cells, reading.separator);
            }
            EXPECT_EQ(readAll(withSeparator(c.text, reading.separator), reading), expected)
                << c.what << ", separator " << static_cast<int>(reading.separator);
        }
    }
}

// A quote that opens a field and is never closed: in a file the rest of the text is inside it and
// the row is told; pasted, the quote is a character and the text goes on as rows and fields.
TEST(DelimitedReader, AQuoteNeverClosedEndsTheTextOrIsText)
{
    const std::string_view text = "a|b\nc|\"de|\nf|g\n";
    const DelimitedRow told{2, {"c"}, 0, {}, 2};
    EXPECT_EQ(readAll(withSeparator(text, ','), {',', UnclosedQuote::EndsTheText}),
              (std::vector<DelimitedRow>{{1, {"a", "b"}}, told}));
    EXPECT_EQ(readAll(withSeparator(text, '\t'), {'\t', UnclosedQuote::IsText}),
              (std::vector<DelimitedRow>{{1, {"a", "b"}}, {2, {"c", "\"de", ""}}, {3, {"f", "g"}}}));

    // A doubled quote closes nothing; after a quote taken as text, the next field is read as ever.
    EXPECT_EQ(readAll("\"x\"\"\t\"\"", {'\t', UnclosedQuote::IsText}),
              (std::vector<DelimitedRow>{{1, {"\"x\"\"", ""}}}));
    EXPECT_EQ(readAll("\"x\"\",\"\"", {',', UnclosedQuote::EndsTheText}),
              (std::vector<DelimitedRow>{{1, {}, 0, {}, 1}}));
}

// Fields beyond the limit are not kept; the first of them with a text is told by its column.
TEST(DelimitedReader, KeepsAtMostTheFieldsLimit)
{
    const DelimitedReading reading{'\t', UnclosedQuote::IsText, 2};
    EXPECT_EQ(readAll("a\tb\tc\td\n\t\t\t\"\"\nx\t\t\t\"\"y", reading),
              (std::vector<DelimitedRow>{{1, {"a", "b"}, 3}, {2, {"", ""}, 0}, {3, {"x", ""}, 4, {4}}}));
}

// The reader gives one row at a time and nothing after the last.
TEST(DelimitedReader, GivesOneRowAtATime)
{
    DelimitedReader reader("a,b\r\nc", {','});
    EXPECT_EQ(reader.next(), (DelimitedRow{1, {"a", "b"}}));
    EXPECT_EQ(reader.next(), (DelimitedRow{2, {"c"}}));
    EXPECT_EQ(reader.next(), std::nullopt);
    EXPECT_EQ(reader.next(), std::nullopt);
}

struct FieldCase
{
    std::string_view text; // "|" stands for the separator
    std::string_view quotedEdges;
    std::string_view edgesAsTheyStand;
};

TEST(DelimitedWriter, QuotesAFieldOnlyWhenItMust)
{
    const FieldCase cases[] = {
        {"Rossi", "Rossi", "Rossi"},
        {"", "", ""},
        {"Rossi| A", "\"Rossi| A\"", "\"Rossi| A\""},
        {"D\"Amico", "\"D\"\"Amico\"", "\"D\"\"Amico\""},
        {"\"\"", "\"\"\"\"\"\"", "\"\"\"\"\"\""},
        {"a\rb", "\"a\rb\"", "\"a\rb\""},
        {"a\nb\"", "\"a\nb\"\"\"", "\"a\nb\"\"\""},
        {" Rossi", "\" Rossi\"", " Rossi"},
        {"Rossi ", "\"Rossi \"", "Rossi "},
        {" ", "\" \"", " "},
        {"a b", "a b", "a b"},
        {"Pel\xC3\xA8 \x80", "Pel\xC3\xA8 \x80", "Pel\xC3\xA8 \x80"},
    };
    for (const char separator : {',', ';', '\t'}) {
        const DelimitedWriter quotedEdges(separator, EdgeSpaces::Quoted);
        const DelimitedWriter edgesAsTheyStand(separator, EdgeSpaces::AsTheyStand);
        for (const auto& c : cases) {
            const std::string text = withSeparator(c.text, separator);
            EXPECT_EQ(quotedEdges.field(text), withSeparator(c.quotedEdges, separator)) << text;
            EXPECT_EQ(edgesAsTheyStand.field(text), withSeparator(c.edgesAsTheyStand, separator)) << text;
        }
    }
    // Another separator than the writer's own is only a character.
    EXPECT_EQ(DelimitedWriter(',', EdgeSpaces::Quoted).field("a;b\tc"), "a;b\tc");
    EXPECT_EQ(DelimitedWriter('\t', EdgeSpaces::AsTheyStand).field("a,b;c"), "a,b;c");
}

TEST(DelimitedWriter, PutsAPrefixInsideTheQuotes)
{
    const DelimitedWriter writer(',', EdgeSpaces::Quoted);
    std::string out = "x,";
    writer.appendField(out, "=a", "'");
    writer.appendField(out, "=a, \"b\"", "'");
    writer.appendField(out, "=a ", "'");
    EXPECT_EQ(out, "x,'=a\"'=a, \"\"b\"\"\"\"'=a \"");
}

// Whatever the fields, a record written reads back to the same fields in one row.
TEST(DelimitedWriter, RecordsReadBackToTheirFields)
{
    const std::vector<std::string> fields{"", " a ", "x;y", "q\"q", "l1\r\nl2", "\"", "t\tt", "c,c", "\r", "è"};
    for (const DelimitedReading reading : kReadings) {
        for (const EdgeSpaces edges : {EdgeSpaces::Quoted, EdgeSpaces::AsTheyStand}) {
            const DelimitedWriter writer(reading.separator, edges);
            const std::string text = writer.record(fields) + writer.record(fields);
            EXPECT_TRUE(text.ends_with(kRecordEnd));
            EXPECT_EQ(readAll(text, reading), (std::vector<DelimitedRow>{{1, fields}, {2, fields}}))
                << static_cast<int>(reading.separator);
        }
    }
}

} // namespace
} // namespace rivlo::core
