#pragma once

// Paths and the text the program works in. Every text in Rivlo is UTF-8; a path is made from it,
// and shown from it, through these two, never through the system's narrow code page (which on
// Windows cannot hold "Łódź" and throws or replaces characters).

#include <filesystem>
#include <string>
#include <string_view>

namespace rivlo::core {

// The path that the UTF-8 text names.
inline std::filesystem::path pathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The path as UTF-8 text, for messages and for comparing with what the user typed.
inline std::string utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace rivlo::core
