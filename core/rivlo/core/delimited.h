#pragma once

// Delimited text as spreadsheets write and read it: fields joined by a separator (a comma, a
// semicolon or a tab), a field in double quotes when it holds the separator, a quote or a line
// break, "" for a quote inside the quotes, records ending in CR LF, LF or CR. rivlo-dat's CSV files
// and the window's clipboard rows are both written and read here.

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::core {

// What ends every record written.
inline constexpr std::string_view kRecordEnd = "\r\n";

// Whether a field that begins or ends with a space goes in quotes too: some spreadsheets trim the
// spaces of such a field when they open a CSV file, none does when it pastes rows.
enum class EdgeSpaces {
    AsTheyStand,
    Quoted,
};

class DelimitedWriter
{
public:
    DelimitedWriter(char separator, EdgeSpaces edgeSpaces);

    char separator() const { return m_separator; }

    // The field whose text is `prefix` followed by `text`, appended to `out`: in quotes when it
    // holds the separator, a quote, CR or LF (or a space at either end, with EdgeSpaces::Quoted),
    // every quote written twice. The prefix holds no byte that calls for quotes and does not start
    // with a space. Each byte of the text is looked at once and the text is copied once.
    void appendField(std::string& out, std::string_view text, std::string_view prefix = {}) const;

    // The fields joined by the separator, then kRecordEnd, appended to `out`.
    void appendRecord(std::string& out, std::span<const std::string> fields) const;

    std::string field(std::string_view text) const;
    std::string record(std::span<const std::string> fields) const;

private:
    std::array<bool, 256> m_quoteBytes{};
    char m_separator;
    bool m_quoteEdgeSpaces;
};

// What is made of a quote that opens a field and is never closed.
enum class UnclosedQuote {
    // The rest of the text is inside the quotes: the row is given with unclosedQuote set and the
    // fields before that one, and no row follows.
    EndsTheText,
    // The quote is a character of the field, and the text after it is read as if it were none.
    IsText,
};

struct DelimitedReading
{
    char separator = ',';
    UnclosedQuote unclosedQuote = UnclosedQuote::EndsTheText;
    // The most fields of a row that are kept; a text in a field beyond them is told by its column.
    std::size_t maxFields = std::numeric_limits<std::size_t>::max();
};

// One row as read. Columns count from 1.
struct DelimitedRow
{
    // 1 for the first row, as a spreadsheet numbers its rows: a quoted line break starts none.
    std::size_t row = 0;
    std::vector<std::string> cells{};
    // The column of the first field beyond DelimitedReading::maxFields that holds a text; 0 when
    // none does.
    std::size_t textBeyond = 0;
    // The columns of the fields where more text follows the closing quote (it is kept in the field
    // as it stands).
    std::vector<std::size_t> textAfterQuote{};
    // With UnclosedQuote::EndsTheText, the column of the field whose quote is never closed; 0 when
    // every quote is closed.
    std::size_t unclosedQuote = 0;

    bool operator==(const DelimitedRow&) const = default;
};

// Reads the rows of a text one at a time, so that what is held is one row, whatever the length of
// the text; a line end after the last row makes no further row, an empty line is a row of one
// empty field. Each byte is looked at once and each field's text copied once.
class DelimitedReader
{
public:
    DelimitedReader(std::string_view text, DelimitedReading reading);

    // The next row; nullopt after the last.
    std::optional<DelimitedRow> next();

private:
    std::string_view m_text;
    DelimitedReading m_reading;
    std::array<bool, 256> m_fieldEnds{}; // the separator, CR and LF
    std::size_t m_at = 0;
    std::size_t m_row = 0;
};

// Formulas: a spreadsheet runs a cell that starts with "=", "+", "-" or "@" as a formula, and one
// that starts with a tab or a carriage return may be read so too. A text cell (a name, a file
// name) that starts with one of them, after any number of "'", is written with one more "'" before
// it, which a spreadsheet takes for "this is text"; readFormulaSafe() takes exactly that one "'"
// away again, so any text comes back as it was, one that really starts with "'" included ("'Albert"
// is written and read as it is). Only text cells are protected: numbers and list values are
// written as they are, so that a spreadsheet still reads them as what they are (a "-5" stays a
// number).
// formulaSafePrefix() is that "'" or nothing, to go before the text in a field.
std::string_view formulaSafePrefix(std::string_view text);
std::string writeFormulaSafe(std::string_view text);
std::string readFormulaSafe(std::string_view text);

// Whether the text cells of a table are protected from being run as formulas, as above (how the
// program writes and reads them unless told otherwise), or written and read as they are.
enum class FormulaCells {
    Protected,
    Raw,
};

} // namespace rivlo::core
