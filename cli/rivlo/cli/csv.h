#pragma once

// CSV text (RFC 4180) as spreadsheets save it: comma or semicolon separators, fields in double
// quotes with "" for a quote, separators and line breaks inside quotes, records ending in CR LF,
// LF or CR. The fields are written and read by core's delimited text; here are what is CSV's own:
// the separator found, the problems named, the bytes decoded, formulas kept from running.

#include "rivlo/core/delimited.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::cli::csv {

// The largest CSV file read; a larger one is refused before any of it is read as CSV.
inline constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// The writer of CSV fields and records: a field is quoted when it holds the separator, a quote, a
// line break, or begins or ends with a space (which some spreadsheets would otherwise trim).
inline core::DelimitedWriter writer(char separator)
{
    return {separator, core::EdgeSpaces::Quoted};
}

// A record as read, with its row: 1 for the first record, as a spreadsheet numbers its rows
// (a record whose quoted field holds line breaks is still one row).
struct Record
{
    std::size_t row = 0;
    std::vector<std::string> cells;

    bool operator==(const Record&) const = default;
};

// Something in the text that is not CSV; row and column count from 1.
struct SyntaxProblem
{
    std::size_t row = 0;
    std::size_t column = 0;
    std::string message;

    bool operator==(const SyntaxProblem&) const = default;
};

struct Table
{
    char separator = ',';
    std::vector<Record> records;
    std::vector<SyntaxProblem> problems;
};

// The separator of a CSV text: ';' when its first record holds a semicolon outside quotes,
// otherwise ','.
char detectSeparator(std::string_view text);

// Reads every record of a UTF-8 text with the separator detectSeparator() finds. A line end
// after the last record makes no further record; an empty line is a record of one empty cell.
Table read(std::string_view text);

// The text of a CSV file's bytes: a UTF-8 byte order mark is dropped; bytes that are not UTF-8
// are read as Windows-1252, the character set spreadsheets on Windows save in otherwise.
struct DecodedText
{
    std::string text;
    bool fromWindows1252 = false;
};
DecodedText decodeBytes(std::string_view bytes);

// The UTF-8 byte order mark, which some spreadsheets need to read a CSV as UTF-8.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Formula safety, as core writes and reads it for every table of players (see core::FormulaCells).
using core::formulaSafePrefix;
using core::readFormulaSafe;
using core::writeFormulaSafe;

} // namespace rivlo::cli::csv
