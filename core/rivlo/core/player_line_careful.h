#pragma once

// The careful way through a player line: every field coded by its row of the table one after the
// other, every piece of a line cut and read on its own, the numbers written by the standard library.
// EncodePlayer, parsePlayerLine and DecodePlayer (player_line.h) take quicker ways, over arrays made
// from the same table when the program is compiled, and come here for anything unusual; for every
// input they give exactly what these give, messages included. These stay callable so that the
// tests and the fuzz target can hold the two side by side.

#include "rivlo/core/player_line.h"

#include <string>
#include <string_view>

namespace rivlo::core::careful {

EncodeResult EncodePlayer(std::string_view counter, const PlayerFields& fields);

std::string formatPlayerLine(std::string_view counter, PlayerNumbers numbers, std::string_view name);

Result<ParsedPlayerLine> parsePlayerLine(std::string_view line);

DecodedPlayer DecodePlayer(PlayerNumbers numbers);

} // namespace rivlo::core::careful
