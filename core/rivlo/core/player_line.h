#pragma once

// The player line: "p", the player number, "=", three signed 32-bit numbers in decimal and the
// name, e.g. "p7=31860084,1792252205,1223215576,Ugo Tenni". Every field but the name is
// packed into the bits of the three numbers, as the table of fields in player.h places it.

#include "rivlo/core/player.h"
#include "rivlo/core/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rivlo::core {

struct PlayerNumbers
{
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;

    bool operator==(const PlayerNumbers&) const = default;
};

// How messages name the first, second and third number.
inline constexpr std::array<std::string_view, 3> kNumberOrdinals{"primo", "secondo", "terzo"};

// A field whose text cannot be packed: not a whole decimal number, or outside what its bits
// hold. `message` is the Italian text shown to the user; it names the field and the values
// accepted.
struct FieldError
{
    PlayerField field;
    std::string message;
};

// A set of player fields, such as the empty fields that took their default.
class PlayerFieldSet
{
public:
    constexpr void insert(PlayerField field) { m_bits |= bit(field); }
    constexpr bool contains(PlayerField field) const { return (m_bits & bit(field)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }

    bool operator==(const PlayerFieldSet&) const = default;

private:
    static constexpr std::uint32_t bit(PlayerField field) { return 1U << static_cast<unsigned>(field); }

    std::uint32_t m_bits = 0;
};
static_assert(kPlayerFieldCount <= 32);

struct EncodeResult
{
    std::string line;                // the player line; empty when `error` is set
    PlayerNumbers numbers;           // the three numbers of `line`
    PlayerFieldSet defaulted;        // the empty fields read as their default text (see applyDefaults)
    std::optional<FieldError> error; // the first field, in player-line order, that cannot be packed
};

// The text an empty field stands for (PlayerFieldInfo::defaultText); empty for a field without one.
std::string_view defaultText(PlayerField field);

// Writes the default text into each field of `defaulted`: with EncodeResult::defaulted, the texts
// the window shows once the player is encoded.
void applyDefaults(PlayerFields& fields, PlayerFieldSet defaulted);

// Fills the default text into every empty field that has one; every other field stays as it is.
void fillDefaults(PlayerFields& fields);

// What a number field accepts, as messages name it: "un numero intero fra 12÷19 (0 vale 12)".
std::string acceptedNumbers(const PlayerFieldInfo& info);

// The numbers a number field accepts, and what the others it takes are read as: "12÷19 (0 vale 12)",
// "fino a 211 (sotto 155 vale 155)", "12÷19 (ogni altro numero intero vale 12)".
std::string acceptedRange(const PlayerFieldInfo& info);

// Builds a player line from the counter's text and the 30 field texts. An empty field that has a
// default is read as its default text and listed in `defaulted`; every field is coded by its row of
// the table and the codes are packed into their bits. A number field whose text is not a number it
// accepts (a sign, a fraction, a letter, a number its bits cannot hold) gives `error` and no line:
// a value is never let spill into a neighbouring field.
EncodeResult EncodePlayer(std::string_view counter, const PlayerFields& fields);

// "p" + counter + "=" + first + "," + second + "," + third + "," + name.
std::string formatPlayerLine(std::string_view counter, PlayerNumbers numbers, std::string_view name);

// The texts of a player line, cut at its pieces.
struct PlayerLineCut
{
    std::string_view number; // what stands between "p" and "=" (not checked)
    std::string_view text1;  // the three numbers as they stand in the line
    std::string_view text2;
    std::string_view text3;
    std::string_view name; // everything after the third comma, commas included, not shortened
};

// Cuts a line just after its first "=". Fails, saying why in Italian, when the line has no "=" or
// fewer than three commas after it. The views point into `line`.
Result<PlayerLineCut> cutPlayerLine(std::string_view line);

// A player line cut at its pieces, with its three numbers read.
struct ParsedPlayerLine : PlayerLineCut
{
    PlayerNumbers numbers;
};

// Reads the three numbers of a cut player line; fails, saying why, when one is not a whole number
// within the signed 32-bit range.
Result<PlayerNumbers> readPlayerNumbers(const PlayerLineCut& cut);

// Cuts a player line and reads its three numbers; fails, saying why, when the line is not of the
// form or a piece is not a whole number within the signed 32-bit range. The views point into `line`.
Result<ParsedPlayerLine> parsePlayerLine(std::string_view line);

// A player decoded from the three numbers of its line: every field but txtName, which the line
// carries as it is and DecodePlayer leaves empty, and the pictures the preview boxes show.
struct DecodedPlayer
{
    PlayerFields fields;
    PreviewPictures pictures;
};

// The code in a field's bits.
constexpr std::uint32_t fieldCode(PlayerNumbers numbers, const PlayerFieldInfo& info)
{
    const std::int32_t number = info.place.number == 1   ? numbers.first
                                : info.place.number == 2 ? numbers.second
                                                         : numbers.third;
    return (static_cast<std::uint32_t>(number) & info.place.mask()) >> info.place.shift;
}

// The number a number field shows for the code in its bits: a code below the lowest written one
// reads as the lowest number.
int numberOf(PlayerNumbers numbers, PlayerField field);

// Turns the three numbers back into field texts and preview pictures. Every code of every bit range
// gives a text: bits that are never written are ignored, and a code that is never written reads as
// its row says (NumberRule::low, ListRule::unlistedItem); no value ever spills into a neighbouring
// field.
DecodedPlayer DecodePlayer(PlayerNumbers numbers);

// The text DecodePlayer gives a field for a code of its bits, from the arrays it reads: the same
// for every player with that code. Empty for the name, which has no code, and for a code its bits
// cannot hold.
std::string_view codeText(PlayerField field, std::uint32_t code);

// ---- The careful way
//
// Every field coded by its row of the table one after the other, every piece of a line cut and
// read on its own, the numbers written by the standard library. EncodePlayer, formatPlayerLine,
// parsePlayerLine and DecodePlayer above take quicker ways, over arrays made from the same table
// when the program is compiled, and come here for anything unusual; for every input they give
// exactly what these give, messages included. Given `carefully`, each goes the careful way alone,
// so that the tests and the fuzz target can hold the two side by side.
struct CarefulWay
{
    explicit CarefulWay() = default;
};
inline constexpr CarefulWay carefully{};

EncodeResult EncodePlayer(std::string_view counter, const PlayerFields& fields, CarefulWay);
std::string formatPlayerLine(std::string_view counter, PlayerNumbers numbers, std::string_view name, CarefulWay);
Result<ParsedPlayerLine> parsePlayerLine(std::string_view line, CarefulWay);
DecodedPlayer DecodePlayer(PlayerNumbers numbers, CarefulWay);

} // namespace rivlo::core
