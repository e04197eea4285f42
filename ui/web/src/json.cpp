/*
 * Writes JSON text through a chained writer and reads it back with a recursive-descent parser. The
 * reader moves one cursor through the text: parseValue looks at the first character and hands on
 * to the object, array, string or number reader, which on success leaves the cursor just past what
 * it read. A failure comes back as nullopt and ends the whole parse. The writer appends to one
 * string, and beforeValue decides from the open containers and the after-key flag whether a comma
 * goes first, so begin and end calls must balance and a key must be followed by its value.
 */
#include "json.h"

#include "rivlo/core/text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace rivlo::ui::web {

namespace {

constexpr char32_t kReplacement = core::kReplacementCharacter;
// Bounds the recursion of parseValue, so a long run of '[' cannot use up the stack. The outermost
// value has depth 0; one at depth 64 is still read, one at 65 is refused.
constexpr int kDeepest = 64;

void appendEscape(std::string& out, unsigned unit)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(unit >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

// Picks the sequence length by range and puts six bits in each continuation byte: U+00E9 gives
// 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29). Surrogates are not checked here, so parseString replaces
// them first.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6U));
        out += static_cast<char>(0x80 | (code & 0x3FU));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12U));
        out += static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80 | (code & 0x3FU));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18U));
        out += static_cast<char>(0x80 | ((code >> 12U) & 0x3FU));
        out += static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80 | (code & 0x3FU));
    }
}

// Holds a view of the text, not a copy, so the text must outlive it. The cursor is not reset, so
// one Reader serves one call of document().
class Reader
{
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    std::optional<JsonValue> document()
    {
        auto value = parseValue(0);
        skipSpace();
        // Only white space may follow the value: "1 2" is refused although "1" alone would parse.
        if (!value || m_at != m_text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    void skipSpace()
    {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r')) {
            ++m_at;
        }
    }

    // Skips white space even when it then returns false; that is harmless because it is called
    // only between tokens, never inside a string.
    bool take(char expected)
    {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == expected) {
            ++m_at;
            return true;
        }
        return false;
    }

    // Near the end of the text substr returns fewer characters, which simply compare unequal. What
    // follows the word is not looked at: in "truex" the x is left over and makes the caller fail.
    bool takeWord(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) == word) {
            m_at += word.size();
            return true;
        }
        return false;
    }

    std::optional<JsonValue> parseValue(int depth)
    {
        if (depth > kDeepest) {
            return std::nullopt;
        }
        skipSpace();
        if (m_at >= m_text.size()) {
            return std::nullopt;
        }
        const char first = m_text[m_at];
        if (first == '{') {
            return parseObject(depth);
        }
        if (first == '[') {
            return parseArray(depth);
        }
        if (first == '"') {
            auto text = parseString();
            if (!text) {
                return std::nullopt;
            }
            JsonValue value;
            value.kind = JsonValue::Kind::String;
            value.text = std::move(*text);
            return value;
        }
        for (const bool truth : {true, false}) {
            if (takeWord(truth ? "true" : "false")) {
                JsonValue value;
                value.kind = JsonValue::Kind::Bool;
                value.boolean = truth;
                return value;
            }
        }
        if (takeWord("null")) {
            return JsonValue{};
        }
        // Whatever is left must be a number; parseNumber refuses it when no digit is found, which
        // also covers a stray ']' or ','.
        return parseNumber();
    }

    std::optional<JsonValue> parseObject(int depth)
    {
        ++m_at; // {
        JsonValue object;
        object.kind = JsonValue::Kind::Object;
        // The empty object is settled before the loop, so inside it a name is required after each
        // comma and {"a":1,} is refused.
        if (take('}')) {
            return object;
        }
        do {
            skipSpace();
            if (m_at >= m_text.size() || m_text[m_at] != '"') {
                return std::nullopt;
            }
            auto name = parseString();
            if (!name || !take(':')) {
                return std::nullopt;
            }
            auto value = parseValue(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            // Repeated names are all kept, in order; JsonValue::member decides which one counts.
            object.members.emplace_back(std::move(*name), std::move(*value));
        } while (take(','));
        if (!take('}')) {
            return std::nullopt;
        }
        return object;
    }

    std::optional<JsonValue> parseArray(int depth)
    {
        ++m_at; // [
        JsonValue array;
        array.kind = JsonValue::Kind::Array;
        // As with objects, only an empty array may close here: in [1,] the loop asks for another
        // value and meets the bracket.
        if (take(']')) {
            return array;
        }
        do {
            auto value = parseValue(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            array.items.push_back(std::move(*value));
        } while (take(','));
        if (!take(']')) {
            return std::nullopt;
        }
        return array;
    }

    // Reads exactly four hex digits of either case. The length is checked once up front, so the
    // loop needs no bounds test; after a bad digit the cursor stays in the middle of the group.
    std::optional<unsigned> hexUnit()
    {
        if (m_at + 4 > m_text.size()) {
            return std::nullopt;
        }
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            unit <<= 4U;
            if (c >= '0' && c <= '9') {
                unit |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                unit |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                unit |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return unit;
    }

    // Starts on the opening quote and returns the decoded text with the cursor past the closing
    // one.
    std::optional<std::string> parseString()
    {
        ++m_at; // "
        std::string out;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return out;
            }
            // JSON allows control characters in a string only as escapes, so a raw line break or
            // tab ends the parse.
            if (static_cast<unsigned char>(c) < 0x20U) {
                return std::nullopt;
            }
            if (c != '\\') {
                // Unescaped text is decoded and encoded again instead of copied, so malformed
                // bytes do not get through to the result. nextCharacter moves the cursor itself.
                appendUtf8(out, core::nextCharacter(m_text, m_at));
                continue;
            }
            if (++m_at >= m_text.size()) {
                return std::nullopt;
            }
            const char escaped = m_text[m_at++];
            switch (escaped) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                const auto unit = hexUnit();
                if (!unit) {
                    return std::nullopt;
                }
                char32_t code = *unit;
                if (*unit >= 0xD800 && *unit <= 0xDBFF && m_text.substr(m_at, 2) == "\\u") {
                    const std::size_t back = m_at;
                    m_at += 2;
                    const auto low = hexUnit();
                    if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                        code = 0x10000 + ((*unit - 0xD800) << 10U) + (*low - 0xDC00);
                    } else {
                        m_at = back;
                        code = kReplacement;
                    }
                } else if (*unit >= 0xD800 && *unit <= 0xDFFF) {
                    // A low surrogate with nothing before it, or a high one with no escape after
                    // it.
                    code = kReplacement;
                }
                appendUtf8(out, code);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Checks the JSON grammar by hand before strtod sees the text, because strtod would also take
    // forms JSON forbids, such as hexadecimal, "inf" or a leading plus.
    std::optional<JsonValue> parseNumber()
    {
        const std::size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-') {
            ++m_at;
        }
        const auto digits = [&] {
            const std::size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
                ++m_at;
            }
            return m_at - from;
        };
        const std::size_t whole = digits();
        // m_at - whole is the first digit, so "0" and "0.5" pass while "01" and "-01" are refused.
        if (whole == 0 || (whole > 1 && m_text[m_at - whole] == '0')) {
            return std::nullopt;
        }
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            if (digits() == 0) {
                return std::nullopt;
            }
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) {
                ++m_at;
            }
            if (digits() == 0) {
                return std::nullopt;
            }
        }
        // strtod needs a terminating null, which a view into a longer text does not have, so the
        // matched part is copied.
        const std::string number(m_text.substr(start, m_at - start));
        JsonValue value;
        value.kind = JsonValue::Kind::Number;
        value.number = std::strtod(number.c_str(), nullptr);
        return value;
    }

    std::string_view m_text;
    // The next unread byte. It must not pass m_text.size(), or substr in takeWord would throw.
    std::size_t m_at = 0;
};

} // namespace

// A value right after its key takes no comma and only clears the flag. Otherwise the innermost
// container decides: in {"a":1,"b":2} the key "a" marks the object as having a member, so the key
// "b" gets the comma. With no container open nothing is added.
void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasMember.empty()) {
        if (m_hasMember.back()) {
            m_text += ',';
        }
        m_hasMember.back() = true;
    }
}

JsonWriter& JsonWriter::beginObject()
{
    beforeValue();
    m_text += '{';
    m_hasMember.push_back(false);
    return *this;
}

// Dropping the flag makes the parent's the last one again. An object must be open, since pop_back
// on an empty vector is undefined.
JsonWriter& JsonWriter::endObject()
{
    m_text += '}';
    m_hasMember.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    beforeValue();
    m_text += '[';
    m_hasMember.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    m_text += ']';
    m_hasMember.pop_back();
    return *this;
}

// The name goes through string(), which puts the comma. The flag is set only afterwards; set
// earlier, the name itself would use it up and the value would get a comma.
JsonWriter& JsonWriter::key(std::string_view name)
{
    string(name);
    m_text += ':';
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text)
{
    beforeValue();
    m_text += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t code = core::nextCharacter(text, at);
        if (code == '"') {
            m_text += "\\\"";
        } else if (code == '\\') {
            m_text += "\\\\";
        } else if (code == '\n') {
            m_text += "\\n";
        } else if (code == '\r') {
            m_text += "\\r";
        } else if (code == '\t') {
            m_text += "\\t";
        } else if (code < 0x20 || (code >= 0x7F && code < 0x10000)) {
            appendEscape(m_text, static_cast<unsigned>(code));
        } else if (code >= 0x10000) {
            const auto rest = static_cast<unsigned>(code - 0x10000);
            appendEscape(m_text, 0xD800U + (rest >> 10U));
            appendEscape(m_text, 0xDC00U + (rest & 0x3FFU));
        } else {
            m_text += static_cast<char>(code);
        }
    }
    m_text += '"';
    return *this;
}

JsonWriter& JsonWriter::number(long long value)
{
    beforeValue();
    m_text += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::number(double value)
{
    beforeValue();
    // JSON has no spelling for infinity or NaN, so the reader of the text gets null.
    if (!std::isfinite(value)) {
        m_text += "null";
        return *this;
    }
    char text[32];
    // Seventeen significant digits bring a double back exactly, at the cost of 0.1 appearing as
    // 0.10000000000000001. The longest result, about 24 characters, fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", value);
    m_text += text;
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value)
{
    beforeValue();
    m_text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null()
{
    beforeValue();
    m_text += "null";
    return *this;
}

// Searches from the end so that the last of several equal names wins. The pointer leads into this
// value and holds only while its members stay unchanged.
const JsonValue* JsonValue::member(std::string_view name) const
{
    if (kind != Kind::Object) {
        return nullptr;
    }
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->first == name) {
            return &it->second;
        }
    }
    return nullptr;
}

std::optional<JsonValue> parseJson(std::string_view text)
{
    return Reader(text).document();
}

} // namespace rivlo::ui::web
