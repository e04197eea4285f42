// The "Media" column of import: a player's sixteen ratings from an overall by his role, in place of
// empty rating cells, with and without --teams.

#include "cli_test_support.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_columns.h"
#include "rivlo/core/ratings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::cli::testing {
namespace {

using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// The sixteen rating captions, as columns: "Attacco;Accelerazione;…;Difesa".
std::string ratingColumns()
{
    std::string names;
    for (const core::PlayerField field : core::kRatingFields) {
        names += (names.empty() ? "" : ";") + std::string(core::fieldInfo(field).caption);
    }
    return names;
}

// The same players three ways: by their overall, and with their ratings written out. A goalkeeper
// at 15 has room on both sides, so his ratings are 15 plus his profile's leanings (Att −3, Acc +1,
// Vel −1, Dri −2, Res +1, Equ +2, Rea +3, Pos +2, Cur −2, Ele +2, Tes −1, Tec −2, Pas −1, Pre −3,
// Pot +1, Dif +3); a striker at 17 as the controller's tests work him out. The third row leaves
// Media empty and keeps the rating it writes.
const std::string kByOverall = "Nome;Ruolo;Media;Velocità\r\n"
                               "Rossi;Portiere;15;\r\n"
                               "Ugo;Centravanti;17;\r\n"
                               "Eva;Terzino;;18\r\n";
const std::string kWrittenOut = "Nome;Ruolo;" + ratingColumns() +
                                "\r\n"
                                "Rossi;Portiere;12;16;14;13;16;17;18;17;13;17;14;13;14;12;16;18\r\n"
                                "Ugo;Centravanti;19;19;16;16;15;19;18;14;15;19;19;16;15;19;19;14\r\n"
                                "Eva;Terzino;;;18;;;;;;;;;;;;;\r\n";

// What `import` writes for a sheet, in a folder of its own.
std::string imported(const std::string& sheet)
{
    TempDir dir;
    writeBytes(dir / "giocatori.csv", sheet);
    const auto r = runCli({"import", core::utf8FromPath(dir / "giocatori.csv"), "--name", "Tigri", "--abbr", "TIG",
                           "--id", "12", "--intro", ""},
                          dir.path());
    EXPECT_EQ(r.code, kExitSound) << r.err;
    return readBytes(dir / "Tigri.DAT");
}

// What `import --teams` writes for the same players as the team "Tigri".
std::string importedAsLeague(const std::string& sheet)
{
    TempDir dir;
    std::string league;
    for (std::size_t at = 0; at < sheet.size();) {
        const std::size_t end = sheet.find("\r\n", at);
        league += (at == 0 ? "Nome Squadra;Abbreviazione;N° Squadra;Descrizione;" : "Tigri;TIG;12;;") +
                  sheet.substr(at, end - at) + "\r\n";
        at = end + 2;
    }
    writeBytes(dir / "campionato.csv", league);
    const auto r = runCli({"import", "--teams", core::utf8FromPath(dir / "campionato.csv"), "--folder",
                           core::utf8FromPath(dir / "squadre")});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    return readBytes(dir / "squadre" / "Tigri.DAT");
}

TEST(OverallColumn, GivesTheSameFileAsTheRatingsWrittenOut)
{
    const std::string written = imported(kWrittenOut);
    ASSERT_EQ(written.substr(0, 12), "[data]\r\nintr");
    EXPECT_EQ(imported(kByOverall), written);
    EXPECT_EQ(importedAsLeague(kByOverall), written);
    EXPECT_EQ(importedAsLeague(kWrittenOut), written);
}

struct BadOverall
{
    const char* what;
    std::string row; // under "Nome;Ruolo;Media;Velocità;Difesa"
    std::string report;
};

class OverallRefused : public ::testing::TestWithParam<BadOverall>
{
};

// Reported at the Media cell like any other cell, and nothing is written: with and without --teams.
TEST_P(OverallRefused, ReportsTheCellAndWritesNothing)
{
    TempDir dir;
    const std::string sheet = "Nome;Ruolo;Media;Velocità;Difesa\r\n" + GetParam().row + "\r\n";
    writeBytes(dir / "giocatori.csv", sheet);
    const std::string csv = core::utf8FromPath(dir / "giocatori.csv");
    const auto single =
        runCli({"import", csv, "--name", "Tigri", "--abbr", "TIG", "--id", "12", "--intro", ""}, dir.path());
    EXPECT_EQ(single.code, kExitProblems);
    EXPECT_EQ(single.err, csv + ":2:3: " + GetParam().report + "\nrivlo-dat: 1 problema: nessun file scritto\n");

    writeBytes(dir / "campionato.csv",
               "Nome Squadra;" + sheet.substr(0, sheet.find('\n') + 1) + "Tigri;" + sheet.substr(sheet.find('\n') + 1));
    const auto teams = runCli({"import", "--teams", core::utf8FromPath(dir / "campionato.csv"), "--folder",
                               core::utf8FromPath(dir / "squadre")});
    EXPECT_EQ(teams.code, kExitProblems);
    EXPECT_NE(teams.err.find(core::utf8FromPath(dir / "campionato.csv") + ":2:4: " + GetParam().report + "\n"),
              std::string::npos)
        << teams.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "Tigri.DAT"));
    EXPECT_FALSE(std::filesystem::exists(dir / "squadre" / "Tigri.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, OverallRefused,
    ::testing::Values(
        BadOverall{"above 19", "Rossi;Portiere;20;;",
                   "\"Media\" vale \"20\", ma deve essere un numero intero fra 12÷19"},
        BadOverall{"below 12, 0 included", "Rossi;Portiere;0;;",
                   "\"Media\" vale \"0\", ma deve essere un numero intero fra 12÷19"},
        BadOverall{"not a number", "Rossi;Portiere;15,5;;",
                   "\"Media\" vale \"15,5\", ma deve essere un numero intero fra 12÷19"},
        BadOverall{"one rating written beside it", "Rossi;Portiere;15;14;",
                   "\"Media\" vale \"15\", ma anche \"Velocità\" ha un valore: la media dà tutte le 16 valutazioni; "
                   "lascia vuote le loro celle, o vuota la media"},
        BadOverall{"two ratings written beside it", "Rossi;Portiere;15;14;18",
                   "\"Media\" vale \"15\", ma anche \"Velocità\", \"Difesa\" hanno un valore: la media dà tutte le 16 "
                   "valutazioni; lascia vuote le loro celle, o vuota la media"},
        BadOverall{"no role", "Rossi;;15;;",
                   "\"Media\" vale \"15\", ma \"Ruolo\" è vuoto: le valutazioni da una media seguono il ruolo"}),
    kByWhat);

// A role outside the list is its own cell's problem, reported once, at the role.
TEST(OverallColumn, ARoleOutsideTheListIsReportedAtTheRoleAlone)
{
    TempDir dir;
    writeBytes(dir / "giocatori.csv", "Nome;Ruolo;Media\r\nRossi;portiere;15\r\n");
    const std::string csv = core::utf8FromPath(dir / "giocatori.csv");
    const auto r = runCli({"import", csv, "--name", "Tigri", "--abbr", "TIG", "--id", "12", "--intro", ""}, dir.path());
    EXPECT_EQ(r.code, kExitProblems);
    EXPECT_EQ(r.err.find(csv + ":2:2: \"Ruolo\" vale \"portiere\""), 0U) << r.err;
    EXPECT_NE(r.err.find("rivlo-dat: 1 problema: nessun file scritto\n"), std::string::npos) << r.err;
}

} // namespace
} // namespace rivlo::cli::testing
