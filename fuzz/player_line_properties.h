#pragma once

// Properties of the player line that both fuzz targets check on every line they meet.

#include <string_view>

namespace rivlo::fuzz {

// Cuts and reads `line` as a player line. Whatever reads must decode, re-encode without an error
// and read back to the same texts; a line that does not read must fail with a reason. The quick
// reading, decoding and encoding give exactly what the careful ones give.
void checkPlayerLine(std::string_view line);

// Cuts `input` at `separator` into the counter and the 30 field texts in player-line order (missing
// ones empty), packs them and checks that only a number field is ever refused, that a line that is
// written reads back to what was packed, and that the quick packing gives the careful one's result.
void checkEncode(std::string_view input, char separator);

} // namespace rivlo::fuzz
