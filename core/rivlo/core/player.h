#pragma once

// One player as the window holds it: 30 texts, each named after the control that shows it, and the
// table of the 30 fields. The table is the one place that says, for every field, its control name
// and caption, the items its list offers, where its code sits in the player line, the text it is
// read as when empty, how its text becomes a code and back, its typing limit and its preview
// picture. Encoding, decoding, the check of a team file, the pictures and the team values all
// walk it.

#include "rivlo/core/codes.h"
#include "rivlo/core/constant_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rivlo::core {

// The members are in the order of the table's rows (player-line order), so that DecodePlayer can
// make a record from the rows in one go.
struct PlayerFields
{
    std::string cboOutSide; // out of role
    std::string txtNum;     // shirt number (never shown)
    std::string txtAlt;     // height in cm
    std::string cboColBar;  // beard colour
    std::string cboStlBar;  // beard style
    std::string cboColCap;  // hair colour
    std::string cboCapelli; // hairstyle
    std::string cboRuolo;   // role
    std::string cboAttacco;
    std::string cboAcc;
    std::string cboVel;
    std::string cboDribbl;
    std::string cboRes;
    std::string cboEquil;
    std::string cboReaz;
    std::string txtEta;    // age
    std::string cboFisico; // build
    std::string cboPelle;  // skin colour
    std::string cboPiede;  // preferred foot
    std::string cboScarpa; // shoe colour
    std::string cboPosit;
    std::string cboCurv;
    std::string cboElev;
    std::string cboTesta;
    std::string cboTecn;
    std::string cboPass;
    std::string cboPrec;
    std::string cboPot;
    std::string cboDifesa;
    std::string txtName; // name, at most 10 characters as typed

    bool operator==(const PlayerFields&) const = default;
};

// The names of the five preview pictures; an empty name means the box shows nothing. One box for
// each field with a picture, in the order of the table's rows, as decoding sets them.
struct PreviewPictures
{
    std::string imgColBar; // beard colour: "AA1" … "GG1" or empty
    std::string imgStBar;  // beard style: "AA" … "GG" or empty
    std::string imgColCap; // hair colour: "A" … "H"
    std::string imgStile;  // hairstyle: "A1" … "P1"
    std::string imgScarpa; // shoe colour: "AS" … "HS"

    bool operator==(const PreviewPictures&) const = default;
};

// The 30 fields, each by the name of the control that shows it, in the order of the player line:
// the first number's fields from its highest bits down, then the second number's, then the
// third's, then the name. This is the order of the table, and the one list of the names: the enum
// below and the window's controls are both made from it, and each row's control name is checked
// against it when the program compiles.
// clang-format off
#define RIVLO_PLAYER_FIELDS(X) \
    X(cboOutSide) X(txtNum) X(txtAlt) X(cboColBar) X(cboStlBar) X(cboColCap) \
    X(cboCapelli) X(cboRuolo) X(cboAttacco) X(cboAcc) X(cboVel) X(cboDribbl) \
    X(cboRes) X(cboEquil) X(cboReaz) X(txtEta) X(cboFisico) X(cboPelle) \
    X(cboPiede) X(cboScarpa) X(cboPosit) X(cboCurv) X(cboElev) X(cboTesta) \
    X(cboTecn) X(cboPass) X(cboPrec) X(cboPot) X(cboDifesa) X(txtName)
// clang-format on

#define RIVLO_PLAYER_FIELD_ENUMERATOR(name) name,
enum class PlayerField : std::uint8_t { RIVLO_PLAYER_FIELDS(RIVLO_PLAYER_FIELD_ENUMERATOR) };
#undef RIVLO_PLAYER_FIELD_ENUMERATOR

inline constexpr std::size_t kPlayerFieldCount = static_cast<std::size_t>(PlayerField::txtName) + 1;
static_assert(kPlayerFieldCount == 30);

// The longest name the window shows and encodes, in characters.
inline constexpr std::size_t kNameLength = 10;

// Where a field's code sits in the player line: which of the three numbers, and which bits.
struct LinePlace
{
    std::uint8_t number = 0; // 1, 2 or 3; 0 for the name, which follows the numbers as it is
    std::uint8_t shift = 0;  // the lowest bit
    std::uint8_t width = 0;  // how many bits

    constexpr std::uint32_t codeCount() const { return std::uint32_t{1} << width; }
    constexpr std::uint32_t mask() const { return width == 0 ? 0U : (~std::uint32_t{0} >> (32U - width)) << shift; }
};

// How a field's text becomes its code.
enum class Coding : std::uint8_t {
    Name,   // not coded: the name is written after the numbers
    List,   // one of the items, compared exactly; any other text has ListRule::otherCode
    Number, // a whole decimal number, by its NumberRule
};

// A list field's codes.
struct ListRule
{
    std::span<const std::uint8_t> codes; // the code of each item; empty when it is the item's position
    std::uint8_t otherCode = 0;          // the code of a text that is none of the items
    std::uint8_t unlistedItem = 0;       // the item that decoding shows for a code no item has
};

// Which numbers other than `low` to the largest value a number field accepts, each read as `low`.
enum class Lenience : std::uint8_t {
    Zero,  // 0 alone
    Below, // 0 up to `low`
    Any,   // every other whole number, negative ones included
};

// A number field: the text is a whole number n and its code n - base. The largest value is the one
// of the largest code its bits hold.
struct NumberRule
{
    int base = 0; // the number of code 0
    int low = 0;  // the smallest number written; codes below low - base are never written
    Lenience lenience = Lenience::Zero;
    std::string_view unit; // written after a number in messages: " cm"

    constexpr int lowCode() const { return low - base; }
};

// The preview picture of a list field: the box that shows it, and its name, the chosen item written
// `repeat` times and followed by `suffix` ("B" gives "BB1" for repeat 2, suffix "1").
struct PictureRule
{
    std::string PreviewPictures::*box = nullptr; // nullptr: the field has no picture
    std::uint8_t repeat = 1;
    std::string_view suffix;
};

// Every fact about one player field.
struct PlayerFieldInfo
{
    PlayerField field{};
    std::string_view control{};                // "cboVel"
    std::string_view caption{};                // "Velocità", as the window's label shows it
    std::string PlayerFields::*text{};         // where the record holds it
    std::span<const std::string_view> items{}; // the list a combo box offers; empty for text boxes
    LinePlace place{};
    std::string_view defaultText{}; // the text an empty field is read as and then shows; empty: none
    Coding coding = Coding::List;
    ListRule list{};
    NumberRule number{};
    std::size_t typingLimit = 0; // in characters; 0: none
    PictureRule picture{};
    std::string_view named{}; // how a message names the field, for the fields with codes never written

    constexpr bool hasPicture() const { return picture.box != nullptr; }
    // Whether a code of the field's bits is one that encoding writes.
    constexpr bool writes(std::uint32_t code) const
    {
        switch (coding) {
        case Coding::List:
            return list.codes.empty() ? code < items.size()
                                      : std::find(list.codes.begin(), list.codes.end(), code) != list.codes.end();
        case Coding::Number:
            return code >= static_cast<std::uint32_t>(number.lowCode());
        case Coding::Name:
            break;
        }
        return false;
    }
};

namespace fields {

using PF = PlayerFields;
using F = PlayerField;
using PP = PreviewPictures;

inline constexpr NumberRule kRatingRule{12, 12, Lenience::Zero, {}};
// Heights from 155 up; a lower one is written as 155, which is also what an empty box reads as.
inline constexpr NumberRule kHeightRule{148, 155, Lenience::Below, " cm"};

// A list field without a picture whose code is the item's position, unknown texts 0.
constexpr PlayerFieldInfo listField(F field, std::string_view control, std::string_view caption, std::string PF::*text,
                                    std::span<const std::string_view> items, LinePlace place)
{
    return {.field = field, .control = control, .caption = caption, .text = text, .items = items, .place = place};
}

// A list field with a picture.
constexpr PlayerFieldInfo pictureField(F field, std::string_view control, std::string_view caption,
                                       std::string PF::*text, std::span<const std::string_view> items, LinePlace place,
                                       PictureRule picture)
{
    PlayerFieldInfo info = listField(field, control, caption, text, items, place);
    info.picture = picture;
    return info;
}

// One of the sixteen ratings "12" to "19", empty read as "12".
constexpr PlayerFieldInfo rating(F field, std::string_view control, std::string_view caption, std::string PF::*text,
                                 LinePlace place)
{
    return {.field = field,
            .control = control,
            .caption = caption,
            .text = text,
            .items = codes::kRatings,
            .place = place,
            .defaultText = decimalText<kRatingRule.low>,
            .coding = Coding::Number,
            .number = kRatingRule};
}

inline constexpr std::array<std::uint8_t, 2> kOutSideCodes{1, 0}; // "Si" sets bit 31, "No" clears it

// All 30 fields, in player-line order (the order of PlayerField).
inline constexpr std::array<PlayerFieldInfo, kPlayerFieldCount> kTable{{
    {.field = F::cboOutSide,
     .control = "cboOutSide",
     .caption = "Fuori ruolo",
     .text = &PF::cboOutSide,
     .items = codes::kOutSide,
     .place = {1, 31, 1},
     .list = {kOutSideCodes, 1, 0}},
    {.field = F::txtNum,
     .control = "txtNum",
     .caption = "N° Maglia",
     .text = &PF::txtNum,
     .place = {1, 26, 5},
     .defaultText = "0",
     .coding = Coding::Number,
     .number = {1, 1, Lenience::Zero, {}}},
    {.field = F::txtAlt,
     .control = "txtAlt",
     .caption = "Altezza",
     .text = &PF::txtAlt,
     .place = {1, 20, 6},
     .defaultText = decimalText<kHeightRule.low>,
     .coding = Coding::Number,
     .number = kHeightRule,
     .typingLimit = 3,
     .named = "l'altezza"},
    {.field = F::cboColBar,
     .control = "cboColBar",
     .caption = "Colore Barba",
     .text = &PF::cboColBar,
     .items = codes::kColours7,
     .place = {1, 17, 3},
     .picture = {&PP::imgColBar, 2, "1"},
     .named = "il colore della barba"},
    {.field = F::cboStlBar,
     .control = "cboStlBar",
     .caption = "Stile Barba",
     .text = &PF::cboStlBar,
     .items = codes::kColours7,
     .place = {1, 13, 3},
     .picture = {&PP::imgStBar, 2, ""},
     .named = "lo stile della barba"},
    pictureField(F::cboColCap, "cboColCap", "Colore Capelli", &PF::cboColCap, codes::kColours8, {1, 9, 3},
                 {&PP::imgColCap, 1, ""}),
    pictureField(F::cboCapelli, "cboCapelli", "Stile Capelli", &PF::cboCapelli, codes::kHairstyles, {1, 4, 5},
                 {&PP::imgStile, 1, ""}),
    {.field = F::cboRuolo,
     .control = "cboRuolo",
     .caption = "Ruolo",
     .text = &PF::cboRuolo,
     .items = codes::kRoles,
     .place = {1, 0, 3},
     .list = {codes::kRoleCodes, 0, 0}},
    {.field = F::cboAttacco,
     .control = "cboAttacco",
     .caption = "Attacco",
     .text = &PF::cboAttacco,
     .items = codes::kRatings,
     .place = {2, 29, 3},
     .defaultText = decimalText<kRatingRule.low>,
     .coding = Coding::Number,
     .number = {kRatingRule.base, kRatingRule.low, Lenience::Any, {}}},
    rating(F::cboAcc, "cboAcc", "Accelerazione", &PF::cboAcc, {2, 26, 3}),
    rating(F::cboVel, "cboVel", "Velocità", &PF::cboVel, {2, 23, 3}),
    rating(F::cboDribbl, "cboDribbl", "Dribbling", &PF::cboDribbl, {2, 20, 3}),
    rating(F::cboRes, "cboRes", "Resistenza", &PF::cboRes, {2, 17, 3}),
    rating(F::cboEquil, "cboEquil", "Equilibrio", &PF::cboEquil, {2, 14, 3}),
    rating(F::cboReaz, "cboReaz", "Reazione", &PF::cboReaz, {2, 10, 3}),
    {.field = F::txtEta,
     .control = "txtEta",
     .caption = "Età",
     .text = &PF::txtEta,
     .place = {2, 5, 5},
     .defaultText = "0",
     .coding = Coding::Number,
     .number = {15, 15, Lenience::Zero, {}},
     .typingLimit = 3},
    listField(F::cboFisico, "cboFisico", "Corporatura", &PF::cboFisico, codes::kBuilds, {2, 2, 3}),
    listField(F::cboPelle, "cboPelle", "Colore Pelle", &PF::cboPelle, codes::kSkins, {2, 0, 2}),
    {.field = F::cboPiede,
     .control = "cboPiede",
     .caption = "Piede preferito",
     .text = &PF::cboPiede,
     .items = codes::kFeet,
     .place = {3, 30, 2},
     .list = {{}, 0, 2}, // both bits set reads as "Ambidestro"
     .named = "il piede preferito"},
    pictureField(F::cboScarpa, "cboScarpa", "Colore Scarpa", &PF::cboScarpa, codes::kColours8, {3, 27, 3},
                 {&PP::imgScarpa, 1, "S"}),
    rating(F::cboPosit, "cboPosit", "Positivo", &PF::cboPosit, {3, 24, 3}),
    rating(F::cboCurv, "cboCurv", "Curvare Tiri", &PF::cboCurv, {3, 21, 3}),
    rating(F::cboElev, "cboElev", "Elevazione", &PF::cboElev, {3, 18, 3}),
    rating(F::cboTesta, "cboTesta", "Colpi di Testa", &PF::cboTesta, {3, 15, 3}),
    rating(F::cboTecn, "cboTecn", "Tecnica", &PF::cboTecn, {3, 12, 3}),
    rating(F::cboPass, "cboPass", "Passaggi", &PF::cboPass, {3, 9, 3}),
    rating(F::cboPrec, "cboPrec", "Precis. Tiro", &PF::cboPrec, {3, 6, 3}),
    rating(F::cboPot, "cboPot", "Potenza Tiro", &PF::cboPot, {3, 3, 3}),
    rating(F::cboDifesa, "cboDifesa", "Difesa", &PF::cboDifesa, {3, 0, 3}),
    {.field = F::txtName,
     .control = "txtName",
     .caption = "Nome",
     .text = &PF::txtName,
     .coding = Coding::Name,
     .typingLimit = kNameLength},
}};

} // namespace fields

// All 30 fields, in player-line order (the order of PlayerField).
constexpr std::span<const PlayerFieldInfo, kPlayerFieldCount> playerFieldTable()
{
    return fields::kTable;
}

constexpr const PlayerFieldInfo& fieldInfo(PlayerField field)
{
    return fields::kTable[static_cast<std::size_t>(field)];
}

// The field of a window caption ("Velocità"), or nullptr.
constexpr const PlayerFieldInfo* fieldByCaption(std::string_view caption)
{
    for (const auto& info : fields::kTable) {
        if (info.caption == caption) {
            return &info;
        }
    }
    return nullptr;
}

// The bits of number 1, 2 or 3 that hold a field's code; every other bit is never written.
constexpr std::uint32_t writtenBits(std::uint8_t number)
{
    std::uint32_t bits = 0;
    for (const auto& info : fields::kTable) {
        if (info.place.number == number) {
            bits |= info.place.mask();
        }
    }
    return bits;
}

inline std::string& textOf(PlayerFields& p, PlayerField f)
{
    return p.*(fieldInfo(f).text);
}
inline const std::string& textOf(const PlayerFields& p, PlayerField f)
{
    return p.*(fieldInfo(f).text);
}

// What the table promises its users, checked when the program is compiled.
namespace fields {

#define RIVLO_PLAYER_FIELD_NAME(name) #name,
inline constexpr std::array<std::string_view, kPlayerFieldCount> kNames{RIVLO_PLAYER_FIELDS(RIVLO_PLAYER_FIELD_NAME)};
#undef RIVLO_PLAYER_FIELD_NAME

constexpr bool rowsFollowTheEnum()
{
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        if (static_cast<std::size_t>(kTable[i].field) != i || kTable[i].control != kNames[i]) {
            return false;
        }
    }
    return true;
}
static_assert(rowsFollowTheEnum(), "the table's rows follow PlayerField, each with its own control name");

// One member for each row; that they come in the rows' order, the round trip of every field checks.
static_assert(sizeof(PlayerFields) == kTable.size() * sizeof(std::string), "PlayerFields has one member a row");

// No two fields share a bit, and every code fits in 32 bits.
constexpr bool bitsDoNotOverlap()
{
    std::array<std::uint32_t, 3> used{};
    for (const auto& info : kTable) {
        if (info.place.number == 0) {
            continue;
        }
        if (info.place.number > 3 || info.place.shift + info.place.width > 32 ||
            (used[info.place.number - 1U] & info.place.mask()) != 0) {
            return false;
        }
        used[info.place.number - 1U] |= info.place.mask();
    }
    return true;
}
static_assert(bitsDoNotOverlap(), "two fields share a bit of the player line");

// A list's items and codes fit in its bits, and a field's rows agree with its coding.
constexpr bool codesFit()
{
    for (const auto& info : kTable) {
        const bool named = info.coding == Coding::Name;
        if (named != (info.place.number == 0)) {
            return false;
        }
        if (info.coding == Coding::List) {
            const std::uint32_t count = info.place.codeCount();
            if (info.items.empty() || info.items.size() > count || info.list.otherCode >= count ||
                info.list.unlistedItem >= info.items.size() ||
                (!info.list.codes.empty() && info.list.codes.size() != info.items.size())) {
                return false;
            }
            for (const std::uint8_t code : info.list.codes) {
                if (code >= count) {
                    return false;
                }
            }
        }
        if (info.coding == Coding::Number && (info.number.lowCode() < 0 || info.number.lowCode() >= 32)) {
            return false;
        }
        // Every field that has codes never written says how messages name it.
        if (info.coding != Coding::Name && info.named.empty()) {
            for (std::uint32_t code = 0; code < info.place.codeCount(); ++code) {
                if (!info.writes(code)) {
                    return false;
                }
            }
        }
    }
    return true;
}
static_assert(codesFit(), "a field's codes do not fit its bits");

} // namespace fields

} // namespace rivlo::core
