// The help of rivlo and rivlo.exe: one text, laid out for a terminal or for a message box.

#include "rivlo/app/help.h"
#include "rivlo/core/text.h"
#include "rivlo/ui/form/key_help.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace rivlo::app {
namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The words of the text, whatever its line breaks and indents.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

TEST(Help, BothProgramsSayTheSameInTheirOwnLayout)
{
    const std::string folder = "/home/ugo/Documenti/una cartella dal nome molto lungo/Rivlo";
    const std::string terminal = helpText({folder, Spelling::Unix, HelpLayout::Terminal});
    const std::string box = helpText({folder, Spelling::Unix, HelpLayout::Paragraphs});

    for (const std::string& line : linesOf(terminal)) {
        EXPECT_LE(core::characterCount(line), 80U) << line;
    }
    EXPECT_NE(terminal.find("\n  Ctrl+Y, Ctrl+Maiusc+Z     rifà quello che Ctrl+Z ha annullato\n"), std::string::npos);
    EXPECT_NE(box.find("\nCtrl+Y, Ctrl+Maiusc+Z: rifà quello che Ctrl+Z ha annullato.\n"), std::string::npos);
    // A message box wraps its own lines: each paragraph stays whole.
    EXPECT_NE(box.find(std::string(ui::form::kRosterKeysWhere) + "\n"), std::string::npos);
    EXPECT_NE(box.find("Questa copia li salva in: " + folder + "\n"), std::string::npos);

    // The same words, but for the colons and full stops the message box puts after each term and
    // explanation.
    std::vector<std::string> inBox = wordsOf(box);
    std::vector<std::string> inTerminal = wordsOf(terminal);
    const auto bare = [](std::vector<std::string>& words) {
        for (std::string& word : words) {
            while (!word.empty() && (word.back() == ':' || word.back() == '.')) {
                word.pop_back();
            }
        }
    };
    bare(inBox);
    bare(inTerminal);
    EXPECT_EQ(inBox, inTerminal);

    EXPECT_EQ(terminal.find("/?"), std::string::npos);
    EXPECT_NE(
        helpText({folder, Spelling::Windows, HelpLayout::Paragraphs}).find("-h, --help, /?: mostra questo aiuto.\n"),
        std::string::npos);
}

} // namespace
} // namespace rivlo::app
