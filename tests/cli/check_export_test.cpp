/*
 * Runs the commands of rivlo-dat through runCli and compares the exit code, standard output and
 * standard error, mostly as whole texts, so a changed word in a message fails here. The tests of
 * check and export write small team files into the fixture's directory and pass their paths; the
 * usage errors and the help need no files. What check finds wrong in a file goes to standard
 * output, while export keeps that stream for CSV and sends the same findings to standard error. A
 * file that cannot be read at all gives kExitError in both, with the reason on standard error.
 */
#include "cli_test_support.h"
#include "rivlo/core/path_text.h"

#include <gtest/gtest.h>

namespace rivlo::cli::testing {
namespace {

using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// A team file of `players` players, every field empty but the name.
std::string teamBytes(std::size_t players)
{
    std::string bytes(kExampleHeaderBytes);
    for (std::size_t k = 1; k <= players; ++k) {
        // The longest name, "Gioc23", has 6 characters and so stays under the 10 above which check
        // gives a warning. The CR LF matters too: check reports lines that end with LF alone.
        bytes += "p" + std::to_string(k) + "=-2140143616,0,0,Gioc" + std::to_string(k) + "\r\n";
    }
    return bytes;
}

// GoogleTest builds a new fixture object for each test, so no test shares its m_dir object with
// another. Check and Export are aliases of this class: their tests are reported under separate
// suite names but use the same helpers.
class CliFiles : public ::testing::Test
{
protected:
    // Writes the bytes as they are and returns the path as UTF-8, the form in which it is passed
    // to runCli and expected back in the messages. Tests keep the returned string to build the
    // expected output.
    std::string file(const std::string& name, std::string_view bytes)
    {
        const auto path = m_dir / name;
        writeBytes(path, bytes);
        return core::utf8FromPath(path);
    }

    TempDir m_dir;
};

using Check = CliFiles;

TEST_F(Check, SoundFilesPrintNothing)
{
    // Both accepted sizes in one run, 22 players and 23.
    const auto r = runCli({"check", file("a.DAT", teamBytes(22)), file("b.DAT", ownTeam(teamBytes(23), "Leoni"))});
    EXPECT_EQ(r.code, kExitSound);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(Check, ReportsEveryProblemAsFileLineMessage)
{
    const std::string bad = file("bad.DAT", "[data]\r\n"
                                            "intro=x\r\n"
                                            "id=n1\r\n"
                                            "longname=Tigri\r\n"
                                            "shortnam=TIG\r\n"
                                            "p1=-2140143616,0,0,A\r\n"
                                            "p3=-2140143616,0,0,B\r\n"
                                            "p3=-2140139520,0,0,C\r\n"
                                            "p4=abc,0,0,D\r\n"
                                            "p5=-2140143616,0,0,ABCDEFGHIJK\r\n");
    const std::string sound = file("sound.DAT", teamBytes(23));
    // The sound file comes first and must add nothing to the output; one file with problems is
    // enough to change the exit code.
    const auto r = runCli({"check", sound, bad});
    EXPECT_EQ(r.code, kExitProblems);
    // FILE stands for the path of the bad file. The finding about the number of lines concerns the
    // whole file, so it has no line number and comes before the others, which follow in line
    // order.
    EXPECT_EQ(r.out,
              withPath("FILE: il file ha 10 righe: si possono modificare solo file di 27 righe (22 "
                       "giocatori) o di 28 righe (23 giocatori)\n"
                       "FILE:5: la riga dovrebbe cominciare con \"shortname=\"\n"
                       "FILE:7: la riga comincia con \"p3=\" ma al suo posto sta il giocatore 2 (\"p2=\")\n"
                       "FILE:8: avviso: il bit 12 del primo numero è acceso, ma non viene mai scritto\n"
                       "FILE:9: il primo numero \"abc\" non è un numero intero fra -2147483648 e 2147483647\n"
                       "FILE:10: avviso: il nome \"ABCDEFGHIJK\" supera 10 caratteri: la finestra ne mostra e ne "
                       "salva solo i primi 10\n",
                       bad));
    EXPECT_EQ(r.err, "");
}

TEST_F(Check, ReportsLineEndsTheGamesEditorDoesNotRead)
{
    std::string bytes = teamBytes(23);
    // The same sound team without its CR bytes, so the line ends are the only thing left to
    // report.
    std::string lfOnly;
    for (const char c : bytes) {
        if (c != '\r') {
            lfOnly += c;
        }
    }
    const std::string path = file("lf.DAT", lfOnly);
    const auto r = runCli({"check", path});
    EXPECT_EQ(r.code, kExitProblems);
    EXPECT_EQ(r.out, withPath("FILE:1: la riga finisce con LF e non con CR LF (come altre 27 righe): l'editor del "
                              "gioco legge righe che finiscono con CR LF\n",
                              path));
}

TEST_F(Check, AFileThatCannotBeReadGivesTwoAndTheOthersAreStillChecked)
{
    const std::string missing = core::utf8FromPath(m_dir / "missing.DAT");
    const std::string binary = file("binary.DAT", std::string("[data]\r\n\0\0", 10));
    const std::string short_ = file("short.DAT", "[data]\r\n");
    const auto r = runCli({"check", missing, binary, short_});
    // The short file alone would give kExitProblems; a file that cannot be read outweighs it. The
    // short file comes last, so its finding also shows that check goes on after the two failures.
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.out, withPath("FILE: il file ha 1 riga: si possono modificare solo file di 27 righe (22 giocatori) "
                              "o di 28 righe (23 giocatori)\n",
                              short_));
    EXPECT_EQ(r.err, "rivlo-dat: Impossibile aprire il file \"" + missing + "\": il file o la cartella non esiste.\n" +
                         "rivlo-dat: Il file \"" + binary +
                         "\" non è un file di squadra: contiene dati binari (il byte 0x00 alla riga 2).\n");
}

// A team saved by a text editor as "UTF-8" begins with a byte-order mark, which the game's editor
// does not read: check names it, from a file and from standard input, and refuses the file.
TEST_F(Check, NamesAUtf8ByteOrderMark)
{
    const std::string bytes = "\xEF\xBB\xBF" + teamBytes(23);
    // Shared by both runs below, whose messages differ only in how they name the source.
    const std::string reason = "non è un file di squadra: il file inizia con un BOM UTF-8 (i byte EF BB BF), mentre "
                               "l'editor del gioco vuole testo Windows-1252 senza BOM.\n";
    const std::string path = file("bom.DAT", bytes);
    const auto r = runCli({"check", path});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "rivlo-dat: Il file \"" + path + "\" " + reason);

    // The word "-" makes check read standard input, and the message then names that stream in
    // place of a path.
    const auto piped = runCliWithInput({"check", "-"}, bytes);
    EXPECT_EQ(piped.code, kExitError);
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(piped.err, "rivlo-dat: Lo standard input " + reason);
}

// A wrong command line and the complete text expected on standard error. The program's name is not
// among the args: an empty list is the case of no command at all.
struct UsageCase
{
    std::vector<std::string> args;
    std::string err;
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    for (const auto& word : c.args) {
        *os << word << ' ';
    }
}

class Usage : public ::testing::TestWithParam<UsageCase>
{
};

// A usage error leaves standard output empty, so nothing but the message and the hint can reach
// the user.
TEST_P(Usage, GivesTwoAndTheHint)
{
    const auto r = runCli(GetParam().args);
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().err);
}

// The hint names the command's own help once the command is known, and the general help otherwise.
// Faults in the options come before missing ones: with --name given twice, the absent --abbr, --id
// and --intro are not mentioned. An option typed as -o is reported as --output. An empty value is
// accepted for --intro but refused for --output. The 40 characters include the dashes: "--" and
// 100 x are quoted as "--", 38 x and "…".
INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    ::testing::Values(
        UsageCase{{}, "rivlo-dat: indica un comando\nPer l'aiuto: rivlo-dat --help\n"},
        UsageCase{{"verifica"}, "rivlo-dat: comando sconosciuto \"verifica\"\nPer l'aiuto: rivlo-dat --help\n"},
        // A word that starts with "-" in place of the command is an option, as rivlo names it.
        UsageCase{{"-x", "a.DAT"}, "rivlo-dat: opzione sconosciuta \"-x\"\nPer l'aiuto: rivlo-dat --help\n"},
        UsageCase{{"--versione"}, "rivlo-dat: opzione sconosciuta \"--versione\"\nPer l'aiuto: rivlo-dat --help\n"},
        UsageCase{{"check"},
                  "rivlo-dat: check: indica almeno un file di squadra\nPer l'aiuto: rivlo-dat check --help\n"},
        UsageCase{{"export", "--semicolons", "a.DAT"},
                  "rivlo-dat: export: opzione sconosciuta \"--semicolons\"\nPer l'aiuto: rivlo-dat export --help\n"},
        UsageCase{{"export", "--semicolon=yes", "a.DAT"},
                  "rivlo-dat: export: l'opzione --semicolon non prende un valore\nPer l'aiuto: rivlo-dat export "
                  "--help\n"},
        UsageCase{{"show"}, "rivlo-dat: show: indica almeno un file di squadra\nPer l'aiuto: rivlo-dat show --help\n"},
        UsageCase{{"import", "p.csv", "--name", "A", "--abbr", "B", "--id", "1"},
                  "rivlo-dat: import: manca l'opzione --intro (per un valore vuoto: --intro \"\")\nPer l'aiuto: "
                  "rivlo-dat import --help\n"},
        UsageCase{{"import", "p.csv", "--name", "A", "--name", "B"},
                  "rivlo-dat: import: l'opzione --name è data due volte\nPer l'aiuto: rivlo-dat import --help\n"},
        UsageCase{{"import", "p.csv", "--abbr"},
                  "rivlo-dat: import: manca il valore dell'opzione --abbr\nPer l'aiuto: rivlo-dat import --help\n"},
        UsageCase{{"import", "a.csv", "b.csv"},
                  "rivlo-dat: import: indica un solo file CSV\nPer l'aiuto: rivlo-dat import --help\n"},
        // A word that looks like an option is never taken as the value before it.
        UsageCase{{"import", "p.csv", "--name", "A", "--abbr", "B", "--id", "1", "--intro", "", "-o", "--force"},
                  "rivlo-dat: import: manca il valore dell'opzione --output: \"--force\" è preso per un'opzione (un "
                  "valore che comincia con \"-\" si scrive --output=VALORE)\nPer l'aiuto: rivlo-dat import --help\n"},
        UsageCase{{"import", "p.csv", "--name", "-h", "--abbr", "B", "--id", "1", "--intro", ""},
                  "rivlo-dat: import: manca il valore dell'opzione --name: \"-h\" è preso per un'opzione (un valore "
                  "che comincia con \"-\" si scrive --name=VALORE)\nPer l'aiuto: rivlo-dat import --help\n"},
        UsageCase{{"import", "p.csv", "--output", "--", "x.DAT"},
                  "rivlo-dat: import: manca il valore dell'opzione --output: \"--\" è preso per un'opzione (un valore "
                  "che comincia con \"-\" si scrive --output=VALORE)\nPer l'aiuto: rivlo-dat import --help\n"},
        UsageCase{{"import", "p.csv", "--name", "A", "--abbr", "B", "--id", "1", "--intro", "", "-o", ""},
                  "rivlo-dat: import: il valore dell'opzione --output è vuoto: indica il file da scrivere, o - per lo "
                  "standard output\nPer l'aiuto: rivlo-dat import --help\n"},
        UsageCase{{"import", "p.csv", "--name", "A", "--abbr", "B", "--id", "1", "--intro", "", "--output="},
                  "rivlo-dat: import: il valore dell'opzione --output è vuoto: indica il file da scrivere, o - per lo "
                  "standard output\nPer l'aiuto: rivlo-dat import --help\n"},
        // What the user typed is quoted up to 40 characters.
        UsageCase{{std::string(100, 'c')},
                  "rivlo-dat: comando sconosciuto \"" + std::string(40, 'c') + "…\"\nPer l'aiuto: rivlo-dat --help\n"},
        UsageCase{{"check", "--" + std::string(100, 'x'), "a.DAT"},
                  "rivlo-dat: check: opzione sconosciuta \"--" + std::string(38, 'x') +
                      "…\"\nPer l'aiuto: rivlo-dat check --help\n"}));

TEST(Help, EveryCommandExplainsItselfOnStandardOutput)
{
    // The first element spells out its type so that the list has one; the bare braces after it are
    // then converted to the same vector.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"-h"},
                                                 {"check", "--help"},
                                                 {"export", "-h"},
                                                 {"import", "--help"},
                                                 {"show", "--help"}}) {
        const auto r = runCli(args);
        // Help that was asked for is a success, unlike the hint after a usage error: it goes to
        // standard output and leaves standard error empty.
        EXPECT_EQ(r.code, kExitSound) << args.front();
        EXPECT_TRUE(r.out.starts_with("Uso: rivlo-dat")) << r.out;
        EXPECT_NE(r.out.find("Codici di uscita"), std::string::npos) << args.front();
        EXPECT_EQ(r.err, "");
    }
    // The column lists come from the field table, so they name every column export writes.
    for (const char* command : {"export", "import"}) {
        const auto r = runCli({command, "--help"});
        // A sample of the columns; "N° Maglia" and "Velocità" also show that letters outside ASCII
        // come through as UTF-8.
        for (const char* column : {"Giocatore", "Nome", "N° Maglia", "Velocità", "Precis. Tiro", "Difesa"}) {
            EXPECT_NE(r.out.find(column), std::string::npos) << command << ": " << column;
        }
    }
}

using Export = CliFiles;

// The row for the numbers -2140143616,0,0, after the player's number and name. No value in this
// row or the next holds a comma or a quote, so neither needs CSV quoting, and the semicolon test
// relies on that.
const std::string kRossiRow = "1,Rossi,Si,1,155,A,A,A,A1,Portiere,12,12,12,12,12,12,12,15,A < 60 Kg,A - Bianco,"
                              "Destro,A,12,12,12,12,12,12,12,12,12\r\n";
// The row for the numbers 31860084,1792252205,1223215576, which a later test writes out for
// another player of the same name.
const std::string kUgoTenniRow = "2,Ugo Tenni,No,1,178,D,B,C,J1,Centrocampista Laterale,15,14,17,17,13,18,18,24,"
                                 "D 70÷75 Kg,B - Giallo,Sinistro,B,12,19,14,13,16,16,19,15,12\r\n";

TEST_F(Export, WritesTheHeaderRowAndOneRowPerPlayer)
{
    const auto r = runCli({"export", file("Tigri.DAT", kExampleTeam)});
    EXPECT_EQ(r.code, kExitSound);
    EXPECT_EQ(r.out, exportHeader(',') + "\r\n" + kRossiRow + kUgoTenniRow);
    EXPECT_EQ(r.err, "");
}

TEST_F(Export, SemicolonSeparatesTheFields)
{
    const auto r = runCli({"export", "--semicolon", file("Tigri.DAT", kExampleTeam)});
    EXPECT_EQ(r.code, kExitSound);
    auto rows = kRossiRow + kUgoTenniRow;
    // Swapping the commas gives the right rows only because each one in them is a separator.
    std::replace(rows.begin(), rows.end(), ',', ';');
    EXPECT_EQ(r.out, exportHeader(';') + "\r\n" + rows);
}

TEST_F(Export, SeveralFilesGetTheFileColumnAndNamesAreWrittenWhole)
{
    const std::string tigri = file("Tigri.DAT", kExampleTeam);
    // This file tests the quoting: its own name has a comma, so the path is quoted in the File
    // column, and the first player's name has a comma and quotes, which are doubled. Only the
    // first three commas of a line separate fields; later ones belong to the name. That name is
    // also longer than the 10 characters check warns about, yet is exported whole. The byte E8 is
    // "è" in Windows-1252 and comes out as UTF-8.
    const std::string other =
        file("a,b.DAT", std::string(kExampleHeaderBytes) + "p1=-2140143616,0,0,Rossi, \"Il Lungo\" Aldo\r\n"
                                                           "p2=-2140143616,0,0,Pel\xE8\r\n");
    const auto r = runCli({"export", tigri, other});
    EXPECT_EQ(r.code, kExitSound);
    // What follows the name in kRossiRow: both players of the second file have the same three
    // numbers as Rossi.
    const std::string rest = ",Si,1,155,A,A,A,A1,Portiere,12,12,12,12,12,12,12,15,A < 60 Kg,A - Bianco,Destro,A,"
                             "12,12,12,12,12,12,12,12,12\r\n";
    // The header is written once, before the rows of the first file, and the files keep the order
    // of the command line.
    EXPECT_EQ(r.out, "File," + exportHeader(',') + "\r\n" + tigri + "," + kRossiRow + tigri + "," + kUgoTenniRow +
                         "\"" + other + "\",1,\"Rossi, \"\"Il Lungo\"\" Aldo\"" + rest + "\"" + other + "\",2,Pelè" +
                         rest);
}

TEST_F(Export, ALineThatCannotBeReadIsReportedAndSkipped)
{
    const std::string bad =
        file("bad.DAT", std::string(kExampleHeaderBytes) + "p1=-2140143616,0,0,Rossi\r\n"
                                                           "p2=-2140143616;0;0;X\r\n"
                                                           "p3=31860084,1792252205,1223215576,Ugo Tenni\r\n");
    const auto r = runCli({"export", bad});
    // Rows were written, but the skipped line still shows in the exit code.
    EXPECT_EQ(r.code, kExitProblems);
    auto ugoTenni = kUgoTenniRow;
    // The example row is that of player 2. Here the same player is p3 and must keep the number 3,
    // although his row is the second one written.
    ugoTenni[0] = '3';
    EXPECT_EQ(r.out, exportHeader(',') + "\r\n" + kRossiRow + ugoTenni);
    EXPECT_EQ(r.err, bad + ":7: dopo il segno \"=\" servono tre numeri e il nome, separati da virgole\n");
}

TEST_F(Export, AFileThatIsNotATeamFileIsReportedAsCheckReportsItAndNothingIsWritten)
{
    const std::string tigri = file("Tigri.DAT", kExampleTeam);
    // Three ways of not being a team file: plain text without "[data]", a header with "name=" in
    // place of "longname=", and no bytes at all.
    for (const std::string& other : {file("note.txt", "Tigri: 23 giocatori\r\n"),
                                     file("keys.DAT", "[data]\r\nintro=x\r\nid=n1\r\nname=Tigri\r\nshortname=T\r\n"
                                                      "p1=-2140143616,0,0,Rossi\r\n"),
                                     file("empty.DAT", "")}) {
        // The output of check is the expected value for export below, so the wording is not
        // repeated here; the ASSERT makes sure that there were problems to compare.
        const auto check = runCli({"check", other});
        ASSERT_EQ(check.code, kExitProblems) << other;
        const auto alone = runCli({"export", other});
        EXPECT_EQ(alone.code, check.code) << other;
        EXPECT_EQ(alone.err, check.out);
        EXPECT_EQ(alone.out, "") << "no header, no player of it";
        // Beside a team file, before or after it: nothing of the team is written either.
        for (const auto& args :
             {std::vector<std::string>{"export", other, tigri}, std::vector<std::string>{"export", tigri, other}}) {
            // With the team file first, its rows must still be held back, so export has to look at
            // each file before it writes the header.
            const auto both = runCli(args);
            EXPECT_EQ(both.code, kExitProblems);
            EXPECT_EQ(both.err, check.out);
            EXPECT_EQ(both.out, "");
        }
    }
    // A binary file is no text file: check and export both give 2, and export writes nothing.
    const std::string binary = file("picture.DAT", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
    const auto checked = runCli({"check", binary});
    const auto exported = runCli({"export", binary, tigri});
    EXPECT_EQ(checked.code, kExitError);
    EXPECT_EQ(exported.code, checked.code);
    EXPECT_EQ(exported.err, checked.err);
    EXPECT_EQ(exported.out, "");
    // The loop above has already written note.txt, so only its path is needed.
    const std::string note = core::utf8FromPath(m_dir / "note.txt");
    // The one place in this test where the text is spelled out. The number of lines is reported
    // here together with the missing "[data]", although export accepts a real team file of another
    // size.
    EXPECT_EQ(runCli({"export", note}).err,
              withPath("FILE: il file ha 1 riga: si possono modificare solo file di 27 righe (22 giocatori) o di 28 "
                       "righe (23 giocatori)\nFILE:1: la prima riga dovrebbe essere \"[data]\"\n",
                       note));
}

TEST_F(Export, AMissingFileGivesTwoAndWritesNothingOnStandardOutput)
{
    const std::string missing = core::utf8FromPath(m_dir / "missing.DAT");
    const std::string tigri = file("Tigri.DAT", kExampleTeam);
    // The missing file before, after and without a sound one. The order must not matter: even when
    // the team was read first, neither the header nor its rows may appear.
    for (const auto& args : {std::vector<std::string>{"export", missing, tigri},
                             std::vector<std::string>{"export", tigri, missing},
                             {"export", missing}}) {
        const auto r = runCli(args);
        EXPECT_EQ(r.code, kExitError);
        EXPECT_EQ(r.out, "") << "no header, no rows of the files that could be read";
        EXPECT_EQ(r.err,
                  "rivlo-dat: Impossibile aprire il file \"" + missing + "\": il file o la cartella non esiste.\n");
    }
}

} // namespace
} // namespace rivlo::cli::testing
