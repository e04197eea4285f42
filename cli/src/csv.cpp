#include "rivlo/cli/csv.h"

#include "rivlo/core/text.h"

#include <array>

namespace rivlo::cli::csv {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isLineEnd(char ch)
{
    return ch == '\r' || ch == '\n';
}

// The length of the line end at `i` (CR LF counts as one), 0 when there is none.
std::size_t lineEndLength(std::string_view text, std::size_t i)
{
    if (text[i] == '\r') {
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    }
    return text[i] == '\n' ? 1 : 0;
}

// The bytes that put a field in quotes: the separator, a quote and the line breaks (a space does
// too, but only at either end).
using QuoteBytes = std::array<bool, 256>;

constexpr QuoteBytes quoteBytes(char separator)
{
    QuoteBytes table{};
    for (const char ch : {separator, '"', '\r', '\n'}) {
        table[static_cast<unsigned char>(ch)] = true;
    }
    return table;
}

constexpr QuoteBytes kCommaQuoteBytes = quoteBytes(',');
constexpr QuoteBytes kSemicolonQuoteBytes = quoteBytes(';');

bool holdsAny(std::string_view text, const QuoteBytes& table)
{
    for (const char ch : text) {
        if (table[static_cast<unsigned char>(ch)]) {
            return true;
        }
    }
    return false;
}

// Appends the field whose text is `prefix` followed by `text`. The prefix holds no byte that calls
// for quotes and does not start with a space.
void appendCell(std::string& out, std::string_view prefix, std::string_view text, char separator)
{
    bool quote = !text.empty() && ((prefix.empty() && text.front() == ' ') || text.back() == ' ');
    if (!quote) {
        if (separator == ',') {
            quote = holdsAny(text, kCommaQuoteBytes);
        } else if (separator == ';') {
            quote = holdsAny(text, kSemicolonQuoteBytes);
        } else {
            quote = holdsAny(text, quoteBytes(separator));
        }
    }
    if (!quote) {
        if (!prefix.empty()) {
            out += prefix;
        }
        out += text;
        return;
    }
    out += '"';
    out += prefix;
    // The text between its quotes goes over in pieces; each quote is written twice.
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find('"', from);
        if (at == std::string_view::npos) {
            out += text.substr(from);
            break;
        }
        out += text.substr(from, at + 1 - from);
        out += '"';
        from = at + 1;
    }
    out += '"';
}

} // namespace

std::string field(std::string_view text, char separator)
{
    std::string written;
    appendField(written, text, separator);
    return written;
}

void appendField(std::string& out, std::string_view text, char separator)
{
    appendCell(out, {}, text, separator);
}

std::string record(std::span<const std::string> fields, char separator)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += separator;
        }
        appendField(line, fields[i], separator);
    }
    line += "\r\n";
    return line;
}

char detectSeparator(std::string_view text)
{
    bool quoted = false;
    for (const char ch : text) {
        if (ch == '"') {
            quoted = !quoted;
        } else if (!quoted && isLineEnd(ch)) {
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
    const char separator = table.separator;

    Record current{1, {}};
    std::string cell;
    std::size_t i = 0;
    bool recordOpen = false; // something of the current record has been read
    while (i < text.size()) {
        recordOpen = true;
        const std::size_t column = current.cells.size() + 1;
        if (text[i] == '"' && cell.empty()) {
            // A quoted field: up to the quote that is not doubled.
            bool closed = false;
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                cell += text[i++];
            }
            if (!closed) {
                // The rest of the text is inside the quotes: nothing of this record can be trusted.
                table.problems.push_back(
                    {current.row, column, "le virgolette aperte in questo campo non vengono mai chiuse"});
                recordOpen = false;
                break;
            }
            if (i < text.size() && text[i] != separator && !isLineEnd(text[i])) {
                table.problems.push_back({current.row, column,
                                          "dopo le virgolette di chiusura ci sono altri caratteri: un campo fra "
                                          "virgolette deve finire con le virgolette"});
                while (i < text.size() && text[i] != separator && !isLineEnd(text[i])) {
                    cell += text[i++];
                }
            }
            continue;
        }
        if (text[i] == separator) {
            current.cells.push_back(std::move(cell));
            cell.clear();
            ++i;
            continue;
        }
        if (const std::size_t end = lineEndLength(text, i); end > 0) {
            current.cells.push_back(std::move(cell));
            cell.clear();
            const std::size_t next = current.row + 1;
            table.records.push_back(std::move(current));
            current = Record{next, {}};
            recordOpen = false;
            i += end;
            continue;
        }
        // Anything else, a quote inside an unquoted field included, is taken as it stands.
        cell += text[i++];
    }
    if (recordOpen) {
        current.cells.push_back(std::move(cell));
        table.records.push_back(std::move(current));
    }
    return table;
}

DecodedText decodeBytes(std::string_view bytes)
{
    if (bytes.starts_with(kBom)) {
        bytes.remove_prefix(kBom.size());
    }
    if (core::isUtf8(bytes)) {
        return {std::string(bytes), false};
    }
    return {core::fromWindows1252(bytes), true};
}

namespace {

// Whether a text starts with a formula character after any number of "'".
bool startsLikeAFormula(std::string_view text)
{
    const std::size_t first = text.find_first_not_of('\'');
    return first != std::string_view::npos && std::string_view("=+-@").find(text[first]) != std::string_view::npos;
}

} // namespace

std::string writeFormulaSafe(std::string_view text)
{
    return startsLikeAFormula(text) ? "'" + std::string(text) : std::string(text);
}

void appendFormulaSafeField(std::string& out, std::string_view text, char separator)
{
    appendCell(out, startsLikeAFormula(text) ? "'" : "", text, separator);
}

std::string readFormulaSafe(std::string_view text)
{
    return text.starts_with('\'') && startsLikeAFormula(text.substr(1)) ? std::string(text.substr(1))
                                                                        : std::string(text);
}

} // namespace rivlo::cli::csv
