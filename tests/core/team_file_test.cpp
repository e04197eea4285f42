#include "examples.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace rivlo::core {
namespace {

using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// The example team: description "Squadra di prova", number 12, "Tigri", "TIG", a first player
// with every field empty named "Rossi", and the worked example as the second player.
std::vector<std::string> tigriLines()
{
    const TeamHeader header{"Squadra di prova", "12", "Tigri", "TIG"};
    const auto head = headerLines(header);
    std::vector<std::string> lines(head.begin(), head.end());
    PlayerFields rossi;
    rossi.txtName = "Rossi";
    lines.push_back(EncodePlayer("1", rossi).line);
    lines.push_back(EncodePlayer("2", examples::ugoTenni()).line);
    return lines;
}

constexpr std::string_view kTigriBytes = "[data]\r\n"
                                         "intro=Squadra di prova\r\n"
                                         "id=n12\r\n"
                                         "longname=Tigri\r\n"
                                         "shortname=TIG\r\n"
                                         "p1=-2140143616,0,0,Rossi\r\n"
                                         "p2=31860084,1792252205,1223215576,Ugo Tenni\r\n";

TEST(TeamFile, ExampleTeamBytes)
{
    const auto bytes = encodeTeamFile(tigriLines());
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(bytes.value(), kTigriBytes);
}

TEST(TeamFile, EmptyHeaderValuesKeepTheirKeys)
{
    const auto lines = headerLines({});
    EXPECT_EQ(lines, (std::array<std::string, 5>{"[data]", "intro=", "id=n", "longname=", "shortname="}));
    EXPECT_EQ(headerLine(2, {"", "a, b", "", ""}), "id=na, b");
}

TEST(TeamFile, WritesWindows1252SingleBytes)
{
    const auto bytes = encodeTeamFile({"p1=0,0,0,è", "÷€Ÿ"});
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes.value(), "p1=0,0,0,\xE8\r\n\xF7\x80\x9F\r\n");
    EXPECT_EQ(static_cast<unsigned char>(bytes.value()[9]), 232);
}

TEST(TeamFile, RefusesWhatTheFileCannotHoldNamingLineAndCharacter)
{
    const auto unmappable = encodeTeamFile({"[data]", "intro=Zürich ✓"});
    ASSERT_FALSE(unmappable.ok());
    EXPECT_EQ(unmappable.error(), "La riga 2 \"intro=Zürich ✓\" contiene «✓» (U+2713), un carattere che il file di "
                                  "squadra (Windows-1252) non può contenere");
    const auto lineBreak = encodeTeamFile({"a\nb"});
    ASSERT_FALSE(lineBreak.ok());
    EXPECT_NE(lineBreak.error().find("a capo"), std::string::npos);
}

struct Reading
{
    const char* what;
    std::string_view bytes;
    std::vector<std::string> lines;
};

class ReadingBytes : public ::testing::TestWithParam<Reading> {};

TEST_P(ReadingBytes, GivesTheLines)
{
    const auto lines = decodeTeamFile(GetParam().bytes);
    ASSERT_TRUE(lines.ok()) << lines.error();
    EXPECT_EQ(lines.value(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, ReadingBytes,
    ::testing::Values(Reading{"CRLF", "a\r\nb\r\n", {"a", "b"}}, Reading{"CR", "a\rb\r", {"a", "b"}},
                      Reading{"LF", "a\nb\n", {"a", "b"}}, Reading{"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
                      Reading{"emptyLines", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
                      Reading{"emptyFile", "", {}}, Reading{"onlyEnd", "\r\n", {""}},
                      Reading{"latinBytes", "p1=0,0,0,\xE8\xF7\x80\r\n", {"p1=0,0,0,è÷€"}},
                      Reading{"undefinedBytes", "\x81\x8D\x8F\x90\x9D", {"\u0081\u008D\u008F\u0090\u009D"}},
                      Reading{"tab", "a\tb", {"a\tb"}}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

TEST(TeamFile, EveryByteReadsAndWritesBackUnchanged)
{
    std::string bytes;
    for (int b = 0x20; b <= 0xFF; ++b) {
        bytes += static_cast<char>(b);
    }
    bytes += "\r\n";
    const auto lines = decodeTeamFile(bytes);
    ASSERT_TRUE(lines.ok());
    const auto back = encodeTeamFile(lines.value());
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), bytes);
}

TEST(TeamFile, RefusesBytesThatAreNotATeamFile)
{
    const auto binary = decodeTeamFile(std::string_view("[data]\r\nab\0c\r\n", 13));
    ASSERT_FALSE(binary.ok());
    EXPECT_EQ(binary.error(), "non è un file di squadra: contiene dati binari (il byte 0x00 alla riga 2)");
    const auto huge = decodeTeamFile(std::string(kMaxTeamFileBytes + 1, 'a'));
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error(), "non è un file di squadra: è più grande di 1024 KB");
}

TEST(TeamFile, WriteThenReadGivesTheLines)
{
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, tigriLines()).ok());
    EXPECT_EQ(readBytes(path), kTigriBytes);
    const auto lines = readTeamFile(path);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines.value(), tigriLines());
}

TEST(TeamFile, SavingTwiceLeavesOneFileWithTheSecondContent)
{
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, {"first"}).ok());
    ASSERT_TRUE(writeTeamFile(path, {"second"}).ok());
    EXPECT_EQ(readBytes(path), "second\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TeamFile, ReadingFailuresSayWhatFailed)
{
    TempDir dir;
    const auto missing = readTeamFile(dir / "Nessuno.DAT");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(),
              "Impossibile aprire il file \"" + (dir / "Nessuno.DAT").string() + "\": il file o la cartella non esiste");
    EXPECT_FALSE(readTeamFile(dir.path()).ok());
    writeBytes(dir / "big.DAT", std::string(kMaxTeamFileBytes + 10, 'x'));
    const auto big = readTeamFile(dir / "big.DAT");
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.error().find("è più grande di"), std::string::npos);
}

// A write that fails half way (here: the file size limit, as a full disk would) keeps the earlier
// file exactly as it was and leaves no temporary file behind.
TEST(TeamFile, FailedSaveLeavesTheEarlierFileIntact)
{
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, tigriLines()).ok());

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto failed = writeTeamFile(path, std::vector<std::string>(28, std::string(100, 'x')));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("Impossibile salvare il file"), std::string::npos) << failed.error();
    EXPECT_NE(failed.error().find("Il file precedente, se c'era, è rimasto com'era."), std::string::npos);
    EXPECT_EQ(readBytes(path), kTigriBytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TeamFile, SaveIntoAFolderWithoutWritePermissionFails)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere";
    }
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, {"before"}).ok());
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const auto failed = writeTeamFile(path, {"after"});
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("permesso negato"), std::string::npos) << failed.error();
    EXPECT_EQ(readBytes(path), "before\r\n");
}

TEST(TeamFile, RefusesACharacterBeforeWritingAnything)
{
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, {"before"}).ok());
    const auto refused = writeTeamFile(path, {"after ✓"});
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("Il file non è stato scritto."), std::string::npos);
    EXPECT_EQ(readBytes(path), "before\r\n");
}

TEST(HeaderValue, DropsAsManyCharactersAsTheKeyHas)
{
    EXPECT_EQ(headerValue(1, "intro=Squadra di prova").value(), "Squadra di prova");
    EXPECT_EQ(headerValue(2, "id=n12").value(), "12");
    EXPECT_EQ(headerValue(2, "ID=N12").value(), "12");
    EXPECT_EQ(headerValue(3, "longname=").value(), "");
    EXPECT_EQ(headerValue(4, "shortname=ÈÀÙ").value(), "ÈÀÙ");
    const auto shortLine = headerValue(3, "long");
    ASSERT_FALSE(shortLine.ok());
    EXPECT_EQ(shortLine.error(), "la riga 4 \"long\" è più corta della sua chiave \"longname=\"");
}

struct TeamName
{
    const char* name;
    bool accepted;
};

class TeamNameCase : public ::testing::TestWithParam<TeamName> {};

TEST_P(TeamNameCase, IsAcceptedOnlyWhenItStaysInTheFolder)
{
    const std::string problem = teamNameProblem(GetParam().name);
    EXPECT_EQ(problem.empty(), GetParam().accepted) << problem;
    const auto path = teamFilePath("/programma", GetParam().name);
    EXPECT_EQ(path.ok(), GetParam().accepted);
    if (path.ok()) {
        EXPECT_EQ(path->parent_path(), "/programma");
        EXPECT_EQ(path->filename().string(), std::string(GetParam().name) + ".DAT");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, TeamNameCase,
    ::testing::Values(TeamName{"Tigri", true}, TeamName{"A.C. Milano", true}, TeamName{"Àèìòù €", true},
                      TeamName{"con", false}, TeamName{"Con.X", false}, TeamName{"CONTE", true},
                      TeamName{"COM10", true}, TeamName{"", false}, TeamName{"../Tigri", false},
                      TeamName{"..", false}, TeamName{".", false}, TeamName{"a/b", false},
                      TeamName{"a\\b", false}, TeamName{"C:Tigri", false}, TeamName{"Tig*", false},
                      TeamName{"Tig?", false}, TeamName{"\"T\"", false}, TeamName{"<T>", false},
                      TeamName{"T|G", false}, TeamName{"Tigri.", false}, TeamName{"Tigri ", false},
                      TeamName{"CON", false}, TeamName{"NUL.txt", false}, TeamName{"COM1", false},
                      TeamName{"LPT9", false}, TeamName{"AUX", false}, TeamName{"Tab\tX", false}));

TEST(TeamName, EmptyNameAsksForOne)
{
    EXPECT_EQ(teamNameProblem(""), "Inserisci il nome della squadra");
    EXPECT_EQ(teamNameProblem("a/b"), "Il nome della squadra \"a/b\" non si può usare come nome di file: contiene "
                                      "«/» (U+002F), che un nome di file non può contenere");
}

} // namespace
} // namespace rivlo::core
