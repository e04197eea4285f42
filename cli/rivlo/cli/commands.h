#pragma once

// The commands of rivlo-dat. Each takes the words that follow its name on the command line,
// reads standard input from `in` where a file operand is "-", writes what it produces to `out`
// and its diagnostics to `err`, and returns the exit code.

#include <filesystem>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace rivlo::cli {

// Exit codes, the same for every command.
inline constexpr int kExitSound = 0;    // everything in order
inline constexpr int kExitProblems = 1; // problems found (and, for import, nothing written)
inline constexpr int kExitError = 2;    // wrong use, or a file that cannot be read or written

using Args = std::span<const std::string>;

// Said (after "rivlo-dat: ") when standard output cannot take what a command writes there.
inline constexpr std::string_view kMsgOutputFailed = "impossibile scrivere sullo standard output";

// check [--strict] TEAM.DAT...: every problem of the team files as FILE:LINE: message (a warning
// as FILE:LINE: avviso: message), on `out`; with several files, also two teams that share a
// number, a name or an abbreviation.
int checkCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err);

// export [--semicolon] [--bom] [--raw] TEAM.DAT...: the players as CSV (UTF-8, CR LF) on `out`,
// written only when every file could be read and is a team file; text cells protected from being
// run as formulas unless --raw.
int exportCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err);

// import PLAYERS.csv --name NAME --abbr ABC --id N --intro TEXT [-o FILE] [--force] [--raw]:
// builds a team file, text cells losing the formulas' protection unless --raw. Without -o the file is NAME.DAT in
// `folder`; "-o -" writes it on `out`.
int importCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err,
                  const std::filesystem::path& folder);

// show TEAM.DAT...: the header values, a table of the players and the team values, on `out`;
// show --summary [--csv] TEAM.DAT...: one line per team and the league's averages.
int showCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err);

// diff [--csv] A.DAT B.DAT: every difference between two team files, one a line, on `out`; exits
// with 0 when they are the same and 1 when they differ.
int diffCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err);

// adjust TEAM.DAT... CHANGE... [--role ROLE] [--players LIST] (--force | -o FILE | --dry-run):
// changes ratings in bulk and says, player by player, what it changed, on `out`.
int adjustCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err);

// The whole command line without the program's name: a command and its words, or --help.
int run(Args args, std::istream& in, std::ostream& out, std::ostream& err, const std::filesystem::path& folder);

// The same with nothing on standard input.
int run(Args args, std::ostream& out, std::ostream& err, const std::filesystem::path& folder);

} // namespace rivlo::cli
