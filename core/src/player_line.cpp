#include "rivlo/core/player_line.h"

#include "rivlo/core/numbers.h"
#include "rivlo/core/pictures.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace rivlo::core {
namespace {

using F = PlayerField;

// Encoding and decoding walk the table's rows when the program is compiled: each row becomes code of
// its own, with its bits, its coding and its items as constants. A player is some thirty short texts,
// and a walk at run time, which looks up every fact of a row and copies texts of unknown length,
// takes about twice as long.

// Runs `visit(row)` for every row of the table, in order, with the row's index as a constant.
template <class Visit> void forEachRow(Visit&& visit)
{
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (visit(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<kPlayerFieldCount>{});
}

// The length every text of a list has, or 0 when they differ.
constexpr std::size_t sharedLength(std::span<const std::string_view> texts)
{
    const std::size_t length = texts.empty() ? 0 : texts.front().size();
    return std::all_of(texts.begin(), texts.end(), [&](std::string_view t) { return t.size() == length; }) ? length : 0;
}

// A text of a list as a string; copying a length known when the program is compiled takes no
// library call.
template <std::size_t Length> std::string listText(std::string_view text)
{
    if constexpr (Length == 0) {
        return std::string(text);
    } else {
        return std::string(text.data(), Length);
    }
}

// Whether a text is the decimal text of a number of 0 or more.
constexpr bool spells(std::string_view text, long long n)
{
    if (text.empty() || n < 0) {
        return false;
    }
    for (; !text.empty(); text.remove_suffix(1), n /= 10) {
        if (n == 0 || text.back() != static_cast<char>('0' + n % 10)) {
            return false;
        }
    }
    return n == 0;
}

// Whether a number field's list holds, in order, the texts of its numbers from code 0 to the last:
// then the item of a code is the text the code decodes to.
constexpr bool listsItsNumbers(const PlayerFieldInfo& info)
{
    if (info.coding != Coding::Number || info.number.lowCode() != 0 || info.items.size() != info.place.codeCount()) {
        return false;
    }
    for (std::size_t code = 0; code < info.items.size(); ++code) {
        if (!spells(info.items[code], info.number.base + static_cast<long long>(code))) {
            return false;
        }
    }
    return true;
}
static_assert(listsItsNumbers(fieldInfo(PlayerField::cboVel)) && !listsItsNumbers(fieldInfo(PlayerField::txtAlt)));

constexpr long long highestNumber(const PlayerFieldInfo& info)
{
    return info.number.base + static_cast<long long>(info.place.codeCount()) - 1;
}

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

// The item a list field shows for a code.
std::size_t itemOfCode(const PlayerFieldInfo& info, std::uint32_t code)
{
    if (info.list.codes.empty()) {
        return code < info.items.size() ? code : info.list.unlistedItem;
    }
    const auto it = std::find(info.list.codes.begin(), info.list.codes.end(), code);
    return it == info.list.codes.end() ? info.list.unlistedItem
                                       : static_cast<std::size_t>(it - info.list.codes.begin());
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
    std::string message = "Attenzione: \"";
    message += info.caption;
    message += "\" vale ";
    message += core::quoted(text);
    message += ", ma deve essere ";
    message += acceptedNumbers(info);
    return {info.field, std::move(message)};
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
    return {};
}

EncodeResult EncodePlayer(std::string_view counter, const PlayerFields& fields)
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
            if constexpr (info.coding == Coding::List) {
                code = listCode<decltype(row)::value>(text);
            } else if (!numberCode(info, text, code)) {
                // The rows are in player-line order, so the first refusal is the one to report.
                if (!result.error) {
                    result.error = refusal(info, text);
                }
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

std::string formatPlayerLine(std::string_view counter, PlayerNumbers numbers, std::string_view name)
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

Result<ParsedPlayerLine> parsePlayerLine(std::string_view line)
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
        return listText<sharedLength(info.items)>(info.items[decodedItem<Row>(numbers)]);
    } else if constexpr (info.coding == Coding::Number) {
        return numberText(numberOf(numbers, info.field));
    } else {
        return {};
    }
}

} // namespace

DecodedPlayer DecodePlayer(PlayerNumbers numbers)
{
    // The record is made in one go from its rows, each text in its place.
    DecodedPlayer decoded{
        [&]<std::size_t... Row>(std::index_sequence<Row...>){return PlayerFields{decodedText<Row>(numbers)...};
}
(std::make_index_sequence<kPlayerFieldCount>{}), {}
}; // namespace rivlo::core
forEachRow([&](auto row) {
    constexpr const PlayerFieldInfo& info = fields::kTable[decltype(row)::value];
    if constexpr (info.hasPicture()) {
        constexpr const auto& names = pictureNames<info.field>;
        decoded.pictures.*info.picture.box =
            listText<sharedLength(names)>(names[decodedItem<decltype(row)::value>(numbers)]);
    }
});
// The first beard colour and style, "A", are no beard: no beard colour picture, and no beard
// picture at all when the style is "A" too.
if (fieldCode(numbers, fieldInfo(F::cboColBar)) == 0) {
    decoded.pictures.imgColBar.clear();
    if (fieldCode(numbers, fieldInfo(F::cboStlBar)) == 0) {
        decoded.pictures.imgStBar.clear();
    }
}
return decoded;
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
