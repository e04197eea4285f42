/*
 * Runs the import command in-process over CSV files written to a temporary folder and compares the
 * team file's bytes, the printed text and the exit code with literal expectations. The Import
 * fixture builds the command line and holds the folder. Two tables of cases run on it: CSVs that
 * must give exactly two player lines, and CSVs or header values that must be refused with a
 * complete report and no file written. Single tests then cover where the output goes, what happens
 * to a file already there, and input or output that fails. The last test parses the column table
 * of import's help and checks the form of what it says each column takes.
 */
#include "cli_test_support.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_columns.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace rivlo::cli::testing {
namespace {

using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// Options and values alternate, and Import::import relies on that to replace the word after an
// option. The values give the header in kExampleHeaderBytes, and "Tigri" also gives the default
// file name, which teamPath() repeats.
const std::vector<std::string> kHeaderOptions{"--name", "Tigri", "--abbr",  "TIG",
                                              "--id",   "12",    "--intro", "Squadra di prova"};

// Each test gets an empty m_dir of its own, which the tests that look for stray files and backups
// depend on.
class Import : public ::testing::Test
{
protected:
    // Runs import over a CSV file holding `csv`, with the example header values; `extra` words
    // replace a header option's value or are added.
    Outcome import(std::string_view csv, const std::vector<std::string>& extra = {})
    {
        // The bytes are written unchanged, so a case can hold a byte order mark, Windows-1252 text
        // or zero bytes.
        writeBytes(core::pathFromUtf8(csvPath()), csv);
        std::vector<std::string> args{"import", csvPath()};
        args.insert(args.end(), kHeaderOptions.begin(), kHeaderOptions.end());
        // {"--abbr", "bè"} finds "--abbr" among the arguments, overwrites "TIG" after it and skips
        // its own second word. {"--force"} is not found and is added at the end. {"-o", target} is
        // not found either, so its two words are added one after the other and stay together. The
        // search is repeated for each word because push_back may invalidate iterators.
        for (std::size_t i = 0; i < extra.size(); ++i) {
            const auto option = std::find(args.begin(), args.end(), extra[i]);
            if (option != args.end() && i + 1 < extra.size()) {
                *(option + 1) = extra[++i];
            } else {
                args.push_back(extra[i]);
            }
        }
        // The folder is where a file with the default name goes. The message then names it
        // "Tigri.DAT" without the folder, while a target given with -o is printed as it was given.
        return runCli(args, m_dir.path());
    }

    // The same text is used as the argument and put in place of "FILE" in expected reports, so
    // both agree to the byte.
    std::string csvPath() const { return core::utf8FromPath(m_dir / "giocatori.csv"); }
    // Holds for the default --name. A test that passes another name or -o has to look elsewhere.
    std::filesystem::path teamPath() const { return m_dir / "Tigri.DAT"; }

    TempDir m_dir;
};

// A CSV as spreadsheets save it, and the player lines (Windows-1252 bytes) it must give.
struct GoodCase
{
    // Becomes the test's name through caseName, which drops bytes outside ASCII letters and
    // digits, so cases must differ in what remains.
    const char* what;
    std::string csv;
    // Two lines in every case, because the test expects the message "(2 giocatori)".
    std::string playerLines;
    // Written with "FILE" for the CSV's path and ending in a line feed, because the test puts the
    // warning about the number of players straight after it.
    std::string warnings; // besides the one for fewer than 22 players
};

// Makes GoogleTest print the case's description instead of the bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os)
{
    *os << c.what;
}

class ImportGood : public Import, public ::testing::WithParamInterface<GoodCase>
{
};

// Success with warnings still gives kExitSound. The report on standard error is compared whole, so
// an extra or missing warning fails the case.
TEST_P(ImportGood, WritesTheTeamFile)
{
    const GoodCase& c = GetParam();
    const auto r = import(c.csv);
    EXPECT_EQ(r.code, kExitSound) << r.err;
    // Comparing the whole file also checks the header, the CR LF line ends and that nothing
    // follows the last player.
    EXPECT_EQ(readBytes(teamPath()), std::string(kExampleHeaderBytes) + c.playerLines);
    EXPECT_EQ(r.out, "File creato con successo: Tigri.DAT (2 giocatori)\n");
    EXPECT_EQ(r.err, withPath(c.warnings + "FILE: attenzione: 2 giocatori: la finestra modifica solo file di 22 o 23 "
                                           "giocatori\n",
                              csvPath()));
}

// Player 1 has the lowest value in each numeric column (155 for the height, 12 for the ratings, 15
// for the age), as export shows a player whose fields are all empty. Player 2 has mixed values, so
// a column read into the wrong field would change its three numbers.
const std::string kExport = exportHeader(',') + "\r\n" +
                            "1,Rossi,Si,1,155,A,A,A,A1,Portiere,12,12,12,12,12,12,12,15,A < 60 Kg,A - Bianco,"
                            "Destro,A,12,12,12,12,12,12,12,12,12\r\n"
                            "2,Ugo Tenni,No,1,178,D,B,C,J1,Centrocampista Laterale,15,14,17,17,13,18,18,24,"
                            "D 70÷75 Kg,B - Giallo,Sinistro,B,12,19,14,13,16,16,19,15,12\r\n";

// Changes every comma, so it suits a CSV that has none inside a cell, as is the case for kExport.
// Working byte by byte does not harm "÷" or "à", because in UTF-8 the bytes of such characters are
// all above 0x7F and cannot equal a comma or a CR.
std::string semicolonsBomLf(std::string csv)
{
    std::string out = "\xEF\xBB\xBF";
    for (const char ch : csv) {
        if (ch != '\r') {
            out += ch == ',' ? ';' : ch;
        }
    }
    return out;
}

// The player lines of kExampleTeam, so the first two cases check that import undoes export
// exactly.
const std::string kExampleLines = "p1=-2140143616,0,0,Rossi\r\np2=31860084,1792252205,1223215576,Ugo Tenni\r\n";

// The expected numbers can be followed from the empty player's -2140143616,0,0. Height 180 is 25
// above 155 and adds 25 × 1048576, and Terzino adds 2, which gives -2113929214. Ratings count from
// 12: Velocità 19 gives 7 × 8388608 = 58720256 in the second number and Difesa 13 gives 1 in the
// third. In the last case a row with an empty name is still a player because another of its cells
// is filled, whereas a row with nothing but separators is skipped.
INSTANTIATE_TEST_SUITE_P(
    Spreadsheets, ImportGood,
    ::testing::Values(
        GoodCase{"what export writes: commas, CR LF", kExport, kExampleLines, ""},
        GoodCase{"semicolons, BOM, LF", semicolonsBomLf(kExport), kExampleLines, ""},
        GoodCase{"columns in another order, missing columns, a quoted comma and è in a name",
                 "Ruolo;Nome;Altezza\r\nTerzino;\"Pelè, jr\";180\r\n;Rossi;\r\n",
                 "p1=-2113929214,0,0,Pel\xE8, jr\r\np2=-2140143616,0,0,Rossi\r\n", ""},
        GoodCase{"saved as Windows-1252, as spreadsheets on Windows do", "Nome;Ruolo\r\nPel\xE8;Portiere\r\nRossi;\r\n",
                 "p1=-2140143616,0,0,Pel\xE8\r\np2=-2140143616,0,0,Rossi\r\n",
                 "FILE: attenzione: il file non è in UTF-8: è stato letto come Windows-1252\n"},
        GoodCase{"empty rows, rows of separators and an empty unnamed column are skipped",
                 "Nome,Ruolo,\n\nRossi,Portiere,\n,,\nBianchi,,\n,,\n",
                 "p1=-2140143616,0,0,Rossi\r\np2=-2140143616,0,0,Bianchi\r\n", ""},
        GoodCase{"players are numbered by their rows, whatever Giocatore says", "Giocatore,Nome\n7,Rossi\n3,Bianchi\n",
                 "p1=-2140143616,0,0,Rossi\r\np2=-2140143616,0,0,Bianchi\r\n", ""},
        GoodCase{"every field quoted, doubled quotes, ratings 0 counting as 12",
                 "\"Nome\",\"Velocità\",\"Attacco\",\"Difesa\"\n\"D\"\"Amico\",\"19\",\"0\",\"0\"\n\"\",\"\",\"\","
                 "\"13\"\n",
                 "p1=-2140143616,58720256,0,D\"Amico\r\np2=-2140143616,0,1,\r\n", ""}),
    kByWhat);

// A CSV or header value that must be refused, with every line of the report.
struct BadCase
{
    const char* what;
    std::string csv;
    // Handed to Import::import, so an option listed here replaces the default value and {} keeps
    // the example header.
    std::vector<std::string> extra;
    // The whole of standard error, with "FILE" for the CSV's path and the line with the number of
    // problems at the end.
    std::string report;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.what;
}

class ImportBad : public Import, public ::testing::WithParamInterface<BadCase>
{
};

// All problems must come out in one run, so that a user can correct the CSV in one pass. Nothing
// may be written as long as there is one.
TEST_P(ImportBad, ReportsEveryProblemAndWritesNothing)
{
    const BadCase& c = GetParam();
    const auto r = import(c.csv, c.extra);
    EXPECT_EQ(r.code, kExitProblems);
    EXPECT_EQ(r.out, "");
    // The comparison is exact, so a refused CSV must not also bring the warning about fewer than
    // 22 players, though most of these cases have just one or two.
    EXPECT_EQ(r.err, withPath(c.report, csvPath()));
    // The empty braces make the end iterator, so the distance is the number of entries in the
    // folder. A team file, even a partly written one, would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 1) << "only the CSV is there";
}

std::string players(std::size_t count)
{
    std::string csv = "Nome\n";
    for (std::size_t k = 1; k <= count; ++k) {
        csv += "G" + std::to_string(k) + "\n";
    }
    return csv;
}

INSTANTIATE_TEST_SUITE_P(
    Problems, ImportBad,
    ::testing::Values(
        BadCase{"unknown column",
                "Nome,Velocita\nRossi,12\n",
                {},
                "FILE:1:2: colonna sconosciuta \"Velocita\": le colonne sono quelle che scrive rivlo-dat export (vedi "
                "rivlo-dat import --help)\nrivlo-dat: 1 problema: nessun file scritto\n"},
        BadCase{"rating 21",
                "Nome;Velocità\nRossi;21\n",
                {},
                "FILE:2:2: Attenzione: \"Velocità\" vale \"21\", ma deve essere un numero intero fra 12÷19 (0 vale "
                "12)\nrivlo-dat: 1 problema: nessun file scritto\n"},
        BadCase{"Attacco 21, which the window would turn into 12",
                "Nome;Attacco\nRossi;21\n",
                {},
                "FILE:2:2: \"Attacco\" vale \"21\": la finestra lo scriverebbe come 12; i valori sono 12÷19 (0 vale "
                "12)\nrivlo-dat: 1 problema: nessun file scritto\n"},
        BadCase{"height abc",
                "Nome,Altezza\nRossi,abc\n",
                {},
                "FILE:2:2: Attenzione: \"Altezza\" vale \"abc\", ma deve essere un numero intero fino a 211 (sotto "
                "155 vale 155)\nrivlo-dat: 1 problema: nessun file scritto\n"},
        BadCase{"24 players",
                players(24),
                {},
                "FILE:25:1: troppi giocatori: un file di squadra ne tiene al massimo 23, qui ce ne sono 24\n"
                "rivlo-dat: 1 problema: nessun file scritto\n"},
        BadCase{"a name of 11 characters",
                "Nome\nAbcdefghijè\n",
                {},
                "FILE:2:1: il nome \"Abcdefghijè\" ha 11 caratteri: la finestra ne tiene al massimo 10\nrivlo-dat: 1 "
                "problema: "
                "nessun file scritto\n"},
        BadCase{"a character outside Windows-1252",
                "Nome\nŁukasz\n",
                {},
                "FILE:2:1: il nome \"Łukasz\" contiene “Ł”, un carattere che il file di squadra "
                "(Windows-1252) non può contenere\nrivlo-dat: 1 problema: nessun file scritto\n"},
        BadCase{"a text that is not in the list (\"no\" would mean \"Si\")",
                "Nome,Fuori ruolo\nRossi,no\n",
                {},
                "FILE:2:2: \"Fuori ruolo\" vale \"no\", che non è fra i valori della lista: \"Si\", \"No\"\n"
                "rivlo-dat: 1 problema: nessun file scritto\n"},
        BadCase{"several problems in several rows, all in one run",
                "Ruolo;Nome;Età;Velocita\r\nterzino;Rossi;14;\r\nPortiere;\"Tab\tX\";30;\r\n",
                {},
                "FILE:1:4: colonna sconosciuta \"Velocita\": le colonne sono quelle che scrive rivlo-dat export (vedi "
                "rivlo-dat import --help)\n"
                "FILE:2:1: \"Ruolo\" vale \"terzino\", che non è fra i valori della lista: \"Portiere\", "
                "\"Terzino\", \"Difensore Centrale\", \"Centrocampista Difensivo\", \"Centrocampista Laterale\", "
                "\"Trequartista\", \"Attaccante Laterale\", \"Centravanti\"\n"
                "FILE:2:3: Attenzione: \"Età\" vale \"14\", ma deve essere un numero intero fra 15÷46 (0 vale 15)\n"
                "FILE:3:2: il nome \"TabU+0009X\" contiene il carattere di controllo U+0009, che la finestra non può "
                "mostrare\n"
                "rivlo-dat: 4 problemi: nessun file scritto\n"},
        BadCase{"the File column of an export of several files",
                "File,Nome\na.DAT,Rossi\n",
                {},
                "FILE:1:1: la colonna \"File\" viene da un export di più file: si importa una squadra alla volta, "
                "senza questa colonna\nrivlo-dat: 1 problema: nessun file scritto\n"},
        BadCase{"a column twice",
                "Nome,Ruolo,Nome\nA,Portiere,B\n",
                {},
                "FILE:1:3: la colonna \"Nome\" compare due volte (la prima in colonna 1)\nrivlo-dat: 1 problema: "
                "nessun file "
                "scritto\n"},
        BadCase{"columns repeated, known and unknown, each named with its first place",
                "Nome,Xyz,Xyz,Nome,,,Xyz\nA,,,,,,\n",
                {},
                "FILE:1:2: colonna sconosciuta \"Xyz\": le colonne sono quelle che scrive rivlo-dat export (vedi "
                "rivlo-dat import --help)\n"
                "FILE:1:3: colonna sconosciuta \"Xyz\": le colonne sono quelle che scrive rivlo-dat export (vedi "
                "rivlo-dat import --help)\n"
                "FILE:1:3: la colonna \"Xyz\" compare due volte (la prima in colonna 2)\n"
                "FILE:1:4: la colonna \"Nome\" compare due volte (la prima in colonna 1)\n"
                "FILE:1:7: colonna sconosciuta \"Xyz\": le colonne sono quelle che scrive rivlo-dat export (vedi "
                "rivlo-dat import --help)\n"
                "FILE:1:7: la colonna \"Xyz\" compare due volte (la prima in colonna 2)\n"
                "rivlo-dat: 6 problemi: nessun file scritto\n"},
        BadCase{
            "a value without a column",
            "Nome\nRossi,x\n",
            {},
            "FILE:2:2: il valore \"x\" sta in una colonna senza nome\nrivlo-dat: 1 problema: nessun file scritto\n"},
        BadCase{"no header row",
                "Rossi,Portiere\n",
                {},
                "FILE:1:1: la prima riga deve portare i nomi delle colonne, come la scrive rivlo-dat export: qui non "
                "ce n'è nessuno (vedi rivlo-dat import --help)\nrivlo-dat: 1 problema: nessun file scritto\n"},
        BadCase{"an empty file",
                "",
                {},
                "FILE:1:1: il file è vuoto: la prima riga deve portare i nomi delle colonne\nrivlo-dat: 1 problema: "
                "nessun file "
                "scritto\n"},
        BadCase{"no players",
                "Nome;Ruolo\r\n;\r\n",
                {},
                "FILE:2:1: nessun giocatore: dopo la riga dei nomi delle colonne serve almeno una riga\nrivlo-dat: 1 "
                "problema: "
                "nessun file scritto\n"},
        BadCase{
            "a quote never closed",
            "Nome\nRossi\n\"Bianchi\n",
            {},
            "FILE:3:1: le virgolette aperte in questo campo non vengono mai chiuse\nrivlo-dat: 1 problema: nessun file "
            "scritto\n"},
        BadCase{
            "header values the window would not take",
            "Nome\nRossi\n",
            {"--name", "A/B", "--abbr", "abcd", "--id", "1\t2", "--intro", "Ł"},
            "rivlo-dat: --name: Il nome della squadra \"A/B\" non si può usare come nome di file: contiene “/”, "
            "che un nome di file non può contenere\n"
            "rivlo-dat: --abbr: l'abbreviazione \"ABCD\" ha 4 caratteri: la finestra ne tiene al massimo 3\n"
            "rivlo-dat: --id: il numero della squadra \"1U+00092\" contiene il carattere di controllo U+0009, che la "
            "finestra non può mostrare\n"
            "rivlo-dat: --intro: la descrizione \"Ł\" contiene “Ł”, un carattere che il file di squadra "
            "(Windows-1252) non può contenere\n"
            "rivlo-dat: 4 problemi: nessun file scritto\n"},
        // A C1 control character is refused as the window refuses it, and named, never printed.
        BadCase{"a team name with a C1 control character",
                "Nome\nRossi\n",
                {"--name", "Ti\xC2\x81gri", "--intro", "a\xC2\x9D"},
                "rivlo-dat: --name: Il nome della squadra \"TiU+0081gri\" non si può usare come nome di file: contiene "
                "U+0081, che un nome di file non può contenere\n"
                "rivlo-dat: --intro: la descrizione \"aU+009D\" contiene il carattere di controllo U+009D, che la "
                "finestra non può mostrare\n"
                "rivlo-dat: 2 problemi: nessun file scritto\n"},
        BadCase{"a team name of 16 characters",
                "Nome\nRossi\n",
                {"--name", "Squadra di Prova"},
                "rivlo-dat: --name: il nome della squadra \"Squadra di Prova\" ha 16 caratteri: la finestra ne tiene "
                "al massimo "
                "15\nrivlo-dat: 1 problema: nessun file scritto\n"}),
    kByWhat);

TEST_F(Import, TheAbbreviationIsWrittenInCapitals)
{
    // The argument is UTF-8 and the file Windows-1252, where È is the byte C8. Capitals made for
    // ASCII letters alone would leave è as E8.
    const auto r = import("Nome\nRossi\n", {"--abbr", "bè"});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_NE(readBytes(teamPath()).find("\r\nshortname=B\xC8\r\n"), std::string::npos);
}

TEST_F(Import, TwentyTwoAndTwentyThreePlayersGiveNoWarning)
{
    // --force is needed for the second round, which finds the Tigri.DAT of the first.
    for (const std::size_t count : {22U, 23U}) {
        const auto r = import(players(count), {"--force"});
        EXPECT_EQ(r.code, kExitSound) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "File creato con successo: Tigri.DAT (" + std::to_string(count) + " giocatori)\n");
        // Import and check must agree on these sizes: with 5 header lines the files have 27 and 28
        // lines, the two counts check accepts.
        const auto check = runCli({"check", core::utf8FromPath(teamPath())});
        EXPECT_EQ(check.code, kExitSound) << check.out;
    }
}

TEST_F(Import, AnExistingFileIsReplacedOnlyWithForce)
{
    // Content that is no team file shows that an existing file counts whatever it holds.
    writeBytes(teamPath(), "earlier");
    auto r = import("Nome\nRossi\n");
    // A file in the way is a problem the user can solve, counted like a fault in the CSV, and so
    // it gives kExitProblems and not kExitError.
    EXPECT_EQ(r.code, kExitProblems);
    EXPECT_EQ(r.err, "rivlo-dat: Tigri.DAT: il file esiste già; usa --force per sostituirlo\nrivlo-dat: 1 problema: "
                     "nessun file scritto\n");
    EXPECT_EQ(readBytes(teamPath()), "earlier");

    r = import("Nome\nRossi\n", {"--force"});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_EQ(readBytes(teamPath()), std::string(kExampleHeaderBytes) + "p1=-2140143616,0,0,Rossi\r\n");
    // The backup keeps the whole old name and adds ".bak" to it, so it is Tigri.DAT.bak and not
    // Tigri.bak.
    EXPECT_EQ(readBytes(m_dir / "Tigri.DAT.bak"), "earlier") << "the replaced file is kept";
}

// --force replaces what exists, not what the user protected: a read-only file (for root too) is
// refused with the window's message, with or without --force, and stays as it was.
TEST_F(Import, AReadOnlyFileIsNeverReplaced)
{
    writeBytes(teamPath(), "earlier");
    // Replaces all permission bits, leaving the owner nothing but reading.
    std::filesystem::permissions(teamPath(), std::filesystem::perms::owner_read);
    const std::string message = "rivlo-dat: Impossibile salvare il file \"" + core::utf8FromPath(teamPath()) +
                                "\": il file è di sola lettura. Il file precedente è rimasto com'era.\n";
    // Without --force the file is also one that already exists, yet the message about the
    // read-only file must win, with kExitError. With -o the path is given by the user, and the
    // answer is the same.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--force"}, std::vector<std::string>{},
                                                  std::vector<std::string>{"-o", core::utf8FromPath(teamPath())}}) {
        const auto r = import("Nome\nRossi\n", extra);
        EXPECT_EQ(r.code, kExitError);
        EXPECT_EQ(r.out, "");
        // Just the end is compared, which leaves room for the warning about a single player in
        // front of the message.
        EXPECT_TRUE(r.err.ends_with(message)) << r.err;
        EXPECT_EQ(readBytes(teamPath()), "earlier");
        // The refusal has to come before the old file is moved or copied to its backup name.
        EXPECT_FALSE(std::filesystem::exists(m_dir / "Tigri.DAT.bak"));
    }
    // Windows does not delete read-only files, so the permissions are given back before m_dir
    // goes. The loop uses EXPECT and not ASSERT, so a failure in it does not skip this line.
    std::filesystem::permissions(teamPath(), std::filesystem::perms::owner_all);
}

TEST_F(Import, OutputGoesWhereOTells)
{
    // The target has another name than the team, so the last check can tell that -o replaces the
    // default name and does not add a second file. One player also gives the singular "1
    // giocatore".
    const std::string target = core::utf8FromPath(m_dir / "altro.dat");
    const auto r = import("Nome\nRossi\n", {"-o", target});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_EQ(r.out, "File creato con successo: " + target + " (1 giocatore)\n");
    EXPECT_EQ(readBytes(core::pathFromUtf8(target)), std::string(kExampleHeaderBytes) + "p1=-2140143616,0,0,Rossi\r\n");
    EXPECT_FALSE(std::filesystem::exists(teamPath()));
}

TEST_F(Import, AValueMayStartWithADashWhenItIsNoOptionOrIsJoinedToItsOption)
{
    // "-1" and "- …" cannot be taken for options; "--intro=--" says it is the value.
    auto r = import("Nome\nRossi\n", {"--id", "-1", "--intro", "- Squadra di prova"});
    // The number is written after a fixed "n", so "-1" becomes "id=n-1".
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_NE(readBytes(teamPath()).find("\r\nintro=- Squadra di prova\r\nid=n-1\r\n"), std::string::npos);

    // The file's name looks like an option, but the argument joins the full path to "--output=",
    // the long form of -o.
    const std::string target = core::utf8FromPath(m_dir / "--force");
    // Calls runCli directly, because import() would add its own header options as separate words.
    // The CSV is the one the call above left at csvPath(). Empty values for --abbr and --id are
    // accepted.
    r = runCli({"import", csvPath(), "--name", "Tigri", "--abbr", "", "--id", "", "--intro=--x", "--output=" + target},
               m_dir.path());
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_NE(readBytes(core::pathFromUtf8(target)).find("\r\nintro=--x\r\n"), std::string::npos);
}

TEST_F(Import, AFailedWriteGivesTwoAndSaysWhy)
{
    // The folder "nessuna" does not exist, and import is expected to report that and not to create
    // it.
    const std::string target = core::utf8FromPath(m_dir / "nessuna" / "Tigri.DAT");
    const auto r = import("Nome\nRossi\n", {"-o", target});
    // The CSV itself was sound, so this is kExitError and not the kExitProblems of a refused CSV.
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Impossibile salvare il file \"" + target + "\""), std::string::npos) << r.err;
}

TEST_F(Import, ACsvThatCannotBeReadGivesTwo)
{
    // The header values are all acceptable, so the missing file is the one thing to report. The
    // exact comparison below also shows that no line with a number of problems follows.
    auto r = runCli(
        {"import", core::utf8FromPath(m_dir / "manca.csv"), "--name", "T", "--abbr", "", "--id", "", "--intro", ""},
        m_dir.path());
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.err, "rivlo-dat: Impossibile aprire il file \"" + core::utf8FromPath(m_dir / "manca.csv") +
                         "\": il file o la cartella non esiste.\n");

    // "Nome" in UTF-16 little endian, two bytes for each letter. The length of 8 is given because
    // a string built from the bare literal would end at the first zero byte.
    r = import(std::string("N\0o\0m\0e\0", 8));
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.err,
              withPath("rivlo-dat: Il file \"FILE\" non è un CSV di testo: contiene byte nulli (salvalo come CSV UTF-8 "
                       "dal foglio di calcolo).\n",
                       csvPath()));
}

// The help's table of columns, column name -> what it takes (its lines joined with a space).
std::map<std::string, std::string> helpColumns(const std::string& help)
{
    // Depends on the layout of the help: a heading "Colonne:", column names indented by two spaces
    // with at least two more before the text, continuation lines indented otherwise, and an empty
    // line at the end.
    std::map<std::string, std::string> columns;
    const std::size_t start = help.find("\nColonne:\n");
    if (start == std::string::npos) {
        // An empty map makes the caller fail on its first column and print the whole help, which
        // shows what is missing.
        return columns;
    }
    // 10 is the length of "\nColonne:\n", so reading starts at the first line of the table.
    std::istringstream lines(help.substr(start + 10));
    std::string line;
    std::string last;
    while (std::getline(lines, line) && !line.empty()) {
        const std::size_t text = line.find_first_not_of(' ');
        const std::size_t gap = line.find("  ", text);
        // Two spaces end the name, since a single one may be part of it, as in "Colpi di Testa".
        // In "  Nome    al massimo" the text starts at 2 and the gap at 6, so the name is the 4
        // characters from 2 on.
        if (text == 2 && gap != std::string::npos) {
            last = line.substr(2, gap - 2);
            const std::size_t takes = line.find_first_not_of(' ', gap);
            columns[last] = takes == std::string::npos ? "" : line.substr(takes);
        } else if (!last.empty() && text != std::string::npos) {
            // Lists broken over several lines become one text again, so the patterns below need
            // not know where the help wraps.
            columns[last] += " " + line.substr(text);
        }
    }
    return columns;
}

TEST(ImportHelp, EveryColumnShowsTheRangeOrTheListItTakes)
{
    const auto r = runCli({"import", "--help"});
    ASSERT_EQ(r.code, kExitSound);
    const auto columns = helpColumns(r.out);
    // Fits "12÷19 (0 vale 12)" and "fino a 211 (sotto 155 vale 155)", the two ways the help gives
    // a range. "÷" is two bytes in UTF-8 and is matched as that fixed pair, so it must not be put
    // in a character class.
    const std::regex range(R"(\d+÷\d+ \((0|ogni altro numero intero) vale \d+\)|fino a \d+ \(sotto \d+ vale \d+\))");
    // Asks for at least two quoted values, so a list cut short after its first entry fails.
    const std::regex list(R"("[^"]+"(, "[^"]+")+)");
    const std::regex length(R"(al massimo \d+ caratteri)");
    // The names come from the program's own list, so a column added there without a line in the
    // help fails here.
    for (const std::string& name : core::playerColumnNames()) {
        const auto column = columns.find(name);
        // An ASSERT, because the iterator is dereferenced below and must not be the end.
        ASSERT_NE(column, columns.end()) << name << " is not in\n" << r.out;
        // The player's number has to be in the table, but its text is free: import numbers players
        // by their rows and ignores the cell.
        if (name == core::kColumnPlayer) {
            continue;
        }
        const std::string& takes = column->second;
        // regex_match needs the whole text to fit, so extra words before or after a range, list or
        // length fail too.
        EXPECT_TRUE(std::regex_match(takes, range) || std::regex_match(takes, list) || std::regex_match(takes, length))
            << name << ": \"" << takes << "\"";
    }
}

} // namespace
} // namespace rivlo::cli::testing
