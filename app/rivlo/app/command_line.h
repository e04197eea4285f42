#pragma once

// The command line of the window program, read the same way by rivlo (Qt) and rivlo.exe (the
// Windows API):
//   rivlo [--cartella CARTELLA] [FILE.DAT]      rivlo --help      rivlo --version

#include "rivlo/core/result.h"

#include <optional>
#include <span>
#include <string>

namespace rivlo::app {

struct CommandLine
{
    bool help = false;
    bool version = false;
    std::optional<std::string> folder; // --cartella (or --folder), as given; never empty
    std::optional<std::string> file;   // the team file to open at start, as given
};

// How the system spells a command line: on Windows "/?" asks for help too.
enum class Spelling { Unix, Windows };

// Reads the words that follow the program's name (UTF-8). Options: --cartella CARTELLA (also
// --folder, "--cartella=CARTELLA" and, as always, one dash: "-cartella"), -h/--help, -v/--version;
// "--" ends the options, so that a file may start with "-". The word after --cartella is never
// taken as its value when it looks like an option ("--help", "-x"): such a folder is given as
// "--cartella=-x". Help and version win over every mistake but an unknown option or a missing
// value. Fails with the usage error, in Italian, naming an unknown option as it was typed.
core::Result<CommandLine> readCommandLine(std::span<const std::string> words, Spelling spelling);

} // namespace rivlo::app
