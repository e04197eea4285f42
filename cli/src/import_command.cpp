/*
 * Turns one CSV sheet of players, plus the team values given as options, into one team file, or
 * hands the sheet on to importLeague() when --teams is given. importCommand() checks the command
 * line, reads the bytes and refuses null bytes before the two ways part. For a single team an
 * Importer gathers the header lines, the player lines and the problems met on the way. One entry
 * in that problem list, or a target that exists without --force, ends the run before anything is
 * written. What is left goes to standard output or through core::saveTeamFile().
 */
#include "common.h"
#include "league.h"
#include "report.h"
#include "rivlo/cli/csv.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_columns.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/ratings.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/text.h"
#include "sheet.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string_view>

namespace rivlo::cli {
namespace {

using core::characterProblem;
using core::lengthProblem;
using core::PlayerField;
using core::PlayerFieldInfo;

// Has to end with the "Colonne:" line, because printHelp() appends the generated list of columns
// straight after it.
constexpr std::string_view kHelpStart =
    R"(Uso: rivlo-dat import GIOCATORI.csv --name NOME --abbr ABC --id N --intro TESTO
                        [-o FILE] [--force] [--raw]
     rivlo-dat import --teams CAMPIONATO.csv [--folder DIR] [--force] [--raw]

Costruisce un file di squadra da un CSV nella forma che scrive "rivlo-dat export": la prima
riga porta i nomi delle colonne, poi una riga per giocatore. Si accetta quello che salvano
i fogli di calcolo: virgola o punto e virgola come separatore, UTF-8 con o senza BOM (un
file che non è UTF-8 si legge come Windows-1252), righe chiuse da CR LF, LF o CR, campi
fra virgolette. "-" come GIOCATORI.csv legge il CSV dallo standard input.

Le colonne possono stare in qualunque ordine; una colonna sconosciuta è rifiutata, una
colonna che manca vale come campo vuoto, che prende il valore predefinito della finestra
(altezza 155, età 15, valutazioni 12...). I giocatori sono numerati nell'ordine delle
righe (la colonna "Giocatore" si può tenere, ma non conta); le righe vuote si saltano. Si
prendono da 1 a 23 giocatori; con meno di 22 il file si scrive, con un avviso: la finestra
modifica solo file di 22 o 23 giocatori.

I valori valgono come nella finestra: il nome al massimo 10 caratteri; altezza, età,
numero di maglia e valutazioni numeri interi nei loro limiti; le altre colonne vuote o uno
dei valori della loro lista, scritto esattamente.

La colonna "Media", un numero da 12 a 19, dà al giocatore le 16 valutazioni dal suo ruolo,
come "Valutazioni da una media" nella finestra: la loro media è la Media, le doti del ruolo
stanno sopra e le altre sotto (la tabella dei ruoli è nella pagina di manuale). La riga
lascia allora vuote le celle delle valutazioni e dà un ruolo della lista; con la Media
vuota le valutazioni sono quelle scritte.

Colonne:
)";

// The leading line break leaves a blank line after the generated column list. %TEAMS% marks where
// printHelp() puts the help of --teams, so the marker has to stay in this text.
constexpr std::string_view kHelpEnd = R"(
Opzioni:
  --name NOME    nome della squadra (al massimo 15 caratteri, usabile come nome di file)
  --abbr ABC     abbreviazione (al massimo 3 caratteri, scritta in maiuscolo)
  --id N         numero della squadra (qualunque testo, anche vuoto)
  --intro TESTO  descrizione (qualunque testo, anche vuoto)
  -o, --output FILE
                 il file da scrivere; senza, NOME.DAT nella cartella corrente; con "-", il
                 file di squadra va sullo standard output
  --force        sostituisce un file che esiste già, ma mai uno di sola lettura; la
                 versione precedente resta in FILE.bak (una sola, sostituita ogni volta);
                 con --teams vale per ogni file
  --raw          prende i testi come sono. Senza, si toglie l'apostrofo che export mette
                 davanti a un testo che comincia con =, +, -, @, una tabulazione o un CR:
                 uno solo, e solo davanti a questi caratteri ("'Albert" resta com'è)
  --safe         il comportamento senza --raw (c'è per gli script che lo danno)
  -h, --help     mostra questo aiuto

Ogni problema è scritto come FILE:RIGA:COLONNA: messaggio (le righe e le colonne contano da
1, come nel foglio di calcolo), tutti in una volta, fino a 100: una riga dice poi quanti
altri ce ne sono. Finché ne resta uno non si scrive nulla. Gli altri errori cominciano
con "rivlo-dat:".

Scritto il file, lo si rilegge e lo si confronta con quello che si voleva scrivere: se
non è uguale lo si dice (e la versione precedente resta in FILE.bak).

Esempio: rivlo-dat import tigri.csv --name Tigri --abbr TIG --id 12 --intro "" --force
%TEAMS%
Codici di uscita:
  0  file scritto (con --teams: tutti i file)
  1  problemi trovati, nessun file scritto
  2  errore d'uso, CSV illeggibile, file non scrivibile o, riletto, diverso da quello
     voluto
)";

// The last value tells whether the option takes a value: it is true for the options read below
// with value(), and false for --force and --teams, which are just asked for with has().
constexpr Option kOptions[] = {
    {"--name", "", true},   {"--abbr", "", true}, {"--id", "", true}, {"--intro", "", true},  {"--output", "-o", true},
    {"--force", "", false}, kRawOption,           kSafeOption,        {"--teams", "", false}, {"--folder", "", true},
};

// The width of the column names in the help.
constexpr std::size_t kColumnWidth = 15;

// Gathers the content of one team file and everything that speaks against writing it. Problems are
// stored rather than thrown or printed, so one run reports the options and the cells together.
// teamLines() is meant for use once problems() is empty: rows with problems leave no line, so
// before that the result can be short.
class Importer
{
public:
    Importer(std::string_view file, std::ostream& err, core::FormulaCells formulas)
        : m_file(core::withControlsNamed(file)), m_err(err), m_formulas(formulas)
    {
    }

    void problem(std::size_t row, std::size_t column, const std::string& message)
    {
        // Builds the place as FILE:ROW:COLUMN, for example "tigri.csv:4:2", with both numbers
        // counted from 1.
        problem(m_file + ":" + std::to_string(row) + ":" + std::to_string(column), message);
    }
    void problem(std::string_view where, const std::string& message)
    {
        // oneLine() is applied here because both other ways of reporting pass through this
        // overload, which keeps an entry of m_problems to one line of output.
        m_problems.push_back(std::string(where) + ": " + oneLine(message));
    }
    // A problem of the command line rather than of a cell.
    void optionProblem(std::string_view option, const std::string& message)
    {
        // The program's name takes the place of FILE:ROW:COLUMN, since an option has no cell to
        // point to.
        problem(std::string(kProgram) + ": " + std::string(option), message);
    }

    // Reads the players of the CSV text into player lines.
    void readPlayers(const csv::Table& table)
    {
        // openSheet() reports through the callback, so what it finds lands in m_problems with the
        // rest. A null header ends the reading.
        const csv::Record* header =
            openSheet(table, [this](std::size_t row, std::size_t column, const std::string& message) {
                problem(row, column, message);
            });
        if (header == nullptr || !readColumns(*header)) {
            return;
        }
        std::size_t players = 0;
        // Starts at 1 because record 0 holds the column names.
        for (std::size_t r = 1; r < table.records.size(); ++r) {
            const csv::Record& record = table.records[r];
            // Blank rows are dropped before the count, so they leave no gap in the numbering: with
            // players in records 1 and 3 and a blank record 2, the players get numbers 1 and 2. A
            // record without cells counts as blank too, since all_of() is true for an empty range.
            if (std::all_of(record.cells.begin(), record.cells.end(), [](const auto& c) { return c.empty(); })) {
                continue;
            }
            ++players;
            // The test is for equality, so m_tooMany keeps the row of the first player over the
            // limit and later rows don't move it. Those rows are still read, so that their own
            // problems are reported and the total in the message is right.
            if (players == core::kTeamPlayers + 1) {
                m_tooMany = record.row;
            }
            readPlayer(record, players);
        }
        if (m_tooMany > 0) {
            problem(m_tooMany, 1,
                    "troppi giocatori: un file di squadra ne tiene al massimo " + std::to_string(core::kTeamPlayers) +
                        ", qui ce ne sono " + std::to_string(players));
        } else if (players == 0) {
            // There is no player row to point to, so the problem is placed on the row after the
            // header, where the first player would stand.
            problem(header->row + 1, 1, "nessun giocatore: dopo la riga dei nomi delle colonne serve almeno una riga");
        }
    }

    // Checks the header values and gives the five header lines.
    void readTeamHeader(core::TeamHeader header)
    {
        // An empty message means that the value passed, so each result can be handed over without
        // a test at the call.
        const auto check = [&](std::string_view option, std::string message) {
            if (!message.empty()) {
                optionProblem(option, message);
            }
        };
        // The three checks of the name run in turn, each one only while the message is still
        // empty. A name that breaks several rules is therefore reported once, with the first rule
        // it breaks.
        std::string nameProblem = core::teamNameProblem(header.txtSquadra);
        if (nameProblem.empty()) {
            nameProblem = lengthProblem("il nome della squadra", header.txtSquadra, core::kTeamNameLength);
        }
        if (nameProblem.empty()) {
            nameProblem = characterProblem("il nome della squadra", header.txtSquadra);
        }
        check("--name", nameProblem);
        // Capitals come first, so that the checks below judge the text that will be written and
        // not the one typed.
        header.txtAbbr = core::toUpperWindows1252(header.txtAbbr);
        std::string abbrProblem = lengthProblem("l'abbreviazione", header.txtAbbr, core::kAbbrLength);
        check("--abbr", abbrProblem.empty() ? characterProblem("l'abbreviazione", header.txtAbbr) : abbrProblem);
        check("--id", characterProblem("il numero della squadra", header.txtID));
        check("--intro", characterProblem("la descrizione", header.txtIntro));
        // The lines are built even when a check has failed. That does no harm, because
        // importCommand() doesn't ask for them while there are problems.
        const auto lines = core::headerLines(header);
        m_lines.assign(lines.begin(), lines.end());
    }

    // Goes straight to the error stream and not into m_problems, so a warning doesn't stop the
    // file from being written.
    void warn(const std::string& message) { m_err << m_file << ": attenzione: " << message << '\n'; }

    const std::vector<std::string>& problems() const { return m_problems; }
    std::vector<std::string> teamLines() const
    {
        // The order is that of the file: header lines first, then the players in the order of
        // their rows.
        std::vector<std::string> lines = m_lines;
        lines.insert(lines.end(), m_playerLines.begin(), m_playerLines.end());
        return lines;
    }
    // Counts encoded lines, not rows of the sheet. The two agree once there are no problems, which
    // is when importCommand() asks.
    std::size_t playerCount() const { return m_playerLines.size(); }

private:
    // Maps each column to its field; false when the row holds no known column at all.
    bool readColumns(const csv::Record& header)
    {
        // A sheet without a single known column most likely lacks its header row, so it gets one
        // message about the row instead of one for each cell.
        if (std::none_of(header.cells.begin(), header.cells.end(),
                         [](const std::string& name) { return core::isColumnName(name); })) {
            problem(header.row, 1,
                    "la prima riga deve portare i nomi delle colonne, come la scrive rivlo-dat export: qui non ce "
                    "n'è nessuno (vedi rivlo-dat import --help)");
            return false;
        }
        m_columns = core::readColumnNames(header.cells);
        reportColumnNames(
            m_columns, header.row,
            [this](std::size_t row, std::size_t column, const std::string& message) { problem(row, column, message); });
        // True even if reportColumnNames() has reported something: the rows are still checked
        // against the columns that were recognised, and the stored problem is enough to stop the
        // writing.
        return true;
    }

    void readPlayer(const csv::Record& record, std::size_t number)
    {
        // readPlayerRow() takes the cells by position through m_columns, so readColumns() must
        // have run before this.
        const core::PlayerRow row = core::readPlayerRow(m_columns, record.cells, m_formulas);
        for (const auto& p : row.problems) {
            problem(record.row, p.column, p.message);
        }
        // A row with problems isn't encoded, and neither is one over the limit, so encodeRow()
        // gets numbers from 1 to core::kTeamPlayers.
        if (!row.problems.empty() || number > core::kTeamPlayers) {
            return;
        }
        // Encoding can find problems of its own. They come back through the callback with just a
        // column, and the row is added here.
        auto line = encodeRow(
            row, number, [&](std::size_t column, const std::string& message) { problem(record.row, column, message); });
        if (line) {
            m_playerLines.push_back(std::move(*line));
        }
    }

    std::string m_file;
    std::ostream& m_err;
    core::FormulaCells m_formulas;
    core::PlayerColumnMap m_columns;
    std::vector<std::string> m_problems;
    // The header lines alone; the players are kept apart in m_playerLines until teamLines() joins
    // them.
    std::vector<std::string> m_lines;
    std::vector<std::string> m_playerLines;
    // Row of the first player over the limit; 0 means that there is none, which works because rows
    // count from 1.
    std::size_t m_tooMany = 0;
};

// Takes whatever is written and keeps none of it.
class DiscardBuffer : public std::streambuf
{
protected:
    // Returning the end-of-file value would mean failure to the stream. not_eof() gives some other
    // value even when ch is end-of-file itself.
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
    // Claims the whole count as written, since a smaller number would make the stream set its
    // error state.
    std::streamsize xsputn(const char_type*, std::streamsize count) override { return count; }
};

// What a column takes, for the help.
std::string accepted(const PlayerFieldInfo& info)
{
    // The name is tested first because it is free text with a length limit. Of the other fields,
    // numbers show their range and the rest show their list of values.
    if (info.field == PlayerField::txtName) {
        return "al massimo " + std::to_string(info.typingLimit) + " caratteri";
    }
    if (info.coding == core::Coding::Number) {
        return core::columnRange(info);
    }
    std::vector<std::string> items;
    for (const auto item : info.items) {
        items.push_back(core::quotedWhole(item));
    }
    // The indent is 19: two spaces, the 15 of kColumnWidth and two more spaces, as printHelp()
    // lays out a line. Wrapped values then start under the first one, so a change to that layout
    // has to be made here too.
    return wrapList(items, ", ", kColumnWidth + 4, kHelpWidth);
}

void printHelp(std::ostream& out)
{
    out << kHelpStart;
    out << "  " << padRight(kColumnPlayer, kColumnWidth) << "  il numero del giocatore: si può tenere, ma non conta\n";
    for (const auto* info : csvFields()) {
        out << "  " << padRight(info->caption, kColumnWidth) << "  " << accepted(*info) << '\n';
    }
    out << "  " << padRight(core::kColumnOverall, kColumnWidth) << "  " << core::kLowestRating << "÷"
        << core::kHighestRating << ": le 16 valutazioni, dal ruolo\n";
    // The 7 added below is the length of "%TEAMS%", which drops the marker itself from the output.
    // The result of find() isn't tested, so the text must contain the marker.
    const std::size_t teams = kHelpEnd.find("%TEAMS%");
    out << kHelpEnd.substr(0, teams) << kLeagueImportHelp << kHelpEnd.substr(teams + 7);
}

} // namespace

// Runs the checks from cheap to costly: the options first, then the operand, then the bytes, then
// the content. Usage and reading errors return at once, while problems of the content are
// collected and reported together with kExitProblems.
int importCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err,
                  const std::filesystem::path& folder)
{
    const auto parsed = parseArgs(args, kOptions);
    if (!parsed) {
        return usageError(err, "import", parsed.error());
    }
    // Comes before the operand and the required options are checked, so --help works without a CSV
    // file.
    if (parsed->help) {
        printHelp(out);
        return kExitSound;
    }
    // Worked out before the ways part, because importLeague() takes the same result with value()
    // and doesn't test it.
    const auto formulas = formulaCells(*parsed);
    if (!formulas) {
        return usageError(err, "import", formulas.error());
    }
    const auto files = fileOperands(parsed->operands);
    if (files.size() != 1) {
        return usageError(err, "import",
                          files.empty() ? "indica il file CSV dei giocatori" : "indica un solo file CSV");
    }
    const bool teams = parsed->has("--teams");
    if (teams) {
        // These options would have no effect on a league, so they are refused rather than silently
        // ignored.
        for (const std::string_view single : {"--name", "--abbr", "--id", "--intro", "--output"}) {
            if (parsed->has(single)) {
                return usageError(err, "import",
                                  "l'opzione " + std::string(single) +
                                      " non vale con --teams: le squadre e i loro file vengono dal CSV");
            }
        }
        if (const std::string* dir = parsed->value("--folder"); dir != nullptr && dir->empty()) {
            return usageError(err, "import", "il valore dell'opzione --folder è vuoto: indica la cartella");
        }
    } else if (parsed->has("--folder")) {
        return usageError(err, "import", "l'opzione --folder vale solo con --teams (per un file solo: -o FILE)");
    }
    // Asks whether the option is there, not whether it has text, so --intro "" passes. The loop is
    // also what allows the values to be dereferenced without a test further down. With --teams it
    // ends at its first step.
    for (const std::string_view required : {"--name", "--abbr", "--id", "--intro"}) {
        if (teams) {
            break;
        }
        if (!parsed->has(required)) {
            return usageError(err, "import",
                              "manca l'opzione " + std::string(required) +
                                  " (per un valore vuoto: " + std::string(required) + " \"\")");
        }
    }
    if (const std::string* output = parsed->value("--output"); output != nullptr && output->empty()) {
        return usageError(err, "import",
                          "il valore dell'opzione --output è vuoto: indica il file da scrivere, o - per lo "
                          "standard output");
    }
    // A problem with the operand itself is reported only now, after the usage errors.
    if (!files.front().problem.empty()) {
        errorLine(err, files.front().problem);
        return kExitError;
    }
    const std::string& file = files.front().name;
    // The limit depends on the mode, since a league's sheet holds many teams.
    const auto bytes = readInputBytes(file, in, teams ? kMaxLeagueBytes : csv::kMaxFileBytes);
    if (!bytes) {
        errorLine(err, bytes.error());
        return kExitError;
    }
    // Looks at the raw bytes, before decoding. A sheet saved as UTF-16 is the usual case: there
    // "A" is stored as the bytes 41 00.
    if (bytes->find('\0') != std::string::npos) {
        errorLine(err,
                  (file == kStandardStream ? std::string("Lo standard input") : "Il file " + core::quotedWhole(file)) +
                      " non è un CSV di testo: contiene byte nulli (salvalo come CSV UTF-8 dal foglio di "
                      "calcolo).");
        return kExitError;
    }

    // The league takes the raw bytes and decodes them itself, with its own warning about
    // Windows-1252.
    if (teams) {
        return importLeague(*parsed, file, *bytes, out, err, folder);
    }

    Importer importer(file, err, *formulas);
    const auto text = csv::decodeBytes(*bytes);
    if (text.fromWindows1252) {
        importer.warn("il file non è in UTF-8: è stato letto come Windows-1252");
    }
    // The values are matched by position: description, number, name, abbreviation. They are
    // checked before the players, which puts the problems of the options first in the report.
    importer.readTeamHeader(core::TeamHeader{*parsed->value("--intro"), *parsed->value("--id"),
                                             *parsed->value("--name"), *parsed->value("--abbr")});
    importer.readPlayers(csv::read(text.text));

    // Where the file goes: -o as given, or the team name plus ".DAT" in the folder.
    std::filesystem::path target;
    // The text for messages, kept apart from the path that is opened. With "-" as the output
    // target stays empty, which skips the test for an existing file below.
    std::string targetName;
    const std::string* output = parsed->value("--output");
    const bool toStandardOutput = output != nullptr && *output == kStandardStream;
    if (toStandardOutput) {
        targetName = *output;
    } else if (output != nullptr) {
        targetName = *output;
        target = core::pathFromUtf8(*output);
    } else if (const auto path = core::teamFilePath(folder, *parsed->value("--name"))) {
        targetName = core::utf8FromPath(path->filename());
        target = *path;
    }
    // A copy, because the existing target is added to the list and problems() gives read access
    // only.
    std::vector<std::string> problems = importer.problems();
    // What a save there would replace: a link counts by its target. A target that cannot be
    // saved to at all (a link to nothing, a folder, a device, a FIFO) is left to the save, which
    // refuses it, with or without --force.
    if (!target.empty() && !parsed->has("--force")) {
        // Two conditions: the question could be answered, and the answer is yes.
        if (const auto exists = core::saveTargetExists(target); exists && *exists) {
            problems.push_back(std::string(kProgram) + ": " + core::withControlsNamed(targetName) +
                               ": il file esiste già; usa --force per sostituirlo");
        }
    }
    if (!problems.empty()) {
        ProblemReport report(err, file);
        for (const auto& line : problems) {
            report.add(line);
        }
        report.finish();
        errorLine(err, core::counted(problems.size(), core::kProblems) + ": nessun file scritto");
        return kExitProblems;
    }

    const std::size_t players = importer.playerCount();
    // With room for 23 players the bound is 22: a file of 21 gets the warning, files of 22 and 23
    // don't.
    if (players < core::kTeamPlayers - 1) {
        importer.warn(core::counted(players, core::kPlayers) + ": la finestra modifica solo file di 22 o 23 giocatori");
    }
    if (toStandardOutput) {
        // The team file itself is the output: nothing else goes there.
        const auto encoded = core::encodeTeamFile(importer.teamLines());
        // The whole file is encoded before the first byte goes out, so an encoding error leaves
        // standard output empty.
        if (!encoded) {
            errorLine(err, encoded.error() + std::string(core::kMsgFileNotWritten));
            return kExitError;
        }
        out << encoded.value();
        return kExitSound;
    }
    if (const auto written = core::saveTeamFile(target, importer.teamLines()); !written) {
        errorLine(err, written.error());
        return kExitError;
    }
    const std::string created = std::string(core::kMsgFileCreated) + ": " + core::withControlsNamed(targetName) + " (" +
                                core::counted(players, core::kPlayers) + ")\n";
    // The flush makes a failed write show up in the test below; without it the text could still
    // sit in the buffer and the stream look healthy.
    out << created << std::flush;
    if (!out) {
        // The file is written all the same: say so where it can be read, and drop what standard
        // output still holds, so that the end of the program does not count it as a failure.
        err << kProgram << ": " << kMsgOutputFailed << '\n' << created;
        // Never destroyed: the stream is flushed once more when the program ends, after the
        // function's own statics are gone.
        static DiscardBuffer* const discard = new DiscardBuffer;
        // Setting a new buffer also clears the stream's error state, so the later flush succeeds.
        // The command still returns kExitSound, because the file was saved.
        out.rdbuf(discard);
    }
    return kExitSound;
}

} // namespace rivlo::cli
