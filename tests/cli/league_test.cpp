// A league in one sheet: export --teams and import --teams, every team checked before anything is
// written, and the round trip from a folder of team files back to the same files.

#include "cli_test_support.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rivlo::cli {
namespace {

namespace fs = std::filesystem;
using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;
using testing::runCli;

// Every file of a folder, by name (UTF-8), with its bytes.
std::map<std::string, std::string> folderFiles(const fs::path& folder)
{
    // The map sorts by name, so two folders compare equal whatever order the directory is read in.
    std::map<std::string, std::string> files;
    // A folder that does not exist counts as empty: directory_iterator would throw on it, while an
    // empty map lets the comparison in the test fail with a readable difference.
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        // A subfolder has no bytes to read, so it gets a fixed mark. It still takes part in
        // comparisons, which would notice it being removed or replaced by a file, but not a change
        // inside it.
        files[core::utf8FromPath(entry.path().filename())] =
            entry.is_directory() ? "(cartella)" : readBytes(entry.path());
    }
    return files;
}

// One file of the league: its name, its header and how many players writeLeague makes up for it.
struct GeneratedTeam
{
    std::string fileName;
    core::TeamHeader header;
    std::size_t players;
};

// Teams whose players, taken together, hold every code of every field, with long names, commas,
// quotes, formula characters and Windows-1252 letters in names and header values; a team of 22
// players and one of none.
const std::vector<GeneratedTeam> kLeague{
    {"Tigri.DAT", {"Squadra di prova", "12", "Tigri", "TIG"}, 23},
    {"leoni fc.dat", {"uno; due, \"tre\"", "-3", "Leoni, \"FC\"", "leo"}, 23},
    {"Città di Forlì.DAT", {"=SOMMA(A1)", "", "Città di Forlì Calcio", "ÀÈÌ"}, 23},
    {"Orsi.DAT", {"Ça va € Œ Ž", "n7", "Orsi", "ORS"}, 22},
    {"Vuota.DAT", {"", "", "Vuota", ""}, 0},
};

// The names are dealt out in turn over the whole league. With 91 players and ten names, each is
// used at least nine times, the empty one and the one with spaces at its ends included.
const std::vector<std::string> kNames{"Rossi", "Bartolomeo Ricci", "Rossi, jr", "Il \"Toro\"", "Müller", "Šuker œ", "",
                                      "=1+1",  " Spazio ",         "+39 Ñoño"};

// Writes the league's files into `folder`, as the window would have saved them.
void writeLeague(const fs::path& folder)
{
    // This counter runs on across the teams, while k starts again at 1 in each. The codes
    // therefore continue from one file to the next, and the league as a whole covers what no
    // single team of 23 could.
    std::size_t player = 0;
    for (const GeneratedTeam& team : kLeague) {
        std::vector<std::string> lines;
        for (const auto& line : core::headerLines(team.header)) {
            lines.push_back(line);
        }
        for (std::size_t k = 1; k <= team.players; ++k, ++player) {
            core::PlayerFields fields;
            std::size_t f = 0;
            for (const auto& info : core::playerFieldTable()) {
                // Successive players take successive codes, so a field of up to 91 codes gets all
                // of them from the 91 players. The 7 * f makes the fields start at different
                // points: with 8 codes, player 3 and the third field (f = 2) give (3 + 14) % 8 =
                // 1.
                const std::uint32_t code = static_cast<std::uint32_t>((player + 7 * f++) % info.place.codeCount());
                fields.*(info.text) = std::string(core::codeText(info.field, code));
            }
            // The name is set after the loop, so it replaces anything the loop may have put there.
            fields.txtName = kNames[player % kNames.size()];
            const auto encoded = core::EncodePlayer(std::to_string(k), fields);
            // ASSERT_ macros return from the function they stand in, which is why this helper
            // returns void. The message shows which value the encoder refused.
            ASSERT_FALSE(encoded.error) << encoded.error->message;
            lines.push_back(encoded.line);
        }
        ASSERT_TRUE(core::writeTeamFile(folder / core::pathFromUtf8(team.fileName), lines).ok());
    }
}

// The full paths of the files, in UTF-8 as the command line takes them. They come in the byte
// order of the names, so "leoni fc.dat" is last, after the capitals, and not second as in kLeague.
std::vector<std::string> filesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : folderFiles(folder)) {
        names.push_back(core::utf8FromPath(folder / core::pathFromUtf8(name)));
    }
    return names;
}

// Every code of every field is in the league: the round trip covers them all.
TEST(League, TheGeneratedTeamsHoldEveryCodeOfEveryField)
{
    TempDir dir;
    writeLeague(dir.path());
    std::map<core::PlayerField, std::set<std::uint32_t>> seen;
    for (const auto& [name, bytes] : folderFiles(dir.path())) {
        const auto lines = core::decodeTeamFile(bytes).value();
        // Players start after the header lines. The team without players adds nothing here.
        for (std::size_t i = core::kHeaderLineCount; i < lines.size(); ++i) {
            const auto parsed = core::parsePlayerLine(lines[i]).value();
            for (const auto& info : core::playerFieldTable()) {
                seen[info.field].insert(core::fieldCode(parsed.numbers, info));
            }
        }
    }
    for (const auto& info : core::playerFieldTable()) {
        if (info.field == core::PlayerField::txtName) {
            continue;
        }
        // A field may have codes that the encoder does not write, and these cannot turn up in a
        // file made by writeLeague. Comparing with codeCount() would ask for them too, so only the
        // codes that writes() accepts are counted.
        std::size_t written = 0; // the codes EncodePlayer writes
        for (std::uint32_t code = 0; code < info.place.codeCount(); ++code) {
            written += info.writes(code) ? 1U : 0U;
        }
        EXPECT_EQ(seen[info.field].size(), written) << info.caption;
    }
}

TEST(League, ExportAndImportGiveTheSameFilesByteForByte)
{
    // Plain output, another separator together with a byte order mark, and cells guarded against
    // formulas.
    const std::vector<std::vector<std::string>> exports{{}, {"--semicolon", "--bom"}, {"--safe"}};
    for (const auto& options : exports) {
        SCOPED_TRACE(::testing::PrintToString(options));
        TempDir dir;
        const fs::path league = dir / "campionato";
        fs::create_directory(league);
        writeLeague(league);
        std::vector<std::string> args{"export", "--teams"};
        args.insert(args.end(), options.begin(), options.end());
        const auto files = filesOf(league);
        args.insert(args.end(), files.begin(), files.end());
        const auto exported = runCli(args);
        ASSERT_EQ(exported.code, 0) << exported.err;
        writeBytes(dir / "campionato.csv", exported.out);

        // Import is not told about --semicolon or --bom, so it has to recognise both from the
        // sheet itself. The folder "copia" does not exist yet: import has to create it.
        std::vector<std::string> import{"import", "--teams", core::utf8FromPath(dir / "campionato.csv"), "--folder",
                                        core::utf8FromPath(dir / "copia")};
        // The guard changes the text of cells such as "=1+1", so import must be told to undo it,
        // or the names would not come back as they were.
        if (std::find(options.begin(), options.end(), "--safe") != options.end()) {
            import.push_back("--safe");
        }
        const auto imported = runCli(import);
        ASSERT_EQ(imported.code, 0) << imported.err;
        // Names and bytes are compared together, so a missing file, an extra one or a changed byte
        // fails. This includes Vuota.DAT, which must survive the sheet although it has no player
        // to give it a row. The sheet itself lies beside the two folders, outside the comparison.
        EXPECT_EQ(folderFiles(dir / "copia"), folderFiles(league));
        EXPECT_NE(imported.out.find("File creato con successo: Città di Forlì.DAT (23 giocatori)\n"), std::string::npos)
            << imported.out;
    }
}

// One row for a player of the sheet: "File,Nome Squadra,Nome,Altezza".
constexpr std::string_view kSheetHeader = "File,Nome Squadra,Nome,Altezza\r\n";

// Gives `players` equal rows under kSheetHeader. Nothing is quoted, so `file` and `team` must not
// hold commas, quotes or line breaks. The height 170 is within the accepted range, so a row is
// wrong only through its file or team, or through the number of rows.
std::string teamRows(std::string_view file, std::string_view team, std::size_t players)
{
    std::string rows;
    for (std::size_t k = 0; k < players; ++k) {
        rows += std::string(file) + "," + std::string(team) + ",Rossi,170\r\n";
    }
    return rows;
}

struct SheetCase
{
    const char* what;
    std::string sheet;
    std::vector<std::string> options;
    // The exit code: 1 for a problem in the sheet or a file that already exists, 2 for a target
    // that cannot be written.
    int code;
    std::string expected; // a line of standard error, "FILE" standing for the sheet
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SheetCase. Without it a failure would print the bytes of the struct.
void PrintTo(const SheetCase& c, std::ostream* os)
{
    *os << c.what;
}

class LeagueSheet : public ::testing::TestWithParam<SheetCase>
{
};

// One problem anywhere in the sheet writes no file at all, checked on disk, and every problem is
// reported, each at its row.
TEST_P(LeagueSheet, WritesNothingOnAnyProblem)
{
    const SheetCase& c = GetParam();
    TempDir dir;
    writeBytes(dir / "campionato.csv", c.sheet);
    fs::create_directory(dir / "squadre");
    // Present in every case: it is the target of the case without --force, and in the others a
    // file that must stay as it is.
    writeBytes(dir / "squadre" / "Esiste.DAT", "earlier");
    // A folder with the name of a team file: even --force cannot replace it with a file, which
    // gives a write failure on any platform.
    fs::create_directory(dir / "squadre" / "Cartella.DAT");
    const auto before = folderFiles(dir / "squadre");
    // The folder must stay the fifth argument, since args[4] is read again below. The options of
    // the case go after it.
    std::vector<std::string> args{"import", "--teams", core::utf8FromPath(dir / "campionato.csv"), "--folder",
                                  core::utf8FromPath(dir / "squadre")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto outcome = runCli(args);
    EXPECT_EQ(outcome.code, c.code) << outcome.err;
    std::string expected = testing::withPath(c.expected, core::utf8FromPath(dir / "campionato.csv"));
    // "SQUADRE" in an expected line stands for the full path of Cartella.DAT, known only once the
    // temporary folder exists. The 7 is the length of that word.
    if (const auto at = expected.find("SQUADRE"); at != std::string::npos) {
        expected.replace(at, 7, core::utf8FromPath(core::pathFromUtf8(args[4]) / "Cartella.DAT"));
    }
    // The line break makes the match reach the end of the line, so a message with more text after
    // the expected one fails. Other lines may stand around it.
    EXPECT_NE(outcome.err.find(expected + "\n"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    // The good team comes before the bad row in most sheets, so a Buona.DAT written too early
    // would show up here.
    EXPECT_EQ(folderFiles(dir / "squadre"), before);
    EXPECT_EQ(readBytes(dir / "squadre" / "Esiste.DAT"), "earlier");
}

// A sound team that fills rows 2 to 24, the header being row 1. Whatever a case adds after it
// starts at row 25.
const std::string kGood = teamRows("a/Buona.DAT", "Buona", 23);

// Positions are row and column, both from 1: a height of 300 after kGood is at 25:4, as Altezza is
// the fourth column. With 24 players in one team, rows 2 to 25, the error falls on row 25, the
// first player too many. Only the last part of a File cell names the file, so "a/Buona.DAT" and
// "b/Buona.DAT" collide. Without a File column the name comes from the team, and "A/B" is reported
// in the column of the team name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeagueSheet,
    ::testing::Values(
        SheetCase{"a bad cell in one team of several",
                  std::string(kSheetHeader) + kGood + "Altra.DAT,Altra,Rossi,300\r\n",
                  {},
                  1,
                  "FILE:25:4: Attenzione: \"Altezza\" vale \"300\", ma deve essere un numero intero fino a 211 (sotto "
                  "155 vale 155)"},
        SheetCase{"two teams naming one file",
                  std::string(kSheetHeader) + kGood + teamRows("b/Buona.DAT", "Altra", 1),
                  {},
                  1,
                  "FILE:25:1: il file \"Buona.DAT\" è già quello della squadra della riga 2: due squadre non possono "
                  "avere lo stesso file"},
        SheetCase{"a name that would leave the folder",
                  std::string(kSheetHeader) + kGood + teamRows("a/..", "X", 1),
                  {},
                  1,
                  "FILE:25:1: il file \"a/..\" non si può scrivere nella cartella: il nome \"..\" non può essere "
                  "\".\" o \"..\""},
        SheetCase{
            "a team name that is no file name",
            "Nome Squadra,Nome\r\nA/B,Rossi\r\n",
            {},
            1,
            "FILE:2:1: Il nome della squadra \"A/B\" non si può usare come nome di file: contiene «/» (U+002F), che un "
            "nome di file non può contenere"},
        SheetCase{"a reserved device name",
                  std::string(kSheetHeader) + teamRows("nul.DAT", "X", 1),
                  {},
                  1,
                  "FILE:2:1: il file \"nul.DAT\" non si può scrivere nella cartella: il nome \"nul.DAT\" è un nome "
                  "riservato di Windows"},
        SheetCase{"a header that differs within a team",
                  std::string(kSheetHeader) + "T.DAT,Tigri,Rossi,170\r\nT.DAT,Leoni,Verdi,170\r\n",
                  {},
                  1,
                  "FILE:3:2: \"Nome Squadra\" vale \"Leoni\", ma alla riga 2, della stessa squadra, vale \"Tigri\": "
                  "ogni riga di una squadra porta la stessa intestazione"},
        SheetCase{"too many players",
                  std::string(kSheetHeader) + teamRows("T.DAT", "Tigri", 24),
                  {},
                  1,
                  "FILE:25:1: troppi giocatori: un file di squadra ne tiene al massimo 23, la squadra della riga 2 ne "
                  "ha 24"},
        SheetCase{"no team name column",
                  "File,Nome\r\nT.DAT,Rossi\r\n",
                  {},
                  1,
                  "FILE:1:1: manca la colonna \"Nome Squadra\": con --teams ogni riga dice la sua squadra, come la "
                  "scrive rivlo-dat export --teams"},
        SheetCase{"a row of no team",
                  std::string(kSheetHeader) + kGood + ",,Rossi,170\r\n",
                  {},
                  1,
                  "FILE:25:2: la riga non dice di quale squadra è: servono il nome della squadra (colonna \"Nome "
                  "Squadra\") o il file (colonna \"File\")"},
        SheetCase{"a character the file cannot hold",
                  std::string(kSheetHeader) + kGood + teamRows("Z.DAT", "Ző", 1),
                  {},
                  1,
                  "FILE:25:2: il nome della squadra \"Ző\" contiene «ő» (U+0151), un carattere che il file di squadra "
                  "(Windows-1252) non può contenere"},
        SheetCase{"an existing file without --force",
                  std::string(kSheetHeader) + kGood + teamRows("Esiste.DAT", "E", 1),
                  {},
                  1,
                  "FILE:25:1: Esiste.DAT: il file esiste già; usa --force per sostituirlo"},
        SheetCase{"a file that cannot be written",
                  std::string(kSheetHeader) + kGood + teamRows("Cartella.DAT", "C", 1),
                  {"--force"},
                  2,
                  "FILE:25: Impossibile salvare il file \"SQUADRE\": è una cartella, non un file. Il file non "
                  "è stato scritto."}),
    testing::kByWhat);

} // namespace
} // namespace rivlo::cli
