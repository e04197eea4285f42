#include "player_line_properties.h"

#include "fuzz_check.h"
#include "rivlo/core/numbers.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rivlo::fuzz {
namespace {

using namespace rivlo::core;

bool isWholeNumberText(std::string_view text)
{
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The shortest decimal text of the number a whole-number text stands for: "-007" -> "-7", "-0" -> "0".
std::string canonical(std::string_view text)
{
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    const std::size_t firstDigit = text.find_first_not_of('0');
    const std::string digits = firstDigit == std::string_view::npos ? "0" : std::string(text.substr(firstDigit));
    return (negative && digits != "0" ? "-" : "") + digits;
}

// Whether a canonical whole-number text stands for a value of the signed 32-bit range.
bool fitsInt32(std::string_view text)
{
    const bool negative = text.starts_with('-');
    const std::string_view digits = negative ? text.substr(1) : text;
    const std::string_view limit = negative ? "2147483648" : "2147483647";
    return digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
}

bool within(std::string_view part, std::string_view whole)
{
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

bool samePlace(std::string_view a, std::string_view b)
{
    return a.data() == b.data() && a.size() == b.size();
}

// The quick decoding gives the careful one's texts and pictures.
void checkQuickDecoding(PlayerNumbers numbers)
{
    const DecodedPlayer quick = DecodePlayer(numbers);
    const DecodedPlayer careful = DecodePlayer(numbers, carefully);
    RIVLO_FUZZ_REQUIRE(quick.fields == careful.fields);
    RIVLO_FUZZ_REQUIRE(quick.pictures == careful.pictures);
}

// The quick reading gives the careful one's message, or its pieces at the same places and its
// numbers.
void checkQuickReading(std::string_view line)
{
    const auto quick = parsePlayerLine(line);
    const auto careful = parsePlayerLine(line, carefully);
    RIVLO_FUZZ_REQUIRE(quick.ok() == careful.ok());
    if (!quick) {
        RIVLO_FUZZ_REQUIRE(quick.error() == careful.error());
        return;
    }
    RIVLO_FUZZ_REQUIRE(samePlace(quick->number, careful->number) && samePlace(quick->text1, careful->text1) &&
                       samePlace(quick->text2, careful->text2) && samePlace(quick->text3, careful->text3) &&
                       samePlace(quick->name, careful->name));
    RIVLO_FUZZ_REQUIRE(quick->numbers == careful->numbers);
}

// The quick encoding gives the careful one's line, numbers, defaults and refusal.
void checkQuickEncoding(std::string_view counter, const PlayerFields& fields)
{
    const EncodeResult quick = EncodePlayer(counter, fields);
    const EncodeResult careful = EncodePlayer(counter, fields, carefully);
    RIVLO_FUZZ_REQUIRE(quick.line == careful.line);
    RIVLO_FUZZ_REQUIRE(quick.numbers == careful.numbers);
    RIVLO_FUZZ_REQUIRE(quick.defaulted == careful.defaulted);
    RIVLO_FUZZ_REQUIRE(quick.error.has_value() == careful.error.has_value());
    if (quick.error) {
        RIVLO_FUZZ_REQUIRE(quick.error->field == careful.error->field);
        RIVLO_FUZZ_REQUIRE(quick.error->message == careful.error->message);
    }
}

// Decoding the line's numbers and packing the texts again is a round trip: the same texts come back,
// and the very same numbers whenever the line carries no bit that is never written.
void checkDecodeRoundTrip(std::string_view number, PlayerNumbers numbers, std::string_view storedName)
{
    checkQuickDecoding(numbers);
    DecodedPlayer decoded = DecodePlayer(numbers);
    decoded.fields.txtName = std::string(firstCharacters(storedName, kNameLength));
    for (const auto& info : playerFieldTable()) {
        if (info.field != PlayerField::txtName) {
            RIVLO_FUZZ_REQUIRE(!(decoded.fields.*info.text).empty());
        }
    }
    RIVLO_FUZZ_REQUIRE(!decoded.pictures.imgStile.empty() && !decoded.pictures.imgColCap.empty() &&
                       !decoded.pictures.imgScarpa.empty());

    checkQuickEncoding(number, decoded.fields);
    const EncodeResult encoded = EncodePlayer(number, decoded.fields);
    RIVLO_FUZZ_REQUIRE(!encoded.error);
    RIVLO_FUZZ_REQUIRE(encoded.defaulted.empty()); // decoding leaves no field empty

    DecodedPlayer again = DecodePlayer(encoded.numbers);
    again.fields.txtName = decoded.fields.txtName;
    RIVLO_FUZZ_REQUIRE(again.fields == decoded.fields);
    if (unwrittenBits(numbers).empty()) {
        RIVLO_FUZZ_REQUIRE(encoded.numbers == numbers);
        RIVLO_FUZZ_REQUIRE(again.pictures == decoded.pictures);
    }

    const auto reread = parsePlayerLine(encoded.line);
    RIVLO_FUZZ_REQUIRE(reread.ok());
    RIVLO_FUZZ_REQUIRE(reread->numbers == encoded.numbers);
    RIVLO_FUZZ_REQUIRE(reread->name == decoded.fields.txtName);
}

} // namespace

void checkPlayerLine(std::string_view line)
{
    checkQuickReading(line);
    const auto cut = cutPlayerLine(line);
    const auto parsed = parsePlayerLine(line);
    const std::size_t eq = line.find('=');
    if (!cut) {
        RIVLO_FUZZ_REQUIRE(!cut.error().empty());
        RIVLO_FUZZ_REQUIRE(!parsed.ok() && parsed.error() == cut.error());
        RIVLO_FUZZ_REQUIRE(eq == std::string_view::npos ||
                           std::count(line.begin() + static_cast<std::ptrdiff_t>(eq), line.end(), ',') < 3);
        return;
    }

    // The pieces lie in the line and put together give back everything after the "=".
    const PlayerLineCut& c = *cut;
    RIVLO_FUZZ_REQUIRE(eq != std::string_view::npos);
    for (const std::string_view part : {c.number, c.text1, c.text2, c.text3, c.name}) {
        RIVLO_FUZZ_REQUIRE(within(part, line));
    }
    for (const std::string_view text : {c.text1, c.text2, c.text3}) {
        RIVLO_FUZZ_REQUIRE(text.find(',') == std::string_view::npos);
    }
    const std::string joined =
        std::string(c.text1) + "," + std::string(c.text2) + "," + std::string(c.text3) + "," + std::string(c.name);
    RIVLO_FUZZ_REQUIRE(joined == line.substr(eq + 1));

    // A piece reads exactly when it is a whole decimal number within the signed 32-bit range.
    bool allRead = true;
    for (const std::string_view text : {c.text1, c.text2, c.text3}) {
        const auto value = wholeNumber<std::int32_t>(text);
        RIVLO_FUZZ_REQUIRE(value.has_value() == (isWholeNumberText(text) && fitsInt32(canonical(text))));
        if (value) {
            RIVLO_FUZZ_REQUIRE(std::to_string(*value) == canonical(text));
        }
        allRead = allRead && value.has_value();
    }
    RIVLO_FUZZ_REQUIRE(parsed.ok() == allRead);
    if (!parsed) {
        RIVLO_FUZZ_REQUIRE(!parsed.error().empty());
        return;
    }
    RIVLO_FUZZ_REQUIRE(parsed->name == c.name);
    const PlayerNumbers pieces{*wholeNumber<std::int32_t>(c.text1), *wholeNumber<std::int32_t>(c.text2),
                               *wholeNumber<std::int32_t>(c.text3)};
    RIVLO_FUZZ_REQUIRE(parsed->numbers == pieces);
    checkDecodeRoundTrip(c.number, parsed->numbers, parsed->name);
}

void checkEncode(std::string_view input, char separator)
{
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0; pieces.size() <= kPlayerFieldCount;) {
        const std::size_t end = input.find(separator, from);
        pieces.push_back(input.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) {
            break;
        }
        from = end + 1;
    }
    pieces.resize(kPlayerFieldCount + 1);
    PlayerFields fields;
    for (std::size_t f = 0; f < kPlayerFieldCount; ++f) {
        fields.*playerFieldTable()[f].text = std::string(pieces[f + 1]);
    }

    checkQuickEncoding(pieces[0], fields);
    const EncodeResult encoded = EncodePlayer(pieces[0], fields);
    if (encoded.error) {
        RIVLO_FUZZ_REQUIRE(encoded.line.empty());
        RIVLO_FUZZ_REQUIRE(!encoded.error->message.empty());
        // Only a field read as a number can be refused; a list's unknown text simply has a code.
        RIVLO_FUZZ_REQUIRE(fieldInfo(encoded.error->field).coding == Coding::Number);
        return;
    }
    RIVLO_FUZZ_REQUIRE(!encoded.line.empty());
    // The texts the encoder read: an empty field is read as its default, and only then.
    PlayerFields packedFields = fields;
    applyDefaults(packedFields, encoded.defaulted);
    for (const auto& info : playerFieldTable()) {
        const bool defaulted = encoded.defaulted.contains(info.field);
        RIVLO_FUZZ_REQUIRE(defaulted == ((fields.*info.text).empty() && !defaultText(info.field).empty()));
    }
    // The counter is the player's number; one holding "=" would move the cut.
    if (pieces[0].find('=') == std::string_view::npos) {
        const auto reread = parsePlayerLine(encoded.line);
        RIVLO_FUZZ_REQUIRE(reread.ok());
        RIVLO_FUZZ_REQUIRE(reread->numbers == encoded.numbers);
        RIVLO_FUZZ_REQUIRE(reread->name == fields.txtName);
    }

    checkQuickDecoding(encoded.numbers);
    // Every list text that was packed decodes to itself; any other text of a list decodes to the
    // list's first item ("no" counts as "Si", "terzino" as "Portiere").
    const DecodedPlayer decoded = DecodePlayer(encoded.numbers);
    for (const auto& info : playerFieldTable()) {
        const std::string& packed = packedFields.*info.text;
        if (std::find(info.items.begin(), info.items.end(), packed) != info.items.end()) {
            RIVLO_FUZZ_REQUIRE(decoded.fields.*info.text == packed);
        } else if (info.coding == Coding::List) {
            RIVLO_FUZZ_REQUIRE(decoded.fields.*info.text == info.items.front());
        }
    }
}

} // namespace rivlo::fuzz
