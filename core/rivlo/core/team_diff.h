#pragma once

// What differs between two teams, each given as the lines of its team file: every header value and
// every player field whose text differs, as the window shows them (a code as its item's text, a
// rating as its number), a player that only one of them has, a player line that differs only where
// the window shows nothing, and one that cannot be read. `rivlo-dat diff` prints these, and the
// window's comparison with a file shows the same texts.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::core {

struct TeamDifference
{
    enum class Kind : std::uint8_t {
        Header,       // a header value: `caption` is its box's label
        Field,        // a player field: `caption` is its label, as in the CSV's header
        OnlyInFirst,  // a player of the first team only: `first` is the name
        OnlyInSecond, // a player of the second team only: `second` is the name
        Line,         // the player lines differ, but in nothing the window shows
        Unreadable,   // a player line of one team, or of both, cannot be read: the lines as they are
    };

    Kind kind = Kind::Field;
    std::size_t player = 0; // its place in the roster, 1 to 23 (and beyond); 0 for a header value
    std::string caption;    // "Nome Squadra", "Ruolo", "Velocità"; "Riga" for Line and Unreadable; empty otherwise
    std::string first;      // the value in the first team, as the window shows it; empty when absent
    std::string second;     // the same in the second team
    // What else the user needs to know, in Italian, or empty: that the window shows a name cut, why a
    // line cannot be read, where two lines differ that the window does not show.
    std::string note;

    bool operator==(const TeamDifference&) const = default;
};

// The differences, header values first (in the order of the window's boxes: name, abbreviation,
// number, description), then the players by their place, each player's fields in the order of the
// CSV's columns (the name first). Lines that are the same give nothing: two equal teams give an
// empty list. A header line that is missing or shorter than its key counts as the line itself.
std::vector<TeamDifference> compareTeams(std::span<const std::string> first, std::span<const std::string> second);

// How a difference reads on one line, naming the two teams as `firstName` and `secondName` where
// only one of them has a player: "giocatore 2: Velocità: 17 → 19",
// "Nome Squadra: \"Tigri\" → \"Leoni\"", "giocatore 23: solo in B.DAT (\"Rossi\")". A note follows
// in parentheses. The texts are as the files hold them: a terminal needs their control characters
// named.
std::string differenceLine(const TeamDifference& difference, std::string_view firstName, std::string_view secondName);

// A value as differenceLine() writes it: a free text (a name, a header value) in double quotes,
// whole; an item or a number as it is.
std::string differenceValue(const TeamDifference& difference, std::string_view value);

} // namespace rivlo::core
