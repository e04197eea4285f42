/*
 * Checks the CSV layer below the commands: bytes are decoded to UTF-8 text, text is split into
 * records, and fields are quoted and joined into lines. Tables of cases cover the three steps, and
 * one test sends records through the writer and back through read. read takes no separator: it
 * finds it in the text and returns it with the records and the problems. Columns and rows in
 * problems count from 1.
 */
#include "cli_test_support.h"
#include "rivlo/cli/csv.h"
#include "rivlo/core/player_columns.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::cli::csv {
namespace {

using testing::kByWhat;
using Cells = std::vector<std::vector<std::string>>;

// The window's paste reads as much text as an import reads from a CSV file.
static_assert(kMaxFileBytes == core::kMaxPlayerTableBytes);

struct ReadCase
{
    const char* what;
    std::string text;
    char separator;
    Cells cells;
    std::vector<std::size_t> rows; // the row of each record; empty: 1, 2, 3…
    std::vector<SyntaxProblem> problems;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.what;
}

// The leading :: is needed here: inside rivlo::cli a plain `testing` means the project's own
// namespace, not gtest's.
class CsvRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(CsvRead, GivesTheRecords)
{
    const ReadCase& c = GetParam();
    const Table table = read(c.text);
    EXPECT_EQ(table.separator, c.separator);
    Cells cells;
    std::vector<std::size_t> rows;
    for (const auto& record : table.records) {
        cells.push_back(record.cells);
        rows.push_back(record.row);
    }
    EXPECT_EQ(cells, c.cells);
    std::vector<std::size_t> expectedRows = c.rows;
    // Runs only for a case that lists no rows and fills in 1, 2, 3 and so on, one for each
    // expected record. Two records give {1, 2}.
    for (std::size_t i = 0; c.rows.empty() && i < c.cells.size(); ++i) {
        expectedRows.push_back(i + 1);
    }
    EXPECT_EQ(rows, expectedRows);
    // Compared for the good cases too, so a problem reported where none is expected fails the
    // test.
    EXPECT_EQ(table.problems, c.problems);
}

// In these cases a semicolon outside quotes chooses ';' and its absence ','. A row is a record,
// not a line of text: after the quoted line break, "b,c" stands on the third line but is row 2. A
// quote never closed drops its record and reports where the field began, row 2 and column 2. Text
// after a closing quote is reported too, but the record is kept, with "ab" and c joined to "abc".
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    ::testing::Values(
        ReadCase{"comma and LF", "a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}, {}, {}},
        ReadCase{"semicolon and CR LF", "a;b\r\nc;d\r\n", ';', {{"a", "b"}, {"c", "d"}}, {}, {}},
        ReadCase{"CR alone, no line end at the end", "a,b\rc,d", ',', {{"a", "b"}, {"c", "d"}}, {}, {}},
        ReadCase{"commas in an unquoted field of a semicolon file",
                 "Nome;Ruolo\nRossi, A;Portiere\n",
                 ';',
                 {{"Nome", "Ruolo"}, {"Rossi, A", "Portiere"}},
                 {},
                 {}},
        ReadCase{"a quoted semicolon does not choose the separator", "\"a;b\",c\n", ',', {{"a;b", "c"}}, {}, {}},
        ReadCase{"quoted separator and doubled quotes",
                 "\"x, y\",\"say \"\"hi\"\"\",\"\"\n",
                 ',',
                 {{"x, y", "say \"hi\"", ""}},
                 {},
                 {}},
        ReadCase{"a quoted line break keeps the record in one row",
                 "a,\"one\r\ntwo\"\nb,c\n",
                 ',',
                 {{"a", "one\r\ntwo"}, {"b", "c"}},
                 {1, 2},
                 {}},
        ReadCase{"empty line and empty fields", "a\n\n,,\n", ',', {{"a"}, {""}, {"", "", ""}}, {}, {}},
        ReadCase{"a quote inside an unquoted field is kept", "D\"Amico,x\n", ',', {{"D\"Amico", "x"}}, {}, {}},
        ReadCase{"multi-byte characters pass unchanged", "Velocità;Età\n", ';', {{"Velocità", "Età"}}, {}, {}},
        ReadCase{"a quote never closed",
                 "a,b\nc,\"de\nf\n",
                 ',',
                 {{"a", "b"}},
                 {},
                 {{2, 2, "le virgolette aperte in questo campo non vengono mai chiuse"}}},
        ReadCase{"text after the closing quote",
                 "\"ab\"c,d\n",
                 ',',
                 {{"abc", "d"}},
                 {},
                 {{1, 1,
                   "dopo le virgolette di chiusura ci sono altri caratteri: un campo fra virgolette deve finire "
                   "con le virgolette"}}},
        ReadCase{"nothing at all", "", ',', {}, {}, {}}),
    kByWhat);

struct FieldCase
{
    const char* what;
    std::string text;
    char separator;
    std::string written;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.what;
}

class CsvField : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(CsvField, QuotesOnlyWhenNeeded)
{
    EXPECT_EQ(writer(GetParam().separator).field(GetParam().text), GetParam().written);
}

// Quotes are needed for the separator in use, a quote, a line break and a space at either end. A
// comma in a semicolon file needs none. A quote inside the field is doubled, so D"Amico is written
// as "D""Amico".
INSTANTIATE_TEST_SUITE_P(Cases, CsvField,
                         ::testing::Values(FieldCase{"plain", "Rossi", ',', "Rossi"}, FieldCase{"empty", "", ',', ""},
                                           FieldCase{"comma", "Rossi, A", ',', "\"Rossi, A\""},
                                           FieldCase{"comma in a semicolon file", "Rossi, A", ';', "Rossi, A"},
                                           FieldCase{"semicolon", "a;b", ';', "\"a;b\""},
                                           FieldCase{"quote", "D\"Amico", ',', "\"D\"\"Amico\""},
                                           FieldCase{"leading space", " Rossi", ',', "\" Rossi\""},
                                           FieldCase{"trailing space", "Rossi ", ',', "\"Rossi \""},
                                           FieldCase{"line break", "a\nb", ',', "\"a\nb\""},
                                           FieldCase{"accented letter", "Pelè", ',', "Pelè"}),
                         kByWhat);

TEST(CsvRecord, JoinsTheFieldsAndEndsWithCrLf)
{
    // The spaces inside the last field and its ÷ call for no quotes. Only the field with the comma
    // changes between the two separators.
    const std::vector<std::string> fields{"1", "Rossi, A", "B 60÷65 Kg"};
    EXPECT_EQ(writer(',').record(fields), "1,\"Rossi, A\",B 60÷65 Kg\r\n");
    EXPECT_EQ(writer(';').record(fields), "1;Rossi, A;B 60÷65 Kg\r\n");
}

TEST(CsvRecord, ReadsBackWhatItWrites)
{
    // The first row holds the column names, as in every file export writes.
    const std::vector<std::string> names{"Nome", "N° Maglia", "Precis. Tiro", "a", "b", "c"};
    // One field for each thing that could get lost: emptiness, spaces at the ends, a separator, a
    // quote, a line break and a letter of two bytes.
    const std::vector<std::string> fields{"", " a ", "x;y", "q\"q", "l1\r\nl2", "è"};
    for (const char separator : {',', ';'}) {
        const Table table = read(writer(separator).record(names) + writer(separator).record(fields));
        // Stops the test here if a record is missing, because the next lines index the second one.
        ASSERT_EQ(table.records.size(), 2U);
        EXPECT_EQ(table.records[1].cells, fields) << separator;
        EXPECT_EQ(table.records[1].row, 2U);
    }
}

struct DecodeCase
{
    const char* what;
    std::string bytes;
    std::string text;
    bool fromWindows1252;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.what;
}

class CsvDecode : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(CsvDecode, GivesTheText)
{
    const auto decoded = decodeBytes(GetParam().bytes);
    EXPECT_EQ(decoded.text, GetParam().text);
    EXPECT_EQ(decoded.fromWindows1252, GetParam().fromWindows1252);
}

// Bytes that are not valid UTF-8 are read as Windows-1252 from start to end, not just at the bad
// spot. A lone \xE8 is è and \x80 is €. The overlong pair \xC0\xAF becomes two characters, À and
// ¯. The byte order mark is dropped from the text.
INSTANTIATE_TEST_SUITE_P(Cases, CsvDecode,
                         ::testing::Values(DecodeCase{"UTF-8", "Pel\xC3\xA8", "Pelè", false},
                                           DecodeCase{"UTF-8 with BOM", "\xEF\xBB\xBFPel\xC3\xA8", "Pelè", false},
                                           DecodeCase{"Windows-1252", "Pel\xE8;\x80", "Pelè;€", true},
                                           DecodeCase{"overlong UTF-8 is not UTF-8", "\xC0\xAF", "À¯", true},
                                           DecodeCase{"a cut sequence is not UTF-8", "ab\xC3", "abÃ", true}),
                         kByWhat);

} // namespace
} // namespace rivlo::cli::csv
