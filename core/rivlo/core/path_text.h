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

// The path as UTF-8 text, for comparing with what the user typed and for what is written out.
inline std::string utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The path as a message shows it to the user, in UTF-8: every message that names a file or a
// folder names it through this. On the desktop that is the whole path as given, so the user can
// tell two files of the same name apart. In the browser the files live in the page's own memory,
// under folders the user never sees; a message there names the file (or folder) by its own name,
// the one the user chose, typed or downloads.
std::string shownPath(const std::filesystem::path& path);

} // namespace rivlo::core
