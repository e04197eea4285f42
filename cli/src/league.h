#pragma once

// "import --teams": a whole league from one sheet, one team file per team.

#include "common.h"

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

namespace rivlo::cli {

// The most bytes of a league's sheet: some ten thousand teams.
inline constexpr std::size_t kMaxLeagueBytes = 64 * 1024 * 1024;

// The help of --teams and --folder, for the import command's help.
extern const std::string_view kLeagueImportHelp;

// Imports the sheet `file` (named as given; its bytes already read) into one team file per team,
// in `folder`: every team checked before anything is written, then all written at once.
int importLeague(const ParsedArgs& parsed, const std::string& file, const std::string& bytes, std::ostream& out,
                 std::ostream& err, const std::filesystem::path& folder);

} // namespace rivlo::cli
