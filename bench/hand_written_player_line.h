#pragma once

// The player line as it was encoded and decoded before the field table came in: every field written
// out by hand, its bits, codes and texts spelled in the code. Kept only as the baseline that the
// table-driven encoder and decoder are measured against, in the same run; it takes and gives the
// core's own types, so that both do the same work for the same players.

#include "rivlo/core/player_line.h"
#include "rivlo/core/result.h"

#include <string_view>

namespace rivlo::bench::hand_written {

// The same line, numbers and defaults as core::EncodePlayer for every player it accepts.
core::EncodeResult EncodePlayer(std::string_view counter, const core::PlayerFields& fields);

// The same cut and numbers as core::parsePlayerLine for every line it reads.
core::Result<core::ParsedPlayerLine> parsePlayerLine(std::string_view line);

// The same texts and pictures as core::DecodePlayer.
core::DecodedPlayer DecodePlayer(core::PlayerNumbers numbers);

} // namespace rivlo::bench::hand_written
