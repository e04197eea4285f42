/*
 * Reads a whole league from one sheet and writes one team file for each team in it. LeagueReader
 * groups the rows into Team entries, encodes the players and collects problems and warnings as
 * notes tied to a row. importLeague() then adds the problems that concern files, such as two teams
 * with one name. A single problem stops everything before the folder is made; otherwise the list
 * of saves goes to core::saveTeamFiles() in one call. The vectors of teams and of saves share
 * their indexes, and the messages after the save depend on that.
 */
#include "league.h"
#include "report.h"
#include "rivlo/cli/csv.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_columns.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/text.h"
#include "sheet.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace rivlo::cli {

// Starts and ends with a line break, so it fills the place of the marker line in the import help
// with a blank line on both sides. The declaration in league.h gives this constant external
// linkage, so that include is needed here.
const std::string_view kLeagueImportHelp = R"(
Con --teams il CSV è un campionato intero, come lo scrive "rivlo-dat export --teams", e se
ne scrive un file di squadra per squadra, tutti insieme. Una squadra sono le righe con la
stessa colonna "File" o, senza questa colonna (o con la cella vuota), lo stesso "Nome
Squadra"; le colonne "Nome Squadra", "Abbreviazione", "N° Squadra" e "Descrizione" danno
l'intestazione, uguale su ogni riga della squadra. Il file prende il nome dalla colonna
"File", senza la cartella ("campionato/Tigri.DAT" diventa Tigri.DAT), oppure è il nome
della squadra più ".DAT", come lo salva la finestra; un nome che non è un semplice nome di
file è rifiutato. Una riga con la sola intestazione è una squadra senza giocatori. I
valori si scrivono come stanno nel file: un nome più lungo di 10 caratteri, un nome di
squadra più lungo di 15 o un'abbreviazione più lunga di 3 si prendono, con un avviso.
Prima si controllano tutte le squadre: con un solo problema non si scrive nessun file.
Poi si scrivono tutti i file, ciascuno intero o per niente; "export --teams" di una
cartella e "import --teams" in una cartella vuota danno gli stessi file, byte per byte.

  --teams        il CSV è un campionato: un file per squadra (senza --name, --abbr, --id,
                 --intro e -o)
  --folder DIR   con --teams, la cartella dei file (creata se manca); senza, la cartella
                 corrente

Esempio: rivlo-dat import --teams campionato.csv --folder campionato --force
)";

namespace {

namespace fs = std::filesystem;

// A problem or a warning at a row (and a column, 0 for none) of the sheet.
struct SheetNote
{
    std::size_t row = 0;
    std::size_t column = 0;
    std::string message;
};

// How the header values are checked, in the order of kTeamColumns.
struct TeamValue
{
    std::string_view what; // as a message names it
    std::size_t limit = 0; // the window's typing limit; 0: none
};
// Runs parallel to kTeamColumns and to the arrays in Team: index 0 is the name, 1 the
// abbreviation, 2 the number, 3 the description. A change of order has to be made in all of them,
// and in teamHeader().
constexpr std::array<TeamValue, 4> kTeamValues{{{"il nome della squadra", core::kTeamNameLength},
                                                {"l'abbreviazione", core::kAbbrLength},
                                                {"il numero della squadra", 0},
                                                {"la descrizione", 0}}};

// The header values in the order of core::TeamHeader's lines, from kTeamColumns' order.
core::TeamHeader teamHeader(const std::array<std::string, 4>& values)
{
    // For example {"Tigri", "TIG", "12", ""} becomes {"", "12", "Tigri", "TIG"}.
    return {values[3], values[2], values[0], values[1]};
}

// What the sheet says about one team. The header values come from its first row, and readRow()
// holds later rows against them.
struct Team
{
    // Also the row that messages use to name the team when another row or another team clashes
    // with it.
    std::size_t firstRow = 0;
    std::array<std::string, 4> values;    // in kTeamColumns' order
    std::array<std::size_t, 4> columns{}; // where each came from (0: no such column)
    std::string fileName;                 // in the folder; empty when it cannot be one
    std::size_t nameColumn = 0;           // the column the file's name comes from
    // Encoded lines of the good rows; shorter than the count in players when a row had problems or
    // came after the limit.
    std::vector<std::string> playerLines;
    std::size_t players = 0;    // rows with a player, beyond 23 too
    std::size_t tooManyRow = 0; // the row of player 24
};

// The file name a "File" cell gives: what follows its last folder separator, of either system.
std::string_view baseName(std::string_view cell)
{
    // Taking the last separator of either kind turns "a\b/Tigri.DAT" into "Tigri.DAT". A cell that
    // ends in a separator gives an empty name, which is passed on to the file name check. The
    // result points into the cell's text, so that text has to outlive it.
    const std::size_t at = cell.find_last_of("/\\");
    return at == std::string_view::npos ? cell : cell.substr(at + 1);
}

std::string playerCount(std::size_t players)
{
    return std::to_string(players) + (players == 1 ? " giocatore" : " giocatori");
}

// Turns the sheet into teams in a single pass over the rows, followed by a check of each team as a
// whole. read() fills everything; teams() is fit for writing only if problems() is empty, since
// teams with faults stay in the list.
class LeagueReader
{
public:
    LeagueReader(std::string_view file, core::FormulaCells formulas) : m_file(file), m_formulas(formulas) {}

    void read(const csv::Table& table)
    {
        const csv::Record* header = openSheet(table, [this](std::size_t row, std::size_t column, std::string message) {
            problem(row, column, std::move(message));
        });
        if (header == nullptr || !readColumns(*header)) {
            return;
        }
        // Record 0 is the header. The rows of a team needn't stand together, because each row
        // finds its team by key.
        for (std::size_t r = 1; r < table.records.size(); ++r) {
            readRow(table.records[r]);
        }
        if (m_teams.empty()) {
            problem(header->row + 1, 1, "nessuna squadra: dopo la riga dei nomi delle colonne serve almeno una riga");
        }
        // Has to wait for the last row: only then are the player counts final.
        for (Team& team : m_teams) {
            finishTeam(team);
        }
    }

    const std::vector<SheetNote>& problems() const { return m_problems; }
    const std::vector<SheetNote>& warnings() const { return m_warnings; }
    // Not const, because importLeague() moves the player lines out of the teams.
    std::vector<Team>& teams() { return m_teams; }

    // Public because importLeague() adds the clashes between files to the same list.
    void problem(std::size_t row, std::size_t column, std::string message)
    {
        m_problems.push_back({row, column, std::move(message)});
    }

private:
    bool readColumns(const csv::Record& header)
    {
        // A copy in which the team columns are blanked, so that they aren't judged as player
        // columns. They are blanked and not erased to keep the positions: index c is the same
        // column here, in the sheet and in m_columns.
        std::vector<std::string> playerNames = header.cells;
        for (std::size_t c = 0; c < header.cells.size(); ++c) {
            const std::string& name = header.cells[c];
            // Points at the member that keeps this column's number, so one piece of code below
            // serves the file column and the four value columns.
            std::size_t* column = nullptr;
            if (name == kColumnFile) {
                column = &m_fileColumn;
            }
            for (std::size_t v = 0; v < kTeamColumns.size(); ++v) {
                if (name == kTeamColumns[v]) {
                    column = &m_valueColumns[v];
                }
            }
            if (column == nullptr) {
                continue;
            }
            // Stored numbers count from 1, so anything but 0 means that the name was seen before.
            // With "File" in columns 2 and 5, column 2 stays in use and the problem is placed on
            // column 5.
            if (*column != 0) {
                problem(header.row, c + 1,
                        "la colonna " + core::quoted(name) + " compare due volte (la prima in colonna " +
                            std::to_string(*column) + ")");
            } else {
                *column = c + 1;
            }
            playerNames[c].clear(); // not a player's column
            m_teamColumns.push_back(c);
        }
        // Required even when there is a "File" column. Without it no row is read, so the sheet
        // gets this one message and not one for each row.
        if (m_valueColumns[0] == 0) {
            problem(header.row, 1,
                    "manca la colonna " + core::quoted(kTeamColumns[0]) +
                        ": con --teams ogni riga dice la sua squadra, come la scrive rivlo-dat export --teams");
            return false;
        }
        m_columns = core::readColumnNames(playerNames);
        reportColumnNames(m_columns, header.row, [this](std::size_t row, std::size_t column, std::string message) {
            problem(row, column, std::move(message));
        });
        return true;
    }

    // A cell as the sheet means it: unless --raw, without the apostrophe export put there against
    // formulas.
    std::string cellText(const csv::Record& record, std::size_t column) const
    {
        // Covers both a column that the sheet lacks and a row that ends before it; the two read as
        // an empty cell.
        if (column == 0 || column > record.cells.size()) {
            return {};
        }
        const std::string& text = record.cells[column - 1];
        return m_formulas == core::FormulaCells::Protected ? csv::readFormulaSafe(text) : text;
    }

    void readRow(const csv::Record& record)
    {
        if (std::all_of(record.cells.begin(), record.cells.end(), [](const auto& c) { return c.empty(); })) {
            return;
        }
        std::array<std::string, 4> values;
        for (std::size_t v = 0; v < values.size(); ++v) {
            values[v] = cellText(record, m_valueColumns[v]);
        }
        const std::string fileCell = cellText(record, m_fileColumn);
        // Teams are told apart by the "File" cell, or by the name if that cell is empty. The \x01
        // in front keeps the two kinds apart, so a file cell "Tigri" and a bare name "Tigri" make
        // two teams. The cell counts with its folder: "a/Tigri.DAT" and "b/Tigri.DAT" are two
        // teams here, and importLeague() then reports that they share a file.
        const std::string key = fileCell.empty() ? "\x01" + values[0] : fileCell;
        if (fileCell.empty() && values[0].empty()) {
            problem(record.row, m_valueColumns[0],
                    "la riga non dice di quale squadra è: servono il nome della squadra (colonna " +
                        core::quoted(kTeamColumns[0]) + ") o il file (colonna " + core::quoted(kColumnFile) + ")");
            return;
        }
        // For a new key the stored index is the place that push_back() below will fill. An index
        // is kept rather than a pointer, because the vector moves its elements as it grows.
        const auto [at, isNew] = m_teamOf.try_emplace(key, m_teams.size());
        if (isNew) {
            Team team;
            team.firstRow = record.row;
            team.values = values;
            team.columns = m_valueColumns;
            if (fileCell.empty()) {
                team.nameColumn = m_valueColumns[0];
                // If the name can't be a file name, fileName stays empty and the team is added all
                // the same. The index in m_teamOf then holds, and the team's other rows are still
                // checked.
                if (const std::string why = core::teamNameProblem(values[0]); why.empty()) {
                    team.fileName = values[0] + std::string(core::kTeamFileExtension);
                } else {
                    problem(record.row, team.nameColumn, why);
                }
            } else {
                team.nameColumn = m_fileColumn;
                const std::string_view name = baseName(fileCell);
                // The check is on the part after the folder, while the message shows the whole
                // cell as well, so that it can be found in the sheet.
                if (const std::string why = core::fileNameProblem(name); why.empty()) {
                    team.fileName = std::string(name);
                } else {
                    problem(record.row, m_fileColumn,
                            "il file " + core::quoted(fileCell) + " non si può scrivere nella cartella: il nome " +
                                core::quoted(name) + " " + why);
                }
            }
            m_teams.push_back(std::move(team));
        } else {
            const Team& team = m_teams[at->second];
            for (std::size_t v = 0; v < values.size(); ++v) {
                // Every value that differs is reported, not just the first. A column missing from
                // the sheet reads as empty on both sides, so the column given here is a real one.
                if (values[v] != team.values[v]) {
                    problem(record.row, m_valueColumns[v],
                            core::quoted(kTeamColumns[v]) + " vale " + core::quoted(values[v]) + ", ma alla riga " +
                                std::to_string(team.firstRow) + ", della stessa squadra, vale " +
                                core::quoted(team.values[v]) +
                                ": ogni riga di una squadra porta la stessa intestazione");
                }
            }
        }
        // Looked up again by index: this works for a new team too, and a reference taken before
        // push_back() could have become invalid.
        readPlayer(record, m_teams[at->second]);
    }

    void readPlayer(const csv::Record& record, Team& team)
    {
        // The team's own cells are emptied in a copy, so that the test below sees only what
        // belongs to a player.
        std::vector<std::string> cells = record.cells;
        for (const std::size_t c : m_teamColumns) {
            if (c < cells.size()) {
                cells[c].clear();
            }
        }
        if (std::all_of(cells.begin(), cells.end(), [](const auto& c) { return c.empty(); })) {
            return; // the team's header alone
        }
        // Counted from 1 to compare with the column of a problem; it stays 0 if the sheet has no
        // column for the name.
        std::size_t nameColumn = 0;
        for (std::size_t c = 0; c < cells.size() && c < m_columns.columns.size(); ++c) {
            const core::PlayerColumn& column = m_columns.columns[c];
            if (column.kind == core::PlayerColumn::Field && column.info->field == core::PlayerField::txtName) {
                nameColumn = c + 1;
            }
        }
        // Counts the row before it is checked, so a faulty row still uses up its number. The count
        // belongs to the team: rows of other teams in between don't affect it.
        const std::size_t number = ++team.players;
        if (number == core::kTeamPlayers + 1) {
            team.tooManyRow = record.row;
        }
        // The name loses the protection from formulas there, as in import.
        core::PlayerRow row = core::readPlayerRow(m_columns, cells, m_formulas);
        // A name longer than the window's box is what a team file may hold: taken, with a warning.
        const std::string& name = row.fields.txtName;
        // Builds the length message again to recognise it among the row's problems. The match is
        // on the exact text, so if the wording here and in readPlayerRow() came to differ, a long
        // name would be refused instead of taken with a warning.
        const std::string longName = core::lengthProblem("il nome", name, core::kNameLength);
        bool failed = false;
        for (const auto& p : row.problems) {
            if (p.column == nameColumn && !longName.empty() && p.message == longName) {
                // With a limit of 10, a name of 12 letters gives a warning and leaves failed
                // false, so the row is still encoded. If the long name also holds a character that
                // can't be written, that problem is reported in place of the length.
                if (core::characterProblem("il nome", name).empty()) {
                    m_warnings.push_back({record.row, p.column,
                                          longName +
                                              ": si scrive intero, la finestra ne mostra e ne salva solo i "
                                              "primi " +
                                              std::to_string(core::kNameLength)});
                    continue;
                }
                problem(record.row, p.column, core::characterProblem("il nome", name));
            } else {
                problem(record.row, p.column, p.message);
            }
            failed = true;
        }
        // Rows over the limit were checked for problems above but get no line; finishTeam()
        // reports the excess once for the team.
        if (failed || number > core::kTeamPlayers) {
            return;
        }
        auto line = encodeRow(
            row, number, [&](std::size_t column, const std::string& message) { problem(record.row, column, message); });
        if (line) {
            team.playerLines.push_back(std::move(*line));
        }
    }

    void finishTeam(const Team& team)
    {
        // Checks the first row's values alone, which is enough because readRow() has already
        // reported the rows that differ.
        for (std::size_t v = 0; v < kTeamValues.size(); ++v) {
            const std::string& value = team.values[v];
            // A missing column is stored as 0, which writeNotes() would take as "no column", so
            // the note goes to column 1.
            const std::size_t column = team.columns[v] > 0 ? team.columns[v] : 1;
            // Characters that can't be written are a problem and stop the import, while too great
            // a length is just a warning here. A limit of 0 skips the length test.
            if (std::string why = core::characterProblem(kTeamValues[v].what, value); !why.empty()) {
                problem(team.firstRow, column, std::move(why));
            } else if (kTeamValues[v].limit > 0) {
                if (std::string longer = core::lengthProblem(kTeamValues[v].what, value, kTeamValues[v].limit);
                    !longer.empty()) {
                    m_warnings.push_back({team.firstRow, column, longer + ": si scrive intero"});
                }
            }
        }
        // One or the other: a team over the limit gets a problem, and one with fewer than 22
        // players a warning. A team with no players falls in the second case and is still written.
        if (team.tooManyRow > 0) {
            problem(team.tooManyRow, 1,
                    "troppi giocatori: un file di squadra ne tiene al massimo " + std::to_string(core::kTeamPlayers) +
                        ", la squadra della riga " + std::to_string(team.firstRow) + " ne ha " +
                        std::to_string(team.players));
        } else if (team.players < core::kTeamPlayers - 1) {
            m_warnings.push_back({team.firstRow, 0,
                                  playerCount(team.players) + ": la finestra modifica solo file di 22 o 23 giocatori"});
        }
    }

    std::string_view m_file;
    core::FormulaCells m_formulas;
    std::size_t m_fileColumn = 0;                // 0: no "File" column
    std::array<std::size_t, 4> m_valueColumns{}; // in kTeamColumns' order; 0: missing
    std::vector<std::size_t> m_teamColumns;      // every team column, from 0
    core::PlayerColumnMap m_columns;
    // From the key built in readRow() to the team's index in m_teams.
    std::unordered_map<std::string, std::size_t> m_teamOf;
    // In the order in which the teams first appear in the sheet, which is also the order of saving
    // and of the messages.
    std::vector<Team> m_teams;
    std::vector<SheetNote> m_problems;
    std::vector<SheetNote> m_warnings;
};

// Takes the notes by value because it sorts them. They don't arrive in row order: finishTeam() and
// importLeague() add theirs after all the rows are read. The stable sort keeps notes on the same
// row in the order they were found.
void writeNotes(ProblemReport& report, std::vector<SheetNote> notes, std::string_view label)
{
    std::stable_sort(notes.begin(), notes.end(), [](const SheetNote& a, const SheetNote& b) { return a.row < b.row; });
    for (const SheetNote& note : notes) {
        std::string line = std::string(report.file()) + ":" + std::to_string(note.row);
        // A note at row 12 and column 3 starts with "FILE:12:3", and one with column 0 with
        // "FILE:12".
        if (note.column > 0) {
            line += ":" + std::to_string(note.column);
        }
        report.add(line + ": " + std::string(label) + oneLine(note.message));
    }
}

} // namespace

// Works in stages: read and check all the teams, look for clashes between files, make the folder,
// save, report. The exit code is kExitProblems when the sheet or existing files are to blame and
// kExitError when the folder or a save fails, or when just some of the files were written.
int importLeague(const ParsedArgs& parsed, const std::string& file, const std::string& bytes, std::ostream& out,
                 std::ostream& err, const std::filesystem::path& folder)
{
    const auto text = csv::decodeBytes(bytes);
    // Text for the error stream collects here, and each way out below flushes it before returning.
    OutputBuffer errors(err);
    if (text.fromWindows1252) {
        errors.text() += file + ": attenzione: il file non è in UTF-8: è stato letto come Windows-1252\n";
    }
    // importCommand() has refused --raw with --safe already.
    LeagueReader reader(file, formulaCells(parsed).value());
    reader.read(csv::read(text.text));

    const std::string* folderOption = parsed.value("--folder");
    const fs::path target = folderOption != nullptr ? core::pathFromUtf8(*folderOption) : folder;
    const bool force = parsed.has("--force");
    std::vector<Team>& teams = reader.teams();

    // Two teams, one file; and, without --force, a file that is there already.
    std::map<std::string, std::size_t> rowOfFile;
    // reader.problem() adds to the list of problems and leaves the teams alone, so calling it
    // inside this loop is fine.
    for (const Team& team : teams) {
        // An empty name already has its problem from readRow(), and two of them aren't a clash.
        if (team.fileName.empty()) {
            continue;
        }
        // try_emplace() leaves the first entry in place, so a third team with the same file is
        // also told the row of the first. Names are compared as exact text; different names that
        // lead to one file come back from saveTeamFiles() as SameFile.
        const auto [first, isFirst] = rowOfFile.try_emplace(team.fileName, team.firstRow);
        if (!isFirst) {
            reader.problem(team.firstRow, team.nameColumn,
                           "il file " + core::quoted(team.fileName) + " è già quello della squadra della riga " +
                               std::to_string(first->second) + ": due squadre non possono avere lo stesso file");
        } else if (!force) {
            // If the question can't be answered nothing is reported, and the save has to deal with
            // the target.
            const auto exists = core::saveTargetExists(target / core::pathFromUtf8(team.fileName));
            if (exists && *exists) {
                reader.problem(team.firstRow, team.nameColumn,
                               team.fileName + ": il file esiste già; usa --force per sostituirlo");
            }
        }
    }

    // The ending for runs that wrote nothing; its last line says so, which is why a partly done
    // save below doesn't use it.
    const auto failed = [&](std::vector<SheetNote> problems, int code) {
        ProblemReport report(errors.text(), file);
        writeNotes(report, std::move(problems), "");
        report.finish();
        errors.text() += std::string(kProgram) + ": " + std::to_string(report.count()) +
                         (report.count() == 1 ? " problema" : " problemi") + ": nessun file scritto\n";
        errors.flush();
        return code;
    };
    // After this point each team has a file name, since an empty one comes with a problem.
    // Warnings aren't printed for a run that stops here.
    if (!reader.problems().empty()) {
        return failed(reader.problems(), kExitProblems);
    }
    {
        ProblemReport report(errors.text(), file);
        writeNotes(report, reader.warnings(), "attenzione: ");
        report.finish();
    }

    // Comes after the checks, so a sheet with problems doesn't leave a new folder behind.
    if (const auto made = core::createTeamFolder(target); !made) {
        // errorLine() writes straight to err, so the buffered warnings have to go out first to
        // keep the order.
        errors.flush();
        errorLine(err, made.error());
        return kExitError;
    }
    // Filled in the order of teams, one entry for each, so that an index in the result of the save
    // is also an index in teams.
    std::vector<core::TeamFileSave> saves;
    saves.reserve(teams.size());
    for (Team& team : teams) {
        std::vector<std::string> lines;
        lines.reserve(core::kHeaderLineCount + team.playerLines.size());
        for (auto& line : core::headerLines(teamHeader(team.values))) {
            lines.push_back(std::move(line));
        }
        // Moves the strings but not the vector, so playerLines keeps its size. The message after
        // the save still reads the number of players from it; moving the whole vector would make
        // that number 0.
        lines.insert(lines.end(), std::make_move_iterator(team.playerLines.begin()),
                     std::make_move_iterator(team.playerLines.end()));
        saves.push_back({target / core::pathFromUtf8(team.fileName), std::move(lines)});
    }
    // Without --force the save is told to refuse existing files as well, which covers a file that
    // appeared after the test above.
    const core::TeamFilesSaved saved =
        core::saveTeamFiles(saves, force ? core::ExistingTeamFile::ReplaceWithBackup : core::ExistingTeamFile::Refuse);

    errors.flush(); // the warnings before what was written
    OutputBuffer output(out);
    // Takes the files that were written to be the first ones in the list, so the count alone tells
    // which teams to name.
    for (std::size_t i = 0; i < saved.saved; ++i) {
        output.text() += std::string(core::kMsgFileCreated) + ": " + teams[i].fileName + " (" +
                         playerCount(teams[i].playerLines.size()) + ")\n";
        output.writeIfFull();
    }
    output.flush();
    if (saved.problems.empty()) {
        return kExitSound;
    }
    std::vector<SheetNote> problems;
    // Stays true while the problems are existing or shared files, which the user can settle with
    // the sheet or --force. Any other kind makes it false and turns the exit code into kExitError.
    bool sheet = true; // whether every problem is one of the sheet's
    for (const core::TeamFileProblem& p : saved.problems) {
        const Team& team = teams[p.file];
        std::string message = p.message;
        if (p.kind == core::TeamFileProblem::Exists) {
            message = team.fileName + ": il file esiste già; usa --force per sostituirlo";
        } else if (p.kind == core::TeamFileProblem::SameFile) {
            message = "il file " + core::quoted(team.fileName) + " è lo stesso della squadra della riga " +
                      std::to_string(teams[p.other].firstRow) + ": due squadre non possono avere lo stesso file";
        } else {
            sheet = false;
        }
        // Column 0 because these problems concern the team's file as a whole, so just the row is
        // shown.
        problems.push_back({team.firstRow, 0, std::move(message)});
    }
    // Some files are in place, so the closing line gives both numbers, for example 3 of 5, and the
    // code is kExitError whatever the kind of problem.
    if (saved.saved > 0) {
        ProblemReport report(errors.text(), file);
        writeNotes(report, std::move(problems), "");
        report.finish();
        errors.text() += std::string(kProgram) + ": " + std::to_string(saved.saved) + " file scritti su " +
                         std::to_string(teams.size()) + ", gli altri no\n";
        errors.flush();
        return kExitError;
    }
    return failed(std::move(problems), sheet ? kExitProblems : kExitError);
}

} // namespace rivlo::cli
