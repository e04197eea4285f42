/*
 * Describes a player's fields in one constant table and gives three ways into it. Each row ties a
 * field's enum value to its control name, its Italian caption, the PlayerFields member that holds
 * it and the list of codes it draws on. Callers can walk the whole table, index it by enum value,
 * or search it by control name or caption. All of them get views of the same static rows, so
 * nothing is copied and the references and pointers stay valid while the program runs.
 */
#include "rivlo/core/player.h"

#include "rivlo/core/codes.h"

namespace rivlo::core {
namespace {

using PF = PlayerFields;
using F = PlayerField;
namespace c = codes;

// An empty list, for the fields that have no code list, such as txtNum and txtName.
constexpr std::span<const std::string_view> kNone{};

// Row order matters: fieldInfo() uses the enum value as the index, so each row must stand at its
// field's numeric value. F::txtAlt, for example, is in the third row and so must equal 2; moving a
// row without the enum would return another field's data.
const std::array<PlayerFieldInfo, kPlayerFieldCount> kTable{{
    {F::cboOutSide, "cboOutSide", "Fuori ruolo", &PF::cboOutSide, c::kOutSide},
    {F::txtNum, "txtNum", "N° Maglia", &PF::txtNum, kNone},
    {F::txtAlt, "txtAlt", "Altezza", &PF::txtAlt, kNone},
    {F::cboColBar, "cboColBar", "Colore Barba", &PF::cboColBar, c::kColours7},
    {F::cboStlBar, "cboStlBar", "Stile Barba", &PF::cboStlBar, c::kColours7},
    {F::cboColCap, "cboColCap", "Colore Capelli", &PF::cboColCap, c::kColours8},
    {F::cboCapelli, "cboCapelli", "Stile Capelli", &PF::cboCapelli, c::kHairstyles},
    {F::cboRuolo, "cboRuolo", "Ruolo", &PF::cboRuolo, c::kRoles},
    {F::cboAttacco, "cboAttacco", "Attacco", &PF::cboAttacco, c::kRatings},
    {F::cboAcc, "cboAcc", "Accelerazione", &PF::cboAcc, c::kRatings},
    {F::cboVel, "cboVel", "Velocità", &PF::cboVel, c::kRatings},
    {F::cboDribbl, "cboDribbl", "Dribbling", &PF::cboDribbl, c::kRatings},
    {F::cboRes, "cboRes", "Resistenza", &PF::cboRes, c::kRatings},
    {F::cboEquil, "cboEquil", "Equilibrio", &PF::cboEquil, c::kRatings},
    {F::cboReaz, "cboReaz", "Reazione", &PF::cboReaz, c::kRatings},
    {F::txtEta, "txtEta", "Età", &PF::txtEta, kNone},
    {F::cboFisico, "cboFisico", "Corporatura", &PF::cboFisico, c::kBuilds},
    {F::cboPelle, "cboPelle", "Colore Pelle", &PF::cboPelle, c::kSkins},
    {F::cboPiede, "cboPiede", "Piede preferito", &PF::cboPiede, c::kFeet},
    {F::cboScarpa, "cboScarpa", "Colore Scarpa", &PF::cboScarpa, c::kColours8},
    {F::cboPosit, "cboPosit", "Positivo", &PF::cboPosit, c::kRatings},
    {F::cboCurv, "cboCurv", "Curvare Tiri", &PF::cboCurv, c::kRatings},
    {F::cboElev, "cboElev", "Elevazione", &PF::cboElev, c::kRatings},
    {F::cboTesta, "cboTesta", "Colpi di Testa", &PF::cboTesta, c::kRatings},
    {F::cboTecn, "cboTecn", "Tecnica", &PF::cboTecn, c::kRatings},
    {F::cboPass, "cboPass", "Passaggi", &PF::cboPass, c::kRatings},
    {F::cboPrec, "cboPrec", "Precis. Tiro", &PF::cboPrec, c::kRatings},
    {F::cboPot, "cboPot", "Potenza Tiro", &PF::cboPot, c::kRatings},
    {F::cboDifesa, "cboDifesa", "Difesa", &PF::cboDifesa, c::kRatings},
    {F::txtName, "txtName", "Nome", &PF::txtName, kNone},
}};

} // namespace

std::span<const PlayerFieldInfo, kPlayerFieldCount> playerFieldTable() { return kTable; }

// Direct indexing with no bounds check: `field` must be a real field, with a value below
// kPlayerFieldCount.
const PlayerFieldInfo& fieldInfo(PlayerField field) { return kTable[static_cast<std::size_t>(field)]; }

// Scans the rows for an exact, case-sensitive match; an unknown name gives nullptr, so callers
// must check before using the result.
const PlayerFieldInfo* fieldByControl(std::string_view control)
{
    for (const auto& info : kTable) {
        if (info.control == control) {
            return &info;
        }
    }
    return nullptr;
}

// Matches the whole caption byte for byte, accents and punctuation included: "Precis. Tiro" is
// found, "Precis Tiro" gives nullptr. Rewording a caption in the table therefore also changes what
// this finds.
const PlayerFieldInfo* fieldByCaption(std::string_view caption)
{
    for (const auto& info : kTable) {
        if (info.caption == caption) {
            return &info;
        }
    }
    return nullptr;
}

} // namespace rivlo::core
