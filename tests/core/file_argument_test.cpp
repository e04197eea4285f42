// File names on the command line: on Windows the program expands "*" and "?" itself, as a shell
// does elsewhere; everywhere else a word reaches the program already expanded and stands for
// itself.

#include "rivlo/core/console.h"
#include "rivlo/core/path_text.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::core {
namespace {

using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

struct PatternCase
{
    std::string pattern;            // after the folder
    std::vector<std::string> names; // after the folder, in order; empty when nothing matches
};

void PrintTo(const PatternCase& c, std::ostream* os)
{
    *os << c.pattern;
}

class FileArgument : public ::testing::TestWithParam<PatternCase>
{
protected:
    FileArgument()
    {
        // "Ａ" (U+FF21) comes before "𝄞" (U+1D11E) by code point, after it in UTF-16 units.
        for (const char* name : {"1.DAT", "Zeta.DAT", "_x.DAT", "alfa.DAT", "beta.dat", "Èrre.DAT", "Ａ.DAT", "𝄞.DAT",
                                 ".nascosto.DAT", "gamma.DATA", "note.txt", "sub/c.DAT"}) {
            if (std::string(name).starts_with("sub/")) {
                std::filesystem::create_directory(m_dir / "sub");
            }
            writeBytes(m_dir / name, "[data]\r\n");
        }
    }

    // The words as the user types them, with "/" after the folder.
    std::string folder() const { return utf8FromPath(m_dir.path()) + "/"; }

    TempDir m_dir;
};

TEST_P(FileArgument, StandsForTheNamesThatMatchOnWindowsAndForItselfElsewhere)
{
    const PatternCase& c = GetParam();
    const std::string word = folder() + c.pattern;
    const console::FileArgument argument = console::fileArgument(word);
#ifdef _WIN32
    std::vector<std::string> expected;
    for (const auto& name : c.names) {
        expected.push_back(folder() + name);
    }
    EXPECT_EQ(argument.names, expected);
    EXPECT_EQ(argument.problem, c.names.empty() ? "il file o la cartella non esiste" : "");
#else
    EXPECT_EQ(argument.names, std::vector<std::string>{word});
    EXPECT_EQ(argument.problem, "");
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FileArgument,
    ::testing::Values(
        // Sorted by code point, as a shell under C.UTF-8 sorts; letters match in either case;
        // "*.DAT" does not take "gamma.DATA", and a name starting with "." needs a pattern that does.
        PatternCase{"*.DAT", {"1.DAT", "Zeta.DAT", "_x.DAT", "alfa.DAT", "beta.dat", "Èrre.DAT", "Ａ.DAT", "𝄞.DAT"}},
        PatternCase{"*.dat", {"1.DAT", "Zeta.DAT", "_x.DAT", "alfa.DAT", "beta.dat", "Èrre.DAT", "Ａ.DAT", "𝄞.DAT"}},
        // "?" is one character, also one outside the first 65536.
        PatternCase{"?.DAT", {"1.DAT", "Ａ.DAT", "𝄞.DAT"}}, PatternCase{"?", {}}, PatternCase{"A*", {"alfa.DAT"}},
        PatternCase{"*a*a*", {"Zeta.DAT", "alfa.DAT", "beta.dat", "gamma.DATA"}}, PatternCase{"*.DAT?", {"gamma.DATA"}},
        PatternCase{".*", {".nascosto.DAT"}},
        PatternCase{"*",
                    {"1.DAT", "Zeta.DAT", "_x.DAT", "alfa.DAT", "beta.dat", "gamma.DATA", "note.txt", "sub", "Èrre.DAT",
                     "Ａ.DAT", "𝄞.DAT"}},
        PatternCase{"sub/*", {"sub/c.DAT"}}, PatternCase{"sub\\*", {"sub\\c.DAT"}}, PatternCase{"*.XYZ", {}},
        PatternCase{"manca/*.DAT", {}}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(FileArgumentWord, WithoutWildcardsInItsFileNameIsLeftExactlyAsItIs)
{
    for (const std::string word : {"Tigri.DAT", "./sub/../Tigri.DAT", "s*b/c.DAT", "C:\\sq?adre\\Tigri.DAT", "-",
                                   "cartella\\", "Łódź.DAT", ""}) {
        const console::FileArgument argument = console::fileArgument(word);
        EXPECT_EQ(argument.names, std::vector<std::string>{word}) << word;
        EXPECT_EQ(argument.problem, "") << word;
    }
}

} // namespace
} // namespace rivlo::core
