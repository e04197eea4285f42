#include "rivlo/core/delimited.h"

namespace rivlo::core {

namespace {

std::size_t byte(char ch)
{
    // Where plain char is signed, bytes from 0x80 up are negative and would become huge indexes;
    // this keeps them within 0 to 255.
    return static_cast<unsigned char>(ch);
}

} // namespace

DelimitedWriter::DelimitedWriter(char separator, EdgeSpaces edgeSpaces)
    : m_separator(separator), m_quoteEdgeSpaces(edgeSpaces == EdgeSpaces::Quoted)
{
    for (const char ch : {separator, '"', '\r', '\n'}) {
        m_quoteBytes[byte(ch)] = true;
    }
}

// Only the text is searched for special bytes, so a prefix must not contain a separator, quote or
// line end.
void DelimitedWriter::appendField(std::string& out, std::string_view text, std::string_view prefix) const
{
    // The first byte that calls for quotes; none before it is a quote.
    std::size_t at = 0;
    while (at < text.size() && !m_quoteBytes[byte(text[at])]) {
        ++at;
    }
    bool quote = at < text.size();
    if (!quote && m_quoteEdgeSpaces && !text.empty()) {
        // Behind a prefix, a leading space of the text is no longer at the field's edge; a
        // trailing one still is.
        quote = (prefix.empty() && text.front() == ' ') || text.back() == ' ';
    }
    if (!quote) {
        out += prefix;
        out += text;
        return;
    }
    out += '"';
    out += prefix;
    // The text goes over in pieces, each ending in a quote that is then written once more.
    std::size_t from = 0;
    // For a"b the loop writes a" and a second quote, then b follows, giving "a""b" with the outer
    // quotes.
    for (std::size_t q = text.find('"', at); q != std::string_view::npos; q = text.find('"', from)) {
        out += text.substr(from, q + 1 - from);
        out += '"';
        from = q + 1;
    }
    out += text.substr(from);
    out += '"';
}

void DelimitedWriter::appendRecord(std::string& out, std::span<const std::string> fields) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += m_separator;
        }
        appendField(out, fields[i]);
    }
    out += kRecordEnd;
}

std::string DelimitedWriter::field(std::string_view text) const
{
    std::string written;
    appendField(written, text);
    return written;
}

std::string DelimitedWriter::record(std::span<const std::string> fields) const
{
    std::string written;
    appendRecord(written, fields);
    return written;
}

DelimitedReader::DelimitedReader(std::string_view text, DelimitedReading reading) : m_text(text), m_reading(reading)
{
    for (const char ch : {reading.separator, '\r', '\n'}) {
        m_fieldEnds[byte(ch)] = true;
    }
}

std::optional<DelimitedRow> DelimitedReader::next()
{
    const std::string_view text = m_text;
    std::size_t i = m_at;
    // A line end closing the text therefore adds no empty row after it.
    if (i >= text.size()) {
        return std::nullopt;
    }
    DelimitedRow current{++m_row};
    std::size_t column = 0; // the fields of the row read so far
    // The end of the unquoted text from `from`: the separator, a line end or the end of the text.
    const auto unquotedEnd = [&](std::size_t from) {
        while (from < text.size() && !m_fieldEnds[byte(text[from])]) {
            ++from;
        }
        return from;
    };
    for (;;) {
        ++column;
        std::string cell;
        bool quoted = false;
        if (i < text.size() && text[i] == '"') {
            // Up to the quote that is not doubled, copied a piece at a time.
            std::size_t from = i + 1;
            for (std::size_t q = text.find('"', from); q != std::string_view::npos; q = text.find('"', from)) {
                cell += text.substr(from, q - from);
                if (q + 1 < text.size() && text[q + 1] == '"') {
                    cell += '"';
                    from = q + 2;
                    continue;
                }
                quoted = true;
                i = q + 1;
                break;
            }
            if (quoted) {
                // Text after the closing quote joins the cell: "ab"c reads as abc, and the column
                // is noted.
                if (const std::size_t end = unquotedEnd(i); end > i) {
                    current.textAfterQuote.push_back(column);
                    cell += text.substr(i, end - i);
                    i = end;
                }
            } else if (m_reading.unclosedQuote == UnclosedQuote::EndsTheText) {
                current.unclosedQuote = column;
                m_at = text.size();
                return current;
            } else {
                // The position still stands on the opening quote, so the field is read again as
                // unquoted text, keeping that quote.
                cell.clear();
            }
        }
        if (!quoted) {
            const std::size_t end = unquotedEnd(i);
            cell.assign(text.substr(i, end - i));
            i = end;
        }
        // Cells past the limit are dropped; only the first non-empty one leaves its column,
        // counted from 1, so 0 means none.
        if (current.cells.size() < m_reading.maxFields) {
            current.cells.push_back(std::move(cell));
        } else if (!cell.empty() && current.textBeyond == 0) {
            current.textBeyond = column;
        }
        if (i >= text.size()) {
            break;
        }
        // The loop runs again even at the end of the text, so a final separator yields one more,
        // empty cell.
        if (text[i] == m_reading.separator) {
            ++i;
            continue;
        }
        // A line end: CR LF counts as one.
        i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2U : 1U;
        break;
    }
    m_at = i;
    return current;
}

std::string_view formulaSafePrefix(std::string_view text)
{
    // A text that starts with a formula character after any number of "'".
    static constexpr std::string_view kFormulaStarts = "=+-@\t\r";
    const std::size_t first = text.find_first_not_of('\'');
    const bool formula = first != std::string_view::npos && kFormulaStarts.find(text[first]) != std::string_view::npos;
    return formula ? "'" : "";
}

std::string writeFormulaSafe(std::string_view text)
{
    return std::string(formulaSafePrefix(text)) + std::string(text);
}

std::string readFormulaSafe(std::string_view text)
{
    return text.starts_with('\'') && !formulaSafePrefix(text.substr(1)).empty() ? std::string(text.substr(1))
                                                                                : std::string(text);
}

} // namespace rivlo::core
