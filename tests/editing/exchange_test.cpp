/*
 * Tests how player rows travel between the roster window and tab-separated text, and how the
 * roster changes by paste, move, undo, redo and file drop. Most tests type a team into a model
 * through a recording port, clear the recorded calls with take(), run one command, and then
 * compare the model, the calls or both. Since take() also empties the record, set-up calls left in
 * place would count as the tested command's. Expected results often come from a second model typed
 * by hand, so that paste and drop are held to the same outcome as Next and Open. The list puts
 * five header lines before the players, so player k stands at index 4 + k.
 */
#include "rivlo/core/player_columns.h"
#include "rivlo/core/ratings.h"
#include "rivlo/editing/exchange.h"
#include "rivlo/editing/history.h"
#include "team_fixture.h"
#include "test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace rivlo::editing {
namespace {

using namespace testing;
using Calls = std::vector<std::string>;

// State of a roster that can take no more: 28 lines are the five header lines plus 23 players.
constexpr RosterState kComplete{28, 23, false, true, true, true, true, true};

// The port is built from the path of the temporary directory. Members are initialised in the order
// they are declared, so the directory must stay above the port.
class Exchange : public ::testing::Test
{
protected:
    // A complete team typed in, the calls forgotten.
    void typeComplete()
    {
        typeTeam(model, port, 23);
        port.take();
    }
    // Writes the lines as a team file, in Windows-1252 and with CRLF after each one, the last
    // included.
    void writeTeam(const std::vector<std::string>& lines, const std::filesystem::path& file)
    {
        std::string bytes;
        for (const auto& line : lines) {
            // The conversion result is dereferenced unchecked, so the lines passed in must hold
            // only characters that Windows-1252 has.
            bytes += *core::toWindows1252(line) + "\r\n";
        }
        rivlo::testing::writeBytes(file, bytes);
    }

    rivlo::testing::TempDir program;
    WindowModel model;
    RecordingPort port{program.path()};
};

// The row of column names, tab-separated.
std::string namesRow()
{
    std::string row;
    for (const auto& name : core::playerColumnNames()) {
        // The tab goes before a name rather than after it, and an empty row marks the first name,
        // so no tab trails at the end.
        row += (row.empty() ? "" : "\t") + name;
    }
    return row + "\r\n";
}

// Player k of the samples as a copied row, numbered `number`.
std::string playerRow(std::size_t k, std::size_t number)
{
    auto fields = samplePlayer(k);
    // Fields the sample leaves unset are filled here, because a copied row shows the defaults
    // rather than blanks.
    core::fillDefaults(fields);
    // The number is separate from k so that a test can give a player a number that differs from
    // its place, such as 41 for the first one.
    std::string row = std::to_string(number);
    for (const auto* info : core::playerColumns()) {
        // Each column names its field by a member pointer, so the cells follow the order of
        // playerColumns(), the same one the names row relies on.
        row += "\t" + fields.*(info->text);
    }
    return row + "\r\n";
}

// Both ends are included, and each row is numbered by its own k: 3 and 5 give three rows, numbered
// 3, 4 and 5.
std::string playerRows(std::size_t first, std::size_t last)
{
    std::string rows;
    for (std::size_t k = first; k <= last; ++k) {
        rows += playerRow(k, k);
    }
    return rows;
}

// --- Copy ---------------------------------------------------------------------------------

TEST_F(Exchange, CopyGivesTheNamesRowAndEveryPlayerOrOnlyTheSelectedOne)
{
    typeComplete();
    EXPECT_EQ(copyRoster(model).text, namesRow() + playerRows(1, 23));

    // Index 8 is player 4, because the five header lines take indexes 0 to 4.
    model.selected = 5 + 3; // player 4
    EXPECT_EQ(copyRoster(model).text, namesRow() + playerRow(4, 4));
    model.selected = 2; // a header line: every player
    EXPECT_EQ(copyRoster(model).text, namesRow() + playerRows(1, 23));

    // The selection is still the header line, so the clipboard gets all 23 players as well.
    copyToClipboard(model, port);
    EXPECT_EQ(port.take(), Calls{"clipboard: " + namesRow() + playerRows(1, 23)});
}

TEST_F(Exchange, CopyQuotesACellWithATabAndLeavesOutUnreadableLines)
{
    typeTeam(model, port, 2);
    // The name follows the third comma, so the tab lands inside the name cell and would split it
    // in two if the copy did not quote it.
    model.listDat[5] = "p1=1,2,3,Tab\there";
    // Two players make seven lines, so this one gets index 7.
    model.listDat.push_back("p3=broken");
    port.take();
    const RosterCopy copy = copyRoster(model);
    EXPECT_EQ(copy.unreadable, std::vector<std::size_t>{7});
    // Row 0 is the names row and cell 0 the player's number, so this is the name of player 1.
    // Reading the text back proves that the quotes were undone.
    EXPECT_EQ(readTabRows(copy.text).at(1).cells.at(1), "Tab\there");
    // The names row and two players: the unreadable line leaves no row behind, not even an empty
    // one.
    EXPECT_EQ(readTabRows(copy.text).size(), 3U);

    copyToClipboard(model, port);
    const Calls calls = port.take();
    // The readable players still reach the clipboard, and the warning comes after that as a second
    // call.
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[1], warning("Attenzione: questa riga non è una riga di giocatore leggibile e non è stata "
                                "copiata:\nriga 8 dell'elenco (giocatore 3)"));
}

TEST_F(Exchange, CopyWithoutPlayersLeavesTheClipboardAlone)
{
    port.clipboard = "prima";
    copyToClipboard(model, port);
    // The first attempt ran on an untouched model, the next runs with the header typed but no
    // player. Neither may replace the clipboard with a bare names row.
    typeHeader(model);
    copyToClipboard(model, port);
    EXPECT_EQ(port.take(), Calls{});
    EXPECT_EQ(port.clipboard, "prima");
}

// --- Reading tab-separated text -----------------------------------------------------------

TEST(TabRows, AreReadAsSpreadsheetsCopyThem)
{
    struct Case
    {
        std::string_view text;
        std::vector<TabRow> rows;
    };
    // CRLF, LF and a lone CR each end a row, and a line end at the very end opens no further one.
    // A lone tab is two empty cells. In quotes, tabs and line breaks belong to the cell and a
    // doubled quote is one quote. A quote that is never closed is plain text. Row numbers count
    // rows, not lines of text: after a cell holding a line break, the next row is still 2.
    const Case cases[] = {
        {"a\tb\r\nc\td\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"a\tb\nc\td", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"a\rb\r", {{1, {"a"}}, {2, {"b"}}}},
        {"\t\n", {{1, {"", ""}}}},
        {"\"x\ty\"\t\"say \"\"hi\"\"\"\n2", {{1, {"x\ty", "say \"hi\""}}, {2, {"2"}}}},
        {"\"two\nlines\"\tz\nnext", {{1, {"two\nlines", "z"}}, {2, {"next"}}}},
        {"\"open\tq", {{1, {"\"open", "q"}}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readTabRows(c.text), c.rows) << c.text;
    }
}

// A row is read only when asked for, and keeps no more than kMaxTabRowCells cells: further empty
// cells are passed over, a text among them is told by its column.
TEST(TabRows, AreReadOneAtATimeAndKeepAtMostTheCellsLimit)
{
    std::string wide;
    for (std::size_t c = 1; c <= kMaxTabRowCells + 40; ++c) {
        // Only cells 1, 2 and the one 30 past the limit hold text. The row goes on for ten empty
        // cells after that, so the reader must notice text in the middle of what it passes over.
        wide += (c > 1 ? "\t" : "") + std::string(c == kMaxTabRowCells + 30 ? "oltre" : c <= 2 ? "x" : "");
    }
    // The third row is only tabs: limit + 10 tabs separate limit + 11 empty cells, so it too runs
    // past the limit but without any text there.
    const std::string text = "a\tb\n" + wide + "\n" + std::string(kMaxTabRowCells + 10, '\t') + "\nfine";
    core::DelimitedReader reader(text, kTabRows);
    EXPECT_EQ(reader.next(), (TabRow{1, {"a", "b"}, 0}));
    const auto second = reader.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->row, 2U);
    EXPECT_EQ(second->cells.size(), kMaxTabRowCells);
    EXPECT_EQ(second->cells.front(), "x");
    // The column is counted from 1 over the whole row, not from the limit.
    EXPECT_EQ(second->textBeyond, kMaxTabRowCells + 30);
    const auto third = reader.next();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->cells.size(), kMaxTabRowCells);
    EXPECT_EQ(third->textBeyond, 0U) << "empty cells beyond the limit are no text";
    // The rows that were too wide leave nothing behind: the next one starts clean, with its own
    // number and no text beyond.
    EXPECT_EQ(reader.next(), (TabRow{4, {"fine"}, 0}));
    EXPECT_EQ(reader.next(), std::nullopt);
}

// --- Paste --------------------------------------------------------------------------------

// Pasting rows ends as pressing Next once per row: the same model, and the last press's calls.
TEST_F(Exchange, PasteAddsThePlayersAsNextDoesRowByRow)
{
    struct Case
    {
        const char* what;
        std::size_t typedBefore;
        std::size_t first;
        std::size_t last;
        bool withNames;
    };
    // typedBefore is first - 1 in each case, so the pasted players continue exactly where the
    // typed ones stop and the result can be compared with a team typed up to last.
    const Case cases[] = {
        {"a whole team into an empty roster", 0, 1, 23, true},
        {"without the names row", 0, 1, 23, false},
        {"three players after two", 2, 3, 5, true},
        {"the 23rd player", 22, 23, 23, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowModel typed;
        RecordingPort typedPort{program.path()};
        typeTeam(typed, typedPort, c.last);
        WindowModel pasted;
        RecordingPort pastedPort{program.path()};
        typeTeam(pasted, pastedPort, c.typedBefore);
        // With nobody typed yet the header boxes are filled on their own, so that both models
        // start from the same header.
        if (c.typedBefore == 0) {
            typeHeader(pasted);
        }
        // The rows number the players as copied from elsewhere; the roster numbers them by place.
        std::string text = c.withNames ? namesRow() : "";
        for (std::size_t k = c.first; k <= c.last; ++k) {
            text += playerRow(k, k + 40);
        }

        WindowModel beforeLast;
        RecordingPort lastPort{program.path()};
        // Types all but the last player and forgets those calls, so that lastPort ends up with the
        // calls of one single Next. A paste of 23 rows has to match that, not 23 times as much.
        typeTeam(beforeLast, lastPort, c.last - 1);
        lastPort.take();
        typePlayer(beforeLast, lastPort, samplePlayer(c.last));

        pastedPort.take();
        EXPECT_TRUE(pasteRows(pasted, pastedPort, text));
        // One difference: a roster the paste completes shows its own team values.
        if (typed.listDat.size() == core::kCompleteLineCount) {
            showTeamValuesOf(typed);
        }
        EXPECT_EQ(pasted.listDat, typed.listDat);
        EXPECT_EQ(stateOf(pasted), stateOf(typed));
        EXPECT_TRUE(pasted == typed);
        EXPECT_EQ(pastedPort.take(), lastPort.take());
    }
}

TEST_F(Exchange, PastingACompleteTeamShowsTheCompletionMessageOnce)
{
    typeHeader(model);
    EXPECT_TRUE(pasteRows(model, port, namesRow() + playerRows(1, 23)));
    // One focus call and one message, although 23 players were added: the calls of the earlier
    // rows are not passed on.
    EXPECT_EQ(port.take(), (Calls{focus(Control::txtName), message(kMsgRosterComplete)}));
    EXPECT_EQ(stateOf(model), kComplete);
    EXPECT_EQ(model.listDat, teamLines(23));
}

TEST_F(Exchange, NamedColumnsMayComeInAnyOrderAndMissingOnesTakeTheDefaults)
{
    typeHeader(model);
    // The third row is a lone tab, two empty cells. It takes no place in the roster, so Bianchi
    // becomes player 2. There is no number column either: the place alone decides the number.
    EXPECT_TRUE(pasteRows(model, port, "Velocità\tNome\n17\tRossi\n\t\n18\tBianchi\n"));
    core::PlayerFields rossi;
    rossi.txtName = "Rossi";
    rossi.cboVel = "17";
    core::PlayerFields bianchi;
    bianchi.txtName = "Bianchi";
    bianchi.cboVel = "18";
    // Five header lines and two players.
    EXPECT_EQ(model.listDat.size(), 7U) << "the empty row is skipped";
    EXPECT_EQ(model.listDat[5], playerLine(1, rossi));
    EXPECT_EQ(model.listDat[6], playerLine(2, bianchi));
}

// A sheet's Media column gives the ratings by the role in the window's paste as in import.
TEST_F(Exchange, AMediaColumnGivesTheRatingsOfTheRole)
{
    typeHeader(model);
    EXPECT_TRUE(pasteRows(model, port, "Nome\tRuolo\tMedia\nRossi\tPortiere\t15\n"));
    core::PlayerFields rossi;
    rossi.txtName = "Rossi";
    rossi.cboRuolo = "Portiere";
    // The expected ratings come from the core function that turns a role's profile and an overall
    // of 15 into ratings. It can refuse, so its result is asserted before the fields are used.
    ASSERT_TRUE(core::setRatingsFromOverall(rossi, *core::profileOfRole("Portiere"), 15));
    // Pins one rating as a plain number, so that the test does not rest only on comparing the
    // function's result with itself.
    EXPECT_EQ(rossi.cboReaz, "18");
    ASSERT_EQ(model.listDat.size(), 6U);
    EXPECT_EQ(model.listDat[5], playerLine(1, rossi));
}

// Every refused paste: one message, and the model as it was.
TEST_F(Exchange, ARefusedPasteShowsOneMessageAndChangesNothing)
{
    const std::string sound = playerRow(1, 1);
    // The names row is row 1 and a sound player row 2, so the bad cells are reported in row 3. The
    // sound player must not be added either: a paste takes all rows or none.
    std::string wrongCells = namesRow() + sound;
    {
        auto fields = samplePlayer(2);
        fields.txtAlt = "300";
        fields.cboPiede = "sinistro";
        fields.txtName = "Nomelunghissimo";
        core::fillDefaults(fields);
        std::string row = "2";
        for (const auto* info : core::playerColumns()) {
            row += "\t" + fields.*(info->text);
        }
        wrongCells += row + "\r\n";
    }
    // The wording is taken from the core check, so this test fixes which cells are named and
    // where, not how each problem is phrased.
    const std::string altezza = core::cellProblem(core::fieldInfo(core::PlayerField::txtAlt), "300");
    const std::string piede = core::cellProblem(core::fieldInfo(core::PlayerField::cboPiede), "sinistro");
    const std::string nome = core::cellProblem(core::fieldInfo(core::PlayerField::txtName), "Nomelunghissimo");
    // Gives the column as the message counts it: from 1, with the player's number in front, so the
    // first entry of playerColumns() is column 2. The search compares addresses, which works
    // because the table points at the very objects fieldInfo() returns.
    const auto columnOf = [](core::PlayerField field) {
        const auto& columns = core::playerColumns();
        return std::to_string(std::find(columns.begin(), columns.end(), &core::fieldInfo(field)) - columns.begin() +
                              2); // after "Giocatore"
    };

    struct Case
    {
        const char* what;
        std::size_t typedBefore;
        std::string text;
        std::string message;
    };
    // The expected texts also cover the singular and plural forms, one cell against several and
    // one player against many. The room left is 23 less the players already there: after 21 it is
    // 2, in a complete roster 0. The first row is taken for column names only if it looks like
    // them; otherwise it is read as a player and its first cell must be a number.
    const Case cases[] = {
        {"empty clipboard", 0, "", std::string(kMsgNoPlayerRows)},
        {"plain text", 0, "una lista\ndella spesa\n", std::string(kMsgNoPlayerRows)},
        {"names row alone", 0, namesRow(), std::string(kMsgNoPlayerRows)},
        {"wrong cells", 0, wrongCells,
         "Nessun giocatore incollato: alcune celle non vanno bene.\nRiga 3, colonna 2: " + nome +
             ".\nRiga 3, colonna " + columnOf(core::PlayerField::txtAlt) + ": " + altezza + ".\nRiga 3, colonna " +
             columnOf(core::PlayerField::cboPiede) + ": " + piede + "."},
        {"unknown column", 0, "Nome\tColore\nRossi\tblu\n",
         "Nessun giocatore incollato: una cella non va bene.\nRiga 1, colonna 2: colonna sconosciuta \"Colore\": "
         "le colonne sono quelle che scrive rivlo-dat export."},
        {"other names without the names row", 0, "Name\tHeight\nRossi\t180\n",
         "Nessun giocatore incollato: alcune celle non vanno bene.\nRiga 1, colonna 1: \"Name\" non è il numero di "
         "un giocatore: senza la riga dei nomi delle colonne, le colonne sono quelle che scrive rivlo-dat export, e "
         "la prima è \"Giocatore\".\nRiga 2, colonna 1: \"Rossi\" non è il numero di un giocatore: senza la riga "
         "dei nomi delle colonne, le colonne sono quelle che scrive rivlo-dat export, e la prima è \"Giocatore\"."},
        {"too many for an empty roster", 0, namesRow() + playerRows(1, 23) + playerRow(1, 24),
         "Nessun giocatore incollato: negli appunti ci sono 24 giocatori, ma l'elenco ne può prendere ancora 23 (al "
         "massimo 23 giocatori)."},
        {"too many after 21", 21, namesRow() + playerRows(1, 3),
         "Nessun giocatore incollato: negli appunti ci sono 3 giocatori, ma l'elenco ne può prendere ancora 2 (al "
         "massimo 23 giocatori)."},
        {"a complete roster", 23, sound,
         "Nessun giocatore incollato: negli appunti c'è 1 giocatore, ma l'elenco ne può prendere ancora 0 (al "
         "massimo 23 giocatori)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowModel m;
        RecordingPort p{program.path()};
        typeHeader(m);
        typeTeam(m, p, c.typedBefore);
        p.take();
        const WindowModel before = m;
        EXPECT_FALSE(pasteRows(m, p, c.text));
        EXPECT_EQ(p.take(), Calls{warning(c.message)});
        EXPECT_TRUE(m == before);
        // The lists are compared once more on their own, because a failure here prints both of
        // them, while the check above would only print false.
        EXPECT_EQ(m.listDat, before.listDat);
    }
}

// A clipboard beyond what an import reads is refused by its size, before a row of it is read and
// without its text being copied out of the clipboard: one message, nothing changed.
TEST_F(Exchange, AClipboardLargerThanAnImportIsRefusedWithOneMessage)
{
    typeHeader(model);
    typeTeam(model, port, 3);
    port.take();
    const WindowModel before = model;

    // 50 MiB of line ends, far over the limit. It holds no player, so the message shows that the
    // size is judged first; otherwise it would say that there are no player rows.
    port.clipboard = std::string(50U << 20U, '\n');
    EXPECT_FALSE(pasteThroughClipboard(model, port));
    EXPECT_EQ(port.take(), Calls{warning(kMsgPasteTooLarge)});
    EXPECT_TRUE(model == before);

    // The limit is the one of rivlo-dat import: a text one byte over it is refused, whatever it holds.
    std::string text = namesRow() + playerRow(4, 4);
    // Pads the text with line ends to exactly one byte over the limit. The subtraction is
    // unsigned, so the rows before it must be shorter than the limit.
    text.append(kMaxPasteBytes + 1 - text.size(), '\n');
    EXPECT_FALSE(pasteRows(model, port, text));
    EXPECT_EQ(port.take(), Calls{warning(kMsgPasteTooLarge)});
    EXPECT_TRUE(model == before);

    // One byte less is read, row by row: a megabyte of empty rows is passed over.
    text.pop_back();
    EXPECT_TRUE(pasteRows(model, port, text));
    // The text now has exactly the largest size allowed. Its one player is added as the fourth and
    // the line ends after it add nothing.
    EXPECT_EQ(model.listDat.size(), before.listDat.size() + 1);
    EXPECT_EQ(model.listDat.back(), teamLines(4).back());
}

// A huge cell, name or column name is quoted by its first 40 characters: the message stays small.
TEST_F(Exchange, AMessageAboutAHugeCellQuotesItsStartOnly)
{
    // The 100 bytes left free hold the other cells of each case, 18 bytes at most, so the paste is
    // refused for its cell and not for its size.
    const std::string huge(kMaxPasteBytes - 100, 'N'); // as long as a paste can be
    // The ellipsis stands inside the quotes and marks the cut.
    const std::string quotedStart = "\"" + std::string(40, 'N') + "…\"";
    struct Case
    {
        const char* what;
        std::string text;
    };
    // Each case leads the huge text into a different message. The third has no names row, so its
    // first cell is read as a player's number.
    const Case cases[] = {
        {"a name", "Nome\tAltezza\n" + huge + "\t180\n"},
        {"a column name", "Nome\t" + huge + "\nRossi\t180\n"},
        {"a player number", huge + "\tRossi\n"},
        {"a cell without a column name", "Nome\t\nRossi\t" + huge + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        typeHeader(model);
        const WindowModel before = model;
        EXPECT_FALSE(pasteRows(model, port, c.text));
        const Calls calls = port.take();
        ASSERT_EQ(calls.size(), 1U);
        // Counted in bytes, for the whole recorded call and not just the quoted part.
        EXPECT_LT(calls[0].size(), 1000U) << calls[0].substr(0, 1000);
        EXPECT_NE(calls[0].find(quotedStart), std::string::npos) << calls[0];
        EXPECT_TRUE(model == before);
    }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__, so the test
// below checks both. The two conditions are nested because a compiler without __has_feature could
// not parse its use on the same line as the defined() check.
#define RIVLO_ADDRESS_SANITIZER 1
#endif
#endif
// A memory limit leaves the address sanitizer's shadow memory no room.
// Linux only: a child process under an address-space limit.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(RIVLO_ADDRESS_SANITIZER)
// Under a memory limit a huge clipboard is refused and a megabyte of rows read within a few
// megabytes: what a paste holds follows what it keeps, not what it was offered. Run in a child
// process, so that the limit holds for the paste alone.
TEST_F(Exchange, PastingHugeTextStaysWithinAFewMegabytes)
{
    typeHeader(model);
    typeTeam(model, port, 3);
    port.take();
    port.clipboard = std::string(50U << 20U, '\n'); // made before the limit
    // Exactly the largest size allowed, so this text passes the size check and is really read, row
    // after empty row.
    const std::string newlines(kMaxPasteBytes, '\n');
    std::string oneWideRow = namesRow();
    // Adds two-byte cells for as long as another one fits, which makes a single row with far more
    // cells than a reader keeps.
    while (oneWideRow.size() + 2 <= kMaxPasteBytes) {
        oneWideRow += "x\t";
    }

    // The texts are built before the fork, so the child inherits them and they count as memory in
    // use before the limit is set. What the child does to the model does not reach the parent.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        rlimit limit{};
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        std::size_t pages = 0;
        // The first number in statm is the size of the whole address space, counted in pages.
        std::ifstream("/proc/self/statm") >> pages;
        // Allows 48 MiB on top of what is mapped now. That is less than the 50 MiB clipboard, so a
        // single copy of that text would already fail.
        limit.rlim_cur = limit.rlim_max = pages * static_cast<std::size_t>(pageSize) + (48U << 20U);
        // Exit status 3 tells a limit that could not be set from a paste that went wrong, which
        // gives 1. _exit ends the child at once, without running the exit handlers it inherited
        // from the test program.
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            ::_exit(3);
        }
        const WindowModel before = model;
        // && runs left to right, so each paste is made before its calls are taken, and after a
        // first failure the remaining pastes are skipped.
        bool sound = !pasteThroughClipboard(model, port) && port.take() == Calls{warning(kMsgPasteTooLarge)};
        sound = sound && !pasteRows(model, port, newlines) && port.take() == Calls{warning(kMsgNoPlayerRows)};
        sound = sound && !pasteRows(model, port, oneWideRow) && port.take().size() == 1;
        ::_exit(sound && model == before ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the paste ended the process (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST_F(Exchange, AHeaderBoxTheFileCannotHoldRefusesThePasteAsNextDoes)
{
    typeHeader(model);
    model.txtSquadra = "Tigri€"; // € is in Windows-1252; ☃ is not
    model.txtIntro = "☃";
    // The copy carries the same header, so pressing Next on it records the refusal that the paste
    // has to repeat, once and not once per row.
    WindowModel next = model;
    RecordingPort nextPort{program.path()};
    next.player = samplePlayer(1);
    cmdNext_Click(next, nextPort);

    const WindowModel before = model;
    EXPECT_FALSE(pasteRows(model, port, namesRow() + playerRows(1, 2)));
    EXPECT_EQ(port.take(), nextPort.take());
    EXPECT_TRUE(model == before);
}

TEST_F(Exchange, CopyNewPasteSaveGivesTheSameBytes)
{
    typeComplete();
    cmdSave_Click(model, port);
    const std::string saved = rivlo::testing::readBytes(program / "Tigri.DAT");
    copyToClipboard(model, port);
    // New empties the header boxes and the clipboard holds only players, so the header is kept
    // here and put back by hand.
    const std::string header[] = {model.txtIntro, model.txtID, model.txtSquadra, model.txtAbbr};
    cmdNew_Click(model, port);
    model.txtIntro = header[0];
    model.txtID = header[1];
    model.txtSquadra = header[2];
    model.txtAbbr = header[3];
    // Without this the last check could read the file of the first save and pass even if the
    // second save wrote nothing.
    std::filesystem::remove(program / "Tigri.DAT");
    EXPECT_TRUE(pasteThroughClipboard(model, port));
    cmdSave_Click(model, port);
    EXPECT_EQ(rivlo::testing::readBytes(program / "Tigri.DAT"), saved);
}

// A name a spreadsheet would run as a formula is copied with the "'" that makes it text, as export
// writes it; pasted back, every name is as it was, one that really starts with "'" included.
TEST_F(Exchange, CopyProtectsNamesFromFormulasAndPasteTakesThatOffAgain)
{
    typeTeam(model, port, 5);
    const std::vector<std::string> names{"=SOMMA(A1)", "-Neri", "'=x", "'Albert", "@Bianchi"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string& line = model.listDat[5 + i];
        std::size_t nameAt = 0;
        // Steps past three commas to the start of the name. The name runs to the end of the line,
        // so cutting there and appending the new one loses no other field.
        for (int comma = 0; comma < 3; ++comma) {
            nameAt = line.find(',', nameAt) + 1;
        }
        line = line.substr(0, nameAt) + names[i];
    }
    const std::vector<std::string> lines = model.listDat;
    port.take();
    const auto rows = readTabRows(copyRoster(model).text);
    ASSERT_EQ(rows.size(), 6U);
    // A name starting with =, - or @ gets one quote in front. So does '=x, because pasting would
    // otherwise take its own quote off. 'Albert stays as it is: no formula sign follows its quote,
    // so nothing is added or removed.
    const std::vector<std::string> copied{"'=SOMMA(A1)", "'-Neri", "''=x", "'Albert", "'@Bianchi"};
    for (std::size_t i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(rows[1 + i].cells.at(1), copied[i]);
        EXPECT_EQ(rows[1 + i].cells.at(0), std::to_string(i + 1)) << "the player's number is no text cell";
    }

    const std::string text = copyRoster(model).text;
    cmdNew_Click(model, port);
    // New emptied the header too, and the lines compared below include it.
    typeHeader(model);
    ASSERT_TRUE(pasteRows(model, port, text));
    EXPECT_EQ(model.listDat, lines);
}

// The five bars and percentages the frame shows.
std::vector<std::string> shownValues(const WindowModel& model)
{
    // Joins each bar's number with its label and adds whether the labels are visible, so one
    // comparison covers the whole frame.
    std::vector<std::string> values;
    for (const auto& row : teamValueRows()) {
        values.push_back(std::to_string(model.*(row.barValue)) + " " + model.*(row.labelText));
    }
    values.push_back(model.percentLabelsVisible ? "shown" : "hidden");
    return values;
}

// Open a complete team, press New and paste a whole other team: the frame shows the pasted team's
// values, those Calcola Valori then computes, not the team opened before. Next keeps the values
// shown before, as the frame always has.
TEST_F(Exchange, APasteThatCompletesTheRosterShowsItsOwnValues)
{
    // The same players with every skill group set to 19, which gives team values that differ from
    // those of the plain samples.
    const auto allNineteen = [](std::size_t k) {
        auto fields = samplePlayer(k);
        for (const auto& group : core::skillGroupTable()) {
            fields.*(core::fieldInfo(group.field).text) = "19";
        }
        return fields;
    };
    writeTeam(teamLines(23, allNineteen), program / "T1.DAT");
    openTeamFile(model, port, program / "T1.DAT");
    const auto opened = shownValues(model);
    // New leaves the opened team's values in the frame, as the end of this test shows. The paste
    // therefore has to replace them itself.
    cmdNew_Click(model, port);
    typeHeader(model);
    port.take();

    ASSERT_TRUE(pasteRows(model, port, namesRow() + playerRows(1, 23)));
    EXPECT_EQ(port.take(), (Calls{focus(Control::txtName), message(kMsgRosterComplete)})) << "as after Next";
    const auto pasted = shownValues(model);
    EXPECT_NE(pasted, opened);
    // The button is pressed on a copy, so that the model under test still shows what the paste
    // alone put there.
    WindowModel computed = model;
    cmdValori_Click(computed, port);
    EXPECT_EQ(pasted, shownValues(computed));
    EXPECT_EQ(model.lblPos, 23) << "the paste selects and shows no line";
    EXPECT_EQ(model.selected, -1);

    // A paste of the last player of 22 completes the roster too.
    cmdNew_Click(model, port);
    typeTeam(model, port, 22);
    port.take();
    ASSERT_TRUE(pasteRows(model, port, playerRow(23, 23)));
    EXPECT_EQ(shownValues(model), pasted);

    // Over a line that cannot be read no value is shown, rather than the earlier team's.
    openTeamFile(model, port, program / "T1.DAT");
    cmdNew_Click(model, port);
    typeTeam(model, port, 22);
    // Index 10 is player 6. The line still counts towards the 28, so the paste completes the
    // roster although the values cannot be computed.
    model.listDat[10] = "p6=broken";
    port.take();
    ASSERT_TRUE(pasteRows(model, port, playerRow(23, 23)));
    for (const auto& row : teamValueRows()) {
        EXPECT_EQ(model.*(row.barValue), kEmptyBarValue) << row.bar;
    }
    EXPECT_FALSE(model.percentLabelsVisible);

    // Next keeps what the frame showed.
    openTeamFile(model, port, program / "T1.DAT");
    cmdNew_Click(model, port);
    typeTeam(model, port, 23);
    EXPECT_EQ(shownValues(model), opened);
}

// --- Moving a player ----------------------------------------------------------------------

TEST_F(Exchange, MovingSwapsThePlayersAndEachLineKeepsItsNumber)
{
    typeComplete();
    const auto lines = model.listDat;
    selectLine(model, port, 9); // p5
    port.take();
    EXPECT_TRUE(movePlayer(model, port, -1));
    // Only the part from the equals sign on changes places: the content of p5 now stands behind
    // p4, and the reverse.
    EXPECT_EQ(model.listDat[8], "p4" + lines[9].substr(lines[9].find('=')));
    EXPECT_EQ(model.listDat[9], "p5" + lines[8].substr(lines[8].find('=')));
    // The selection goes along with the player, so a second move carries on with the same one. The
    // fields keep showing player 5 of the samples, now at position 4.
    EXPECT_EQ(model.selected, 8);
    EXPECT_EQ(model.lblPos, 4);
    EXPECT_EQ(model.player.txtName, samplePlayer(5).txtName);
    EXPECT_EQ(port.take(), Calls{});

    EXPECT_TRUE(movePlayer(model, port, +1));
    EXPECT_EQ(model.listDat, lines);
    EXPECT_EQ(model.selected, 9);
}

TEST_F(Exchange, AMoveEnablesSaveAndTheMovedTeamSavesAsIfTypedInThatOrder)
{
    typeTeam(model, port, 22);
    // 22 players after five header lines end at index 26.
    selectLine(model, port, 26); // the last of 22
    EXPECT_FALSE(model.cmdSaveEnabled);
    EXPECT_TRUE(movePlayer(model, port, -1));
    EXPECT_TRUE(model.cmdSaveEnabled);

    WindowModel typed;
    RecordingPort typedPort{program.path()};
    // The move swapped the last two, so the same team is typed as 1 to 20, then 22, then 21.
    typeTeam(typed, typedPort, 20);
    typePlayer(typed, typedPort, samplePlayer(22));
    typePlayer(typed, typedPort, samplePlayer(21));
    EXPECT_EQ(model.listDat, typed.listDat);
}

TEST_F(Exchange, NothingMovesWithoutASelectedPlayerOrPastTheEnds)
{
    typeComplete();
    const auto lines = model.listDat;
    struct Case
    {
        int selected;
        int delta;
    };
    // In turn: no selection, two header lines, the first player moved up and the last moved down.
    // Index 4 matters most, since the line after it is a player.
    for (const Case c : {Case{-1, 1}, Case{2, 1}, Case{4, 1}, Case{5, -1}, Case{27, 1}}) {
        model.selected = c.selected;
        EXPECT_FALSE(movePlayer(model, port, c.delta)) << c.selected << " " << c.delta;
        EXPECT_EQ(model.listDat, lines);
        EXPECT_EQ(model.selected, c.selected);
    }
    // Breaks the line of player 2, the neighbour that player 1 would have to change places with.
    model.listDat[6] = "rotta";
    model.selected = 5;
    EXPECT_FALSE(movePlayer(model, port, 1)) << "a line that is no player line stays";
    EXPECT_EQ(port.take(), Calls{});
}

// --- Undo ---------------------------------------------------------------------------------

TEST_F(Exchange, UndoAndRedoWalkBackAndForthThroughTheChanges)
{
    // What the window showed just before each change, and after the last.
    std::vector<WindowModel> before;
    typeHeader(model);
    for (std::size_t k = 1; k <= 3; ++k) {
        model.player = samplePlayer(k);
        // Taken after the fields are filled and before Next, because undo must bring back the
        // player still waiting in the fields and not just the list.
        before.push_back(withoutHistory(model));
        recordChange(model, [&] { cmdNext_Click(model, port); });
    }
    before.push_back(withoutHistory(model));
    recordChange(model, [&] { cmdNew_Click(model, port); });
    const WindowModel last = withoutHistory(model);
    // Three presses of Next and one New.
    EXPECT_EQ(model.history.undoSteps(), 4U);
    port.take();

    // Counts down without an unsigned index going below zero: the test compares first and
    // decrements after, so the body sees 3, 2, 1 and 0.
    for (std::size_t i = before.size(); i-- > 0;) {
        ASSERT_TRUE(undoRoster(model));
        EXPECT_EQ(model.listDat, before[i].listDat);
        EXPECT_EQ(stateOf(model), stateOf(before[i]));
        EXPECT_TRUE(model == before[i]) << "header boxes, fields, counter and states too";
    }
    EXPECT_EQ(model.txtSquadra, "Tigri");
    EXPECT_EQ(model.player, samplePlayer(1)) << "the player Next took is back in the fields";
    EXPECT_FALSE(undoRoster(model));
    EXPECT_TRUE(model == before[0]);

    // Starts at 1 because the model already shows before[0]. The state after the last change is
    // not in the vector and is checked separately below.
    for (std::size_t i = 1; i < before.size(); ++i) {
        ASSERT_TRUE(redoRoster(model));
        EXPECT_TRUE(model == before[i]);
    }
    ASSERT_TRUE(redoRoster(model));
    EXPECT_TRUE(model == last);
    EXPECT_FALSE(redoRoster(model));
    EXPECT_EQ(port.take(), Calls{}) << "undo and redo show nothing and move no focus";
}

TEST_F(Exchange, AChangeAfterAnUndoDropsTheRedoAndARefusedCommandKeepsNoStep)
{
    typeHeader(model);
    model.player = samplePlayer(1);
    recordChange(model, [&] { cmdNext_Click(model, port); });
    ASSERT_TRUE(undoRoster(model));
    EXPECT_EQ(model.history.redoSteps(), 1U);
    // A height of 999 makes Next refuse. Since the roster stays as it was, the redo step must
    // survive too; only a change that takes effect drops it.
    model.player.txtAlt = "999";
    recordChange(model, [&] { cmdNext_Click(model, port); });
    EXPECT_EQ(model.history.undoSteps(), 0U) << "a refused Next changes nothing";
    EXPECT_EQ(model.history.redoSteps(), 1U);
    model.player = samplePlayer(2);
    recordChange(model, [&] { cmdNext_Click(model, port); });
    EXPECT_EQ(model.history.redoSteps(), 0U);
    EXPECT_FALSE(redoRoster(model));
}

TEST_F(Exchange, UndoKeepsTheNewestStepsWellPastFifty)
{
    typeComplete();
    selectLine(model, port, 5);
    const auto start = model.listDat;
    // Moves the first player down and up in turn, so each round changes the list. The count must
    // stay above kSteps, or the history would never have to drop its oldest steps.
    for (int i = 0; i < 130; ++i) {
        recordChange(model, [&] { movePlayer(model, port, i % 2 == 0 ? 1 : -1); });
    }
    EXPECT_EQ(model.history.undoSteps(), RosterHistory::kSteps);
    std::size_t undone = 0;
    while (undoRoster(model)) {
        ++undone;
    }
    EXPECT_EQ(undone, RosterHistory::kSteps);
    // All 130 moves together leave the list as it started, and undoing an even number of them does
    // so too. An odd kSteps would end one swap away from the start.
    EXPECT_EQ(model.listDat, start) << "an even number of moves back";
}

TEST_F(Exchange, UndoBringsBackARosterThatAnOpenOrAPasteReplaced)
{
    typeComplete();
    const WindowModel typed = withoutHistory(model);
    writeTeam(teamLines(22), program / "Altra.DAT");
    // Opening the file and the paste after it are two separate steps, so the first undo returns to
    // the opened 22 players and the second to the typed team.
    recordChange(model, [&] { openDroppedFile(model, port, program / "Altra.DAT"); });
    EXPECT_EQ(model.listDat.size(), 27U);
    recordChange(model, [&] { pasteRows(model, port, playerRow(23, 23)); });
    EXPECT_EQ(model.listDat.size(), 28U);
    ASSERT_TRUE(undoRoster(model));
    EXPECT_EQ(model.listDat.size(), 27U);
    EXPECT_TRUE(model.AdvancePending);
    ASSERT_TRUE(undoRoster(model));
    EXPECT_TRUE(model == typed);
}

// --- Dropping a file ----------------------------------------------------------------------

TEST_F(Exchange, ADroppedFileOpensAsOpenDoesWithItChosen)
{
    writeTeam(teamLines(22), program / "Squadra.DAT");
    WindowModel opened;
    RecordingPort openPort{program.path()};
    openPort.fileToOpen = program / "Squadra.DAT";
    openThroughDialog(opened, openPort);
    Calls expected = openPort.take();
    // The drop asks for no file, so the dialog call at the front is removed and the remaining
    // calls must match in order.
    expected.erase(expected.begin()); // the dialog

    openDroppedFile(model, port, program / "Squadra.DAT");
    EXPECT_TRUE(model == opened);
    EXPECT_EQ(port.take(), expected);
}

TEST(DroppedFiles, OnlyTeamFilesAreTaken)
{
    // Only the last extension counts, in upper or lower case and with or without folders in front.
    // A name that is just DAT has no extension and is not taken.
    EXPECT_TRUE(isTeamFileName("Tigri.DAT"));
    EXPECT_TRUE(isTeamFileName("/a/b/tigri.dat"));
    EXPECT_TRUE(isTeamFileName("x.Dat"));
    EXPECT_FALSE(isTeamFileName("Tigri.DAT.bak"));
    EXPECT_FALSE(isTeamFileName("Tigri.csv"));
    EXPECT_FALSE(isTeamFileName("DAT"));
}

} // namespace
} // namespace rivlo::editing
