#include "platform.h"
#include "rivlo/core/console.h"
#include "rivlo/core/path_text.h"

// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

namespace rivlo::core::console {
namespace {

std::string utf8(const wchar_t* text)
{
    const int length = static_cast<int>(wcslen(text));
    if (length == 0) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
    }
    return bytes;
}

} // namespace

std::vector<std::string> arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        // Without the wide command line, the narrow one is all there is.
        return argc > 1 && argv != nullptr ? std::vector<std::string>(argv + 1, argv + argc)
                                           : std::vector<std::string>{};
    }
    std::vector<std::string> words;
    for (int i = 1; i < count; ++i) {
        words.push_back(utf8(wide[i]));
    }
    LocalFree(wide);
    return words;
}

FileArgument fileArgument(const std::string& word)
{
    const std::size_t cut = word.find_last_of("\\/:");
    if (word.find_first_of("*?", cut == std::string::npos ? 0 : cut + 1) == std::string::npos) {
        return {{word}, {}};
    }
    auto names = platform::expandWildcards(pathFromUtf8(word));
    if (!names) {
        return {{}, names.error().reason};
    }
    FileArgument argument;
    for (const auto& name : names.value()) {
        argument.names.push_back(utf8FromPath(name));
    }
    return argument;
}

void prepareStandardStreams()
{
    // A console shows the bytes as UTF-8; a pipe or a file gets them as they are. The console is
    // the user's: its code page is given back when the program ends.
    static const UINT previous = GetConsoleOutputCP();
    if (previous != 0 && previous != CP_UTF8 && SetConsoleOutputCP(CP_UTF8) != 0) {
        std::atexit([] { SetConsoleOutputCP(previous); });
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

} // namespace rivlo::core::console
