/*
 * Runs the show command on team files written into a temporary folder and compares its exit code,
 * its standard output and its error output. What can be shown goes to the first stream and the
 * problems go to the second, so most tests look at both. The cases go from a small sound team,
 * through control characters and the percentages of a complete team, to player lines and headers
 * that cannot be read. A broken player line costs its own row and the team values, while a broken
 * header leaves nothing of that file to show. The last test gives two files to one command, to see
 * that the first one's failure does not keep the second from being shown.
 */
#include "cli_test_support.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"

#include <gtest/gtest.h>
#include <sstream>

namespace rivlo::cli::testing {
namespace {

using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

TEST(Show, TheExampleTeam)
{
    TempDir dir;
    // The command takes its paths as UTF-8 text, so the path is kept in that form and turned back
    // into a file system path just for writing the file.
    const std::string path = core::utf8FromPath(dir / "Tigri.DAT");
    writeBytes(core::pathFromUtf8(path), kExampleTeam);
    // Two sound players are no problem for show: the exit code stays kExitSound, and in place of
    // the team values the last line says which team sizes have them.
    const auto r = runCli({"show", path});
    EXPECT_EQ(r.code, kExitSound);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Squadra        Tigri\n"
              "Abbreviazione  TIG\n"
              "Numero         12\n"
              "Descrizione    Squadra di prova\n"
              "Giocatori      2\n"
              "\n"
              "N°  Nome       Ruolo                    Altezza  Età  Piede preferito  Speed  Offense  Defence  Power  "
              "Tecnica\n"
              " 1  Rossi      Portiere                     155   15  Destro              12       12       12     12  "
              "     12\n"
              " 2  Ugo Tenni  Centrocampista Laterale      178   24  Sinistro            17       15       12     15  "
              "     16\n"
              "\n"
              "Valori squadra: solo per squadre di 22 o 23 giocatori, come nella finestra\n");
}

// A tab or a C1 control character in a header value or a name would act on the terminal, or vanish:
// each is named by its code, as in every message, and the columns stay aligned.
TEST(Show, ControlCharactersAreNamedNotPrinted)
{
    TempDir dir;
    const std::string path = core::utf8FromPath(dir / "Tigri.DAT");
    // The file holds one byte per character: \x81 and \x9D stand alone here and are read as U+0081
    // and U+009D. The letters X and s after them are no hexadecimal digits, so they end the
    // escapes.
    writeBytes(core::pathFromUtf8(path), "[data]\r\nintro=a\tb\r\nid=n1\r\nlongname=T\x81X\r\nshortname=TIG\r\n"
                                         "p1=-2140143616,0,0,Ro\x9Dss\r\np2=-2140143616,0,0,Tab\tX\r\n");
    const auto r = runCli({"show", path});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_NE(r.out.find("Squadra        TU+0081X\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Descrizione    aU+0009b\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n 1  RoU+009Dss  Portiere"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n 2  TabU+0009X  Portiere"), std::string::npos) << r.out;
    // The output is UTF-8, where U+0081 is the pair C2 81 and U+009D the pair C2 9D; looking for
    // the file's single bytes would be the wrong search.
    for (const char* raw : {"\t", "\xC2\x81", "\xC2\x9D"}) {
        EXPECT_EQ(r.out.find(raw), std::string::npos) << "printed as it is";
    }
}

// The last line's words: the team values of a complete team, under their group columns.
std::vector<std::string> lastLineWords(const std::string& text)
{
    // The search starts before the final '\n', which would otherwise be found first and leave an
    // empty line. With no earlier '\n', npos + 1 is 0 and the whole text is taken.
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    // Reading word by word drops the padding between columns, so the test on the values does not
    // depend on the column widths.
    std::istringstream in(last);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

TEST(Show, TheTeamValuesOfACompleteTeamAreThoseOfTheWindow)
{
    // 23 players: Speed all 12, Offense all 16, Defence all 19, Power all 15 (sum 345), Tecnica
    // 12 for eleven players and 19 for twelve.
    std::vector<std::string> lines(core::kHeaderLineCount);
    for (std::size_t i = 0; i < core::kHeaderLineCount; ++i) {
        lines[i] = core::headerLine(i, {"", "1", "Completa", "CMP"});
    }
    for (std::size_t k = 1; k <= core::kTeamPlayers; ++k) {
        // Fields that are not set here keep the defaults of PlayerFields; the role is one of them,
        // and the last row below shows it as "Portiere".
        core::PlayerFields p;
        p.txtName = "G" + std::to_string(k);
        p.cboVel = "12";
        p.cboAttacco = "16";
        p.cboDifesa = "19";
        p.cboPot = "15";
        // Two different ratings in one group show that the sum runs over all 23 players: 11 × 12 +
        // 12 × 19 = 360.
        p.cboTecn = k <= 11 ? "12" : "19";
        lines.push_back(core::EncodePlayer(std::to_string(k), p).line);
    }
    TempDir dir;
    const auto path = dir / "Completa.DAT";
    ASSERT_TRUE(core::writeTeamFile(path, lines));

    // The expected percentages fit (sum / 22 − 12) / 7, rounded, with 22 as the divisor although
    // 23 players are summed. Defence gives 437 / 22 = 19.86 and so 112 %, above 100; Speed gives
    // 276 / 22 = 12.55 and so 8 %.
    const auto r = runCli({"show", core::utf8FromPath(path)});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    // Tecnica: (11 × 12 + 12 × 19) / 22 = 16.36…, 62 %.
    EXPECT_EQ(lastLineWords(r.out),
              (std::vector<std::string>{"Valori", "squadra", "8", "%", "68", "%", "112", "%", "53", "%", "62", "%"}));
    EXPECT_NE(r.out.find("\n23  G23   Portiere"), std::string::npos) << r.out;
}

TEST(Show, ALineThatCannotBeReadIsReportedAndNoValuesAreShown)
{
    TempDir dir;
    const std::string path = core::utf8FromPath(dir / "Rotto.DAT");
    std::string bytes(kExampleHeaderBytes);
    // There are 22 player lines, a number that would have team values if all could be read, so
    // their absence below comes from the broken third line and not from the team's size.
    for (int k = 1; k <= 22; ++k) {
        bytes += k == 3 ? "p3=x,0,0,Rotto\r\n" : "p" + std::to_string(k) + "=-2140143616,0,0,G\r\n";
    }
    writeBytes(core::pathFromUtf8(path), bytes);
    const auto r = runCli({"show", path});
    EXPECT_EQ(r.code, kExitProblems);
    EXPECT_EQ(r.err, path + ":8: il primo numero \"x\" non è un numero intero fra -2147483648 e 2147483647\n");
    // The file name holds the same word, but with a single file show prints no title with the
    // path, so a match could come just from the broken player's row.
    EXPECT_EQ(r.out.find("Rotto"), std::string::npos);
    EXPECT_EQ(r.out.find("Valori"), std::string::npos);
    // The player after the broken line keeps number 4 and does not move up to 3.
    EXPECT_NE(r.out.find("\n 4  G"), std::string::npos);
}

// A file without its five header lines, or with one shorter than its key, holds no team to show:
// it is reported as check reports it, and exits 1.
struct HeaderCase
{
    const char* what;
    std::string bytes;
    // "FILE" stands for the path, which is known only when the test has its temporary folder;
    // withPath puts it in.
    std::string report;
};

// Needed by googletest to print the case by its words, as it would otherwise show the bytes of the
// struct.
void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.what;
}

class ShowHeader : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(ShowHeader, IsReportedAndNothingIsShown)
{
    TempDir dir;
    const std::string path = (dir / "Corto.DAT").string();
    writeBytes(path, GetParam().bytes);
    const auto r = runCli({"show", path});
    EXPECT_EQ(r.code, kExitProblems);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, withPath(GetParam().report, path));
}

// A wrong number of lines is a problem of the whole file and comes first, without a line number;
// short lines follow with theirs. The last case has its five lines, so just the short ones are
// reported. The key of the third line is "id=n", with the n, which makes "id=" one character too
// short.
INSTANTIATE_TEST_SUITE_P(
    , ShowHeader,
    ::testing::Values(
        HeaderCase{"three lines", "[data]\r\nintro=x\r\nid=n1\r\n",
                   "rivlo-dat: FILE: il file ha 3 righe: un file di squadra comincia con 5 righe d'intestazione\n"},
        HeaderCase{"an empty file", "",
                   "rivlo-dat: FILE: il file ha 0 righe: un file di squadra comincia con 5 righe d'intestazione\n"},
        HeaderCase{"one line", "[data]\r\n",
                   "rivlo-dat: FILE: il file ha 1 riga: un file di squadra comincia con 5 righe d'intestazione\n"},
        HeaderCase{"three lines, one of them short", "[data]\r\nintro\r\nid=n1\r\n",
                   "rivlo-dat: FILE: il file ha 3 righe: un file di squadra comincia con 5 righe d'intestazione\n"
                   "FILE:2: la riga \"intro\" è più corta della sua chiave \"intro=\"\n"},
        HeaderCase{"short header lines among players",
                   "[data]\r\nintro=x\r\nid=\r\nlong\r\nshortname=TIG\r\np1=-2140143616,0,0,Rossi\r\n",
                   "FILE:3: la riga \"id=\" è più corta della sua chiave \"id=n\"\n"
                   "FILE:4: la riga \"long\" è più corta della sua chiave \"longname=\"\n"}),
    kByWhat);

TEST(Show, AFileWithoutAHeaderDoesNotStopTheOthers)
{
    TempDir dir;
    const std::string shortFile = (dir / "Corto.DAT").string();
    const std::string team = (dir / "Tigri.DAT").string();
    writeBytes(shortFile, "[data]\r\n");
    writeBytes(team, kExampleTeam);
    const auto r = runCli({"show", shortFile, team});
    EXPECT_EQ(r.code, kExitProblems);
    EXPECT_EQ(r.err, "rivlo-dat: " + shortFile +
                         ": il file ha 1 riga: un file di squadra comincia con 5 righe d'intestazione\n");
    // With more than one file each gets a title. The first title has nothing under it, because
    // that file's report went to the error output.
    EXPECT_EQ(r.out.rfind("== " + shortFile + " ==\n\n== " + team + " ==\nSquadra        Tigri\n", 0), 0U) << r.out;
}

} // namespace
} // namespace rivlo::cli::testing
