/*
 * Builds the sample data the editing tests type in and the lines they expect back. samplePlayer
 * derives each field from the player's number, so typeTeam and teamLines describe the same team
 * without sharing any state: one drives the commands, the other calls the core's encoder. stateOf
 * reduces the window to the few values the roster commands switch, to be compared as one.
 */
#pragma once

// Players and teams for the editing tests, built with the core's own encoder, and the states of
// the window the roster commands switch.

#include "recording_port.h"
#include "rivlo/core/codes.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"
#include "rivlo/editing/commands.h"
#include "rivlo/editing/entry_rules.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::editing::testing {

// Player k (1–23) with every field filled, each list field on a different item per player.
inline core::PlayerFields samplePlayer(std::size_t k)
{
    namespace c = core::codes;
    core::PlayerFields p;
    // The names include a space, an accented letter and, for player 5, a comma, which is also the
    // separator within a player line.
    static constexpr std::array<const char*, 23> kNames{
        "Rossi",   "Bianchi", "Ugo Tenni", "Bergè",    "Rossi, A.", "Neri",     "Galli",   "Conti",
        "De Luca", "Mancini", "Costa",     "Giordano", "Rizzo",     "Lombardi", "Moretti", "Barbieri",
        "Fontana", "Santoro", "Mariani",   "Rinaldi",  "Caruso",    "Ferrara",  "Gallo"};
    // k starts at 1; 0 would wrap around in the unsigned subtraction.
    p.txtName = kNames[(k - 1) % kNames.size()];
    p.txtNum = std::to_string(k);
    // Gives heights from 155 to 210: player 1 gets 162, player 23 gets 155 + 161 % 56 = 204.
    p.txtAlt = std::to_string(155 + (k * 7) % 56);
    // Gives ages from 15 to 46: player 1 gets 20, player 23 gets 15 + 115 % 32 = 34.
    p.txtEta = std::to_string(15 + (k * 5) % 32);
    // The salt shifts the starting item, so fields that share a list differ within one player; the
    // remainder keeps the index valid for any non-empty list.
    const auto pick = [k](const auto& list, std::size_t salt) {
        return std::string(list[(k * 3 + salt) % list.size()]);
    };
    p.cboOutSide = pick(c::kOutSide, 0);
    p.cboColBar = pick(c::kColours7, 1);
    p.cboStlBar = pick(c::kColours7, 2);
    p.cboColCap = pick(c::kColours8, 3);
    p.cboCapelli = pick(c::kHairstyles, 4);
    p.cboRuolo = pick(c::kRoles, 5);
    p.cboFisico = pick(c::kBuilds, 6);
    p.cboPelle = pick(c::kSkins, 7);
    p.cboPiede = pick(c::kFeet, 8);
    p.cboScarpa = pick(c::kColours8, 9);
    std::size_t salt = 10;
    // The sixteen ratings share one list, so each takes the next salt, from 10 to 25. Reordering
    // the members changes the sample values.
    for (auto member : {&core::PlayerFields::cboAttacco, &core::PlayerFields::cboAcc, &core::PlayerFields::cboVel,
                        &core::PlayerFields::cboDribbl, &core::PlayerFields::cboRes, &core::PlayerFields::cboEquil,
                        &core::PlayerFields::cboReaz, &core::PlayerFields::cboPosit, &core::PlayerFields::cboCurv,
                        &core::PlayerFields::cboElev, &core::PlayerFields::cboTesta, &core::PlayerFields::cboTecn,
                        &core::PlayerFields::cboPass, &core::PlayerFields::cboPrec, &core::PlayerFields::cboPot,
                        &core::PlayerFields::cboDifesa}) {
        p.*member = pick(c::kRatings, salt++);
    }
    return p;
}

// Uses the same encoder as the core, so a comparison with this line checks the number and the
// fields passed, not the encoding itself. The check is an EXPECT because ASSERT cannot be used in
// a function that returns a value.
inline std::string playerLine(std::size_t k, const core::PlayerFields& fields)
{
    const auto encoded = core::EncodePlayer(std::to_string(k), fields);
    EXPECT_FALSE(encoded.error);
    return encoded.line;
}

inline const core::TeamHeader& sampleHeader()
{
    // The ID is given without the "n" that the header line puts before it.
    static const core::TeamHeader header{"Squadra di prova", "12", "Tigri", "TIG"};
    return header;
}

// A team file's lines: the sample header and players 1 to `players`, each made by `fields(k)`.
template <class Fields> std::vector<std::string> teamLines(std::size_t players, Fields fields)
{
    const auto header = core::headerLines(sampleHeader());
    std::vector<std::string> lines(header.begin(), header.end());
    for (std::size_t k = 1; k <= players; ++k) {
        lines.push_back(playerLine(k, fields(k)));
    }
    return lines;
}

inline std::vector<std::string> teamLines(std::size_t players)
{
    // The other overload takes any function from a number to fields, for teams that differ from
    // the samples.
    return teamLines(players, samplePlayer);
}

inline void typeHeader(WindowModel& model)
{
    model.txtIntro = sampleHeader().txtIntro;
    model.txtID = sampleHeader().txtID;
    model.txtSquadra = sampleHeader().txtSquadra;
    model.txtAbbr = sampleHeader().txtAbbr;
}

// Types a player as the user does (the name box left last) and presses Next.
inline void typePlayer(WindowModel& model, WindowPort& port, const core::PlayerFields& fields)
{
    // Replaces all fields at once, so nothing from a selected or earlier player remains. Leaving
    // the name box must come before the click, since it is what enables Next.
    model.player = fields;
    txtName_LostFocus(model, port);
    cmdNext_Click(model, port);
}

// The header and players 1 to `players`, typed in from an empty window.
inline void typeTeam(WindowModel& model, WindowPort& port, std::size_t players)
{
    // Typed once, because the header is read with player 1. With 23 players the last click also
    // completes the roster and records its message.
    typeHeader(model);
    for (std::size_t k = 1; k <= players; ++k) {
        typePlayer(model, port, samplePlayer(k));
    }
}

// The controls the roster commands switch.
struct RosterState
{
    // The order matters: tests and stateOf fill this struct by position, and two swapped bools
    // would still compile.
    std::size_t lines;
    int counter;
    bool cmdNext;
    bool cmdUpDate;
    bool cmdSave;
    bool cmdValori;
    bool fraValori;
    bool listDat;

    bool operator==(const RosterState&) const = default;
};

inline RosterState stateOf(const WindowModel& m)
{
    return {m.listDat.size(), m.lblPos,           m.cmdNextEnabled,   m.cmdUpDateEnabled,
            m.cmdSaveEnabled, m.cmdValoriEnabled, m.fraValoriVisible, m.listDatEnabled};
}

// GoogleTest finds this through the type's namespace and prints readable values when a comparison
// fails, so it must stay beside RosterState.
inline void PrintTo(const RosterState& s, std::ostream* os)
{
    *os << "{lines " << s.lines << ", counter " << s.counter << ", next " << s.cmdNext << ", update " << s.cmdUpDate
        << ", save " << s.cmdSave << ", valori " << s.cmdValori << ", fraValori " << s.fraValori << ", listDat "
        << s.listDat << "}";
}

} // namespace rivlo::editing::testing
