// Copying players to the clipboard and pasting them back, moving a player, dropped files.

#include "rivlo/editing/exchange.h"

#include "rivlo/core/path_text.h"
#include "rivlo/core/player_columns.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"
#include "rivlo/editing/commands.h"

#include <algorithm>
#include <optional>

namespace rivlo::editing {

namespace {

// Sizes are unsigned, so the comparison comes first: a list shorter than the header lines, such as
// the empty one after New, gives 0 instead of wrapping round to a huge count.
std::size_t playerLineCount(const WindowModel& model)
{
    return model.listDat.size() > core::kHeaderLineCount ? model.listDat.size() - core::kHeaderLineCount : 0;
}

// Keeps what the Next presses of a paste show and where they move the focus, for the caller to
// pass on to the window: only the last press's calls reach it, as they came.
class PastePort final : public WindowPort
{
public:
    explicit PastePort(WindowPort& window) : m_window(window) {}

    void showMessage(std::string_view text, MessageIcon icon) override
    {
        // The text is copied because the view may point at a string that is gone by the time
        // pass() runs.
        m_calls.push_back({std::string(text), icon, std::nullopt});
    }
    void setFocus(Control control) override { m_calls.push_back({{}, MessageIcon::None, control}); }
    // These two go straight to the window and are not kept, so forget() cannot take them back.
    std::filesystem::path teamFolder() override { return m_window.teamFolder(); }
    void setClipboardText(std::string_view text) override { m_window.setClipboardText(text); }

    // Forgets the calls kept so far.
    void forget() { m_calls.clear(); }

    // Passes the calls kept on to the window, in order.
    void pass()
    {
        // The order matters: a focus move asked for after a message must reach the window after
        // that message was closed.
        for (const Call& call : m_calls) {
            if (call.focus) {
                m_window.setFocus(*call.focus);
            } else {
                m_window.showMessage(call.text, call.icon);
            }
        }
        m_calls.clear();
    }

private:
    // One kept call. With `focus` set it is a setFocus() and the text and icon mean nothing;
    // without it, it is a showMessage().
    struct Call
    {
        std::string text;
        MessageIcon icon;
        std::optional<Control> focus;
    };

    WindowPort& m_window;
    std::vector<Call> m_calls;
};

// One fault found in the pasted text. Row and column both count from 1 and are printed as they
// stand; the row is the reader's own number, so blank rows passed over still count.
struct RowProblem
{
    std::size_t row;
    std::size_t column;
    std::string message;
};

std::string pasteProblemsMessage(const std::vector<RowProblem>& problems)
{
    std::string text = "Nessun giocatore incollato: ";
    text += problems.size() == 1 ? "una cella non va bene." : "alcune celle non vanno bene.";
    // With 23 problems, 20 are listed and the last line says 3 more; with 21 that line takes the
    // singular.
    const std::size_t shown = std::min(problems.size(), kPasteProblemsShown);
    for (std::size_t i = 0; i < shown; ++i) {
        const RowProblem& p = problems[i];
        text += "\nRiga " + std::to_string(p.row) + ", colonna " + std::to_string(p.column) + ": " + p.message + ".";
    }
    if (problems.size() > shown) {
        const std::size_t more = problems.size() - shown;
        text += "\n... e " + std::to_string(more) + (more == 1 ? " altro problema." : " altri problemi.");
    }
    return text;
}

// Looks at the digits without converting them, so a very long number cannot overflow. A sign, a
// space or an empty text is refused.
bool isWholeNumber(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

} // namespace

RosterCopy copyRoster(const WindowModel& model)
{
    RosterCopy copy;
    std::size_t first = core::kHeaderLineCount;
    std::size_t end = model.listDat.size();
    // A selected header line does not narrow the range, so all players are copied then. When the
    // list ends before the first player line, the loop below does not run.
    if (const auto selected = selectedIndex(model); selected && *selected >= core::kHeaderLineCount) {
        first = *selected;
        end = *selected + 1;
    }
    // The rows as spreadsheets copy them: a cell in double quotes when it holds a tab, a quote or a
    // line break.
    const core::DelimitedWriter writer('\t', core::EdgeSpaces::AsTheyStand);
    std::string rows;
    for (std::size_t i = first; i < end; ++i) {
        const auto parsed = core::parsePlayerLine(model.listDat[i]);
        if (!parsed) {
            copy.unreadable.push_back(i);
            continue;
        }
        auto fields = core::DecodePlayer(parsed->numbers).fields;
        // The name comes from the line itself, not from the decoded numbers, and is assigned
        // directly rather than through setText(), which would cut it to the typing limit.
        fields.txtName = std::string(parsed->name);
        // The player's number is its place in the roster, as export writes it.
        std::vector<std::string> cells{std::to_string(i - core::kHeaderLineCount + 1)};
        for (const auto* info : core::playerColumns()) {
            cells.push_back(fields.*(info->text));
        }
        writer.appendRecord(rows, cells);
    }
    // The names are added only once a player row exists. Were they written first, a roster without
    // readable players would give a text that is not empty, and copyToClipboard() would replace
    // the clipboard with it.
    if (!rows.empty()) {
        copy.text = writer.record(core::playerColumnNames()) + rows;
    }
    return copy;
}

void copyToClipboard(const WindowModel& model, WindowPort& port)
{
    const RosterCopy copy = copyRoster(model);
    if (!copy.text.empty()) {
        port.setClipboardText(copy.text);
    }
    // Independent of the copy above: when only some lines can be read, their rows are already on
    // the clipboard while this message names the others.
    if (!copy.unreadable.empty()) {
        std::string text = copy.unreadable.size() == 1
                               ? "Attenzione: questa riga non è una riga di giocatore leggibile e non è stata copiata:"
                               : "Attenzione: queste righe non sono righe di giocatore leggibili e non sono state "
                                 "copiate:";
        for (const std::size_t i : copy.unreadable) {
            text += "\n" + rosterLineName(i);
        }
        port.showMessage(text, MessageIcon::Warning);
    }
}

// Holds every row at once. pasteRows() uses the same reading rules but draws from the reader
// itself, so that a long text does not fill memory with rows it will refuse.
std::vector<TabRow> readTabRows(std::string_view text)
{
    std::vector<TabRow> rows;
    core::DelimitedReader reader(text, kTabRows);
    while (auto row = reader.next()) {
        rows.push_back(std::move(*row));
    }
    return rows;
}

// Works in stages: size, rows, count, cell checks, and only then the model. Each refusal before
// the Next presses returns with the model untouched, so a new check belongs above them.
bool pasteRows(WindowModel& model, WindowPort& port, std::string_view text)
{
    if (text.size() > kMaxPasteBytes) {
        port.showMessage(kMsgPasteTooLarge, MessageIcon::Warning);
        return false;
    }
    const std::size_t players = playerLineCount(model);
    // The full roster is tested first because one opened from a file may be longer than allowed,
    // and the unsigned subtraction would then wrap. With a limit of 23 and 20 players there is
    // room for 3.
    const std::size_t room = model.listDat.size() >= core::kCompleteLineCount ? 0 : core::kTeamPlayers - players;

    // The rows are read one at a time: rows without any text are passed over, and of the players
    // only as many as the roster can take are kept, the others only counted.
    core::DelimitedReader reader(text, kTabRows);
    const auto nextWithText = [&reader]() -> std::optional<TabRow> {
        while (auto row = reader.next()) {
            // A row whose kept cells are all empty still counts as having text when a value lies
            // beyond the last kept column; otherwise that value would be dropped without a word.
            if (row->textBeyond != 0 || !std::all_of(row->cells.begin(), row->cells.end(),
                                                     [](const std::string& cell) { return cell.empty(); })) {
                return row;
            }
        }
        return std::nullopt;
    };
    std::optional<TabRow> first = nextWithText();
    if (!first) {
        port.showMessage(kMsgNoPlayerRows, MessageIcon::Warning);
        return false;
    }

    std::vector<RowProblem> problems;
    const auto textBeyondProblem = [&problems](const TabRow& row) {
        if (row.textBeyond != 0) {
            problems.push_back(
                {row.row, row.textBeyond,
                 "c'è un valore oltre la colonna " + std::to_string(kMaxTabRowCells) + ", l'ultima che si legge"});
        }
    };
    std::vector<TabRow> rows;
    std::size_t count = 0;
    bool wide = false; // a row of two cells or more
    // Counts each row but keeps no more than `room`. The count is raised before the comparison, so
    // with room for 3 the third row is kept and the fourth only counted, for the message below.
    const auto take = [&](TabRow row) {
        ++count;
        wide = wide || row.cells.size() >= 2 || row.textBeyond != 0;
        if (count <= room) {
            rows.push_back(std::move(row));
        }
    };

    core::PlayerColumnMap columns;
    // One recognised name in any cell makes the whole first row the names row; it is then not
    // taken as a player.
    const bool named =
        std::any_of(first->cells.begin(), first->cells.end(), [](const auto& c) { return core::isColumnName(c); });
    if (named) {
        columns = core::readColumnNames(first->cells);
        // Reading goes on after a bad column name, so that one message can list it together with
        // the faults of the rows.
        for (const auto& p : columns.problems) {
            problems.push_back({first->row, p.column, p.message});
        }
        textBeyondProblem(*first);
    } else {
        columns = core::writtenColumns();
        // Without names the first row is itself a player, and the loop below starts at the second.
        take(std::move(*first));
    }
    while (auto row = nextWithText()) {
        take(std::move(*row));
    }
    // Without the names, rows of one cell are no spreadsheet rows of players.
    if (count == 0 || (!named && !wide)) {
        port.showMessage(kMsgNoPlayerRows, MessageIcon::Warning);
        return false;
    }
    // Past this point `rows` holds every player counted, since none was dropped for lack of room.
    if (count > room) {
        port.showMessage(
            "Nessun giocatore incollato: negli appunti " +
                std::string(count == 1 ? "c'è 1 giocatore" : "ci sono " + std::to_string(count) + " giocatori") +
                ", ma l'elenco ne può prendere ancora " + std::to_string(room) + " (al massimo " +
                std::to_string(core::kTeamPlayers) + " giocatori).",
            MessageIcon::Warning);
        return false;
    }

    std::vector<core::PlayerFields> fields;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TabRow& row = rows[r];
        // An empty first cell is accepted. The number serves only as a sign that the columns are
        // in the written order here; the place in the roster comes from `players + r + 1` below.
        if (!named && !row.cells.empty() && !row.cells.front().empty() && !isWholeNumber(row.cells.front())) {
            problems.push_back({row.row, 1,
                                core::quoted(row.cells.front()) +
                                    " non è il numero di un giocatore: senza la riga dei nomi delle colonne, le "
                                    "colonne sono quelle che scrive rivlo-dat export, e la prima è " +
                                    core::quoted(core::kColumnPlayer)});
        }
        core::PlayerRow read = core::readPlayerRow(columns, row.cells);
        for (auto& p : read.problems) {
            problems.push_back({row.row, p.column, std::move(p.message)});
        }
        textBeyondProblem(row);
        // Encoding is tried only on a row without faults so far, so the same cell is not reported
        // twice. With 4 players in the roster, the first pasted row is encoded as number 5.
        if (read.problems.empty() && row.textBeyond == 0) {
            const auto encoded = core::EncodePlayer(std::to_string(players + r + 1), read.fields);
            if (encoded.error) {
                // A column of 0 means the field has no column in the pasted text; the problem is
                // then shown at column 1.
                const std::size_t column = read.columnOf[static_cast<std::size_t>(encoded.error->field)];
                problems.push_back({row.row, column > 0 ? column : 1, encoded.error->message});
            }
        }
        fields.push_back(std::move(read.fields));
    }
    if (!problems.empty()) {
        port.showMessage(pasteProblemsMessage(problems), MessageIcon::Warning);
        return false;
    }

    // One press of Next per row. Next can still refuse the first (a header box the file cannot
    // hold, when the roster is empty): then nothing is kept and its message and focus stand.
    WindowModel before = model;
    PastePort pastePort(port);
    for (auto& player : fields) {
        const std::size_t lines = model.listDat.size();
        // Forgetting before each press leaves only the calls of the latest one, whether it is the
        // last row's or the one that was refused.
        pastePort.forget();
        model.player = std::move(player);
        cmdNext_Click(model, pastePort);
        // An unchanged line count is how a refused press is recognised. Putting `before` back also
        // restores the player fields, which were overwritten just above.
        if (model.listDat.size() == lines) {
            model = std::move(before);
            pastePort.pass();
            return false;
        }
    }
    // The window hears of the paste only when all the players are in, so a message box never waits
    // over a half-filled roster.
    pastePort.pass();
    return true;
}

bool pasteClipboard(WindowModel& model, WindowPort& port, const std::optional<std::string>& clipboard)
{
    // No value means too much text; an empty string is a different case and gets the message about
    // missing player rows from pasteRows().
    if (!clipboard) {
        port.showMessage(kMsgPasteTooLarge, MessageIcon::Warning);
        return false;
    }
    return pasteRows(model, port, *clipboard);
}

bool movePlayer(WindowModel& model, WindowPort& port, int delta)
{
    const auto selected = selectedIndex(model);
    if (!selected || *selected < core::kHeaderLineCount || *selected >= model.listDat.size()) {
        return false;
    }
    // Signed arithmetic, so that moving up from a low index cannot wrap. A target above the first
    // player or past the last line is refused below.
    const auto target = static_cast<std::ptrdiff_t>(*selected) + delta;
    if (target < static_cast<std::ptrdiff_t>(core::kHeaderLineCount) ||
        target >= static_cast<std::ptrdiff_t>(model.listDat.size())) {
        return false;
    }
    const auto other = static_cast<std::size_t>(target);
    // Each line keeps its place's number: what follows the "=" moves, "p" and the number stay.
    const auto rest = [](const std::string& line) -> std::optional<std::string> {
        // The check comes first because substr() would throw on a line without "=".
        if (!core::cutPlayerLine(line)) {
            return std::nullopt;
        }
        return line.substr(line.find('='));
    };
    // Both remainders are copied before either line is written, as the first assignment below
    // overwrites the line the other comes from.
    const auto moving = rest(model.listDat[*selected]);
    const auto staying = rest(model.listDat[other]);
    if (!moving || !staying) {
        return false;
    }
    const auto numbered = [](std::size_t index, const std::string& from) {
        // `from` already starts with "=". With five header lines, index 7 gives "p3" followed by
        // it.
        return "p" + std::to_string(index - core::kHeaderLineCount + 1) + from;
    };
    model.listDat[other] = numbered(other, *moving);
    model.listDat[*selected] = numbered(*selected, *staying);
    model.cmdSaveEnabled = true;
    // Called with the new index once both lines are in place, so the selection follows the moved
    // player.
    selectLine(model, port, other);
    return true;
}

bool isTeamFileName(const std::filesystem::path& file)
{
    // Only what follows the last dot counts: "a.b.dat" passes, while a file named just ".dat" has
    // no extension and does not.
    std::string extension = core::utf8FromPath(file.extension());
    // Only a to z are raised, whatever the locale; the other bytes of the UTF-8 text stay as they
    // are.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; });
    return extension == ".DAT";
}

// Does not look at the name itself; isTeamFileName() is a separate question for the caller to ask
// first.
void openDroppedFile(WindowModel& model, WindowPort& port, const std::filesystem::path& file)
{
    openTeamFile(model, port, file);
}

} // namespace rivlo::editing
