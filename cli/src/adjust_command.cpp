/*
 * Raises, lowers or sets player ratings in team files from one command line. adjustCommand sorts
 * the operands into files and changes, settles the options, then has one Adjuster work out a
 * FileOutcome for each readable file in memory. An unreadable file or a problem line ends the
 * command there, before saveTeamFiles is reached. Otherwise the rewritten lines go out as one
 * batch, and the listing is printed afterwards, because it tells only what the save really wrote.
 * Changes run in the order typed, and each result is held within 12 to 19 before the next change
 * sees it.
 */
#include "common.h"
#include "report.h"
#include "rivlo/core/codes.h"
#include "rivlo/core/numbers.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_columns.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>

namespace rivlo::cli {
namespace {

constexpr std::string_view kHelpStart =
    R"(Uso: rivlo-dat adjust FILE.DAT... CAMBIO... [--role RUOLO] [--players ELENCO]
                        (--force | -o FILE | --dry-run)

Cambia le valutazioni di molti giocatori in una volta. Un CAMBIO è il nome di una
valutazione come nella riga dei nomi delle colonne del CSV (o "tutte", per tutte e sedici)
seguito da +N (aggiunge N), -N (toglie N) o =N (mette N), per esempio
  rivlo-dat adjust Tigri.DAT Velocità+1 "Precis. Tiro=15" --role Centravanti --force
I cambi valgono nell'ordine in cui sono dati. Un risultato fuori da 12÷19 si ferma al limite
e lo si dice. Un file il cui nome sembra un cambio si indica come ./NOME.

Scrive, giocatore per giocatore, quello che cambia ("Velocità 17 → 18"), poi per ogni file
quanti giocatori cambiano. Il giocatore cambiato è riscritto come lo riscrive Aggiorna
nella finestra, ma con il nome intero; le righe degli altri giocatori restano byte per
byte come erano. "Attacco" 12 ha il codice 0, come nella finestra: un Attacco con il codice
0 vale 12, e +1 lo porta a 13.

Prima di scrivere si leggono e si controllano tutti i file: se uno non è un file di
squadra, ha righe che non finiscono con CR LF o una riga di un giocatore scelto che non si
legge, ogni problema è scritto come FILE:RIGA: messaggio e non si scrive nessun file. Ogni
file si scrive intero o per niente, come lo scrive import.

Valutazioni:
)";

constexpr std::string_view kHelpEnd = R"(
Opzioni:
  --role RUOLO   cambia solo i giocatori di quel ruolo, scritto come nella lista
                 ("Portiere", "Difensore Centrale"...)
  --players ELENCO
                 cambia solo i giocatori con questi numeri, come 1-11,15
  --force        sostituisce i file; la versione precedente resta in FILE.bak (una sola,
                 sostituita ogni volta)
  -o, --output FILE
                 scrive il risultato in FILE, lasciando il file letto com'era (con un solo
                 file; un FILE che esiste si sostituisce solo con --force)
  --dry-run      scrive quello che cambierebbe, senza scrivere file
  -h, --help     mostra questo aiuto

Codici di uscita:
  0  file scritti (o, con --dry-run, nessun problema)
  1  problemi nei file, nessun file scritto
  2  errore d'uso, file illeggibile o non scrivibile
)";

// parseArgs files an option under its long name, so the code below asks for "--output" even when
// "-o" was typed.
constexpr Option kOptions[] = {
    {"--role", "", true},     {"--players", "", true},  {"--force", "", false},
    {"--output", "-o", true}, {"--dry-run", "", false},
};

constexpr std::string_view kAll = "tutte";
// Both limits are themselves allowed values. kLowest is also what apply falls back on when a
// rating's text gives no number.
constexpr int kLowest = 12;
constexpr int kHighest = 19;

// The sixteen ratings, in the order of the CSV's columns.
const std::vector<const core::PlayerFieldInfo*>& ratings()
{
    // Built on the first call and kept. The pointers matter as much as the order: apply matches a
    // change to a rating by comparing addresses, so these and the ones fieldByCaption returns must
    // point to the same objects.
    static const std::vector<const core::PlayerFieldInfo*> list = [] {
        std::vector<const core::PlayerFieldInfo*> found;
        for (const auto* info : core::playerColumns()) {
            if (core::isRatingColumn(*info)) {
                found.push_back(info);
            }
        }
        return found;
    }();
    return list;
}

std::vector<std::string> ratingCaptions()
{
    std::vector<std::string> captions;
    for (const auto* info : ratings()) {
        captions.emplace_back(info->caption);
    }
    return captions;
}

struct Change
{
    const core::PlayerFieldInfo* rating; // nullptr: all sixteen
    char operation;                      // '+', '-' or '='
    // Not negative, since readChange accepts digits only; the direction is in the operation.
    int amount;
};

// Where a word's change sign stands: the last "+", "-" or "=".
std::size_t signOf(std::string_view word)
{
    // With the last sign taken, "Velocità+-1" splits into "Velocità+" and "1", and readChange then
    // refuses "Velocità+" as an unknown rating.
    return word.find_last_of("+-=");
}

// Whether a word is a change rather than a file: what stands before its last sign is a rating,
// "tutte" or another caption, or the word is words, a sign and digits (a rating misspelt).
bool looksLikeChange(std::string_view word)
{
    const std::size_t sign = signOf(word);
    // A sign in first place has no name before it, so "-" stays a file operand and means standard
    // input.
    if (sign == std::string_view::npos || sign == 0) {
        return false;
    }
    const std::string_view before = word.substr(0, sign);
    // What follows the sign is not looked at here, so "Velocità+x" still counts as a change and
    // gets readChange's message about the number instead of one about a file that cannot be
    // opened. Captions that are not ratings pass too, for the same reason.
    if (before == kAll || core::fieldByCaption(before) != nullptr) {
        return true;
    }
    const std::string_view after = word.substr(sign + 1);
    // "Velocita+1" is taken for a misspelt rating. "Tigri-2.DAT" is a file because "2.DAT" is not
    // all digits, and "./Tigri-2" is one because of the dot and slash before the sign. A bare
    // "Tigri-2" counts as a change, which is why the help asks for ./ in front.
    return !after.empty() && after.find_first_not_of("0123456789") == std::string_view::npos &&
           before.find_first_of("./\\") == std::string_view::npos;
}

// Call it only with a word that looksLikeChange accepted: the sign's position is used as an index
// without a check.
core::Result<Change> readChange(const std::string& word)
{
    using R = core::Result<Change>;
    const std::size_t sign = signOf(word);
    const std::string before = word.substr(0, sign);
    const std::string after = word.substr(sign + 1);
    Change change{nullptr, word[sign], 0};
    // For "tutte" the rating stays nullptr, which apply reads as a match with each rating.
    if (before != kAll) {
        change.rating = core::fieldByCaption(before);
        if (change.rating == nullptr || !core::isRatingColumn(*change.rating)) {
            return R::failure((change.rating == nullptr ? "valutazione sconosciuta " + core::quoted(before)
                                                        : core::quoted(before) + " non è una valutazione") +
                              " (in " + core::quoted(word) + "); le valutazioni sono " +
                              wrapList(ratingCaptions(), ", ", 0, 1000) + ", o " + std::string(kAll));
        }
    }
    const auto amount = core::wholeNumber<int>(after);
    // The digits test keeps out a second sign or a blank whatever wholeNumber makes of them, and
    // the test of amount catches digits that do not give an int. "Velocità=" fails on the empty
    // part.
    if (after.empty() || after.find_first_not_of("0123456789") != std::string::npos || !amount) {
        return R::failure("il cambio " + core::quoted(word) + " vuole un numero intero dopo " +
                          core::quoted(std::string(1, change.operation)) +
                          ": si scrive come Velocità+1, Velocità-2 o "
                          "Velocità=15");
    }
    change.amount = *amount;
    return R::success(std::move(change));
}

// The players of a list like "1-11,15".
core::Result<std::set<std::size_t>> readPlayerList(const std::string& text)
{
    using R = core::Result<std::set<std::size_t>>;
    // Each refusal quotes the whole list and ends with the same reminder of the form; only the
    // reason in the middle differs.
    const auto bad = [&](std::string_view why) {
        return R::failure("l'elenco di giocatori " + core::quoted(text) + " " + std::string(why) +
                          ": si scrive come 1-11,15 (numeri da 1 a " + std::to_string(core::kTeamPlayers) +
                          ", separati da virgole)");
    };
    std::set<std::size_t> players;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // With "1-11,15" the first turn cuts "1-11" (start 0, comma at 4) and the second starts at
        // 5 and takes "15" to the end.
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t dash = item.find('-');
        // Without a dash the position is npos, so substr gives the whole item and high repeats
        // low: "15" becomes the range 15 to 15.
        const auto low = core::wholeNumber<unsigned>(item.substr(0, dash));
        const auto high = dash == std::string::npos ? low : core::wholeNumber<unsigned>(item.substr(dash + 1));
        // An empty list, a doubled comma and a trailing comma each produce an empty item and are
        // refused here.
        if (item.empty() || !low || !high) {
            return bad(item.empty() ? "ha una parte vuota"
                                    : "ha " + core::quoted(item) + ", che non è un numero né N-M");
        }
        // Once this has passed, the range lies within 1 to kTeamPlayers, so the loop below is
        // short whatever was typed. A backward range such as "11-5" gets its own message, ahead of
        // the one for numbers out of range.
        if (*low < 1 || *high > core::kTeamPlayers || *low > *high) {
            return bad(*low > *high ? "ha " + core::quoted(item) + ", che va all'indietro"
                                    : "ha " + core::quoted(item) + ", fuori dai numeri dei giocatori");
        }
        // The set takes repeats quietly: "1-5,3" selects five players.
        for (unsigned p = *low; p <= *high; ++p) {
            players.insert(p);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return R::success(std::move(players));
}

// One rating of one player, from before to after the changes.
struct RatingChange
{
    // before is the value read from the file and after the value once the last change has run;
    // steps in between are not kept, apart from the first one that was held at a limit.
    const core::PlayerFieldInfo* rating;
    int before = 0;
    int after = 0;
    // The first result outside 12–19 and the limit it was held at.
    std::optional<std::pair<int, int>> clamped;
};

// What the changes make of one team file.
struct FileOutcome
{
    // Starts as a copy of the lines read; only the lines of players whose ratings really move are
    // replaced.
    std::vector<std::string> lines;
    std::string listing; // the players' lines
    // Players whose line is rewritten. One who was merely held at a limit he already stood at is
    // in the listing but not in this count.
    std::size_t changedPlayers = 0;
    // When this is not empty the outcome must not be saved, since some chosen lines may be
    // unchanged; adjustCommand stops on it.
    std::vector<core::Problem> problems;
};

// A rating of 19 given +1 reads "Velocità 19 → 19 (fermato a 19 invece di 20)": the pair holds the
// result that was asked for first and the limit second.
std::string ratingChangeText(const RatingChange& r)
{
    std::string text =
        std::string(r.rating->caption) + " " + std::to_string(r.before) + " → " + std::to_string(r.after);
    if (r.clamped) {
        text +=
            " (fermato a " + std::to_string(r.clamped->second) + " invece di " + std::to_string(r.clamped->first) + ")";
    }
    return text;
}

// Holds the changes and the choice of players, and turns one file's lines into a FileOutcome. Its
// methods are const and leave nothing behind, so one object serves the files in turn. A missing
// number list or role means no restriction; when both are given, a player must satisfy both.
class Adjuster
{
public:
    Adjuster(std::vector<Change> changes, std::optional<std::set<std::size_t>> players, std::optional<std::string> role)
        : m_changes(std::move(changes)), m_players(std::move(players)), m_role(std::move(role))
    {
    }

    FileOutcome adjust(const std::string& name, const TeamInput& team) const
    {
        FileOutcome outcome;
        outcome.lines = team.lines;
        // Without the expected header the lines after it cannot be taken for players by position,
        // so the full check's problems are returned and no rating is touched.
        if (!startsAsTeamFile(team.lines)) {
            outcome.problems = teamProblems(team);
            return outcome;
        }
        // The file is written back with CR LF after every line: only a file that has them already
        // keeps the bytes of its other lines.
        outcome.problems = core::checkLineEnds(team.bytes);
        for (std::size_t i = core::kHeaderLineCount; i < team.lines.size(); ++i) {
            const std::size_t player = i - core::kHeaderLineCount + 1;
            // Tested before the line is parsed, so a broken line of a player left out by number
            // does not block the file. The role can only be tested after decoding, hence further
            // down.
            if (m_players && !m_players->contains(player)) {
                continue;
            }
            const auto parsed = core::parsePlayerLine(team.lines[i]);
            if (!parsed) {
                // Its ratings, and its role, are unknown: the player cannot be left out or changed.
                outcome.problems.push_back({i + 1, parsed.error()});
                continue;
            }
            core::PlayerFields fields = core::DecodePlayer(parsed->numbers).fields;
            if (m_role && fields.cboRuolo != *m_role) {
                continue;
            }
            // DecodePlayer is given only the numbers, so the name has to be put in from the parsed
            // line before encoding, or it would be lost.
            fields.txtName = std::string(parsed->name);
            // Changes fields in place as well as returning what moved, so the encoding below
            // already sees the new ratings.
            const std::vector<RatingChange> done = apply(fields);
            if (done.empty()) {
                continue;
            }
            std::string text = name + ": giocatore " + std::to_string(player) + " (" +
                               core::withControlsNamed(core::quotedWhole(parsed->name)) + "): ";
            bool changed = false;
            for (std::size_t k = 0; k < done.size(); ++k) {
                text += (k > 0 ? ", " : "") + ratingChangeText(done[k]);
                changed = changed || done[k].before != done[k].after;
            }
            outcome.listing += text + '\n';
            // A player whose ratings were only held at their limit is listed so that the user
            // learns of it, but his line is not re-encoded and keeps its bytes.
            if (!changed) {
                continue;
            }
            // The place number is passed in, so the new line is keyed by position. If encoding
            // fails, the text already added to the listing does no harm: a file with problems ends
            // the command before any listing is printed.
            auto encoded = core::EncodePlayer(std::to_string(player), fields);
            if (encoded.error) {
                outcome.problems.push_back({i + 1, encoded.error->message});
                continue;
            }
            // What re-encoding cannot keep of the line, as the window's Update would not either.
            const std::string where = name + ":" + std::to_string(i + 1) + ": avviso: ";
            for (const auto& lost : core::unwrittenBits(parsed->numbers)) {
                outcome.listing += where + lost + ": la riga riscritta non lo tiene\n";
            }
            // A line in seventh place that began with "p9=" comes out beginning with "p7=", a
            // difference beyond the ratings, so it is told.
            if (!team.lines[i].starts_with("p" + std::to_string(player) + "=")) {
                outcome.listing +=
                    where + "la riga cominciava con " +
                    core::withControlsNamed(core::quoted(team.lines[i].substr(0, team.lines[i].find('=') + 1))) +
                    ": riscritta comincia con " + core::quoted("p" + std::to_string(player) + "=") +
                    ", il numero del suo posto\n";
            }
            outcome.lines[i] = std::move(encoded.line);
            ++outcome.changedPlayers;
        }
        // Line-end problems were collected first and player problems after them. Sorting merges
        // the two by line, and being stable it keeps the line-end problem ahead when both fall on
        // the same line.
        std::stable_sort(outcome.problems.begin(), outcome.problems.end(),
                         [](const core::Problem& a, const core::Problem& b) { return a.line < b.line; });
        return outcome;
    }

private:
    // Applies the changes in order to the ratings of `fields`; the ratings they touch, in the
    // order of the CSV's columns.
    std::vector<RatingChange> apply(core::PlayerFields& fields) const
    {
        // Each rating goes through the whole list of changes before the next rating is taken. The
        // typed order therefore decides the result: "Velocità=15 Velocità+1" gives 16, the other
        // way round gives 15.
        std::vector<RatingChange> done;
        for (const auto* rating : ratings()) {
            // A reference into fields through a pointer to member, so assigning to it below
            // updates the player himself.
            std::string& text = fields.*(rating->text);
            // Decoding gives every rating as "12" to "19"; "Attacco" code 0 reads as 12.
            const int before = core::wholeNumber<int>(text).value_or(kLowest);
            RatingChange change{rating, before, before, std::nullopt};
            bool touched = false;
            for (const Change& c : m_changes) {
                if (c.rating != nullptr && c.rating != rating) {
                    continue;
                }
                touched = true;
                // Worked out in long long because amount can be as large as an int holds, and
                // adding it to a rating would overflow int.
                const long long result = c.operation == '+'   ? static_cast<long long>(change.after) + c.amount
                                         : c.operation == '-' ? static_cast<long long>(change.after) - c.amount
                                                              : c.amount;
                // Held after each change rather than once at the end: 18 with +3 and then -1 goes
                // to 19 and then 18, not to 20 and back to 19.
                change.after = static_cast<int>(std::clamp<long long>(result, kLowest, kHighest));
                if (change.after != result && !change.clamped) {
                    // Only the first overrun is kept. The unheld result is itself cut to six
                    // digits so that it fits an int; +2147483647 is shown as 999999.
                    change.clamped = {static_cast<int>(std::clamp<long long>(result, -999999, 999999)), change.after};
                }
            }
            // 17 with +1 and then -1 ends where it began without touching a limit and is not
            // reported. 19 with the same two changes is: it was held at 19 and ends at 18.
            if (touched && (change.after != change.before || change.clamped)) {
                text = core::numberText(change.after);
                done.push_back(change);
            }
        }
        return done;
    }

    std::vector<Change> m_changes;
    // Numbers count from 1, by place in the file; no value means no limit by number.
    std::optional<std::set<std::size_t>> m_players;
    std::optional<std::string> m_role;
};

// A count of zero does occur, when -o writes a file in which no rating moved.
std::string playersText(std::size_t count)
{
    return count == 1 ? "1 giocatore cambia" : std::to_string(count) + " giocatori cambiano";
}

void printHelp(std::ostream& out)
{
    // The ratings and roles are taken from the core tables instead of being typed into the help,
    // so they follow those tables. The two blanks written before each list match the indent of 2
    // that wrapList gives only to later lines.
    out << kHelpStart << "  " << wrapList(ratingCaptions(), ", ", 2, kHelpWidth) << '\n' << "Ruoli:\n  ";
    std::vector<std::string> roles;
    for (const auto role : core::codes::kRoles) {
        roles.push_back(core::quotedWhole(role));
    }
    out << wrapList(roles, ", ", 2, kHelpWidth) << '\n' << kHelpEnd;
}

} // namespace

// Usage errors come before any file is read, reading problems before any is written, and write
// failures last. Each stage returns its own exit code, so a new check belongs in the stage whose
// promise it keeps.
int adjustCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseArgs(args, kOptions);
    if (!parsed) {
        return usageError(err, "adjust", parsed.error());
    }
    // Help is given before operands are required, but a command line that parseArgs refuses gets
    // its error even with --help on it.
    if (parsed->help) {
        printHelp(out);
        return kExitSound;
    }
    std::vector<std::string> fileWords;
    std::vector<Change> changes;
    // Files and changes may be mixed in any order; each kind keeps the order it was typed in.
    for (const std::string& word : parsed->operands) {
        if (!looksLikeChange(word)) {
            fileWords.push_back(word);
            continue;
        }
        auto change = readChange(word);
        if (!change) {
            return usageError(err, "adjust", change.error());
        }
        changes.push_back(std::move(change.value()));
    }
    if (fileWords.empty()) {
        return usageError(err, "adjust", "indica almeno un file di squadra");
    }
    if (changes.empty()) {
        return usageError(err, "adjust", "indica almeno un cambio, come Velocità+1");
    }
    std::optional<std::string> role;
    if (const std::string* text = parsed->value("--role")) {
        // The role must match a table entry exactly, capitals included, because adjust later
        // compares it as text with the decoded role.
        if (std::find(core::codes::kRoles.begin(), core::codes::kRoles.end(), *text) == core::codes::kRoles.end()) {
            std::vector<std::string> roles;
            for (const auto item : core::codes::kRoles) {
                roles.push_back(core::quotedWhole(item));
            }
            return usageError(err, "adjust",
                              "ruolo sconosciuto " + core::quoted(*text) + ": i ruoli sono " +
                                  wrapList(roles, ", ", 0, 1000) + ", scritti così");
        }
        role = *text;
    }
    std::optional<std::set<std::size_t>> players;
    if (const std::string* text = parsed->value("--players")) {
        auto list = readPlayerList(*text);
        if (!list) {
            return usageError(err, "adjust", list.error());
        }
        players = std::move(list.value());
    }
    const bool dryRun = parsed->has("--dry-run");
    const bool force = parsed->has("--force");
    const std::string* output = parsed->value("--output");
    // Patterns are expanded here, so the tests below count real files: with -o, a pattern that
    // matches two files is refused.
    const auto files = fileOperands(fileWords);
    if (output != nullptr) {
        if (output->empty() || *output == kStandardStream) {
            return usageError(err, "adjust",
                              "indica con -o il file da scrivere (lo standard output porta l'elenco dei cambi)");
        }
        if (files.size() != 1) {
            return usageError(err, "adjust", "-o vale con un solo file di squadra; per più file si usa --force");
        }
    } else if (!force && !dryRun) {
        // There is no default way of writing. Replacing files has to be asked for by --force, so
        // leaving the options out cannot overwrite anything.
        return usageError(err, "adjust",
                          "indica --force per sostituire i file (con una copia .bak), -o FILE per scriverne un altro, "
                          "o --dry-run per vedere solo i cambi");
    }
    // --force is not enough for standard input, which has no file to replace; -o or --dry-run is
    // needed.
    for (const FileOperand& file : files) {
        if (file.name == kStandardStream && output == nullptr && !dryRun) {
            return usageError(err, "adjust", "lo standard input non si può sostituire: indica -o FILE");
        }
    }

    // A file given twice would be changed twice from the same bytes, and its backup would hold the
    // first of the two.
    std::set<std::filesystem::path> seen;
    for (const FileOperand& file : files) {
        std::error_code ec;
        const std::filesystem::path given = core::pathFromUtf8(file.name);
        // Two spellings of one path, such as Tigri.DAT and ./Tigri.DAT, come out equal here. If
        // the system cannot resolve the path, the absolute form tidied as text is compared
        // instead.
        std::filesystem::path where = std::filesystem::weakly_canonical(given, ec);
        if (ec) {
            where = std::filesystem::absolute(given, ec).lexically_normal();
        }
        // "-" goes in as typed. Resolved, it would become a file named "-" in the current folder
        // and clash with a real "./-".
        if (!seen.insert(file.name == kStandardStream ? given : where).second) {
            return usageError(err, "adjust", "il file " + core::quotedWhole(file.name) + " è dato due volte");
        }
    }

    // Every file is read and changed before any is written: one problem anywhere writes nothing.
    const Adjuster adjuster(std::move(changes), std::move(players), std::move(role));
    // One file between reading and writing. name is where it was read and labels problems and
    // listing; target and targetName are where it goes, and differ from name only with -o.
    struct Planned
    {
        std::string name;
        std::filesystem::path target;
        std::string targetName;
        FileOutcome outcome;
    };
    std::vector<Planned> planned;
    // Reused for each file, which is fine because adjust copies the lines it returns.
    TeamInput team;
    bool unreadable = false;
    std::size_t problemCount = 0;
    std::vector<std::string> refusals; // targets that exist, without --force
    for (const FileOperand& operand : files) {
        if (!readTeamOperand(operand, in, err, team)) {
            // The loop goes on after a failure, so one run tells of each unreadable file.
            unreadable = true;
            continue;
        }
        Planned plan{operand.name, {}, operand.name, adjuster.adjust(operand.name, team)};
        if (output != nullptr) {
            plan.targetName = *output;
        }
        plan.target = core::pathFromUtf8(plan.targetName);
        if (!plan.outcome.problems.empty()) {
            ProblemReport report(err, operand.name);
            reportTeamProblems(report, plan.outcome.problems);
            report.finish();
            problemCount += report.count();
        }
        planned.push_back(std::move(plan));
    }
    // Tested before the problem count: when one file cannot be read and another has problems, the
    // exit code is the one for the unreadable file.
    if (unreadable) {
        return kExitError;
    }
    if (problemCount > 0) {
        errorLine(err, std::to_string(problemCount) + (problemCount == 1 ? " problema" : " problemi") +
                           ": nessun file scritto");
        return kExitProblems;
    }

    // The files are written as import writes them, all in one batch: whatever can be told
    // beforehand (an existing file without --force, a folder or a device in a file's place) is told
    // of every file before any is written.
    const auto writes = [&](const Planned& plan) { return output != nullptr || plan.outcome.changedPlayers > 0; };
    std::vector<core::TeamFileSave> saves;
    // Unchanged files get no save, so the two numberings drift apart. With three plans of which
    // the middle one is unchanged, planOf is {0, 2}, and a problem with save 1 belongs to plan 2.
    std::vector<std::size_t> planOf; // the plan of each save
    // In a dry run saves stays empty, so no file is handed over for writing.
    if (!dryRun) {
        for (std::size_t f = 0; f < planned.size(); ++f) {
            if (writes(planned[f])) {
                saves.push_back({planned[f].target, planned[f].outcome.lines});
                planOf.push_back(f);
            }
        }
    }
    const core::TeamFilesSaved saved =
        core::saveTeamFiles(saves, force ? core::ExistingTeamFile::ReplaceWithBackup : core::ExistingTeamFile::Refuse);

    // What was done, file by file: the files a failure left unwritten are not told.
    OutputBuffer listing(out);
    // Counts the plans that had a save, in the order they were handed over. The listing takes the
    // first saved.saved of them as written, so it depends on saveTeamFiles working through the
    // batch in order.
    std::size_t save = 0;
    for (const Planned& plan : planned) {
        std::string text = plan.outcome.listing + plan.name + ": ";
        if (!writes(plan)) {
            text += "nessun giocatore cambia, file lasciato com'era\n";
        } else if (dryRun) {
            text += playersText(plan.outcome.changedPlayers) + " (--dry-run: nessun file scritto)\n";
        } else if (save++ < saved.saved) {
            text += playersText(plan.outcome.changedPlayers) + ", file scritto";
            if (output != nullptr) {
                text += " in " + plan.targetName;
            }
            text += '\n';
        } else {
            // Neither the result nor the player lines of an unwritten file are printed, since
            // those changes did not happen.
            continue;
        }
        listing.text() += text;
        listing.writeIfFull();
    }
    listing.flush();
    if (saved.problems.empty()) {
        return kExitSound;
    }
    bool refused = true; // whether every problem is a file that exists or one given twice
    std::string problems;
    for (const core::TeamFileProblem& p : saved.problems) {
        // p.file and p.other are positions among the saves, so both go through planOf to find a
        // name.
        const Planned& plan = planned[planOf[p.file]];
        std::string message = p.message;
        if (p.kind == core::TeamFileProblem::Exists) {
            message = plan.targetName + ": il file esiste già; usa --force per sostituirlo";
        } else if (p.kind == core::TeamFileProblem::SameFile) {
            message = plan.targetName + ": è lo stesso file di " + planned[planOf[p.other]].targetName;
        } else {
            refused = false;
        }
        errorLine(err, message);
    }
    // Once part of the batch is on disk the kind of problem no longer matters: the user is told
    // how many of the files were written, and the exit code is the one for an error.
    if (saved.saved > 0) {
        errorLine(err,
                  std::to_string(saved.saved) + " file scritti su " + std::to_string(saves.size()) + ", gli altri no");
        return kExitError;
    }
    errorLine(err, std::to_string(saved.problems.size()) + (saved.problems.size() == 1 ? " problema" : " problemi") +
                       ": nessun file scritto");
    // Reached only when nothing was written. Targets that exist or coincide count as problems with
    // the files; a single failure of another kind turns the code into an error.
    return refused ? kExitProblems : kExitError;
}

} // namespace rivlo::cli
