// Reports stop after the first 100 problems of a file, with one line that counts the rest; the
// exit code stays that of the whole report.

#include "cli_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace rivlo::cli::testing {
namespace {

using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// Cuts the text at each '\n' and drops the '\n' itself. A final '\n' adds no empty line, so
// "a\n\nb\n" gives "a", "" and "b"; an empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        // With no '\n' left, end is npos and the count reaches far past the end; substr cuts it
        // down to what remains.
        lines.push_back(text.substr(start, end - start));
        // npos + 1 would wrap to 0 and start again from the first line, without end, so a last
        // line with no '\n' has its own case.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// A sound team of 23 players followed by `extra` lines that are no player lines: check finds
// extra + 1 problems (the line count too), export and show `extra`.
std::string teamWithBrokenLines(std::size_t extra)
{
    std::string bytes(kExampleHeaderBytes);
    for (std::size_t k = 1; k <= 23; ++k) {
        bytes += "p" + std::to_string(k) + "=-2140143616,0,0,G\r\n";
    }
    // These lines have no "=", and the limit test looks for that sign in the last problem shown.
    for (std::size_t k = 0; k < extra; ++k) {
        bytes += "rotta\r\n";
    }
    return bytes;
}

struct LimitCase
{
    const char* what;
    const char* command;
    bool onStdout;           // where the command writes its problems
    std::size_t brokenLines; // lines after the 23 players that cannot be read
    std::size_t problems;    // all the problems the command finds
};

// googletest finds this function through the type of its argument, so it has to stay in the
// namespace of LimitCase. A failure then prints the case's words in place of its raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.what;
}

class ReportLimitPerFile : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(ReportLimitPerFile, ShowsTheFirst100ProblemsPerFileAndCountsTheRest)
{
    // Two files with the same number of problems go to one command, so a limit counted over the
    // whole run would fail here: with 150 problems each, both files must show 100 and count 50.
    const LimitCase& c = GetParam();
    TempDir dir;
    const std::string first = (dir / "a.DAT").string();
    const std::string second = (dir / "b.DAT").string();
    writeBytes(first, teamWithBrokenLines(c.brokenLines));
    writeBytes(second, ownTeam(teamWithBrokenLines(c.brokenLines), "Leoni"));
    const auto r = runCli({c.command, first, second});
    EXPECT_EQ(r.code, kExitProblems);

    const auto lines = linesOf(c.onStdout ? r.out : r.err);
    const std::size_t shown = std::min<std::size_t>(c.problems, 100);
    const bool capped = c.problems > 100;
    // Stops the test here if the count is off, because the indexes below rely on it: 100 problems
    // a file make 2 × 100 lines, 101 or more make 2 × 101.
    ASSERT_EQ(lines.size(), 2 * (shown + (capped ? 1 : 0))) << (c.onStdout ? r.out : r.err);
    for (const auto& file : {first, second}) {
        // The second file's block follows the first directly: counted from 0, it starts at 100
        // without a closing line and at 101 with one.
        const std::size_t at = file == first ? 0 : shown + (capped ? 1 : 0);
        EXPECT_EQ(lines[at + shown - 1].rfind(file + ":", 0), 0U) << lines[at + shown - 1];
        // With exactly 100 problems in check, the wrong number of player lines is one of them;
        // since the last one shown is about a missing "=", that one must come earlier.
        EXPECT_NE(lines[at + shown - 1].find("\"=\""), std::string::npos) << "a problem, in line order";
        if (capped) {
            const std::size_t more = c.problems - 100;
            // A single problem left over has a singular wording: 101 problems give "un altro
            // problema", 150 give "altri 50 problemi".
            EXPECT_EQ(
                lines[at + shown],
                file + (more == 1 ? ": … e un altro problema" : ": … e altri " + std::to_string(more) + " problemi") +
                    " (se ne mostrano solo i primi 100)");
        }
    }
}

// The cases sit on both sides of the limit. For check, 99 broken lines make 100 problems, since
// the line count adds one; at exactly 100 no closing line may appear, and at 101 it must.
INSTANTIATE_TEST_SUITE_P(, ReportLimitPerFile,
                         ::testing::Values(LimitCase{"check exactly 100", "check", true, 99, 100},
                                           LimitCase{"check one more", "check", true, 100, 101},
                                           LimitCase{"check many more", "check", true, 1000, 1001},
                                           LimitCase{"export exactly 100", "export", false, 100, 100},
                                           LimitCase{"export many more", "export", false, 150, 150},
                                           LimitCase{"show one more", "show", false, 101, 101},
                                           LimitCase{"show many more", "show", false, 150, 150}),
                         kByWhat);

TEST(ReportLimit, CheckOnAFileOfEmptyLinesStaysShort)
{
    TempDir dir;
    const std::string path = (dir / "vuote.DAT").string();
    std::string bytes;
    for (std::size_t i = 0; i < 100'000; ++i) {
        bytes += "\r\n";
    }
    writeBytes(path, bytes);
    const auto r = runCli({"check", path});
    EXPECT_EQ(r.code, kExitProblems);
    const auto lines = linesOf(r.out);
    // The 100 problems shown and the closing line. All together they are 1 + 5 + 99,995 = 100,001,
    // and taking away the 100 shown leaves the 99,901 below.
    ASSERT_EQ(lines.size(), 101U);
    // The line count, the header's five lines and 99,995 empty player lines.
    EXPECT_EQ(lines.back(), path + ": … e altri 99901 problemi (se ne mostrano solo i primi 100)");
}

TEST(ReportLimit, ImportWithEveryCellWrongShowsTheFirst100AndCountsThemAll)
{
    TempDir dir;
    const std::string csv = (dir / "giocatori.csv").string();
    // 23 players, each with five ratings out of range: 115 problems.
    std::string text = "Nome,Velocità,Accelerazione,Dribbling,Resistenza,Equilibrio\n";
    for (int k = 1; k <= 23; ++k) {
        text += "G" + std::to_string(k) + ",99,99,99,99,99\n";
    }
    writeBytes(csv, text);
    const auto r = runCli({"import", csv, "--name", "Tigri", "--abbr", "TIG", "--id", "1", "--intro", ""}, dir.path());
    EXPECT_EQ(r.code, kExitProblems);
    EXPECT_EQ(r.out, "");
    const auto lines = linesOf(r.err);
    // The 100 problems shown, the line that counts the rest and the summary of the whole import.
    ASSERT_EQ(lines.size(), 102U) << r.err;
    EXPECT_EQ(lines[0].rfind(csv + ":2:2: ", 0), 0U) << lines[0];
    // With five problems a row, the hundredth is the last cell of player 20: row 21, because the
    // captions are row 1, and column 6, because the name is column 1.
    EXPECT_EQ(lines[99].rfind(csv + ":21:6: ", 0), 0U) << lines[99];
    EXPECT_EQ(lines[100], csv + ": … e altri 15 problemi (se ne mostrano solo i primi 100)");
    // The summary gives the full 115, not the 100 shown.
    EXPECT_EQ(lines[101], "rivlo-dat: 115 problemi: nessun file scritto");
    EXPECT_FALSE(std::filesystem::exists(dir / "Tigri.DAT"));
}

} // namespace
} // namespace rivlo::cli::testing
