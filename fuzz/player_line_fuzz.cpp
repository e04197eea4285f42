// Fuzz target: arbitrary bytes as a player line (cut, read, decoded, packed again) and as the texts
// of a player to pack (the counter and the 30 fields, separated by "|").

#include "player_line_properties.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    rivlo::fuzz::checkPlayerLine(input);
    rivlo::fuzz::checkEncode(input, '|');
    return 0;
}
