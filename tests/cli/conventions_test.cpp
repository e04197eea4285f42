// What every command shares: "-" for standard input and output, error lines that a script can
// tell apart, and the CSV options for spreadsheets (--bom, --raw), each through the bytes the
// commands write and their exit codes.

#include "cli_test_support.h"
#include "rivlo/cli/csv.h"
#include "rivlo/core/path_text.h"

#include <gtest/gtest.h>
#include <sstream>

namespace rivlo::cli::testing {
namespace {

using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// Export writes player columns and no team header, so import has to be given these four values.
// They are the ones in kExampleHeaderBytes ("--id 12" is written as "id=n12"), which lets a round
// trip be compared byte for byte.
const std::vector<std::string> kTeamOptions{"--name", "Tigri", "--abbr",  "TIG",
                                            "--id",   "12",    "--intro", "Squadra di prova"};

// The example team's header with players of these names, every other field empty.
std::string teamWithNames(const std::vector<std::string>& names)
{
    std::string bytes(kExampleHeaderBytes);
    for (std::size_t k = 0; k < names.size(); ++k) {
        bytes += "p" + std::to_string(k + 1) + "=-2140143616,0,0," + names[k] + "\r\n";
    }
    return bytes;
}

// Takes `args` by value, so shared lists such as kTeamOptions stay unchanged and calls can be
// nested. `more` goes after `args` in its own order, which keeps each option next to its value.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// GoogleTest builds a new fixture for each test, so no test sees files another one left in m_dir.
class Conventions : public ::testing::Test
{
protected:
    // Returns the path in the UTF-8 form the commands take as an argument, ready to be put in an
    // argument list or an expected report.
    std::string file(const std::string& name, std::string_view bytes)
    {
        writeBytes(m_dir / name, bytes);
        return path(name);
    }
    std::string path(const std::string& name) const { return core::utf8FromPath(m_dir / name); }

    TempDir m_dir;
};

// --- "-" ---------------------------------------------------------------------------------------

TEST_F(Conventions, ADashReadsTheTeamFileFromStandardInputAsAFileWouldBeRead)
{
    // The same bytes go in once by path and once on standard input. The two runs may differ in the
    // name they print for the input and in nothing else.
    const std::string team = file("Tigri.DAT", kExampleTeam);
    for (const std::string command : {"check", "export", "show"}) {
        const auto fromFile = runCli({command, team});
        const auto fromInput = runCliWithInput({command, "-"}, kExampleTeam);
        EXPECT_EQ(fromInput.code, fromFile.code) << command;
        // Named "-", as on the command line.
        std::string expected = fromFile.out;
        // The search goes on from the dash just written. Each replacement shortens the text, so
        // the loop ends even when the path occurs several times.
        for (std::size_t at = expected.find(team); at != std::string::npos; at = expected.find(team, at)) {
            expected.replace(at, team.size(), "-");
        }
        EXPECT_EQ(fromInput.out, expected) << command;
        // Standard error is compared without swapping the path for "-": for this team, a command
        // that named its input there would fail the test.
        EXPECT_EQ(fromInput.err, fromFile.err) << command;
    }
}

TEST_F(Conventions, ProblemsOfStandardInputAreNamedByItsDash)
{
    const auto r = runCliWithInput({"check", "-"}, "[data]\r\nintro=\r\n");
    EXPECT_EQ(r.code, kExitProblems);
    EXPECT_EQ(r.out, "-: il file ha 2 righe: si possono modificare solo file di 27 righe (22 giocatori) o di 28 righe "
                     "(23 giocatori)\n");

    const auto binary = runCliWithInput({"export", "-"}, std::string("[data]\r\n\0", 9));
    EXPECT_EQ(binary.code, kExitError);
    EXPECT_EQ(binary.out, "");
    EXPECT_EQ(binary.err, "rivlo-dat: Lo standard input non è un file di squadra: contiene dati binari (il byte 0x00 "
                          "alla riga 2).\n");
}

TEST_F(Conventions, ImportReadsTheCsvFromStandardInputAndWritesTheTeamFileToStandardOutput)
{
    // Only the two player rows are in this CSV. The header comes back through kTeamOptions in each
    // of the imports below.
    const std::string csv = runCliWithInput({"export", "-"}, kExampleTeam).out;
    const std::string target = path("Tigri.DAT");

    // With -o naming a file, standard output carries the success message, and the bytes on disk
    // must equal the team the CSV came from.
    const auto toFile = runCliWithInput(with({"import", "-", "-o", target}, kTeamOptions), csv);
    EXPECT_EQ(toFile.code, kExitSound) << toFile.err;
    EXPECT_EQ(toFile.out, "File creato con successo: " + target + " (2 giocatori)\n");
    EXPECT_EQ(readBytes(m_dir / "Tigri.DAT"), kExampleTeam);

    const std::string csvFile = file("tigri.csv", csv);
    // m_dir is also the folder where a file with the default name would be written, so one created
    // by mistake would be found by the count below.
    const auto toOutput = runCli(with({"import", csvFile, "-o", "-"}, kTeamOptions), m_dir.path());
    EXPECT_EQ(toOutput.code, kExitSound) << toOutput.err;
    // With "-o -" the success message must not appear, as it would end up inside the team file.
    // The warning about two players goes to standard error instead.
    EXPECT_EQ(toOutput.out, kExampleTeam) << "the team file and nothing else";
    EXPECT_EQ(toOutput.err,
              csvFile + ": attenzione: 2 giocatori: la finestra modifica solo file di 22 o 23 giocatori\n");

    const auto both = runCliWithInput(with({"import", "-", "-o", "-"}, kTeamOptions), csv, m_dir.path());
    EXPECT_EQ(both.out, kExampleTeam);
    // The first import made Tigri.DAT and file() made tigri.csv. Had "-o -" also written to the
    // default name, replacing Tigri.DAT would have left a third file, the .bak.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 2U) << "Tigri.DAT and tigri.csv, nothing written for -o -, no Tigri.DAT.bak";
}

// --- error lines ----------------------------------------------------------------------------------

struct FailureCase
{
    // caseName turns this into the test's name, so two cases must differ in their letters or
    // digits and not just in punctuation; GoogleTest refuses duplicate names.
    const char* what;
    std::vector<std::string> args; // "DIR" stands for the test's folder
    std::string input;
    int code;
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints a parameter.
// Without it the struct would be shown as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.what;
}

// Takes file(), path() and m_dir from Conventions and adds GetParam().
class ErrorLines : public Conventions, public ::testing::WithParamInterface<FailureCase>
{
};

// Every error line on standard error starts with "rivlo-dat:" or with a file and a line
// ("FILE:3:", "FILE:3:7:"); the only other lines are the hint to the help after a usage error
// and import's warnings ("FILE: attenzione: ...").
TEST_P(ErrorLines, StartWithTheProgramOrAFileAndLine)
{
    // All three files are made for every case, whichever of them it uses. Tigri.DAT stands in the
    // way of an import named "Tigri" without --force, bad.csv has a height above the limit of 211,
    // and bad.DAT separates the numbers of its p2 line with semicolons.
    file("Tigri.DAT", "earlier");
    file("bad.csv", "Nome,Altezza\nRossi,300\n");
    file("bad.DAT", teamWithNames({"Rossi"}) + "p2=1;2;3;X\r\n");
    std::vector<std::string> args;
    for (const auto& arg : GetParam().args) {
        // substr(4) drops "DIR/", so "DIR/manca.DAT" becomes the full path of manca.DAT in the
        // test's folder. That path is not known when the table of cases is built.
        args.push_back(arg.starts_with("DIR") ? path(arg.substr(4)) : arg);
    }
    const auto r = runCliWithInput(args, GetParam().input, m_dir.path());
    EXPECT_EQ(r.code, GetParam().code) << r.err;
    // Without this a command that failed silently would pass, because the loop below would have no
    // line to look at.
    ASSERT_FALSE(r.err.empty());
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) {
        const std::string dir = path("");
        const bool program = line.starts_with("rivlo-dat: ");
        const bool hint = line.starts_with("Per l'aiuto: rivlo-dat");
        // The cases that get as far as a warning read their CSV from standard input, so a warning
        // is expected under the name "-".
        const bool warning = line.starts_with("-: attenzione: ");
        bool fileAndLine = false;
        if (line.starts_with(dir) || line.starts_with("-:")) {
            // For a file the search starts after the folder, so a colon inside the folder's path,
            // such as that of a drive letter, is not taken for the one before the line number. In
            // "-:3: x" the colon is at 1 and the first non-digit at 3, which is a colon again:
            // accepted. In "-: x" the first non-digit is at 2, right after the colon, so there is
            // no line number. If no colon is found, colon + 1 wraps to 0 and the npos test below
            // rejects the line.
            const std::size_t colon = line.find(':', line.starts_with(dir) ? dir.size() : 0);
            const std::size_t digits = line.find_first_not_of("0123456789", colon + 1);
            fileAndLine =
                colon != std::string::npos && digits > colon + 1 && digits != std::string::npos && line[digits] == ':';
        }
        EXPECT_TRUE(program || hint || warning || fileAndLine) << line;
    }
}

// Wrong usage and input or output that cannot be read or written give kExitError. Input that was
// read but has faults, and an existing target without --force, give kExitProblems. Inputs with
// control or zero bytes are built with an explicit length so that a zero byte is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorLines,
    ::testing::Values(
        FailureCase{"usage", {"check"}, "", kExitError},
        FailureCase{"unknown option", {"export", "--bomb", "x"}, "", kExitError},
        FailureCase{"missing file for check", {"check", "DIR/manca.DAT"}, "", kExitError},
        FailureCase{"missing file for export", {"export", "DIR/manca.DAT"}, "", kExitError},
        FailureCase{"missing file for show", {"show", "DIR/manca.DAT"}, "", kExitError},
        FailureCase{"binary standard input", {"check", "-"}, std::string("\x01\x02", 2), kExitError},
        FailureCase{"bad player line in export", {"export", "DIR/bad.DAT"}, "", kExitProblems},
        FailureCase{"a file too short to show", {"show", "-"}, "[data]\r\n", kExitProblems},
        FailureCase{"a header line too short to show", {"show", "-"}, "[data]\r\nintro\r\n", kExitProblems},
        FailureCase{"missing csv",
                    {"import", "DIR/manca.csv", "--name", "A", "--abbr", "B", "--id", "", "--intro", ""},
                    "",
                    kExitError},
        FailureCase{"csv with null bytes",
                    {"import", "-", "--name", "A", "--abbr", "B", "--id", "", "--intro", ""},
                    std::string("Nome\n\0", 6),
                    kExitError},
        FailureCase{"bad cells and header values",
                    {"import", "DIR/bad.csv", "--name", "A/B", "--abbr", "ABCD", "--id", "", "--intro", ""},
                    "",
                    kExitProblems},
        FailureCase{"existing file without force",
                    {"import", "-", "--name", "Tigri", "--abbr", "B", "--id", "", "--intro", ""},
                    "Nome\nRossi\n",
                    kExitProblems},
        FailureCase{"file that cannot be written",
                    {"import", "-", "--name", "A", "--abbr", "B", "--id", "", "--intro", "", "-o", "DIR/no/x.DAT"},
                    "Nome\nRossi\n",
                    kExitError}),
    kByWhat);

// --- --bom ----------------------------------------------------------------------------------------

TEST_F(Conventions, BomStartsTheCsvWithTheUtf8MarkAndImportTakesItBack)
{
    // The team file holds è and ü as the single Windows-1252 bytes E8 and FC, while the CSV is
    // UTF-8, so the names are converted on the way out and back.
    const std::string team = file("Tigri.DAT", teamWithNames({"Pel\xE8", "M\xFCller"}));
    // The empty string stands for the default comma. Import below is not told which separator was
    // used and has to recognise it, with the mark in front.
    for (const char* separator : {"", "--semicolon"}) {
        std::vector<std::string> args{"export"};
        if (*separator != '\0') {
            args.push_back(separator);
        }
        const auto plain = runCli(with(args, {team}));
        const auto bom = runCli(with(args, {"--bom", team}));
        EXPECT_EQ(bom.code, kExitSound);
        // Apart from the three bytes in front the output must be the same, so --bom changes
        // neither separator nor cells. The next line pins the bytes themselves, in case the
        // constant is changed.
        EXPECT_EQ(bom.out, std::string(csv::kByteOrderMark) + plain.out) << separator;
        EXPECT_EQ(bom.out.substr(0, 3), "\xEF\xBB\xBF");

        const auto imported = runCliWithInput(with({"import", "-", "-o", "-"}, kTeamOptions), bom.out);
        EXPECT_EQ(imported.code, kExitSound) << imported.err;
        // Text that is not UTF-8 is read as Windows-1252 with a warning, which must not happen
        // here. The test searches for that text, since the warning about two players is printed in
        // any case.
        EXPECT_EQ(imported.err.find("Windows-1252"), std::string::npos) << "read as UTF-8: " << imported.err;
        EXPECT_EQ(imported.out, teamWithNames({"Pel\xE8", "M\xFCller"})) << separator;
    }
}

// --- formulas --------------------------------------------------------------------------------------

TEST(FormulaSafe, PrefixesTextThatStartsLikeAFormulaAndTakesExactlyThatPrefixBack)
{
    // Each pair is a text and its written form. An apostrophe is added when the text starts with
    // =, +, -, @, tab or CR, or with apostrophes followed by one of these. That second part keeps
    // reading unambiguous: "'=x" is written "''=x" and comes back as "'=x", while "'Albert" has no
    // such sign after the apostrophe and passes unchanged both ways. A leading space or line feed
    // does not count as a start.
    const std::vector<std::pair<std::string, std::string>> cases{{"=Rossi", "'=Rossi"},
                                                                 {"+39", "'+39"},
                                                                 {"-Neri", "'-Neri"},
                                                                 {"@Bianchi", "'@Bianchi"},
                                                                 {"\tRossi", "'\tRossi"},
                                                                 {"\rRossi", "'\rRossi"},
                                                                 {"'=x", "''=x"},
                                                                 {"''+x", "'''+x"},
                                                                 {"'\tx", "''\tx"},
                                                                 {"Rossi", "Rossi"},
                                                                 {"'Albert", "'Albert"},
                                                                 {"'", "'"},
                                                                 {"''", "''"},
                                                                 {"", ""},
                                                                 {"a=b", "a=b"},
                                                                 {"a\tb", "a\tb"},
                                                                 {" =x", " =x"},
                                                                 {"\n=x", "\n=x"}};
    for (const auto& [text, safe] : cases) {
        EXPECT_EQ(csv::writeFormulaSafe(text), safe) << text;
        EXPECT_EQ(csv::readFormulaSafe(safe), text) << safe;
    }
}

// Export protects the names a spreadsheet would run, and import takes exactly that protection off,
// so the round trip gives the same bytes back, a name that really starts with "'" included. --raw
// writes and reads the cells as they are.
TEST_F(Conventions, NamesAreProtectedFromFormulasAndTheRoundTripGivesTheSameBytesBack)
{
    // "=SOMMA(A1)" has exactly 10 characters, the longest name import takes. The added apostrophe
    // makes the cell 11 long, so the limit has to apply after the protection is taken off.
    const std::string bytes = teamWithNames({"=SOMMA(A1)", "+39", "-Neri", "@Bianchi", "'=x", "'Albert", "Rossi", "'"});
    const std::string team = file("Tigri.DAT", bytes);
    // Each piece starts at the row break and runs to the comma after the name, so it matches the
    // whole cell and shows that no second apostrophe or quote was added.
    const std::vector<const char*> protectedCells{"\r\n1,'=SOMMA(A1),", "\r\n2,'+39,", "\r\n3,'-Neri,",
                                                  "\r\n4,'@Bianchi,",   "\r\n5,''=x,", "\r\n6,'Albert,",
                                                  "\r\n7,Rossi,",       "\r\n8,',"};
    // --safe names the default, so both rounds must give the same cells. The option is passed to
    // export and to import alike.
    for (const std::vector<std::string>& option : {std::vector<std::string>{}, std::vector<std::string>{"--safe"}}) {
        SCOPED_TRACE(option.empty() ? "by default" : "--safe");
        const auto exported = runCli(with(with({"export"}, option), {team}));
        EXPECT_EQ(exported.code, kExitSound);
        for (const char* cell : protectedCells) {
            EXPECT_NE(exported.out.find(cell), std::string::npos) << cell;
        }
        // Numbers and list values are never protected.
        EXPECT_NE(exported.out.find(",Si,1,155,"), std::string::npos);
        const auto back = runCliWithInput(with(with({"import", "-", "-o", "-"}, option), kTeamOptions), exported.out);
        EXPECT_EQ(back.code, kExitSound) << back.err;
        EXPECT_EQ(back.out, bytes);
    }

    const auto raw = runCli({"export", "--raw", team});
    EXPECT_EQ(raw.code, kExitSound);
    for (const char* cell : {"\r\n1,=SOMMA(A1),", "\r\n5,'=x,"}) {
        EXPECT_NE(raw.out.find(cell), std::string::npos) << cell;
    }
    // Import needs --raw as well: without it the name "'=x" would lose its own apostrophe and come
    // back as "=x".
    const auto rawBack = runCliWithInput(with({"import", "-", "--raw", "-o", "-"}, kTeamOptions), raw.out);
    EXPECT_EQ(rawBack.out, bytes) << "the raw round trip stays exact too";

    // The protection comes off by default; with --raw, the apostrophe is part of the name.
    const auto taken = runCliWithInput(with({"import", "-", "-o", "-"}, kTeamOptions), "Nome\n'=x\n'Albert\n");
    // The apostrophe goes from "'=x", where a formula sign follows it, and stays in "'Albert",
    // where none does.
    EXPECT_EQ(taken.out, std::string(kExampleHeaderBytes) + "p1=-2140143616,0,0,=x\r\np2=-2140143616,0,0,'Albert\r\n");
    const auto kept = runCliWithInput(with({"import", "-", "--raw", "-o", "-"}, kTeamOptions), "Nome\n'=x\n");
    EXPECT_EQ(kept.out, std::string(kExampleHeaderBytes) + "p1=-2140143616,0,0,'=x\r\n");

    // Asking for both is a usage error.
    EXPECT_EQ(runCli({"export", "--raw", "--safe", team}).err,
              "rivlo-dat: export: le opzioni --raw e --safe non vanno insieme\nPer l'aiuto: rivlo-dat export --help\n");
    // Import refuses the pair too, here with the options in the other order.
    EXPECT_EQ(runCliWithInput(with({"import", "-", "--safe", "--raw", "-o", "-"}, kTeamOptions), "Nome\nx\n").code,
              kExitError);
}

// The file's name in the "File" column is a text cell too; so is a name that starts with a tab,
// which the window cannot show but a team file may hold.
TEST_F(Conventions, TheFileColumnIsProtectedToo)
{
    // Two files are exported together because the "File" column is written for an export of
    // several files.
    file("Tigri.DAT", teamWithNames({"Rossi"}));
    file("=1+1.DAT", teamWithNames({"Neri"}));
    const auto before = std::filesystem::current_path();
    // The commands run from inside the folder so that the argument itself begins with "=". With a
    // full path in front, the text would not start like a formula.
    std::filesystem::current_path(m_dir.path());
    const auto r = runCli({"export", "=1+1.DAT", "Tigri.DAT"});
    // The current directory belongs to the whole process. It is put back before the ASSERT, which
    // leaves the test when it fails and would otherwise leave later tests running in this folder.
    std::filesystem::current_path(before);
    ASSERT_EQ(r.code, kExitSound) << r.err;
    EXPECT_NE(r.out.find("\r\n'=1+1.DAT,1,Neri,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r\nTigri.DAT,1,Rossi,"), std::string::npos) << r.out;
    // A single file is exported here, so there is no "File" column and the row begins with the
    // player's number.
    const std::string tab = file("tab.DAT", teamWithNames({"\tRossi"}));
    EXPECT_NE(runCli({"export", tab}).out.find("\r\n1,'\tRossi,"), std::string::npos);
    EXPECT_NE(runCli({"export", "--raw", tab}).out.find("\r\n1,\tRossi,"), std::string::npos);
}

// --- warnings in check ----------------------------------------------------------------------------

TEST_F(Conventions, CheckTellsWarningsFromErrorsAndExitsOneForWarningsOnlyWhenStrict)
{
    // 22 players and 5 header lines make the 27 lines check accepts, so the two faults added below
    // are warnings with no error beside them.
    std::vector<std::string> names;
    for (int k = 1; k <= 22; ++k) {
        names.push_back("G" + std::to_string(k));
    }
    names[1] = "Abcdefghijk";
    std::string warningsOnly = teamWithNames(names);
    warningsOnly.replace(warningsOnly.find("p3=-2140143616"), 14, "p3=-02140143616");
    const std::string file1 = file("avvisi.DAT", warningsOnly);
    const std::string expected = file1 +
                                 ":7: avviso: il nome \"Abcdefghijk\" supera 10 caratteri: la finestra ne mostra e ne "
                                 "salva solo i primi 10\n" +
                                 file1 +
                                 ":8: avviso: i numeri non sono scritti nella forma usuale (zeri iniziali o segni): "
                                 "salvando il file la riga diventa \"p3=-2140143616,0,0,G3\"\n";

    const auto r = runCli({"check", file1});
    EXPECT_EQ(r.code, kExitSound);
    EXPECT_EQ(r.out, expected);
    // --strict changes the exit code and leaves the report as it was.
    const auto strict = runCli({"check", "--strict", file1});
    EXPECT_EQ(strict.code, kExitProblems);
    EXPECT_EQ(strict.out, expected);

    const std::string file2 = file("errore.DAT", teamWithNames({"Abcdefghijk"}));
    const auto both = runCli({"check", file2});
    EXPECT_EQ(both.code, kExitProblems) << "a wrong line count is an error";
    EXPECT_EQ(both.out, file2 +
                            ": il file ha 6 righe: si possono modificare solo file di 27 righe (22 giocatori) o di 28 "
                            "righe (23 giocatori)\n" +
                            file2 +
                            ":6: avviso: il nome \"Abcdefghijk\" supera 10 caratteri: la finestra ne mostra e ne salva "
                            "solo i primi 10\n");
}

} // namespace
} // namespace rivlo::cli::testing
