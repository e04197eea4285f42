/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, and counts, cuts, changes the case of and
 * quotes UTF-8 text for messages. Decoding of UTF-8 goes through nextCharacter, which reads one
 * character and moves the caller's position on; characters are encoded again by appendUtf8.
 * Malformed input does not stop a walk: a bad byte is read as kReplacementCharacter and passed
 * alone, so each loop still reaches the end. The functions share only constant tables, so they can
 * be called in any order.
 */
#include "rivlo/core/text.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace rivlo::core {
namespace {

// Bytes 0x80–0x9F of Windows-1252. The five undefined positions map to the control
// character of the same number, so that every byte has a character and back.
constexpr std::array<char32_t, 32> kHigh{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Picks the shortest form by the size of the number, six bits to each following byte: 0x20AC
// becomes E2 82 AC. Nothing is checked here, so callers must not pass surrogates or numbers above
// 0x10FFFF.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The Windows-1252 byte of a character, or -1.
int toByte(char32_t c)
{
    // In these two ranges the byte and the character have the same number, so only 0x80–0x9F needs
    // the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    // The place in the table is the byte less 0x80: 0x20AC at place 0 gives 0x80, 0x0178 at place
    // 31 gives 0x9F.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// The inverse of toByte; it has an answer for each of the 256 bytes.
char32_t fromByte(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : static_cast<char32_t>(b);
}

// Rewrites a text character by character through `map`, which must return a character unchanged
// when it has nothing to do for it.
template <class Map> std::string mapLetters(std::string_view utf8, Map map)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t c = nextCharacter(utf8, pos);
        const char32_t m = map(c);
        // An unchanged character is copied as its source bytes, not encoded again: a malformed
        // byte thus stays as it was, where encoding would put a replacement character in its
        // place.
        if (m == c) {
            out.append(utf8.substr(start, pos - start));
        } else {
            appendUtf8(out, m);
        }
    }
    return out;
}

} // namespace

// Needs pos < s.size() and moves pos by at least one byte. On any error it moves by exactly one,
// so the bytes after a bad lead are examined afresh: E2 82 41 reads as two replacement characters
// and then "A".
char32_t nextCharacter(std::string_view s, std::size_t& pos)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t len = 0;
    char32_t c = 0;
    // The lowest number that needs this length. A longer form of a smaller number is refused
    // below: C0 AF would decode to 0x2F, which is under 0x80.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    // A sequence cut off by the end of the text; without this test the loop below would read past
    // the view.
    if (pos + len > s.size()) {
        ++pos;
        return kReplacementCharacter;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacementCharacter;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, numbers beyond Unicode and the surrogates, which belong to UTF-16
    // alone. Callers can therefore encode whatever is returned.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += len;
    return c;
}

// Judges by the length read and not by the character returned, since a replacement character
// properly written in the text is valid. Empty text counts as UTF-8.
bool isUtf8(std::string_view bytes)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        nextCharacter(bytes, pos);
        // A malformed sequence is read as one byte; a sound character at or above 0x80 never is.
        if (pos - start == 1 && static_cast<unsigned char>(bytes[start]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Sound text comes back byte for byte; otherwise each malformed byte becomes a replacement
// character, so the result can be longer than the input.
std::string wellFormedUtf8(std::string_view bytes)
{
    if (isUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t pos = 0; pos < bytes.size();) {
        appendUtf8(out, nextCharacter(bytes, pos));
    }
    return out;
}

std::string fromWindows1252(std::string_view bytes)
{
    std::string out;
    appendFromWindows1252(out, bytes);
    return out;
}

std::string fromUtf16(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        // A high half counts only with a low half right after it: D83D DE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600. A half without its partner becomes the replacement character.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // The low half is already used; left in place, it would be read again as an unpaired
            // one.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, as no character takes more UTF-16 units than UTF-8 bytes.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = nextCharacter(utf8, pos);
        if (c >= 0x10000) {
            // The reverse of the sum in fromUtf16: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Keeps what `out` already holds. `bytes` must not be a view of `out`, because growing the string
// can move its storage.
void appendFromWindows1252(std::string& out, std::string_view bytes)
{
    out.reserve(out.size() + bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
        } else {
            appendUtf8(out, fromByte(b));
        }
    }
}

// Finds the character that makes toWindows1252 fail, so that a message can name it. A malformed
// byte is reported as the replacement character, which has no Windows-1252 byte.
std::optional<char32_t> firstUnmappable(std::string_view utf8)
{
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const char32_t c = nextCharacter(utf8, pos);
        if (toByte(c) < 0) {
            return c;
        }
    }
    return std::nullopt;
}

// All or nothing: the first character without a byte discards what was converted so far. Empty
// text gives an empty string, not nullopt.
std::optional<std::string> toWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80) {
            out.push_back(utf8[pos]);
            ++pos;
            continue;
        }
        const int byte = toByte(nextCharacter(utf8, pos));
        if (byte < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

namespace {

// Whether a character shows nothing of its own between two quotes: control and format characters,
// spaces other than the plain one, marks that combine with the character before them, the
// replacement character malformed text reads as.
bool isInvisible(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x0300 && c <= 0x036F) || c == 0x034F ||
           c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFD) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

} // namespace

std::string describeCharacter(char32_t c)
{
    if (isInvisible(c)) {
        // Room for "U+", at most eight hexadecimal digits and the closing zero. Short numbers are
        // padded to four digits, so a tab reads U+0009.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        return code;
    }
    std::string out = "“";
    appendUtf8(out, c);
    out += "”";
    return out;
}

std::string withControlsNamed(std::string_view utf8)
{
    if (!firstControlCharacter(utf8)) {
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size() + 16);
    // Going byte by byte is sound in UTF-8: the later bytes of a character lie in 80–BF, and
    // controlCharacterAt answers for none of these.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (const auto control = controlCharacterAt(utf8, i)) {
            out += describeCharacter(*control);
            i += *control >= 0x80 ? 1U : 0U; // U+0080–U+009F take two bytes
        } else {
            out.push_back(utf8[i]);
        }
    }
    return out;
}

std::string quoted(std::string_view utf8)
{
    return quoted({}, utf8);
}

// Only `utf8` is cut; `start` is shown whole. The cut comes before controls are named, so a
// control counts as one character however long its name is.
std::string quoted(std::string_view start, std::string_view utf8)
{
    const std::string_view kept = firstCharacters(utf8, kQuotedCharacters);
    std::string out;
    // The five bytes are the two quotes and the three of "…"; named controls may still make the
    // string grow.
    out.reserve(start.size() + kept.size() + 5);
    out += '"';
    out += withControlsNamed(start);
    out += withControlsNamed(kept);
    if (kept.size() < utf8.size()) {
        out += "…";
    }
    out += '"';
    return out;
}

std::string quotedWhole(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    out += withControlsNamed(utf8);
    out += '"';
    return out;
}

std::string counted(std::size_t count, CountedNoun noun)
{
    return std::to_string(count) + " " + std::string(count == 1 ? noun.one : noun.many);
}

// Counts code points, so a letter and a combining mark after it are two; a malformed byte counts
// as one.
std::size_t characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        nextCharacter(utf8, pos);
        ++count;
    }
    return count;
}

// Returns a view into the caller's text, which must outlive it. The cut never falls inside a
// character, and a count beyond the end gives the whole text.
std::string_view firstCharacters(std::string_view utf8, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < utf8.size(); ++n) {
        nextCharacter(utf8, pos);
    }
    return utf8.substr(0, pos);
}

// Unlike firstCharacters, it tells a short text apart: exactly `count` characters leave an empty
// view, fewer give nullopt.
std::optional<std::string_view> dropCharacters(std::string_view utf8, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count; ++n) {
        if (pos >= utf8.size()) {
            return std::nullopt;
        }
        nextCharacter(utf8, pos);
    }
    return utf8.substr(pos);
}

std::string toUpperWindows1252(std::string_view utf8)
{
    return mapLetters(utf8, [](char32_t c) -> char32_t {
        // 0xF7 is the division sign; less 0x20 it would become the multiplication sign 0xD7. 0xFF
        // stays out of the range because its capital is 0x0178, and 0xDF, which has no capital in
        // Windows-1252, is left alone.
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
            return c - 0x20;
        }
        switch (c) {
        case 0x0161:
            return 0x0160; // š
        case 0x0153:
            return 0x0152; // œ
        case 0x017E:
            return 0x017D; // ž
        case 0x00FF:
            return 0x0178; // ÿ
        default:
            return c;
        }
    });
}

std::string toLowerWindows1252(std::string_view utf8)
{
    return mapLetters(utf8, [](char32_t c) -> char32_t {
        // Leaves out the multiplication sign 0xD7, which would turn into the division sign.
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
            return c + 0x20;
        }
        switch (c) {
        case 0x0160:
            return 0x0161;
        case 0x0152:
            return 0x0153;
        case 0x017D:
            return 0x017E;
        case 0x0178:
            return 0x00FF;
        default:
            return c;
        }
    });
}

namespace {

// The bytes a control character's UTF-8 begins with: C0 controls, DEL, and C2 (U+0080–U+009F).
constexpr std::array<bool, 256> kControlLeads = [] {
    std::array<bool, 256> leads{};
    for (unsigned b = 0; b < 0x20; ++b) {
        leads[b] = true;
    }
    leads[0x7F] = true;
    // Only a candidate: C2 also begins U+00A0–U+00BF, so a hit must be confirmed by
    // controlCharacterAt.
    leads[0xC2] = true;
    return leads;
}();

} // namespace

// `at` must lie inside the text. Answers only for a control that begins at that byte.
std::optional<char32_t> controlCharacterAt(std::string_view utf8, std::size_t at)
{
    const auto b = static_cast<unsigned char>(utf8[at]);
    if (b < 0x20 || b == 0x7F) {
        return b;
    }
    // U+0080–U+009F are the two bytes C2 80 … C2 9F in UTF-8.
    if (b == 0xC2 && at + 1 < utf8.size()) {
        const auto next = static_cast<unsigned char>(utf8[at + 1]);
        if (next >= 0x80 && next <= 0x9F) {
            // After C2 the second byte equals the character's number: C2 85 is U+0085.
            return next;
        }
    }
    return std::nullopt;
}

std::optional<char32_t> firstControlCharacter(std::string_view utf8)
{
    // Whole blocks of sixteen bytes are passed over while none of them is a lead, each block looked
    // at without a branch a byte; the rest byte by byte.
    constexpr std::size_t kBlock = 16;
    std::size_t start = 0;
    for (; start + kBlock <= utf8.size(); start += kBlock) {
        bool lead = false;
        for (std::size_t j = 0; j < kBlock; ++j) {
            lead |= kControlLeads[static_cast<unsigned char>(utf8[start + j])];
        }
        // `start` stays at this block, and the loop below goes on from there to the end of the
        // text, even when the lead turns out to begin an ordinary character.
        if (lead) {
            break;
        }
    }
    for (std::size_t i = start; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (!kControlLeads[b]) {
            continue;
        }
        if (const auto control = controlCharacterAt(utf8, i)) {
            return control;
        }
    }
    return std::nullopt;
}

} // namespace rivlo::core
