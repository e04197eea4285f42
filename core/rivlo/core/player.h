#pragma once

// One player as the window holds it: 30 texts, each named after the control that shows it.
// The table of fields below is the single place that knows each field's control name, its
// caption in the window, the items its list offers and where it sits in the player line.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rivlo::core {

struct PlayerFields
{
    std::string txtName;    // name, at most 10 characters as typed
    std::string txtNum;     // shirt number (never shown)
    std::string txtAlt;     // height in cm
    std::string txtEta;     // age
    std::string cboOutSide; // out of role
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

    bool operator==(const PlayerFields&) const = default;
};

// The fields in the order of the player line: the first number's fields from its highest bits
// down, then the second number's, then the third's, then the name.
enum class PlayerField : std::uint8_t {
    cboOutSide,
    txtNum,
    txtAlt,
    cboColBar,
    cboStlBar,
    cboColCap,
    cboCapelli,
    cboRuolo,
    cboAttacco,
    cboAcc,
    cboVel,
    cboDribbl,
    cboRes,
    cboEquil,
    cboReaz,
    txtEta,
    cboFisico,
    cboPelle,
    cboPiede,
    cboScarpa,
    cboPosit,
    cboCurv,
    cboElev,
    cboTesta,
    cboTecn,
    cboPass,
    cboPrec,
    cboPot,
    cboDifesa,
    txtName,
};

inline constexpr std::size_t kPlayerFieldCount = 30;

struct PlayerFieldInfo
{
    PlayerField field;
    std::string_view control;              // "cboVel"
    std::string_view caption;              // "Velocità", as the window's label shows it
    std::string PlayerFields::*text;       // where the record holds it
    std::span<const std::string_view> items; // the list a combo box offers; empty for text boxes
};

// All 30 fields, in player-line order (the order of PlayerField).
std::span<const PlayerFieldInfo, kPlayerFieldCount> playerFieldTable();

const PlayerFieldInfo& fieldInfo(PlayerField field);

// The field of a control name ("cboVel"), or nullptr.
const PlayerFieldInfo* fieldByControl(std::string_view control);

// The field of a window caption ("Velocità"), or nullptr.
const PlayerFieldInfo* fieldByCaption(std::string_view caption);

inline std::string& textOf(PlayerFields& p, PlayerField f) { return p.*(fieldInfo(f).text); }
inline const std::string& textOf(const PlayerFields& p, PlayerField f) { return p.*(fieldInfo(f).text); }

} // namespace rivlo::core
