// The hand-written encoder and decoder of the player line, as they stood before the field table:
// key-looked-up code lists, a digit-by-digit reader for the numbers of the fields, the line's
// numbers written two digits at a time, a one-pass reader of sound lines and a decoder that spells
// out every field. Only the types around them follow today's core (the record's member order, the
// cut pieces of a parsed line).

#include "hand_written_player_line.h"

#include "rivlo/core/codes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

namespace rivlo::bench::hand_written {
namespace {

using namespace rivlo::core;
namespace c = codes;
using F = PlayerField;

constexpr std::size_t indexOf(PlayerField field)
{
    return static_cast<std::size_t>(field);
}

// The text each field stands for when left empty, by PlayerField; empty for a field without one.
constexpr std::array<std::string_view, kPlayerFieldCount> kDefaultTexts = [] {
    std::array<std::string_view, kPlayerFieldCount> texts{};
    texts[indexOf(F::txtAlt)] = "155";
    texts[indexOf(F::txtEta)] = "0";
    texts[indexOf(F::txtNum)] = "0";
    for (const F rating :
         {F::cboAttacco, F::cboAcc, F::cboVel, F::cboDribbl, F::cboRes, F::cboEquil, F::cboReaz, F::cboPosit,
          F::cboCurv, F::cboElev, F::cboTesta, F::cboTecn, F::cboPass, F::cboPrec, F::cboPot, F::cboDifesa}) {
        texts[indexOf(rating)] = "12";
    }
    return texts;
}();

// The N characters at `p` as one number, to compare texts a word at a time.
template <typename Word> Word wordAt(const char* p)
{
    Word w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Whether two texts are equal. The texts of the code tables are short: a few words, the last one
// overlapping the one before, cost less than a library call.
bool sameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (wordAt<std::uint64_t>(p + i) != wordAt<std::uint64_t>(q + i)) {
                return false;
            }
        }
        return wordAt<std::uint64_t>(p + n - 8) == wordAt<std::uint64_t>(q + n - 8);
    }
    if (n >= 4) {
        return wordAt<std::uint32_t>(p) == wordAt<std::uint32_t>(q) &&
               wordAt<std::uint32_t>(p + n - 4) == wordAt<std::uint32_t>(q + n - 4);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) {
            return false;
        }
    }
    return true;
}

// A code table looked up through a key that tells its texts apart: the key of a text picks the one
// entry it can be, and a single comparison decides. Built at compile time, which refuses a key
// that two entries share.
template <std::size_t N, std::uint8_t (*Key)(std::string_view)> class KeyedTable
{
public:
    consteval explicit KeyedTable(const std::array<std::string_view, N>& texts) : m_texts(texts)
    {
        static_assert(N < kNone);
        m_slots.fill(kNone);
        for (std::size_t i = 0; i < N; ++i) {
            std::uint8_t& slot = m_slots[Key(texts[i])];
            if (slot != kNone) {
                throw "two texts of the table have the same key";
            }
            slot = static_cast<std::uint8_t>(i);
        }
    }

    // The code of a text: its position in the table; 0 for any other text.
    std::uint32_t codeOf(std::string_view text) const
    {
        const std::uint8_t i = m_slots[Key(text)];
        return i != kNone && sameText(m_texts[i], text) ? i : 0U;
    }

private:
    static constexpr std::uint8_t kNone = 0xFF;

    std::array<std::string_view, N> m_texts;
    std::array<std::uint8_t, 256> m_slots{};
};

constexpr std::uint8_t byLength(std::string_view text)
{
    return static_cast<std::uint8_t>(text.size());
}

constexpr std::uint8_t byFirstCharacter(std::string_view text)
{
    return text.empty() ? 0 : static_cast<std::uint8_t>(text.front());
}

// A letter and a digit ("A1" … "P1") each keep their own bits.
constexpr std::uint8_t byFirstAndLastCharacter(std::string_view text)
{
    return text.empty() ? 0 : static_cast<std::uint8_t>(text.front() * 8 + text.back());
}

constexpr KeyedTable<c::kRoles.size(), byLength> kRoleTable{c::kRoles};
constexpr KeyedTable<c::kHairstyles.size(), byFirstAndLastCharacter> kHairstyleTable{c::kHairstyles};
constexpr KeyedTable<c::kBuilds.size(), byFirstCharacter> kBuildTable{c::kBuilds};
constexpr KeyedTable<c::kSkins.size(), byFirstCharacter> kSkinTable{c::kSkins};
constexpr KeyedTable<c::kFeet.size(), byFirstCharacter> kFootTable{c::kFeet};

// Whether a table is the letters "A", "B", "C", ... in order.
template <std::size_t N> constexpr bool isLetterRun(const std::array<std::string_view, N>& list)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (list[i].size() != 1 || list[i][0] != static_cast<char>('A' + i)) {
            return false;
        }
    }
    return true;
}
static_assert(isLetterRun(c::kColours7) && isLetterRun(c::kColours8));

// The code of a text in a table of letters "A", "B", ...: the letter's place; 0 for any other text.
template <std::size_t N> std::uint32_t letterCodeOf(const std::array<std::string_view, N>& list, std::string_view text)
{
    const auto place = text.size() == 1 ? static_cast<unsigned char>(text[0] - 'A') : 0U;
    return place < list.size() ? place : 0U;
}

std::uint32_t roleCodeOf(std::string_view text)
{
    return c::kRoleCodes[kRoleTable.codeOf(text)];
}

// A whole decimal number: digits only, at least one. Saturates far above any accepted value, so
// that a long run of digits reads as "too large" rather than wrapping around.
std::optional<std::uint64_t> readWhole(std::string_view text)
{
    constexpr std::uint64_t kTooLarge = 1'000'000'000'000ULL;
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char ch : text) {
        const auto digit = static_cast<unsigned char>(ch - '0');
        if (digit > 9) {
            return std::nullopt;
        }
        value = std::min(value * 10 + digit, kTooLarge);
    }
    return value;
}

FieldError fieldError(PlayerField field, std::string_view text, std::string_view accepted)
{
    std::string message = "Attenzione: \"";
    message += fieldInfo(field).caption;
    message += "\" vale \"";
    message += text;
    message += "\", ma deve essere ";
    message += accepted;
    return {field, std::move(message)};
}

// Reads the fields that are numbers into their codes, in player-line order. Notes the empty fields
// that are read as their default and the first field that cannot be packed.
class NumberReader
{
public:
    // A rating 12–19 (0 counts as 12) as its code 0–7.
    std::uint32_t rating(PlayerField field, std::string_view stored)
    {
        // What the lists offer, "12" to "19", without reading a number.
        if (stored.size() == 2 && stored[0] == '1' && stored[1] >= '2' && stored[1] <= '9') {
            return static_cast<std::uint32_t>(stored[1] - '2');
        }
        const std::string_view text = withDefault(field, stored);
        const auto r = readWhole(text);
        if (r && *r == 0) {
            return 0;
        }
        if (r && *r >= 12 && *r <= 19) {
            return static_cast<std::uint32_t>(*r - 12);
        }
        fail(field, text, "un numero intero fra 12÷19 (0 vale 12)");
        return 0;
    }

    // "Attacco": 13–19 give 1–7, every other whole number 0, negative ones included.
    std::uint32_t attacco(std::string_view stored)
    {
        const std::string_view text = withDefault(F::cboAttacco, stored);
        const bool negative = text.starts_with('-');
        const auto r = readWhole(negative ? text.substr(1) : text);
        if (!r) {
            fail(F::cboAttacco, text, "un numero intero");
            return 0;
        }
        return (!negative && *r >= 13 && *r <= 19) ? static_cast<std::uint32_t>(*r - 12) : 0;
    }

    std::uint32_t shirt(std::string_view stored)
    {
        const std::string_view text = withDefault(F::txtNum, stored);
        const auto n = readWhole(text);
        if (!n || *n > 32) {
            fail(F::txtNum, text, "un numero intero fra 1÷32 (0 vale 1)");
            return 0;
        }
        return *n == 0 ? 0 : static_cast<std::uint32_t>(*n - 1);
    }

    std::uint32_t height(std::string_view stored)
    {
        const std::string_view text = withDefault(F::txtAlt, stored);
        const auto h = readWhole(text);
        if (!h || *h > 211) {
            fail(F::txtAlt, text, "un numero intero fino a 211 (sotto 155 vale 155)");
            return 7;
        }
        return *h < 155 ? 7 : static_cast<std::uint32_t>(*h - 148);
    }

    std::uint32_t age(std::string_view stored)
    {
        const std::string_view text = withDefault(F::txtEta, stored);
        const auto a = readWhole(text);
        if (a && *a == 0) {
            return 0;
        }
        if (a && *a >= 15 && *a <= 46) {
            return static_cast<std::uint32_t>(*a - 15);
        }
        fail(F::txtEta, text, "un numero intero fra 15÷46 (0 vale 15)");
        return 0;
    }

    PlayerFieldSet defaulted() const { return m_defaulted; }
    std::optional<FieldError> takeError() { return std::move(m_error); }

private:
    // The text a field is read as: its default when it is empty.
    std::string_view withDefault(PlayerField field, std::string_view stored)
    {
        if (!stored.empty()) {
            return stored;
        }
        m_defaulted.insert(field);
        return kDefaultTexts[indexOf(field)];
    }

    void fail(PlayerField field, std::string_view text, std::string_view accepted)
    {
        // The fields are read in player-line order, so the first failure is the one to report.
        if (!m_error) {
            m_error = fieldError(field, text, accepted);
        }
    }

    PlayerFieldSet m_defaulted;
    std::optional<FieldError> m_error;
};

// The two digits of 0 to 99 one after the other: "00", "01", … "99".
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> digits{};
    for (std::size_t i = 0; i < 100; ++i) {
        digits[2 * i] = static_cast<char>('0' + i / 10);
        digits[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return digits;
}();

// The number of decimal digits of n, 0 included: the bit width gives it to within one.
std::size_t digitCount(std::uint32_t n)
{
    n |= 1U; // 0 has a digit; no power of ten is odd, so no other count changes
    static constexpr std::array<std::uint32_t, 10> kPowers{
        1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000,
    };
    const auto guess = (static_cast<std::size_t>(std::bit_width(n)) * 1233) >> 12;
    return n < kPowers[guess] ? guess : guess + 1;
}

// Writes a number in decimal at `out`, as std::to_chars does, and gives the end. The length is
// known before the first digit and two digits are written per step: the line's three numbers are
// most of the work of formatting it.
char* appendNumber(char* out, std::int32_t value)
{
    auto n = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        n = 0U - n;
    }
    char* const end = out + digitCount(n);
    char* p = end;
    while (n >= 100) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[n % 100 * 2], 2);
        n /= 100;
    }
    if (n >= 10) {
        std::memcpy(p - 2, &kDigitPairs[n * 2], 2);
    } else {
        p[-1] = static_cast<char>('0' + n);
    }
    return end;
}

std::string writeLine(std::string_view counter, PlayerNumbers numbers, std::string_view name)
{
    // Room for the longest numbers, "-2147483648," three times; the line is cut to what was written.
    constexpr std::size_t kNumbersRoom = 3 * 12;
    std::string line(2 + counter.size() + kNumbersRoom + name.size(), ',');
    char* const begin = line.data();
    char* out = begin;
    *out++ = 'p';
    out = std::copy(counter.begin(), counter.end(), out);
    *out++ = '=';
    out = appendNumber(out, numbers.first) + 1; // each number is followed by its comma
    out = appendNumber(out, numbers.second) + 1;
    out = appendNumber(out, numbers.third) + 1;
    out = std::copy(name.begin(), name.end(), out);
    line.resize(static_cast<std::size_t>(out - begin));
    return line;
}

// The decimal texts of 0 to 255, for the numbers that decoding shows (shirt, height, age).
class SmallNumberTexts
{
public:
    constexpr SmallNumberTexts()
    {
        for (unsigned n = 0; n < 256; ++n) {
            auto& d = m_digits[n];
            std::size_t size = 0;
            if (n >= 100) {
                d[size++] = static_cast<char>('0' + n / 100);
            }
            if (n >= 10) {
                d[size++] = static_cast<char>('0' + n / 10 % 10);
            }
            d[size++] = static_cast<char>('0' + n % 10);
            m_sizes[n] = static_cast<std::uint8_t>(size);
        }
    }
    constexpr std::string_view operator[](std::uint32_t n) const { return {m_digits[n].data(), m_sizes[n]}; }

private:
    std::array<std::array<char, 3>, 256> m_digits{};
    std::array<std::uint8_t, 256> m_sizes{};
};
constexpr SmallNumberTexts kSmallNumbers;

// The role of each code: the inverse of codes::kRoleCodes.
constexpr std::array<std::string_view, 8> kRoleByCode = [] {
    std::array<std::string_view, 8> roles{};
    for (std::size_t i = 0; i < c::kRoles.size(); ++i) {
        roles[c::kRoleCodes[i]] = c::kRoles[i];
    }
    return roles;
}();
static_assert(kRoleByCode[1] == "Difensore Centrale" && kRoleByCode[6] == "Centravanti");

// Whether every text of a table has N characters.
template <std::size_t N, std::size_t Size> constexpr bool allOfLength(const std::array<std::string_view, Size>& list)
{
    return std::all_of(list.begin(), list.end(), [](std::string_view t) { return t.size() == N; });
}

// A text of N characters. With N known here the string is built in place, with no library call; a
// decoded player is some thirty short texts.
template <std::size_t N> std::string fixedText(std::string_view t)
{
    return std::string(t.data(), N);
}

// A short text of any table, its length dispatched to fixedText so that the common lengths need no
// library call either.
std::string shortText(std::string_view t)
{
    switch (t.size()) {
    case 1:
        return fixedText<1>(t);
    case 2:
        return fixedText<2>(t);
    case 3:
        return fixedText<3>(t);
    case 4:
        return fixedText<4>(t);
    case 5:
        return fixedText<5>(t);
    case 6:
        return fixedText<6>(t);
    case 7:
        return fixedText<7>(t);
    case 8:
        return fixedText<8>(t);
    case 9:
        return fixedText<9>(t);
    case 10:
        return fixedText<10>(t);
    case 11:
        return fixedText<11>(t);
    case 12:
        return fixedText<12>(t);
    case 13:
        return fixedText<13>(t);
    case 14:
        return fixedText<14>(t);
    case 15:
        return fixedText<15>(t);
    default:
        return std::string(t);
    }
}

std::string smallNumberText(std::uint32_t n)
{
    const std::string_view t = kSmallNumbers[n];
    switch (t.size()) {
    case 1:
        return fixedText<1>(t);
    case 2:
        return fixedText<2>(t);
    default:
        return fixedText<3>(t);
    }
}

std::optional<std::int32_t> parseInt32(std::string_view text)
{
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude of the smallest value; anything larger is out of range whatever follows.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
    std::uint64_t magnitude = 0;
    for (const char ch : text) {
        const auto digit = static_cast<unsigned char>(ch - '0');
        if (digit > 9) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + digit;
        // Checked at every digit: leading zeros can make a long text of a small number.
        if (magnitude > kLimit) {
            return std::nullopt;
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude == kLimit) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(magnitude);
}

// Reads the three numbers of a sound player line in one pass over its characters. Gives nothing as
// soon as anything is unusual (no "=", a missing comma, a character that is not a digit, more than
// ten digits, a value out of range); the careful path then says why.
std::optional<ParsedPlayerLine> readSoundLine(std::string_view line)
{
    const char* const begin = line.data();
    const char* p = begin;
    const char* const end = p + line.size();
    while (p != end && *p != '=') {
        ++p;
    }
    if (p == end) {
        return std::nullopt;
    }
    const char* const eq = p;
    ++p;
    std::array<std::int32_t, 3> values{};
    std::array<std::string_view, 3> texts{};
    for (std::size_t k = 0; k < 3; ++k) {
        const char* const start = p;
        const bool negative = p != end && *p == '-';
        if (negative) {
            ++p;
        }
        const char* const digits = p;
        const char* const stop = end - p > 10 ? p + 10 : end;
        std::uint64_t magnitude = 0;
        while (p != stop && static_cast<unsigned char>(*p - '0') <= 9) {
            magnitude = magnitude * 10 + static_cast<unsigned char>(*p - '0');
            ++p;
        }
        if (p == digits || p == end || *p != ',' || magnitude > (negative ? 2147483648U : 2147483647U)) {
            return std::nullopt;
        }
        values[k] = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                                       : static_cast<std::int64_t>(magnitude));
        texts[k] = std::string_view(start, static_cast<std::size_t>(p - start));
        ++p;
    }
    // Today's parsed line also carries its cut pieces.
    const std::size_t numberStart = begin != eq && *begin == 'p' ? 1 : 0;
    ParsedPlayerLine parsed;
    parsed.number = std::string_view(begin + numberStart, static_cast<std::size_t>(eq - begin) - numberStart);
    parsed.text1 = texts[0];
    parsed.text2 = texts[1];
    parsed.text3 = texts[2];
    parsed.name = std::string_view(p, static_cast<std::size_t>(end - p));
    parsed.numbers = {values[0], values[1], values[2]};
    return parsed;
}

} // namespace

EncodeResult EncodePlayer(std::string_view counter, const PlayerFields& fields)
{
    NumberReader n;
    std::uint32_t first = 0;
    first |= (fields.cboOutSide == "No" ? 0U : 1U) << 31;
    first |= n.shirt(fields.txtNum) << 26;
    first |= n.height(fields.txtAlt) << 20;
    first |= letterCodeOf(c::kColours7, fields.cboColBar) << 17;
    first |= letterCodeOf(c::kColours7, fields.cboStlBar) << 13;
    first |= letterCodeOf(c::kColours8, fields.cboColCap) << 9;
    first |= kHairstyleTable.codeOf(fields.cboCapelli) << 4;
    first |= roleCodeOf(fields.cboRuolo);

    std::uint32_t second = 0;
    second |= n.attacco(fields.cboAttacco) << 29;
    second |= n.rating(F::cboAcc, fields.cboAcc) << 26;
    second |= n.rating(F::cboVel, fields.cboVel) << 23;
    second |= n.rating(F::cboDribbl, fields.cboDribbl) << 20;
    second |= n.rating(F::cboRes, fields.cboRes) << 17;
    second |= n.rating(F::cboEquil, fields.cboEquil) << 14;
    second |= n.rating(F::cboReaz, fields.cboReaz) << 10;
    second |= n.age(fields.txtEta) << 5;
    second |= kBuildTable.codeOf(fields.cboFisico) << 2;
    second |= kSkinTable.codeOf(fields.cboPelle);

    std::uint32_t third = 0;
    const std::uint32_t foot = kFootTable.codeOf(fields.cboPiede);
    third |= foot == 1 ? (1U << 30) : foot == 2 ? (1U << 31) : 0U;
    third |= letterCodeOf(c::kColours8, fields.cboScarpa) << 27;
    third |= n.rating(F::cboPosit, fields.cboPosit) << 24;
    third |= n.rating(F::cboCurv, fields.cboCurv) << 21;
    third |= n.rating(F::cboElev, fields.cboElev) << 18;
    third |= n.rating(F::cboTesta, fields.cboTesta) << 15;
    third |= n.rating(F::cboTecn, fields.cboTecn) << 12;
    third |= n.rating(F::cboPass, fields.cboPass) << 9;
    third |= n.rating(F::cboPrec, fields.cboPrec) << 6;
    third |= n.rating(F::cboPot, fields.cboPot) << 3;
    third |= n.rating(F::cboDifesa, fields.cboDifesa);

    std::optional<FieldError> error = n.takeError();
    if (error) {
        return {{}, {}, n.defaulted(), std::move(error)};
    }
    const PlayerNumbers numbers{static_cast<std::int32_t>(first), static_cast<std::int32_t>(second),
                                static_cast<std::int32_t>(third)};
    return {writeLine(counter, numbers, fields.txtName), numbers, n.defaulted(), std::nullopt};
}

Result<ParsedPlayerLine> parsePlayerLine(std::string_view line)
{
    if (auto sound = readSoundLine(line)) {
        return Result<ParsedPlayerLine>::success(*sound);
    }
    const auto cut = cutPlayerLine(line);
    if (!cut) {
        return Result<ParsedPlayerLine>::failure(cut.error());
    }
    const std::array<std::string_view, 3> texts{cut->text1, cut->text2, cut->text3};
    std::array<std::int32_t, 3> values{};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto v = parseInt32(texts[k]);
        if (!v) {
            std::string message = "il ";
            message += kNumberOrdinals[k];
            message += " numero \"";
            message += texts[k];
            message += "\" non è un numero intero fra -2147483648 e 2147483647";
            return Result<ParsedPlayerLine>::failure(std::move(message));
        }
        values[k] = *v;
    }
    ParsedPlayerLine parsed;
    static_cast<PlayerLineCut&>(parsed) = *cut;
    parsed.numbers = {values[0], values[1], values[2]};
    return Result<ParsedPlayerLine>::success(parsed);
}

DecodedPlayer DecodePlayer(PlayerNumbers numbers)
{
    static constexpr std::array<std::string_view, 8> kBeardPictures{"AA", "BB", "CC", "DD", "EE", "FF", "GG", "AA"};
    static constexpr std::array<std::string_view, 8> kBeardColourPictures{"AA1", "BB1", "CC1", "DD1",
                                                                          "EE1", "FF1", "GG1", "AA1"};
    static constexpr std::array<std::string_view, 8> kShoePictures{"AS", "BS", "CS", "DS", "ES", "FS", "GS", "HS"};

    const auto u = static_cast<std::uint32_t>(numbers.first);
    const auto v = static_cast<std::uint32_t>(numbers.second);
    const auto w = static_cast<std::uint32_t>(numbers.third);
    const auto bits = [](std::uint32_t n, unsigned low, unsigned count) { return (n >> low) & ((1U << count) - 1U); };
    static_assert(allOfLength<2>(c::kRatings) && allOfLength<2>(c::kHairstyles) && allOfLength<1>(c::kColours8) &&
                  allOfLength<1>(c::kColours7) && allOfLength<2>(kBeardPictures) &&
                  allOfLength<3>(kBeardColourPictures) && allOfLength<2>(kShoePictures));

    const auto text = [](std::string_view t) { return shortText(t); };
    const auto rating = [&](std::uint32_t n, unsigned low) { return fixedText<2>(c::kRatings[bits(n, low, 3)]); };
    const auto beardText = [](std::uint32_t code) { return fixedText<1>(c::kColours7[code == 7 ? 0 : code]); };

    const std::uint32_t heightCode = bits(u, 20, 6);
    const std::uint32_t beardColour = bits(u, 17, 3);
    const std::uint32_t beardStyle = bits(u, 13, 3);
    const std::string_view hairColour = c::kColours8[bits(u, 9, 3)];
    const std::string_view hairstyle = c::kHairstyles[bits(u, 4, 5)];
    const std::uint32_t shoe = bits(w, 27, 3);

    // Every text is made in its place: the record is built once, never assigned field by field.
    return DecodedPlayer{
        PlayerFields{
            .cboOutSide = text(c::kOutSide[(u >> 31) != 0 ? 0 : 1]),
            .txtNum = smallNumberText(bits(u, 26, 5) + 1),
            .txtAlt = smallNumberText((heightCode < 7 ? 7 : heightCode) + 148),
            .cboColBar = beardText(beardColour),
            .cboStlBar = beardText(beardStyle),
            .cboColCap = fixedText<1>(hairColour),
            .cboCapelli = fixedText<2>(hairstyle),
            .cboRuolo = text(kRoleByCode[bits(u, 0, 3)]),
            .cboAttacco = rating(v, 29),
            .cboAcc = rating(v, 26),
            .cboVel = rating(v, 23),
            .cboDribbl = rating(v, 20),
            .cboRes = rating(v, 17),
            .cboEquil = rating(v, 14),
            .cboReaz = rating(v, 10),
            .txtEta = smallNumberText(bits(v, 5, 5) + 15),
            .cboFisico = text(c::kBuilds[bits(v, 2, 3)]),
            .cboPelle = text(c::kSkins[bits(v, 0, 2)]),
            .cboPiede = text(c::kFeet[(w >> 31) != 0 ? 2 : bits(w, 30, 1)]),
            .cboScarpa = fixedText<1>(c::kColours8[shoe]),
            .cboPosit = rating(w, 24),
            .cboCurv = rating(w, 21),
            .cboElev = rating(w, 18),
            .cboTesta = rating(w, 15),
            .cboTecn = rating(w, 12),
            .cboPass = rating(w, 9),
            .cboPrec = rating(w, 6),
            .cboPot = rating(w, 3),
            .cboDifesa = rating(w, 0),
            .txtName = {},
        },
        PreviewPictures{
            .imgColBar = beardColour != 0 ? fixedText<3>(kBeardColourPictures[beardColour]) : std::string(),
            .imgStBar = beardColour != 0 || beardStyle != 0 ? fixedText<2>(kBeardPictures[beardStyle]) : std::string(),
            .imgColCap = fixedText<1>(hairColour),
            .imgStile = fixedText<2>(hairstyle),
            .imgScarpa = fixedText<2>(kShoePictures[shoe]),
        },
    };
}

} // namespace rivlo::bench::hand_written
