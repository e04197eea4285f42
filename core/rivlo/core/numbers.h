#pragma once

// Whole numbers as decimal text, read and written the one way the program uses.

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace rivlo::core {

// Reads a whole decimal number into `value`: for a signed Int an optional "-", then at least one
// digit, and nothing else: no "+", no space, no fraction. False, and `value` unchanged, when the text
// is not such a number or the number lies beyond Int.
template <std::integral Int> bool readWholeNumber(std::string_view text, Int& value)
{
    Int read{};
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, read);
    if (error != std::errc() || end != last) {
        return false;
    }
    value = read;
    return true;
}

// The same, as an optional.
template <std::integral Int> std::optional<Int> wholeNumber(std::string_view text)
{
    Int value{};
    if (!readWholeNumber(text, value)) {
        return std::nullopt;
    }
    return value;
}

// The decimal text of a number: "-" when negative, no leading zeros.
template <std::integral Int> std::string numberText(Int value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace rivlo::core
