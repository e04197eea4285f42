/*
 * Turns the bytes of a CSV file into text, and that text into records plus a list of problems.
 * read() expects text already decoded, so bytes that may be Windows-1252 or begin with a byte
 * order mark go through decodeBytes() first.
 */
#include "rivlo/cli/csv.h"

#include "rivlo/core/text.h"

namespace rivlo::cli::csv {

// The first semicolon outside quotes in the first line decides: a,b;c gives ';', while "a;b",c
// gives ','. A doubled quote toggles twice and changes nothing.
char detectSeparator(std::string_view text)
{
    bool quoted = false;
    for (const char ch : text) {
        if (ch == '"') {
            quoted = !quoted;
        } else if (!quoted && (ch == '\r' || ch == '\n')) {
            break;
        } else if (!quoted && ch == ';') {
            return ';';
        }
    }
    return ',';
}

Table read(std::string_view text)
{
    Table table;
    table.separator = detectSeparator(text);
    core::DelimitedReader reader(text, {table.separator, core::UnclosedQuote::EndsTheText});
    while (auto row = reader.next()) {
        // Such a record is reported and still kept.
        for (const std::size_t column : row->textAfterQuote) {
            table.problems.push_back({row->row, column,
                                      "dopo le virgolette di chiusura ci sono altri caratteri: un campo fra "
                                      "virgolette deve finire con le virgolette"});
        }
        if (row->unclosedQuote != 0) {
            // The rest of the text is inside the quotes: nothing of this record can be trusted.
            table.problems.push_back(
                {row->row, row->unclosedQuote, "le virgolette aperte in questo campo non vengono mai chiuse"});
            break;
        }
        table.records.push_back({row->row, std::move(row->cells)});
    }
    return table;
}

DecodedText decodeBytes(std::string_view bytes)
{
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    // Plain ASCII is valid UTF-8 too, so the flag stays false for it.
    if (core::isUtf8(bytes)) {
        return {std::string(bytes), false};
    }
    return {core::fromWindows1252(bytes), true};
}

} // namespace rivlo::cli::csv
