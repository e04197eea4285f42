#pragma once

// The commands of rivlo-dat. Each takes the words that follow its name on the command line,
// writes what it produces to `out` and its diagnostics to `err`, and returns the exit code.

#include <filesystem>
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

// check TEAM.DAT...: every problem of the team files as FILE:LINE: message, on `out`.
int checkCommand(Args args, std::ostream& out, std::ostream& err);

// export [--semicolon] TEAM.DAT...: the players as CSV (UTF-8, CR LF) on `out`.
int exportCommand(Args args, std::ostream& out, std::ostream& err);

// import PLAYERS.csv --name NAME --abbr ABC --id N --intro TEXT [-o FILE] [--force]: builds a
// team file. Without -o the file is NAME.DAT in `folder`.
int importCommand(Args args, std::ostream& out, std::ostream& err, const std::filesystem::path& folder);

// show TEAM.DAT...: the header values, a table of the players and the team values, on `out`.
int showCommand(Args args, std::ostream& out, std::ostream& err);

// The whole command line without the program's name: a command and its words, or --help.
int run(Args args, std::ostream& out, std::ostream& err, const std::filesystem::path& folder);

} // namespace rivlo::cli
