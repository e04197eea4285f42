#include "rivlo/core/player_line.h"

#include "player_line_tables.h"
#include "rivlo/core/numbers.h"
#include "rivlo/core/pictures.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

namespace rivlo::core {
namespace {

using F = PlayerField;
using line_tables::highestNumber;
using line_tables::itemOfCode;
using line_tables::listsItsNumbers;

// Encoding and decoding walk the table's rows when the program is compiled: each row becomes code of
// its own, with its bits, its coding and its items as constants. A player is some thirty short texts,
// and a walk at run time, which looks up every fact of a row and copies texts of unknown length,
// takes about twice as long.
//
// Two ways lead through each row. The quick one looks a text up in arrays made from the table
// (player_line_tables.h) and takes only what it recognises at once: an item of the list, a number
// of the digits the field holds, a sound line. Everything else goes the careful way, the plain
// reading of the row, which also says why a text is refused. Both give the same result.

// Runs `visit(row)` for every row of the table, in order, with the row's index as a constant.
template <class Visit> void forEachRow(Visit&& visit)
{
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (visit(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<kPlayerFieldCount>{});
}

// ---- The careful way

// Whether two texts are equal, compared character by character: against an item known when the
// program is compiled this is a few comparisons of constants, no library call.
bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// The code of a list field's text: the code of the item it is, or the code of any other text. The
// items are compared one after the other, each as a constant.
template <std::size_t Row> std::uint32_t listCode(std::string_view text)
{
    constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    std::size_t item = info.items.size();
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (void)((sameText(info.items[I], text) && ((item = I), true)) || ...);
    }
    (std::make_index_sequence<info.items.size()>{});
    if (item == info.items.size()) {
        return info.list.otherCode;
    }
    return info.list.codes.empty() ? static_cast<std::uint32_t>(item) : info.list.codes[item];
}

// Puts the code of a number field's text into `code`; false when the field does not accept the text.
inline bool numberCode(const PlayerFieldInfo& info, std::string_view text, std::uint32_t& code)
{
    const NumberRule& rule = info.number;
    const long long high = highestNumber(info);
    long long n = 0;
    if (rule.lenience == Lenience::Any) {
        if (!readWholeNumber(text, n)) {
            return false;
        }
    } else {
        unsigned long long whole = 0;
        if (!readWholeNumber(text, whole) || whole > static_cast<unsigned long long>(high)) {
            return false;
        }
        n = static_cast<long long>(whole);
    }
    if (n >= rule.low && n <= high) {
        code = static_cast<std::uint32_t>(n - rule.base);
        return true;
    }
    code = static_cast<std::uint32_t>(rule.lowCode());
    return rule.lenience != Lenience::Zero || n == 0;
}

FieldError refusal(const PlayerFieldInfo& info, std::string_view text)
{
    std::string message = "Attenzione: " + core::quotedWhole(info.caption) + " vale ";
    message += core::quoted(text);
    message += ", ma deve essere ";
    message += acceptedNumbers(info);
    return {info.field, std::move(message)};
}

// Puts the code of a row's text into `code`. A number the field does not accept is reported in
// `result`, unless an earlier row was (the rows are in player-line order, so the first refusal is
// the one to report), and gives false.
template <std::size_t Row> bool carefulCode(std::string_view text, std::uint32_t& code, EncodeResult& result)
{
    constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    if constexpr (info.coding == Coding::List) {
        code = listCode<Row>(text);
    } else if (!numberCode(info, text, code)) {
        if (!result.error) {
            result.error = refusal(info, text);
        }
        return false;
    }
    return true;
}

std::string pictureOfItem(const PlayerFieldInfo& info, std::size_t item)
{
    std::string name;
    for (std::size_t r = 0; r < info.picture.repeat; ++r) {
        name += info.items[item];
    }
    name += info.picture.suffix;
    return name;
}

// ---- The quick way of encoding

// The N bytes at `p` as one number, to compare texts a word at a time.
template <typename Word> Word wordAt(const char* p)
{
    Word w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Whether two texts of the same size are equal: a few words, the last one overlapping the one
// before, cost less than a library call for the short texts of the lists.
constexpr bool sameBytes(const char* p, const char* q, std::size_t n)
{
    if (std::is_constant_evaluated()) {
        return std::string_view(p, n) == std::string_view(q, n);
    }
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

// Puts the code of a row's text into `code` when the text is one the row takes at once: an item of
// its list (a list's or a rating's), or a number of no more digits than the field's highest, which
// the field accepts. False for every other text, which the careful way then reads.
template <std::size_t Row> constexpr bool quickCode(std::string_view text, std::uint32_t& code)
{
    constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    if constexpr (line_tables::looksUpItems(info)) {
        using Slots = line_tables::ItemSlots<Row>;
        // A text of the items' one length, or any text but the empty one: its key picks the slot.
        if (Slots::byWord ? text.size() != Slots::length : text.empty()) {
            return false;
        }
        const line_tables::ItemSlot& slot =
            Slots::slots[line_tables::rawKey<Slots::key.kind>(text) & Slots::key.mask()];
        if constexpr (Slots::byWord) {
            // All items have this length: the text is compared with the slot's item in one word.
            if (line_tables::loadWord<Slots::length>(text.data()) != slot.word) {
                return false;
            }
        } else if (text.size() != slot.text.size() || !sameBytes(text.data(), slot.text.data(), text.size())) {
            return false;
        }
        code = slot.code;
        return true;
    } else {
        static_assert(info.coding == Coding::Number);
        constexpr NumberRule rule = info.number;
        constexpr long long high = highestNumber(info);
        constexpr std::size_t digits = line_tables::digitCount(high);
        static_assert(rule.low >= 0 && high >= rule.low && digits < 19);
        const std::size_t size = text.size();
        if (size == 0 || size > digits) {
            return false;
        }
        long long n = 0;
        for (std::size_t i = 0; i < digits && i < size; ++i) {
            const auto digit = static_cast<unsigned char>(text[i] - '0');
            if (digit > 9) {
                return false;
            }
            n = n * 10 + digit;
        }
        if (n >= rule.low && n <= high) {
            code = static_cast<std::uint32_t>(n - rule.base);
            return true;
        }
        if (n < rule.low && (n == 0 || rule.lenience != Lenience::Zero)) {
            code = static_cast<std::uint32_t>(rule.lowCode());
            return true;
        }
        return false;
    }
}

// The code of a row's default text, when the quick way takes it: then an empty field costs nothing.
template <std::size_t Row> struct DefaultCode
{
    static constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    static constexpr std::pair<bool, std::uint32_t> known = [] {
        std::uint32_t code = 0;
        const bool quick = !info.defaultText.empty() && quickCode<Row>(info.defaultText, code);
        return std::pair{quick, code};
    }();
};

// ---- Writing the line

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
// most of the work of writing it.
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

// ---- The quick way of reading

// Reads a sound player line in one pass over its characters: "=", then three pieces of an optional
// "-" and one to ten digits within the signed 32-bit range, each followed by a comma. False as soon
// as anything is unusual (no "=", a missing comma, any other character, more digits); the careful
// way then cuts the line and says why.
bool readSoundLine(std::string_view line, ParsedPlayerLine& parsed)
{
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* p = begin;
    while (p != end && *p != '=') {
        ++p;
    }
    if (p == end) {
        return false;
    }
    const char* const eq = p++;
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
            return false;
        }
        values[k] = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                                       : static_cast<std::int64_t>(magnitude));
        texts[k] = std::string_view(start, static_cast<std::size_t>(p - start));
        ++p;
    }
    const std::size_t numberStart = *begin == 'p' ? 1 : 0;
    parsed.number = std::string_view(begin + numberStart, static_cast<std::size_t>(eq - begin) - numberStart);
    parsed.text1 = texts[0];
    parsed.text2 = texts[1];
    parsed.text3 = texts[2];
    parsed.name = std::string_view(p, static_cast<std::size_t>(end - p));
    parsed.numbers = {values[0], values[1], values[2]};
    return true;
}

} // namespace

std::string_view defaultText(PlayerField field)
{
    return fieldInfo(field).defaultText;
}

void applyDefaults(PlayerFields& fields, PlayerFieldSet defaulted)
{
    for (const auto& info : playerFieldTable()) {
        if (defaulted.contains(info.field)) {
            fields.*info.text = info.defaultText;
        }
    }
}

void fillDefaults(PlayerFields& fields)
{
    for (const auto& info : playerFieldTable()) {
        std::string& text = fields.*info.text;
        if (text.empty()) {
            text = info.defaultText;
        }
    }
}

std::string acceptedNumbers(const PlayerFieldInfo& info)
{
    switch (info.number.lenience) {
    case Lenience::Zero:
        return "un numero intero fra " + acceptedRange(info);
    case Lenience::Below:
        return "un numero intero " + acceptedRange(info);
    case Lenience::Any:
        break;
    }
    return "un numero intero";
}

std::string acceptedRange(const PlayerFieldInfo& info)
{
    const std::string low = numberText(info.number.low);
    const std::string high = numberText(highestNumber(info));
    switch (info.number.lenience) {
    case Lenience::Zero:
        return low + "÷" + high + " (0 vale " + low + ")";
    case Lenience::Below:
        return "fino a " + high + " (sotto " + low + " vale " + low + ")";
    case Lenience::Any:
        break;
    }
    return low + "÷" + high + " (ogni altro numero intero vale " + low + ")";
}

EncodeResult EncodePlayer(std::string_view counter, const PlayerFields& fields, CarefulWay)
{
    EncodeResult result;
    std::array<std::uint32_t, 3> numbers{};
    forEachRow([&](auto row) {
        constexpr const PlayerFieldInfo& info = fields::kTable[decltype(row)::value];
        if constexpr (info.coding != Coding::Name) {
            std::string_view text = fields.*info.text;
            if (text.empty() && !info.defaultText.empty()) {
                result.defaulted.insert(info.field);
                text = info.defaultText;
            }
            std::uint32_t code = 0;
            if (carefulCode<decltype(row)::value>(text, code, result)) {
                numbers[info.place.number - 1U] |= code << info.place.shift;
            }
        }
    });
    if (result.error) {
        return result;
    }
    result.numbers = {static_cast<std::int32_t>(numbers[0]), static_cast<std::int32_t>(numbers[1]),
                      static_cast<std::int32_t>(numbers[2])};
    result.line = formatPlayerLine(counter, result.numbers, fields.txtName, carefully);
    return result;
}

EncodeResult EncodePlayer(std::string_view counter, const PlayerFields& fields)
{
    EncodeResult result;
    std::array<std::uint32_t, 3> numbers{};
    forEachRow([&](auto row) {
        constexpr std::size_t Row = decltype(row)::value;
        constexpr const PlayerFieldInfo& info = fields::kTable[Row];
        if constexpr (info.coding != Coding::Name) {
            const std::string& text = fields.*info.text;
            std::uint32_t code = 0;
            // An empty field with a default has the default's code, known when the program is
            // compiled; any other text is looked up, and read the careful way when it is unusual.
            if (!info.defaultText.empty() && text.empty()) {
                result.defaulted.insert(info.field);
                if constexpr (DefaultCode<Row>::known.first) {
                    code = DefaultCode<Row>::known.second;
                } else if (!carefulCode<Row>(info.defaultText, code, result)) {
                    return;
                }
            } else if (!quickCode<Row>(text, code) && !carefulCode<Row>(text, code, result)) {
                return;
            }
            numbers[info.place.number - 1U] |= code << info.place.shift;
        }
    });
    if (result.error) {
        return result;
    }
    result.numbers = {static_cast<std::int32_t>(numbers[0]), static_cast<std::int32_t>(numbers[1]),
                      static_cast<std::int32_t>(numbers[2])};
    result.line = formatPlayerLine(counter, result.numbers, fields.txtName);
    return result;
}

std::string formatPlayerLine(std::string_view counter, PlayerNumbers numbers, std::string_view name, CarefulWay)
{
    // Room for the longest numbers, "-2147483648," three times; the line is cut to what was written.
    std::string line(2 + counter.size() + 3 * 12 + name.size(), ',');
    char* out = line.data();
    *out++ = 'p';
    out = std::copy(counter.begin(), counter.end(), out);
    *out++ = '=';
    for (const std::int32_t number : {numbers.first, numbers.second, numbers.third}) {
        out = std::to_chars(out, out + 11, number).ptr + 1; // each number is followed by its comma
    }
    out = std::copy(name.begin(), name.end(), out);
    line.resize(static_cast<std::size_t>(out - line.data()));
    return line;
}

std::string formatPlayerLine(std::string_view counter, PlayerNumbers numbers, std::string_view name)
{
    // Room for the longest numbers, "-2147483648," three times; the line is cut to what was written.
    std::string line(2 + counter.size() + 3 * 12 + name.size(), ',');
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

Result<PlayerLineCut> cutPlayerLine(std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return Result<PlayerLineCut>::failure("manca il segno \"=\" dopo il numero del giocatore");
    }
    std::array<std::size_t, 3> commas{};
    std::size_t from = eq + 1;
    for (std::size_t& comma : commas) {
        comma = line.find(',', from);
        if (comma == std::string_view::npos) {
            return Result<PlayerLineCut>::failure("dopo il segno \"=\" servono tre numeri e il nome, separati da "
                                                  "virgole");
        }
        from = comma + 1;
    }
    PlayerLineCut cut;
    const std::size_t numberStart = line.starts_with('p') ? 1 : 0;
    cut.number = line.substr(numberStart, eq - numberStart);
    cut.text1 = line.substr(eq + 1, commas[0] - eq - 1);
    cut.text2 = line.substr(commas[0] + 1, commas[1] - commas[0] - 1);
    cut.text3 = line.substr(commas[1] + 1, commas[2] - commas[1] - 1);
    cut.name = line.substr(commas[2] + 1);
    return Result<PlayerLineCut>::success(cut);
}

Result<PlayerNumbers> readPlayerNumbers(const PlayerLineCut& cut)
{
    const std::array<std::string_view, 3> texts{cut.text1, cut.text2, cut.text3};
    std::array<std::int32_t, 3> values{};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (!readWholeNumber(texts[k], values[k])) {
            return Result<PlayerNumbers>::failure("il " + std::string(kNumberOrdinals[k]) + " numero " +
                                                  core::quoted(texts[k]) +
                                                  " non è un numero intero fra -2147483648 e 2147483647");
        }
    }
    return Result<PlayerNumbers>::success({values[0], values[1], values[2]});
}

Result<ParsedPlayerLine> parsePlayerLine(std::string_view line, CarefulWay)
{
    auto cut = cutPlayerLine(line);
    if (!cut) {
        return Result<ParsedPlayerLine>::failure(cut.error());
    }
    auto numbers = readPlayerNumbers(cut.value());
    if (!numbers) {
        return Result<ParsedPlayerLine>::failure(numbers.error());
    }
    return Result<ParsedPlayerLine>::success(ParsedPlayerLine{std::move(cut).value(), numbers.value()});
}

Result<ParsedPlayerLine> parsePlayerLine(std::string_view line)
{
    ParsedPlayerLine parsed;
    if (readSoundLine(line, parsed)) {
        return Result<ParsedPlayerLine>::success(parsed);
    }
    return parsePlayerLine(line, carefully);
}

int numberOf(PlayerNumbers numbers, PlayerField field)
{
    const PlayerFieldInfo& info = fieldInfo(field);
    const auto number = info.number.base + static_cast<int>(fieldCode(numbers, info));
    return std::max(number, info.number.low);
}

namespace {

// The item a list field shows for the code in its numbers; for a number field that lists its
// numbers, the item of its code.
template <std::size_t Row> std::size_t decodedItem(PlayerNumbers numbers)
{
    constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    const std::uint32_t code = fieldCode(numbers, info);
    if constexpr (info.coding == Coding::List) {
        return itemOfCode(info, code);
    } else {
        return code;
    }
}

template <std::size_t Row> std::string decodedText(PlayerNumbers numbers)
{
    constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    if constexpr (info.coding == Coding::List || listsItsNumbers(info)) {
        constexpr std::size_t length = line_tables::sharedLength(info.items);
        const std::string_view item = info.items[decodedItem<Row>(numbers)];
        return length == 0 ? std::string(item) : std::string(item.data(), length);
    } else if constexpr (info.coding == Coding::Number) {
        return numberText(numberOf(numbers, info.field));
    } else {
        return {};
    }
}

// The quick way: the text of the code, from the array of every code's text.
template <std::size_t Row> std::string fieldText(PlayerNumbers numbers)
{
    constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    if constexpr (info.coding == Coding::Name) {
        return {};
    } else {
        return line_tables::textOfCode<line_tables::FieldTexts<Row>::table>(fieldCode(numbers, info));
    }
}

// The rows of the fields with a picture, in the table's order: the order of the boxes in
// PreviewPictures.
constexpr std::size_t kPictureRowCount = static_cast<std::size_t>(std::count_if(
    fields::kTable.begin(), fields::kTable.end(), [](const PlayerFieldInfo& info) { return info.hasPicture(); }));
static_assert(sizeof(PreviewPictures) == kPictureRowCount * sizeof(std::string), "one preview box a picture field");
constexpr std::array<std::size_t, kPictureRowCount> kPictureRows = [] {
    std::array<std::size_t, kPictureRowCount> rows{};
    std::size_t n = 0;
    for (std::size_t row = 0; row < fields::kTable.size(); ++row) {
        if (fields::kTable[row].hasPicture()) {
            rows[n++] = row;
        }
    }
    return rows;
}();

// The quick way: the picture of the code, from the array of every code's picture.
template <std::size_t Row> std::string pictureText(PlayerNumbers numbers)
{
    return line_tables::textOfCode<line_tables::FieldPictures<Row>::table>(fieldCode(numbers, fields::kTable[Row]));
}

// The record made in one go from its rows, each text in its place: text(row) for every row, the
// row's index a constant.
template <class Text> PlayerFields recordOf(Text&& text)
{
    return [&]<std::size_t... Row>(std::index_sequence<Row...>)
    {
        return PlayerFields{text(std::integral_constant<std::size_t, Row>{})...};
    }
    (std::make_index_sequence<kPlayerFieldCount>{});
}

// The pictures made in one go from the rows with a picture, each in its box: picture(row) for each
// of those rows, the row's index a constant.
template <class Picture> PreviewPictures picturesOf(Picture&& picture)
{
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return PreviewPictures{picture(std::integral_constant<std::size_t, kPictureRows[I]>{})...};
    }
    (std::make_index_sequence<kPictureRowCount>{});
}

// The first beard colour and style, "A", are no beard: no beard colour picture, and no beard
// picture at all when the style is "A" too.
void dropMissingBeard(PlayerNumbers numbers, PreviewPictures& pictures)
{
    if (fieldCode(numbers, fieldInfo(F::cboColBar)) == 0) {
        pictures.imgColBar.clear();
        if (fieldCode(numbers, fieldInfo(F::cboStlBar)) == 0) {
            pictures.imgStBar.clear();
        }
    }
}

} // namespace

// Each picture goes into the box its row names, so that the quick way, which fills the boxes in the
// rows' order, is held against where they belong.
DecodedPlayer DecodePlayer(PlayerNumbers numbers, CarefulWay)
{
    DecodedPlayer decoded{recordOf([&](auto row) { return decodedText<decltype(row)::value>(numbers); }), {}};
    forEachRow([&](auto row) {
        constexpr const PlayerFieldInfo& info = fields::kTable[decltype(row)::value];
        if constexpr (info.hasPicture()) {
            constexpr const auto& names = pictureNames<info.field>;
            constexpr std::size_t length = line_tables::sharedLength(names);
            const std::string_view name = names[decodedItem<decltype(row)::value>(numbers)];
            decoded.pictures.*info.picture.box = length == 0 ? std::string(name) : std::string(name.data(), length);
        }
    });
    dropMissingBeard(numbers, decoded.pictures);
    return decoded;
}

// Flattened: every text is made in its place with its length a constant, which the compiler would
// otherwise leave to calls once the function grows large.
[[gnu::flatten]] DecodedPlayer DecodePlayer(PlayerNumbers numbers)
{
    DecodedPlayer decoded{
        recordOf([&](auto row) { return fieldText<decltype(row)::value>(numbers); }),
        picturesOf([&](auto row) { return pictureText<decltype(row)::value>(numbers); }),
    };
    dropMissingBeard(numbers, decoded.pictures);
    return decoded;
}

namespace {

// Every code's text of each field, the rows' arrays in the table's order; none for the name.
template <std::size_t Row> constexpr std::span<const std::string_view> codeTextsOfRow()
{
    if constexpr (fields::kTable[Row].coding == Coding::Name) {
        return {};
    } else {
        return line_tables::FieldTexts<Row>::table.texts;
    }
}

constexpr auto kCodeTexts = []<std::size_t... Row>(std::index_sequence<Row...>)
{
    return std::array<std::span<const std::string_view>, kPlayerFieldCount>{codeTextsOfRow<Row>()...};
}
(std::make_index_sequence<kPlayerFieldCount>{});

} // namespace

std::string_view codeText(PlayerField field, std::uint32_t code)
{
    const std::span<const std::string_view> texts = kCodeTexts[static_cast<std::size_t>(field)];
    return code < texts.size() ? texts[code] : std::string_view();
}

std::string pictureName(PlayerField field, std::string_view item)
{
    const PlayerFieldInfo& info = fieldInfo(field);
    const auto it = std::find(info.items.begin(), info.items.end(), item);
    if (!info.hasPicture() || it == info.items.end()) {
        return {};
    }
    return pictureOfItem(info, static_cast<std::size_t>(it - info.items.begin()));
}

} // namespace rivlo::core
