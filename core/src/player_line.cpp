#include "rivlo/core/player_line.h"

#include "rivlo/core/numbers.h"
#include "rivlo/core/pictures.h"

#include <algorithm>
#include <array>

namespace rivlo::core {
namespace {

using F = PlayerField;

// The code of a list field's text: the code of the item it is, or the code of any other text.
std::uint32_t listCode(const PlayerFieldInfo& info, std::string_view text)
{
    const auto it = std::find(info.items.begin(), info.items.end(), text);
    if (it == info.items.end()) {
        return info.list.otherCode;
    }
    const auto item = static_cast<std::size_t>(it - info.items.begin());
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

constexpr long long highestNumber(const PlayerFieldInfo& info)
{
    return info.number.base + static_cast<long long>(info.place.codeCount()) - 1;
}

// The code of a number field's text, or nullopt when the field does not accept it.
std::optional<std::uint32_t> numberCode(const PlayerFieldInfo& info, std::string_view text)
{
    const NumberRule& rule = info.number;
    const long long high = highestNumber(info);
    long long n = 0;
    if (rule.lenience == Lenience::Any) {
        const auto value = wholeNumber<long long>(text);
        if (!value) {
            return std::nullopt;
        }
        n = *value;
    } else {
        const auto value = wholeNumber<unsigned long long>(text);
        if (!value || *value > static_cast<unsigned long long>(high)) {
            return std::nullopt;
        }
        n = static_cast<long long>(*value);
    }
    if (n >= rule.low && n <= high) {
        return static_cast<std::uint32_t>(n - rule.base);
    }
    if (rule.lenience == Lenience::Zero && n != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(rule.lowCode());
}

FieldError refusal(const PlayerFieldInfo& info, std::string_view text)
{
    std::string message = "Attenzione: \"";
    message += info.caption;
    message += "\" vale \"";
    message += text;
    message += "\", ma deve essere ";
    message += acceptedNumbers(info);
    return {info.field, std::move(message)};
}

void appendNumber(std::string& out, std::int32_t value)
{
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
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
    for (const auto& info : playerFieldTable()) {
        if (info.coding == Coding::Name) {
            continue;
        }
        std::string_view text = fields.*info.text;
        if (text.empty() && !info.defaultText.empty()) {
            result.defaulted.insert(info.field);
            text = info.defaultText;
        }
        std::uint32_t code = 0;
        if (info.coding == Coding::List) {
            code = listCode(info, text);
        } else if (const auto number = numberCode(info, text)) {
            code = *number;
        } else {
            // The table is in player-line order, so the first refusal is the one to report.
            if (!result.error) {
                result.error = refusal(info, text);
            }
            continue;
        }
        numbers[info.place.number - 1U] |= code << info.place.shift;
    }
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
    std::string line;
    line.reserve(2 + counter.size() + 3 * 12 + name.size());
    line += 'p';
    line += counter;
    line += '=';
    for (const std::int32_t number : {numbers.first, numbers.second, numbers.third}) {
        appendNumber(line, number);
        line += ',';
    }
    line += name;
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

Result<ParsedPlayerLine> parsePlayerLine(std::string_view line)
{
    auto cut = cutPlayerLine(line);
    if (!cut) {
        return Result<ParsedPlayerLine>::failure(cut.error());
    }
    ParsedPlayerLine parsed{std::move(cut).value(), {}};
    const std::array<std::string_view, 3> texts{parsed.text1, parsed.text2, parsed.text3};
    std::array<std::int32_t, 3> values{};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const auto value = wholeNumber<std::int32_t>(texts[k]);
        if (!value) {
            return Result<ParsedPlayerLine>::failure("il " + std::string(kNumberOrdinals[k]) + " numero \"" +
                                                     std::string(texts[k]) +
                                                     "\" non è un numero intero fra -2147483648 e 2147483647");
        }
        values[k] = *value;
    }
    parsed.numbers = {values[0], values[1], values[2]};
    return Result<ParsedPlayerLine>::success(parsed);
}

int numberOf(PlayerNumbers numbers, PlayerField field)
{
    const PlayerFieldInfo& info = fieldInfo(field);
    const auto number = info.number.base + static_cast<int>(fieldCode(numbers, info));
    return std::max(number, info.number.low);
}

DecodedPlayer DecodePlayer(PlayerNumbers numbers)
{
    DecodedPlayer decoded;
    for (const auto& info : playerFieldTable()) {
        if (info.coding == Coding::Number) {
            decoded.fields.*info.text = numberText(numberOf(numbers, info.field));
        } else if (info.coding == Coding::List) {
            const std::size_t item = itemOfCode(info, fieldCode(numbers, info));
            decoded.fields.*info.text = info.items[item];
            if (info.hasPicture()) {
                decoded.pictures.*info.picture.box = pictureOfItem(info, item);
            }
        }
    }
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
