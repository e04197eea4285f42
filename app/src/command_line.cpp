/*
 * Reads the words in one pass, then judges what it gathered. The loop fails at once on an unknown
 * option, a missing value or a value given to help or version, while folders and files are only
 * collected. How many there are, and whether the folder is empty, is checked after the loop,
 * because a request for help or version found anywhere in the line waives those checks.
 */
#include "rivlo/app/command_line.h"

#include "rivlo/core/text.h"

#include <string_view>
#include <vector>

namespace rivlo::app {
namespace {

using R = core::Result<CommandLine>;

constexpr std::string_view kFolderOption = "--cartella";

// Whether the word after an option that takes a value looks like another option ("--help", "-x",
// "--"), so that the value was most likely left out. A text that merely starts with "-" ("-1",
// "- squadre") is a value.
bool looksLikeAnOption(std::string_view word)
{
    const auto letter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    // The size test keeps word[1] in range for a lone "-", which counts as a value.
    return word.starts_with("--") || (word.size() > 1 && word[0] == '-' && letter(word[1]));
}

} // namespace

core::Result<CommandLine> readCommandLine(std::span<const std::string> words, Spelling spelling)
{
    CommandLine line;
    std::vector<std::string> folders;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (!optionsEnded && spelling == Spelling::Windows && word == "/?") {
            line.help = true;
            continue;
        }
        // A lone "-" and an empty word are file names too, and so is "/?" after "--" or with Unix
        // spelling.
        if (optionsEnded || word == "-" || !word.starts_with('-')) {
            files.emplace_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t dashes = word.starts_with("--") ? 2 : 1;
        const std::size_t equals = word.find('=');
        // The "=" can't come before the dashes end, so the subtraction never wraps: "--cartella=x"
        // has dashes 2 and equals 10, which leaves the 8 letters of "cartella". "-=x" gives an
        // empty name, refused below as unknown.
        const std::string_view name = word.substr(dashes, equals == std::string_view::npos ? equals : equals - dashes);
        const std::string_view typed = word.substr(0, equals);
        const bool help = name == "h" || name == "help";
        const bool version = name == "v" || name == "version";
        if (help || version) {
            if (equals != std::string_view::npos) {
                return R::failure("l'opzione " + std::string(help ? "--help" : "--version") + " non prende un valore");
            }
            (help ? line.help : line.version) = true;
            continue;
        }
        if (name != "cartella" && name != "folder") {
            return R::failure("opzione sconosciuta " + core::quoted(typed));
        }
        // Only the first "=" splits the word, so "--cartella=a=b" names the folder "a=b".
        // "--cartella=" adds an empty folder, refused after the loop.
        if (equals != std::string_view::npos) {
            folders.emplace_back(word.substr(equals + 1));
        } else if (i + 1 == words.size()) {
            return R::failure("manca il valore dell'opzione " + std::string(kFolderOption));
        } else if (looksLikeAnOption(words[i + 1])) {
            return R::failure("manca il valore dell'opzione " + std::string(kFolderOption) + ": " +
                              core::quoted(words[i + 1]) +
                              " è preso per un'opzione (un valore che comincia con \"-\" si scrive " +
                              std::string(kFolderOption) + "=VALORE)");
        } else {
            // Advancing i here keeps the value from being read again as a file.
            folders.push_back(words[++i]);
        }
    }
    // Two folders or an empty one leave line.folder unset here instead of failing, and files are
    // ignored.
    if (line.help || line.version) {
        // The help names the folder the team files would go to, --cartella's included.
        if (folders.size() == 1 && !folders.front().empty()) {
            line.folder = std::move(folders.front());
        }
        return R::success(std::move(line));
    }
    if (folders.size() > 1) {
        return R::failure("l'opzione " + std::string(kFolderOption) + " è data due volte");
    }
    if (files.size() > 1) {
        return R::failure("indica un solo file di squadra");
    }
    if (!folders.empty()) {
        if (folders.front().empty()) {
            return R::failure("manca il valore dell'opzione " + std::string(kFolderOption));
        }
        line.folder = std::move(folders.front());
    }
    if (!files.empty()) {
        line.file = std::move(files.front());
    }
    return R::success(std::move(line));
}

} // namespace rivlo::app
