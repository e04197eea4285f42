// The commands for a whole league: diff, adjust, show --summary and the clashes check finds
// between teams, each through the bytes they write and leave on disk and their exit codes.

#include "cli_test_support.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_columns.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace rivlo::cli::testing {
namespace {

using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// The bytes of a team file with these header values and players.
std::string teamBytes(const core::TeamHeader& header, const std::vector<core::PlayerFields>& players)
{
    const auto head = core::headerLines(header);
    std::vector<std::string> lines(head.begin(), head.end());
    // Player lines are numbered from 1, so players[0] becomes line p1. After the five header
    // lines, player n sits at index n + 4 of the lines and on line n + 5 of the file; many
    // expectations below count on that.
    for (std::size_t k = 0; k < players.size(); ++k) {
        lines.push_back(core::EncodePlayer(std::to_string(k + 1), players[k]).line);
    }
    return core::encodeTeamFile(lines).value();
}

// `count` players named G1, G2…, every rating `rating`, the first `keepers` of them goalkeepers
// and the others forwards ("Centravanti").
std::vector<core::PlayerFields> players(std::size_t count, const std::string& rating, std::size_t keepers = 1)
{
    std::vector<core::PlayerFields> list(count);
    // With count 22 and keepers 2, k = 0 and 1 give goalkeepers G1 and G2, and G3 to G22 are
    // forwards. A `keepers` larger than `count` simply makes the whole list goalkeepers.
    for (std::size_t k = 0; k < count; ++k) {
        list[k].txtName = "G" + std::to_string(k + 1);
        list[k].cboRuolo = k < keepers ? "Portiere" : "Centravanti";
        for (const auto& info : core::playerFieldTable()) {
            // A field counts as a rating when its items are the very same array as those of
            // cboVel: the addresses are compared, not the contents. A rating given an array of its
            // own, even with equal items, would be skipped here and stay empty.
            if (info.items.data() ==
                core::playerFieldTable()[static_cast<std::size_t>(core::PlayerField::cboVel)].items.data()) {
                // info.text is a pointer to a member of PlayerFields, so one assignment serves
                // whichever rating the table row describes.
                list[k].*(info.text) = rating;
            }
        }
    }
    return list;
}

// The bytes with the first comma of player line `player` made a semicolon: a line that cannot be read.
std::string breakLine(std::string bytes, std::size_t player)
{
    // The CR LF in front ties the match to the start of a line, and the "=" keeps player 1 from
    // matching p10. The player must be present, written without leading zeros, because the result
    // of find is used as it is.
    const std::size_t line = bytes.find("\r\np" + std::to_string(player) + "=");
    // One byte is swapped for another, so the length of the file, its line numbers and its line
    // ends stay as they were, and the only thing wrong is this line.
    bytes[bytes.find(',', line)] = ';';
    return bytes;
}

// The lines of the bytes, CR LF cut off.
std::vector<std::string> linesOf(const std::string& bytes)
{
    return core::decodeTeamFile(bytes).value();
}

// GoogleTest builds a new fixture object for each test, so each one starts in its own folder.
// Tests can therefore compare names() with the exact list of files they expect, which also shows
// up a stray backup or leftover file.
class LeagueFiles : public ::testing::Test
{
protected:
    // Writes the file and hands back its path as UTF-8, the form in which the tests pass it to
    // runCli and look for it in the output. Calling it again with the same name puts back the
    // starting bytes, which the loops over cases need.
    std::string file(const std::string& name, std::string_view bytes)
    {
        writeBytes(m_dir / name, bytes);
        return path(name);
    }
    // Touches nothing on disk, so it also serves for files that must be missing and for outputs
    // that a command is to create.
    std::string path(const std::string& name) const { return core::utf8FromPath(m_dir / name); }
    std::string bytesOf(const std::string& name) const { return readBytes(m_dir / name); }
    // The names in the folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
            found.push_back(core::utf8FromPath(entry.path().filename()));
        }
        // directory_iterator gives the entries in no specified order; without the sort the
        // comparisons with a fixed list could fail by chance.
        std::sort(found.begin(), found.end());
        return found;
    }

    TempDir m_dir;
};

// --- diff -------------------------------------------------------------------------------------

TEST_F(LeagueFiles, DiffTellsEveryDifferenceAndExitsAsDiffDoes)
{
    // Three players against the two of A.DAT: index 1 differs in two fields, and index 2 has no
    // counterpart, which covers both kinds of player difference in one run.
    auto changed = players(3, "15");
    changed[1].cboVel = "17";
    changed[1].cboRuolo = "Terzino";
    changed[2].txtName = "Abcdefghijkl";
    // Of the four header values just the number differs, "12" against "13", so a single header row
    // is expected before the players.
    const std::string a = file("A.DAT", teamBytes({"Prova", "12", "Tigri", "TIG"}, players(2, "15")));
    const std::string b = file("B.DAT", teamBytes({"Prova", "13", "Tigri", "TIG"}, changed));

    const auto same = runCli({"diff", a, a});
    EXPECT_EQ(same.code, kExitSound);
    EXPECT_EQ(same.out, "");
    EXPECT_EQ(same.err, "");

    // Differences are the result and not a failure: they go to standard output, standard error
    // stays empty, and the exit code alone tells them from equal files.
    const auto r = runCli({"diff", a, b});
    EXPECT_EQ(r.code, kExitProblems) << r.err;
    EXPECT_EQ(r.err, "");
    // Rows follow the order of the fields and not that of the edits above: Ruolo comes before
    // Velocità although cboVel was set first. Header values and names are quoted, while roles and
    // ratings stand bare.
    EXPECT_EQ(r.out, "N° Squadra: \"12\" → \"13\"\n"
                     "giocatore 2: Ruolo: Centravanti → Terzino\n"
                     "giocatore 2: Velocità: 15 → 17\n"
                     "giocatore 3: solo in " +
                         b + " (\"Abcdefghijkl\")\n");

    // The same four differences as rows. A header difference leaves the player column empty, and a
    // player found in one file leaves the field column empty and explains itself in the note.
    const auto csv = runCli({"diff", "--csv", "--semicolon", a, b});
    EXPECT_EQ(csv.code, kExitProblems);
    EXPECT_EQ(csv.out, "Giocatore;Campo;" + a + ";" + b +
                           ";Nota\r\n"
                           ";N° Squadra;12;13;\r\n"
                           "2;Ruolo;Centravanti;Terzino;\r\n"
                           "2;Velocità;15;17;\r\n"
                           "3;;;Abcdefghijkl;solo in " +
                           b + "\r\n");
    EXPECT_EQ(runCli({"diff", "--csv", a, a}).out, "Giocatore,Campo," + a + "," + a + ",Nota\r\n")
        << "the same teams give the header row alone";

    // A name is kept from being run as a formula (--safe says so too), unless --raw; a rating stays a
    // number.
    auto formula = changed;
    // F.DAT differs from B.DAT in this one name, so exactly one row follows the CSV header and the
    // protection of the cell can be compared in full.
    formula[1].txtName = "=Somma";
    const std::string f = file("F.DAT", teamBytes({"Prova", "13", "Tigri", "TIG"}, formula));
    // The guard is an apostrophe in front of the text: =Somma becomes '=Somma, while the harmless
    // G2 is left as it is.
    EXPECT_EQ(runCli({"diff", "--csv", b, f}).out,
              "Giocatore,Campo," + b + "," + f + ",Nota\r\n2,Nome,G2,'=Somma,\r\n");
    EXPECT_EQ(runCli({"diff", "--csv", "--safe", b, f}).out, runCli({"diff", "--csv", b, f}).out);
    EXPECT_EQ(runCli({"diff", "--csv", "--raw", b, f}).out,
              "Giocatore,Campo," + b + "," + f + ",Nota\r\n2,Nome,G2,=Somma,\r\n");
    // The two options ask for opposite things, so together they are an error of use and neither
    // silently wins.
    EXPECT_EQ(runCli({"diff", "--csv", "--raw", "--safe", b, f}).code, kExitError);
    EXPECT_EQ(runCli({"diff", "--csv", "--safe", a, b}).out, runCli({"diff", "--csv", a, b}).out)
        << "nothing to protect";
}

TEST_F(LeagueFiles, DiffTellsLinesThatEndDifferently)
{
    const std::string bytes = teamBytes({"", "", "Tigri", ""}, players(2, "12"));
    std::string lf = bytes;
    // Erasing the CR leaves `at` on the LF, and the next search goes on from there, so the loop
    // moves forward until no pair is left.
    for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) {
        lf.erase(at, 1);
    }
    const std::string a = file("A.DAT", bytes);
    const std::string b = file("B.DAT", lf);
    // Dropping the last two bytes takes away the final CR LF and nothing else: the texts of the
    // lines are equal and the last line merely lacks its end.
    const std::string c = file("C.DAT", bytes.substr(0, bytes.size() - 2));
    // The text of the lines is the same in both files, so this one row is the whole output; a
    // comparison of decoded values alone would call the files equal.
    const auto r = runCli({"diff", a, b});
    EXPECT_EQ(r.code, kExitProblems);
    EXPECT_EQ(r.out, "Fine delle righe: \"CR LF\" → \"LF\" (vedi rivlo-dat check)\n");
    EXPECT_EQ(runCli({"diff", a, c}).out,
              "Fine delle righe: \"CR LF\" → \"CR LF (l'ultima riga senza)\" (vedi rivlo-dat check)\n");
}

TEST_F(LeagueFiles, DiffNamesControlCharactersOnTheTerminalAndKeepsThemInTheCsv)
{
    auto tabbed = players(1, "12");
    // The tab goes in the middle of the name, so that its replacement has a character on both
    // sides in the output.
    tabbed[0].txtName = "G\t1";
    const std::string a = file("A.DAT", teamBytes({"", "", "Tigri", ""}, players(1, "12")));
    const std::string b = file("B.DAT", teamBytes({"", "", "Tigri", ""}, tabbed));
    // GU+00091 reads as G, then U+0009 for the tab, then the 1 of the name. The tab itself would
    // move the cursor and hide the difference.
    EXPECT_EQ(runCli({"diff", a, b}).out, "giocatore 1: Nome: \"G1\" → \"GU+00091\"\n");
    // The CSV carries the raw tab because it is data for another program; replacing it there would
    // change the name.
    EXPECT_NE(runCli({"diff", "--csv", a, b}).out.find(",G\t1,"), std::string::npos);
}

TEST_F(LeagueFiles, DiffErrorsExitWithTwo)
{
    const std::string a = file("A.DAT", teamBytes({"", "", "Tigri", ""}, players(1, "12")));
    const std::string notTeam = file("x.DAT", "ciao\r\n");
    // The first two cases are wrong use and end with the pointer to the help; the last two are
    // files that cannot be compared and do not. For the missing file the expected text is taken
    // from check, so both commands must word it alike.
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"diff", a},
         "rivlo-dat: diff: indica due file di squadra da confrontare\nPer l'aiuto: rivlo-dat diff --help\n"},
        {{"diff", "--semicolon", a, a},
         "rivlo-dat: diff: l'opzione --semicolon vale solo con --csv\nPer l'aiuto: rivlo-dat diff --help\n"},
        {{"diff", a, notTeam},
         "rivlo-dat: Il file \"" + notTeam +
             "\" non è un file di squadra: non comincia con le cinque righe d'intestazione (vedi rivlo-dat check)\n"},
        {{"diff", a, path("manca.DAT")}, runCli({"check", path("manca.DAT")}).err},
    };
    // Whatever the cause, standard output must stay empty, so a script that collects it never
    // takes a half-made comparison for a result.
    for (const auto& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.code, kExitError) << c.args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

// --- adjust -----------------------------------------------------------------------------------

TEST_F(LeagueFiles, AdjustChangesTheChosenPlayersAndLeavesEveryOtherByteAsItWas)
{
    // Two goalkeepers matter here: --players 1-4,22 names five players, --role Centravanti drops 1
    // and 2, and 3, 4 and 22 remain. The two options narrow each other.
    auto list = players(22, "15", 2);
    list[2].cboAttacco = "12"; // "Attacco" code 0 grows from 12
    // 19 is the upper limit, so +2 would give 21 and is held at 19. The report must still list
    // this rating, although its value does not change, because the change was cut short.
    list[3].cboVel = "19";
    const std::string before = teamBytes({"Prova", "12", "Tigri", "TIG"}, list);
    const std::string tigri = file("Tigri.DAT", before);
    const std::string leoni = file("Leoni.DAT", teamBytes({"", "7", "Leoni", "LEO"}, players(22, "13", 2)));

    const auto r = runCli(
        {"adjust", tigri, leoni, "Velocità+2", "Attacco+1", "--role", "Centravanti", "--players", "1-4,22", "--force"});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_EQ(r.err, "");
    // Attacco comes before Velocità although the command names Velocità first: the ratings are
    // listed in field order. The files come in the order given, each closed by its own count line.
    EXPECT_EQ(r.out, tigri + ": giocatore 3 (\"G3\"): Attacco 12 → 13, Velocità 15 → 17\n" + tigri +
                         ": giocatore 4 (\"G4\"): Attacco 15 → 16, Velocità 19 → 19 (fermato a 19 invece di 21)\n" +
                         tigri + ": giocatore 22 (\"G22\"): Attacco 15 → 16, Velocità 15 → 17\n" + tigri +
                         ": 3 giocatori cambiano, file scritto\n" + leoni +
                         ": giocatore 3 (\"G3\"): Attacco 13 → 14, Velocità 13 → 15\n" + leoni +
                         ": giocatore 4 (\"G4\"): Attacco 13 → 14, Velocità 13 → 15\n" + leoni +
                         ": giocatore 22 (\"G22\"): Attacco 13 → 14, Velocità 13 → 15\n" + leoni +
                         ": 3 giocatori cambiano, file scritto\n");

    // Every line but the changed ones is the same, and those are the players re-encoded.
    EXPECT_EQ(bytesOf("Tigri.DAT.bak"), before);
    const auto was = linesOf(before);
    const auto now = linesOf(bytesOf("Tigri.DAT"));
    // ASSERT and not EXPECT, since the loop indexes both lists by the same i and must not run when
    // their lengths differ.
    ASSERT_EQ(now.size(), was.size());
    for (std::size_t i = 0; i < was.size(); ++i) {
        // The index turned back into a player number: with five header lines, i = 7 gives 7 - 5 +
        // 1 = 3. For most header lines the unsigned result wraps to a huge number, which is why
        // the condition below tests i first.
        const std::size_t player = i - core::kHeaderLineCount + 1;
        if (i < core::kHeaderLineCount || (player != 3 && player != 4 && player != 22)) {
            EXPECT_EQ(now[i], was[i]) << i;
        }
    }
    // Built from the starting values and not from the file written: 12 + 1 = 13 and 15 + 2 = 17.
    // Encoding it again shows that no other field of the player moved.
    auto expected = list[2];
    expected.cboAttacco = "13";
    expected.cboVel = "17";
    EXPECT_EQ(now[7], core::EncodePlayer("3", expected).line);
}

TEST_F(LeagueFiles, AdjustWithTutteOutputAndDryRun)
{
    const std::string before = teamBytes({"", "", "Tigri", ""}, players(22, "18"));
    const std::string tigri = file("Tigri.DAT", before);

    const auto dry = runCli({"adjust", tigri, "tutte+1", "--players", "1", "--dry-run"});
    EXPECT_EQ(dry.code, kExitSound) << dry.err;
    // Every line of the report starts with the path, so the last place where it occurs is the
    // start of the closing count line.
    EXPECT_EQ(dry.out.substr(dry.out.rfind(tigri)), tigri + ": 1 giocatore cambia (--dry-run: nessun file scritto)\n");
    // The folder is checked as well as the bytes: a dry run must not leave a backup or a temporary
    // file either.
    EXPECT_EQ(names(), std::vector<std::string>{"Tigri.DAT"});
    EXPECT_EQ(bytesOf("Tigri.DAT"), before);

    const std::string copy = path("Copia.DAT");
    // The changes build on one another: Difesa goes from 18 to 19 by tutte=19 and then to 16 by
    // Difesa-3. The report gives the start and the end, 18 → 16, without the step between. In the
    // opposite order the result would be 19.
    const auto r = runCli({"adjust", tigri, "tutte=19", "Difesa-3", "--players", "2", "-o", copy});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_EQ(r.out.substr(r.out.rfind(tigri + ": 1")), tigri + ": 1 giocatore cambia, file scritto in " + copy + "\n");
    EXPECT_NE(r.out.find("Difesa 18 → 16\n"), std::string::npos) << "=19 then -3: " << r.out;
    // With -o the source is read and left alone.
    EXPECT_EQ(bytesOf("Tigri.DAT"), before);
    // A list rated 19 throughout stands for the effect of tutte=19; the role does not depend on
    // the rating, so its entry 1 is the same player 2 and needs just Difesa corrected.
    auto expected = players(22, "19")[1];
    expected.cboDifesa = "16";
    EXPECT_EQ(linesOf(bytesOf("Copia.DAT"))[6], core::EncodePlayer("2", expected).line);

    // -o onto a file that exists takes --force.
    const std::string copied = bytesOf("Copia.DAT");
    // A target that exists is a problem, not wrong use: the exit code is kExitProblems, the
    // message carries the count of problems and there is no pointer to the help. Standard output
    // is empty, as no change is reported that was not made.
    const auto refused = runCli({"adjust", tigri, "Velocità-1", "-o", copy});
    EXPECT_EQ(refused.code, kExitProblems);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "rivlo-dat: " + copy +
                               ": il file esiste già; usa --force per sostituirlo\nrivlo-dat: 1 problema: nessun file "
                               "scritto\n");
    EXPECT_EQ(bytesOf("Copia.DAT"), copied);
    EXPECT_EQ(names(), (std::vector<std::string>{"Copia.DAT", "Tigri.DAT"}));
}

TEST_F(LeagueFiles, AdjustAppliesTheChangesInOrderEachHeldAtTheLimits)
{
    const std::string tigri = file("Tigri.DAT", teamBytes({"", "", "Tigri", ""}, players(22, "18")));
    // Velocità shows that the limit holds after each change: 18 + 5 = 23 is held at 19, then 19 -
    // 5 = 14. Limiting just the final sum would give 18 and no change at all. Difesa=5 and
    // Tecnica=25 show that a set value is held too, at 12 and 19.
    const auto r = runCli({"adjust", tigri, "Velocità+5", "Velocità-5", "Difesa=5", "Tecnica=25", "Passaggi=18",
                           "--players", "1", "--dry-run"});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_EQ(r.out, tigri +
                         ": giocatore 1 (\"G1\"): Velocità 18 → 14 (fermato a 19 invece di 23), Tecnica 18 → 19 "
                         "(fermato a 19 invece di 25), Difesa 18 → 12 (fermato a 12 invece di 5)\n" +
                         tigri + ": 1 giocatore cambia (--dry-run: nessun file scritto)\n")
        << "Passaggi=18 changes nothing and is not listed";
}

TEST_F(LeagueFiles, AdjustReadsStandardInputIntoTheFileOfDashO)
{
    const std::string bytes = teamBytes({"", "", "Tigri", ""}, players(22, "15"));
    const std::string copy = path("Copia.DAT");
    // Standard input appears as "-" in the report, where a file would show its path.
    const auto r = runCliWithInput({"adjust", "-", "Velocità+1", "--players", "1", "-o", copy}, bytes);
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_EQ(r.out,
              "-: giocatore 1 (\"G1\"): Velocità 15 → 16\n-: 1 giocatore cambia, file scritto in " + copy + "\n");
    auto expected = players(22, "15")[0];
    expected.cboVel = "16";
    EXPECT_EQ(linesOf(bytesOf("Copia.DAT"))[5], core::EncodePlayer("1", expected).line);

    // --force means replacing the file that was read, and standard input has none to replace. The
    // refusal is an error of use, and the check of names() below shows that no file called "-"
    // appeared.
    const auto replace = runCliWithInput({"adjust", "-", "Velocità+1", "--force"}, bytes);
    EXPECT_EQ(replace.code, kExitError);
    EXPECT_EQ(replace.err, "rivlo-dat: adjust: lo standard input non si può sostituire: indica -o FILE\nPer l'aiuto: "
                           "rivlo-dat adjust --help\n");
    EXPECT_EQ(names(), std::vector<std::string>{"Copia.DAT"});
}

TEST_F(LeagueFiles, AdjustSaysWhatRewritingAPlayerLosesAndLeavesAFileWithoutChangesAlone)
{
    // Two goalkeepers, so no player has the role Trequartista that the second run asks for. The
    // edit that follows adds 8, the value of bit 3, to the first number (-2140143616 + 8 =
    // -2140143608) and pads the line's name to p02.
    std::string bytes = teamBytes({"", "", "Tigri", ""}, players(2, "12", 2));
    // Bit 3 of the first number, which the window never writes.
    bytes.replace(bytes.find("p2=-2140143616"), 14, "p02=-2140143608");
    const std::string tigri = file("Tigri.DAT", bytes);
    const auto r = runCli({"adjust", tigri, "Velocità+1", "--players", "2", "--force"});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    EXPECT_EQ(r.out, tigri + ": giocatore 2 (\"G2\"): Velocità 12 → 13\n" + tigri +
                         ":7: avviso: il bit 3 del primo numero è acceso, ma non viene mai scritto: la riga riscritta "
                         "non lo tiene\n" +
                         tigri +
                         ":7: avviso: la riga cominciava con \"p02=\": riscritta comincia con \"p2=\", il numero del "
                         "suo posto\n" +
                         tigri + ": 1 giocatore cambia, file scritto\n");
    // Fifteen characters cover the name, the first number and its comma: the name has lost its
    // zero and the number is back to the value without bit 3.
    EXPECT_EQ(linesOf(bytesOf("Tigri.DAT"))[6].substr(0, 15), "p2=-2140143616,");

    // These are the bytes after the first run, against which the second run must leave the file
    // untouched.
    const std::string now = bytesOf("Tigri.DAT");
    // The role exists but nobody has it. An empty choice is not an error, and even with --force
    // the file is not saved again; the backup therefore still holds the bytes from before the
    // first run and not a copy of the current file.
    const auto none = runCli({"adjust", tigri, "Velocità+1", "--role", "Trequartista", "--force"});
    EXPECT_EQ(none.code, kExitSound);
    EXPECT_EQ(none.out, tigri + ": nessun giocatore cambia, file lasciato com'era\n");
    EXPECT_EQ(bytesOf("Tigri.DAT"), now);
    EXPECT_EQ(bytesOf("Tigri.DAT.bak"), bytes) << "no second backup";
}

TEST_F(LeagueFiles, AdjustRefusesWrongUseAndWritesNothing)
{
    const std::string before = teamBytes({"", "", "Tigri", ""}, players(22, "15"));
    const std::string tigri = file("Tigri.DAT", before);
    const std::string leoni = file("Leoni.DAT", before);
    // Shared by two cases that differ in their opening: Velocita, without its accent, is unknown,
    // while Altezza is a known field that is no rating. Both messages end with the full list of
    // what can be given.
    const std::string ratings = "Attacco, Accelerazione, Velocità, Dribbling, Resistenza, Equilibrio, Reazione, "
                                "Positivo, Curvare Tiri, Elevazione, Colpi di Testa, Tecnica, Passaggi, Precis. Tiro, "
                                "Potenza Tiro, Difesa, o tutte";
    const std::string list = ": si scrive come 1-11,15 (numeri da 1 a 23, separati da virgole)";
    // The arguments of a case are added after "adjust" and two sound files, so the fault under
    // test is the only thing wrong. The last message is a marker, because the real one contains a
    // path made from the temporary folder.
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"Velocità+x"},
         "il cambio \"Velocità+x\" vuole un numero intero dopo \"+\": si scrive come Velocità+1, "
         "Velocità-2 o Velocità=15"},
        {{"Velocità="},
         "il cambio \"Velocità=\" vuole un numero intero dopo \"=\": si scrive come Velocità+1, "
         "Velocità-2 o Velocità=15"},
        {{"Velocita+1"}, "valutazione sconosciuta \"Velocita\" (in \"Velocita+1\"); le valutazioni sono " + ratings},
        {{"Altezza+1"}, "\"Altezza\" non è una valutazione (in \"Altezza+1\"); le valutazioni sono " + ratings},
        {{"Velocità+1", "--role", "portiere"},
         "ruolo sconosciuto \"portiere\": i ruoli sono \"Portiere\", \"Terzino\", \"Difensore Centrale\", "
         "\"Centrocampista Difensivo\", \"Centrocampista Laterale\", \"Trequartista\", \"Attaccante Laterale\", "
         "\"Centravanti\", scritti così"},
        {{"Velocità+1", "--players", "3-1"}, "l'elenco di giocatori \"3-1\" ha \"3-1\", che va all'indietro" + list},
        {{"Velocità+1", "--players", "0"},
         "l'elenco di giocatori \"0\" ha \"0\", fuori dai numeri dei giocatori" + list},
        {{"Velocità+1", "--players", "24"},
         "l'elenco di giocatori \"24\" ha \"24\", fuori dai numeri dei giocatori" + list},
        {{"Velocità+1", "--players", "1,,2"}, "l'elenco di giocatori \"1,,2\" ha una parte vuota" + list},
        {{"Velocità+1", "--players", "a"}, "l'elenco di giocatori \"a\" ha \"a\", che non è un numero né N-M" + list},
        {{}, "indica almeno un cambio, come Velocità+1"},
        {{"Velocità+1", "-o", "x.DAT"}, "-o vale con un solo file di squadra; per più file si usa --force"},
        {{core::utf8FromPath(m_dir.path() / "." / "Tigri.DAT"), "Velocità+1"}, "__twice__"},
    };
    for (const auto& c : cases) {
        // Two files are given in each case, which is what makes -o x.DAT wrong use: one target
        // cannot take two teams.
        std::vector<std::string> args{"adjust", tigri, leoni};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // --force supplies the missing choice of where to write; without it the error could be
        // about that and not about the case. The -o case makes its own choice and goes without.
        if (std::find(c.args.begin(), c.args.end(), "-o") == c.args.end()) {
            args.push_back("--force");
        }
        const auto r = runCli(args);
        // A file given twice, here under two names.
        const std::string message =
            c.message == "__twice__" ? "il file \"" + c.args[0] + "\" è dato due volte" : c.message;
        EXPECT_EQ(r.code, kExitError) << message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "rivlo-dat: adjust: " + message + "\nPer l'aiuto: rivlo-dat adjust --help\n");
    }
    // With neither --force nor -o the command does not guess where to write, and asks for the
    // choice.
    const auto noMode = runCli({"adjust", tigri, "Velocità+1"});
    EXPECT_EQ(noMode.code, kExitError);
    EXPECT_NE(noMode.err.find("indica --force"), std::string::npos) << noMode.err;
    // Checked once after the whole table: no case may have left a backup, an x.DAT or a changed
    // byte behind.
    EXPECT_EQ(names(), (std::vector<std::string>{"Leoni.DAT", "Tigri.DAT"}));
    EXPECT_EQ(bytesOf("Tigri.DAT"), before);
    EXPECT_EQ(bytesOf("Leoni.DAT"), before);
}

TEST_F(LeagueFiles, AdjustWritesNoFileWhenAnyFileHasAProblem)
{
    const std::string sound = teamBytes({"", "", "Tigri", ""}, players(22, "15"));
    const std::string badLine = breakLine(teamBytes({"", "", "Leoni", ""}, players(22, "15")), 9);
    std::string lineEnds = sound;
    for (std::size_t at = lineEnds.find("\r\n"); at != std::string::npos; at = lineEnds.find("\r\n", at)) {
        lineEnds.erase(at, 1);
    }
    // The LF case counts 27 lines, 5 of header and 22 of players: the first is reported and the
    // other 26 are summed up in the same message. The last case yields two messages, which brings
    // in the plural "problemi".
    const struct
    {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        // The path is not known when the table is built, so the word FILE stands in until withPath
        // puts the real one in its place.
        std::string report; // FILE for the file
    } cases[] = {
        {"a selected line that cannot be read",
         badLine,
         {},
         "FILE:14: " + core::parsePlayerLine(linesOf(badLine)[13]).error() + "\n"},
        {"lines that do not end with CR LF",
         lineEnds,
         {},
         "FILE:1: la riga finisce con LF e non con CR LF (come altre 26 righe): l'editor del gioco legge righe che "
         "finiscono con CR LF\n"},
        {"not a team file",
         "ciao\r\n",
         {},
         "FILE: " + core::checkTeamLines({"ciao"})[0].message + "\nFILE:1: la prima riga dovrebbe essere \"[data]\"\n"},
    };
    for (const auto& c : cases) {
        // Both files are written afresh for each case. The sound one comes first on the command
        // line on purpose: a command that saved file by file would already have changed it before
        // meeting the bad one.
        const std::string tigri = file("Tigri.DAT", sound);
        const std::string other = file("Altra.DAT", c.bytes);
        const auto r = runCli({"adjust", tigri, other, "Velocità+1", "--force"});
        EXPECT_EQ(r.code, kExitProblems) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        const std::string report = withPath(c.report, other);
        // Each problem takes one line, so the number of line breaks in the report is the count
        // that the closing message must give.
        const auto count = static_cast<std::size_t>(std::count(report.begin(), report.end(), '\n'));
        EXPECT_EQ(r.err, report + "rivlo-dat: " + std::to_string(count) + (count == 1 ? " problema" : " problemi") +
                             ": nessun file scritto\n")
            << c.what;
        EXPECT_EQ(bytesOf("Tigri.DAT"), sound) << c.what;
        EXPECT_EQ(bytesOf("Altra.DAT"), c.bytes) << c.what;
        EXPECT_EQ(names(), (std::vector<std::string>{"Altra.DAT", "Tigri.DAT"})) << c.what;
    }
    // The line that cannot be read is no problem when the players chosen leave it out.
    const std::string other = file("Altra.DAT", badLine);
    // Players 1-8 stop short of the broken line of player 9, so it has no need to be read and the
    // command succeeds.
    EXPECT_EQ(runCli({"adjust", other, "Velocità+1", "--players", "1-8", "--force"}).code, kExitSound);
}

TEST_F(LeagueFiles, AdjustThatCannotWriteAFileWritesNone)
{
    const std::string before = teamBytes({"", "", "Tigri", ""}, players(22, "15"));
    const std::string tigri = file("Tigri.DAT", before);
    const std::string leoni = file("Leoni.DAT", before);
    // A folder under the name of the output file makes the save impossible without relying on
    // permissions, which would depend on the user running the tests.
    std::filesystem::create_directory(m_dir / "Cartella.DAT");

    // A folder in the place of the file is found before anything is written.
    const auto folder = runCli({"adjust", tigri, "Velocità+1", "-o", path("Cartella.DAT")});
    EXPECT_EQ(folder.code, kExitError);
    EXPECT_EQ(folder.out, "");
    EXPECT_TRUE(folder.err.starts_with("rivlo-dat: Impossibile salvare il file")) << folder.err;
    EXPECT_TRUE(folder.err.ends_with("nessun file scritto\n")) << folder.err;

    // A folder that does not exist is found by the save itself.
    const auto missing = runCli({"adjust", tigri, "Velocità+1", "-o", path("manca/x.DAT")});
    EXPECT_EQ(missing.code, kExitError);
    EXPECT_EQ(missing.out, "");
    EXPECT_TRUE(missing.err.starts_with("rivlo-dat: Impossibile salvare il file")) << missing.err;

    // The list also shows that a failed save leaves no temporary file and does not create the
    // missing folder.
    EXPECT_EQ(names(), (std::vector<std::string>{"Cartella.DAT", "Leoni.DAT", "Tigri.DAT"}));
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "Cartella.DAT"));
    EXPECT_EQ(bytesOf("Tigri.DAT"), before);
    EXPECT_EQ(bytesOf("Leoni.DAT"), before);
}

// --- show --summary ---------------------------------------------------------------------------

TEST_F(LeagueFiles, SummaryGivesALineATeamAndTheLeagueAverages)
{
    // 23 players rated 16 give 68 % in every group; 22 rated 12 give 0 % (12 × 22 / 22 = 12).
    const std::string tigri = file("Tigri.DAT", teamBytes({"", "12", "Tigri", "TIG"}, players(23, "16")));
    // The tab in the name is written out as U+0009, which makes "LeoniU+0009del Sud" 18 characters
    // long. That is the widest team name and sets the 18 used for the column below.
    const std::string leoni = file("Leoni.DAT", teamBytes({"", "7", "Leoni\tdel Sud", "LEO"}, players(22, "12")));
    // Three players are too few for the group values: the row shows dashes, and the team is left
    // out of the averages, which is why the last row says "2 squadre".
    const std::string few = file("Pochi.DAT", teamBytes({"", "", "Pochi", ""}, players(3, "19")));

    const auto r = runCli({"show", "--summary", tigri, leoni, few});
    EXPECT_EQ(r.code, kExitSound) << r.err;
    // Pads by characters and not by bytes, as a path may hold letters of more than one byte in
    // UTF-8. The text must not be longer than `width`, or the unsigned subtraction would wrap.
    const auto pad = [](const std::string& text, std::size_t width) {
        return text + std::string(width - core::characterCount(text), ' ');
    };
    // The three file names have the same length, so the path of one stands for them all; the label
    // of the last row can be wider when the folder's path is short.
    const std::size_t w = std::max(core::characterCount(tigri), core::characterCount("Media della lega"));
    const std::string values = "  Speed  Offense  Defence  Power  Tecnica  Media\n";
    // The 68 % agrees with 23 × 16 / 22 ≈ 16.73 placed between the limits 12 and 19: 4.73 / 7 ≈
    // 0.675. The league average is that of the two teams with values, (68 + 0) / 2 = 34.
    EXPECT_EQ(r.out, pad("File", w) + "  " + pad("Squadra", 18) + "  Abbreviazione  Numero  Giocatori" + values +
                         pad(tigri, w) + "  " + pad("Tigri", 18) +
                         "  TIG            12             23   68 %     68 %     68 %   68 %     68 %   68 %\n" +
                         pad(leoni, w) + "  LeoniU+0009del Sud" +
                         "  LEO            7              22    0 %      0 %      0 %    0 %      0 %    0 %\n" +
                         pad(few, w) + "  " + pad("Pochi", 18) +
                         "                                 3      -        -        -      -        -      -\n\n" +
                         pad("Media della lega", w) + "  " + pad("2 squadre", 18) +
                         "                                     34 %     34 %     34 %   34 %     34 %   34 %\n");

    // In the CSV the values are bare numbers without the percent sign, and a team without values
    // has empty cells where the table has dashes. With one team counted, the label turns to the
    // singular "1 squadra".
    const auto csv = runCli({"show", "--summary", "--csv", tigri, few});
    EXPECT_EQ(csv.code, kExitSound);
    EXPECT_EQ(csv.out, "File,Squadra,Abbreviazione,Numero,Giocatori,Speed,Offense,Defence,Power,Tecnica,Media\r\n" +
                           tigri + ",Tigri,TIG,12,23,68,68,68,68,68,68\r\n" + few +
                           ",Pochi,,,3,,,,,,\r\nMedia della lega,1 squadra,,,,68,68,68,68,68,68\r\n");

    // The user's texts are kept from being run as formulas (--safe says so too), unless --raw; the
    // numbers stay as they are.
    const std::string formula = file("F.DAT", teamBytes({"", "-1", "=Somma", "@A"}, players(23, "16")));
    const std::string header =
        "File,Squadra,Abbreviazione,Numero,Giocatori,Speed,Offense,Defence,Power,Tecnica,Media\r\n";
    const std::string league = "\r\nMedia della lega,1 squadra,,,,68,68,68,68,68,68\r\n";
    // The team number -1 gets the apostrophe as well: it is text the user typed, and a leading
    // minus can start a formula. The player count and the percentages are computed and stay plain.
    EXPECT_EQ(runCli({"show", "--summary", "--csv", formula}).out,
              header + formula + ",'=Somma,'@A,'-1,23,68,68,68,68,68,68" + league);
    EXPECT_EQ(runCli({"show", "--summary", "--csv", "--safe", formula}).out,
              runCli({"show", "--summary", "--csv", formula}).out);
    EXPECT_EQ(runCli({"show", "--summary", "--csv", "--raw", formula}).out,
              header + formula + ",=Somma,@A,-1,23,68,68,68,68,68,68" + league);
}

TEST_F(LeagueFiles, SummaryReportsWhatItCannotRead)
{
    const std::string bytes = breakLine(teamBytes({"", "", "Tigri", ""}, players(22, "15")), 9);
    const std::string bad = file("Tigri.DAT", bytes);
    const std::string notTeam = file("x.DAT", "ciao\r\n");
    // Three inputs with three kinds of trouble in one run: an unreadable player line, a file that
    // is no team and a missing file. Each is reported in the order given, and none stops the ones
    // after it.
    const auto r = runCli({"show", "--summary", bad, notTeam, path("manca.DAT")});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.err, bad + ":14: " + core::parsePlayerLine(linesOf(bytes)[13]).error() + "\n" + notTeam +
                         ": non è un file di squadra: non comincia con le cinque righe d'intestazione (vedi rivlo-dat "
                         "check)\n" +
                         runCli({"check", path("manca.DAT")}).err);
    // The team with the broken line keeps its row and its count of 22 players, but gets a dash for
    // its values, since an average over the other 21 would mislead.
    EXPECT_NE(r.out.find("22      -"), std::string::npos) << "the team without values: " << r.out;
    // Without the missing file the same two troubles give kExitProblems, so it is the file that
    // cannot be opened that raises the code to kExitError.
    EXPECT_EQ(runCli({"show", "--summary", bad, notTeam}).code, kExitProblems);
    EXPECT_EQ(runCli({"show", "--csv", bad}).code, kExitError) << "--csv goes with --summary";
}

// --- check across teams -----------------------------------------------------------------------

TEST_F(LeagueFiles, CheckWarnsAboutTwoTeamsThatClash)
{
    // The three teams share one value in each of three ways: number 12 with Leoni, the name with
    // Leoni in other capitals, and the abbreviation with Orsi in other capitals. The first header
    // value is empty in all three and must not count as a clash.
    const std::string tigri = file("Tigri.DAT", teamBytes({"", "12", "Tigri", "TIG"}, players(22, "15")));
    const std::string leoni = file("Leoni.DAT", teamBytes({"", "12", "TIGRI", "LEO"}, players(22, "15")));
    const std::string orsi = file("Orsi.DAT", teamBytes({"", "", "Orsi", "tig"}, players(22, "15")));

    // Checked one by one first, so that the warnings below can come only from comparing the files
    // with each other.
    for (const std::string& one : {tigri, leoni}) {
        const auto alone = runCli({"check", one});
        EXPECT_EQ(alone.code, kExitSound);
        EXPECT_EQ(alone.out, "") << "one file has no clash";
    }
    // A clash is told once, at the later file, and points back to the earlier one. The lines are
    // those of the header: 3 for the number, 4 for the name, 5 for the abbreviation. The other
    // team's text is added in brackets where the spelling differs, so not for "12".
    const std::string clashes =
        leoni + ":3: avviso: la squadra ha lo stesso numero di " + tigri + ": \"12\"\n" + leoni +
        ":4: avviso: la squadra ha lo stesso nome di " + tigri + ": \"TIGRI\" (\"Tigri\")\n" + orsi +
        ":5: avviso: la squadra ha la stessa abbreviazione di " + tigri + ": \"tig\" (\"TIG\")\n";
    const auto r = runCli({"check", tigri, leoni, orsi});
    EXPECT_EQ(r.code, kExitSound);
    EXPECT_EQ(r.out, clashes);
    // --strict changes the exit code and not the text: the same warnings now count as problems.
    const auto strict = runCli({"check", "--strict", tigri, leoni, orsi});
    EXPECT_EQ(strict.code, kExitProblems);
    EXPECT_EQ(strict.out, clashes);
    EXPECT_EQ(runCli({"check", tigri, tigri}).out, "") << "the same file twice";
    // The added "." makes a different path to the same file, so comparing the paths as text would
    // not be enough to see that a team is being checked against itself.
    EXPECT_EQ(runCli({"check", tigri, core::utf8FromPath(m_dir.path() / "." / "Tigri.DAT")}).out, "")
        << "the same file under two names";
    // Equal bytes in a file of its own are another matter: that is two teams with the same values.
    // The cut takes the path and the three characters ":3:", the place of the first warning.
    const std::string copy = file("Copia.DAT", bytesOf("Tigri.DAT"));
    EXPECT_EQ(runCli({"check", tigri, copy}).out.substr(0, copy.size() + 3), copy + ":3:") << "a copy clashes";
}

// --- help -------------------------------------------------------------------------------------

TEST(LeagueCommandsHelp, EachCommandExplainsItselfWithAnExampleWithinTheHelpWidth)
{
    // The first entry spells out its type so that the type of the list can be deduced from it. The
    // last one, --help without a command, asks for the help of the whole program.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"diff", "--help"},
                                                 {"adjust", "-h"},
                                                 {"show", "--help"},
                                                 {"check", "--help"},
                                                 {"--help"}}) {
        const auto r = runCli(args);
        EXPECT_EQ(r.code, kExitSound) << args.front();
        EXPECT_TRUE(r.out.starts_with("Uso: rivlo-dat")) << r.out;
        EXPECT_NE(r.out.find("Codici di uscita"), std::string::npos) << args.front();
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            // Characters are counted and not bytes, because the Italian text has accented letters
            // that take two bytes in UTF-8 and would make a line seem too long.
            EXPECT_LE(core::characterCount(line), 92U) << line;
        }
    }
    // The examples begin with their two spaces of indent, and three end with the line break, so
    // they must stand as whole lines; the one for adjust may go on after Velocità+1.
    for (const auto& [command, example] :
         std::vector<std::pair<std::string, std::string>>{{"diff", "  rivlo-dat diff vecchi/Tigri.DAT Tigri.DAT\n"},
                                                          {"adjust", "  rivlo-dat adjust Tigri.DAT Velocità+1"},
                                                          {"show", "  rivlo-dat show --summary *.DAT\n"},
                                                          {"check", "  rivlo-dat check Tigri.DAT Leoni.DAT\n"}}) {
        EXPECT_NE(runCli({command, "--help"}).out.find(example), std::string::npos) << command;
    }
    // adjust names every rating it takes and every role, from the field table.
    const std::string adjust = runCli({"adjust", "--help"}).out;
    // Walking the table means that a rating added to it later is asked of the help text without a
    // change here.
    for (const auto& info : core::playerFieldTable()) {
        if (core::isRatingColumn(info)) {
            EXPECT_NE(adjust.find(std::string(info.caption)), std::string::npos) << info.caption;
        }
    }
    EXPECT_NE(adjust.find("\"Attaccante Laterale\""), std::string::npos);
}

} // namespace
} // namespace rivlo::cli::testing
