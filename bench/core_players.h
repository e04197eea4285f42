#pragma once

// Players for the core benchmarks: a fixed, varied set that walks every list of every field, with
// numbers across their whole accepted range, names of every length up to 10 (accented letters
// among them) and some fields left empty for the defaults.

#include "rivlo/core/player.h"

#include <cstddef>
#include <string>
#include <vector>

namespace rivlo::bench {

// `count` players; the same count always gives the same players.
std::vector<core::PlayerFields> variedPlayers(std::size_t count);

// The player counter's text for player `index` (0-based): "1" to "23", then again.
std::string counterText(std::size_t index);

} // namespace rivlo::bench
