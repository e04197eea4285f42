#pragma once

// Validation of a team file's lines, for tools that look into many files at once. Each problem
// names its line (1-based, as editors count; 0 for the file as a whole) and says in Italian what
// is wrong.

#include "rivlo/core/player_line.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::core {

// An error is what the game or the window cannot read as it is: a bad line, a wrong line count,
// a character the window cannot show, a line end the game's editor does not read. A warning is
// what the window reads but changes when the player or the header is updated and saved: a name
// too long, a number not in its usual form, a bit or code the window never writes.
enum class Severity { Error, Warning };

struct Problem
{
    std::size_t line; // 1-based; 0 = the whole file
    std::string message;
    Severity severity = Severity::Error;

    bool operator==(const Problem&) const = default;
};

// For test failure output.
inline void PrintTo(const Problem& problem, std::ostream* os)
{
    *os << problem.line << ": " << (problem.severity == Severity::Warning ? "avviso: " : "") << problem.message;
}

// Checks the line count (27 and 28 can be edited), the header keys and each player line: its form,
// its three numbers, the player number against its position, bits and codes that are never
// written, the name's length and characters the window cannot show.
std::vector<Problem> checkTeamLines(const std::vector<std::string>& lines);

// Checks the line ends of a team file's bytes: the game's editor reads lines that end with CR LF,
// the last one included. One problem for each other kind of end (LF alone, CR alone, none at the
// end of the file), at its first line.
std::vector<Problem> checkLineEnds(std::string_view bytes);

// The never-written bits and codes in three numbers, one Italian message each (empty when sound):
// what DecodePlayer would have to ignore.
std::vector<std::string> unwrittenBits(PlayerNumbers numbers);

} // namespace rivlo::core
