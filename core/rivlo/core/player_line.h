#pragma once

// The player line: "p", the player number, "=", three signed 32-bit numbers in decimal and the
// name, e.g. "p7=31860084,1792252205,1223215576,Ugo Tenni". Every field but the name is
// packed into the bits of the three numbers; the layout is written down in
// core/FORMAT.md.

#include "rivlo/core/player.h"
#include "rivlo/core/result.h"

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
    std::string line;                 // the player line; empty when `error` is set
    PlayerNumbers numbers;            // the three numbers of `line`
    PlayerFieldSet defaulted;         // the empty fields read as their default text (see applyDefaults)
    std::optional<FieldError> error;  // the first field, in player-line order, that cannot be packed
};

// The text an empty field stands for: txtAlt "155", txtEta "0", txtNum "0", each of the sixteen
// rating boxes "12"; empty for every other field, which has no default.
std::string_view defaultText(PlayerField field);

// Writes the default text into each field of `defaulted`: with EncodeResult::defaulted, the texts
// the window shows once the player is encoded.
void applyDefaults(PlayerFields& fields, PlayerFieldSet defaulted);

// Fills the default text into every empty field that has one; every other field stays as it is.
void fillDefaults(PlayerFields& fields);

// Builds a player line from the counter's text and the 30 field texts. An empty field that has a
// default is read as its default text and listed in `defaulted`. The shirt number, height, age and
// ratings are read as decimal numbers (shirt 0 counts as 1, a height below 155 as 155, age 0 as 15,
// a rating 0 as 12; "Attacco" codes 13–19 as 1–7 and any other number as 0), every other field is
// coded by its table, and the codes are packed.
//
// Accepted numbers: shirt 0–32, height 0–211, age 0 or 15–46, ratings 0 or 12–19, "Attacco" any
// whole number. Anything else (a sign, a fraction, a letter, a larger number) gives `error` and no
// line: a value is never let spill into a neighbouring field.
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
    std::string_view name;   // everything after the third comma, commas included, not shortened
};

// Cuts a line just after its first "=". Fails, saying why in Italian, when the line has no "=" or
// fewer than three commas after it. The views point into `line`.
Result<PlayerLineCut> cutPlayerLine(std::string_view line);

// Reads a signed 32-bit decimal number: an optional "-" and at least one digit, nothing else.
std::optional<std::int32_t> parseInt32(std::string_view text);

// Cuts a player line and reads its three numbers; fails, saying why, when the line is not of the
// form or a piece is not a whole number within the signed 32-bit range.
struct ParsedPlayerLine
{
    PlayerNumbers numbers;
    std::string_view name; // the whole stored name
};
Result<ParsedPlayerLine> parsePlayerLine(std::string_view line);

// The names of the five preview pictures; an empty name means the box shows nothing.
struct PreviewPictures
{
    std::string imgStile;  // hairstyle: "A1" … "P1"
    std::string imgColCap; // hair colour: "A" … "H"
    std::string imgStBar;  // beard style: "AA" … "GG" or empty
    std::string imgColBar; // beard colour: "AA1" … "GG1" or empty
    std::string imgScarpa; // shoe colour: "AS" … "HS"

    bool operator==(const PreviewPictures&) const = default;
};

struct DecodedPlayer
{
    PlayerFields fields; // every field but txtName
    PreviewPictures pictures;
};

// Turns the three numbers back into field texts and preview pictures. Every code of every bit
// range gives a text. Bits that are never written (3, 12 and 16 of the first number, 13 of the
// second, 30 of a negative third) are ignored, a height code below 7 reads as 155 and a beard code
// 7 as "A"; no value ever spills into a neighbouring field.
DecodedPlayer DecodePlayer(PlayerNumbers numbers);

// The longest name the window shows and encodes, in characters.
inline constexpr std::size_t kNameLength = 10;

} // namespace rivlo::core
