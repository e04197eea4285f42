// The command line of rivlo and rivlo.exe: what each word means, and the usage errors.

#include "rivlo/app/command_line.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace rivlo::app {
namespace {

// A row of the table: the words typed and what reading them must give. Rows fill the members by
// position and leave off trailing defaults, so a row that expects a file but no folder still
// writes std::nullopt for the folder, and a new member belongs at the end.
struct Case
{
    std::vector<std::string> words;
    std::string error; // empty: read, as below
    std::optional<std::string> folder = std::nullopt;
    std::optional<std::string> file = std::nullopt;
    bool help = false;
    bool version = false;
};

// GoogleTest finds this overload through the namespace of Case. The brackets keep an empty word
// visible: {"--cartella", ""} prints as "[--cartella] [] ".
void PrintTo(const Case& c, std::ostream* os)
{
    for (const auto& word : c.words) {
        *os << "[" << word << "] ";
    }
}

class ReadCommandLine : public ::testing::TestWithParam<Case>
{
};

TEST_P(ReadCommandLine, OnEverySystem)
{
    const Case& c = GetParam();
    // Each row is read with both spellings against the same expectation, so a word that means
    // different things on the two systems cannot be a row here; "/?" has a test of its own below.
    for (const Spelling spelling : {Spelling::Unix, Spelling::Windows}) {
        const auto line = readCommandLine(c.words, spelling);
        // In a row with an error only the message counts: the loop goes on before the other
        // members are compared. The ASSERT comes first because error() makes sense only on a
        // result that failed.
        if (!c.error.empty()) {
            ASSERT_FALSE(line);
            EXPECT_EQ(line.error(), c.error);
            continue;
        }
        // Stops the test before line-> would reach into a result that holds no value.
        ASSERT_TRUE(line) << line.error();
        EXPECT_EQ(line->folder, c.folder);
        EXPECT_EQ(line->file, c.file);
        EXPECT_EQ(line->help, c.help);
        EXPECT_EQ(line->version, c.version);
    }
}

const std::string kFolderTakenForAnOption = "manca il valore dell'opzione --cartella: \"";
const std::string kHowToGiveIt = "\" è preso per un'opzione (un valore che comincia con \"-\" si scrive "
                                 "--cartella=VALORE)";

// Some rows show which rule wins. Two files or a folder given twice are errors, yet with a help
// option beside them the result is help, without the file or the folder. The limit of 40 counts
// the dash: "-" and 100 x come back as "-", 39 x and "…".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCommandLine,
    ::testing::Values(Case{{}, ""}, Case{{"Tigri.DAT"}, "", std::nullopt, "Tigri.DAT"},
                      Case{{"--cartella", "squadre", "Tigri.DAT"}, "", "squadre", "Tigri.DAT"},
                      Case{{"--folder=squadre"}, "", "squadre"}, Case{{"-cartella", "squadre"}, "", "squadre"},
                      Case{{"--cartella=-x"}, "", "-x"},
                      // A value that merely starts with "-" is no option.
                      Case{{"--cartella", "- squadre"}, "", "- squadre"}, Case{{"-"}, "", std::nullopt, "-"},
                      // After "--" every word is a file.
                      Case{{"--", "-x.DAT"}, "", std::nullopt, "-x.DAT"},
                      Case{{"-h"}, "", std::nullopt, std::nullopt, true},
                      Case{{"--help", "a.DAT", "b.DAT"}, "", std::nullopt, std::nullopt, true},
                      // The help names the folder that --cartella gives.
                      Case{{"--cartella", "squadre", "--help"}, "", "squadre", std::nullopt, true},
                      Case{{"--cartella=a", "--cartella=b", "-h"}, "", std::nullopt, std::nullopt, true},
                      Case{{"-v"}, "", std::nullopt, std::nullopt, false, true},
                      Case{{"--version"}, "", std::nullopt, std::nullopt, false, true},
                      // An unknown option is named as it was typed, up to 40 characters.
                      Case{{"-x.DAT"}, "opzione sconosciuta \"-x.DAT\""},
                      Case{{"--x.DAT"}, "opzione sconosciuta \"--x.DAT\""}, Case{{"-x"}, "opzione sconosciuta \"-x\""},
                      Case{{"--nessuna=1"}, "opzione sconosciuta \"--nessuna\""},
                      Case{{"-" + std::string(100, 'x')}, "opzione sconosciuta \"-" + std::string(39, 'x') + "…\""},
                      // The word after --cartella is not its value when it looks like an option.
                      Case{{"--cartella", "--help"}, kFolderTakenForAnOption + "--help" + kHowToGiveIt},
                      Case{{"--cartella", "-x.DAT"}, kFolderTakenForAnOption + "-x.DAT" + kHowToGiveIt},
                      Case{{"--cartella", "--"}, kFolderTakenForAnOption + "--" + kHowToGiveIt},
                      Case{{"--cartella"}, "manca il valore dell'opzione --cartella"},
                      Case{{"--cartella", ""}, "manca il valore dell'opzione --cartella"},
                      Case{{"--cartella="}, "manca il valore dell'opzione --cartella"},
                      Case{{"--cartella", "a", "--folder", "b"}, "l'opzione --cartella è data due volte"},
                      Case{{"a.DAT", "b.DAT"}, "indica un solo file di squadra"},
                      Case{{"--help=1"}, "l'opzione --help non prende un valore"}));

// The table's tests are registered as Cases/ReadCommandLine, so this plain TEST can use the same
// suite name.
TEST(ReadCommandLine, SlashQuestionMarkAsksForHelpOnWindowsAndIsAFileElsewhere)
{
    const std::vector<std::string> words{"/?"};
    const auto windows = readCommandLine(words, Spelling::Windows);
    ASSERT_TRUE(windows);
    EXPECT_TRUE(windows->help);
    const auto elsewhere = readCommandLine(words, Spelling::Unix);
    ASSERT_TRUE(elsewhere);
    // Elsewhere "/?" is an ordinary path, so it must end up as the file and not merely fail to ask
    // for help.
    EXPECT_FALSE(elsewhere->help);
    EXPECT_EQ(elsewhere->file, "/?");
}

} // namespace
} // namespace rivlo::app
