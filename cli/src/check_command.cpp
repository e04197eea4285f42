#include "common.h"
#include "report.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <ostream>
#include <unordered_map>

namespace rivlo::cli {
namespace {

constexpr std::string_view kHelp = R"(Uso: rivlo-dat check [--strict] FILE.DAT...

Controlla i file di squadra e scrive ogni problema trovato come
  FILE:RIGA: messaggio           un errore: il gioco o la finestra non leggono il file così
  FILE:RIGA: avviso: messaggio   un avviso: la finestra legge il file, ma aggiornando il
                                 giocatore o l'intestazione cambia quello che c'è scritto
(FILE: messaggio quando riguarda il file intero). Un file senza problemi non scrive nulla.
"-" come FILE legge il file di squadra dallo standard input.
Di ogni file si scrivono i primi 100 problemi, errori e avvisi insieme, nell'ordine delle
righe; una riga dice poi quanti altri ce ne sono.

Sono errori: il numero di righe (la finestra modifica solo file di 27 o 28 righe, cioè di
22 o 23 giocatori), le chiavi delle cinque righe di intestazione, una riga di giocatore
che non ha la forma "pN=numero,numero,numero,nome" o i cui numeri non si leggono, il numero
del giocatore rispetto al suo posto, i caratteri che la finestra non può mostrare e la fine
di ogni riga (CR LF, come la legge l'editor del gioco).

Sono avvisi: il nome o l'abbreviazione della squadra più lunghi di quanto la finestra
tiene, il nome di un giocatore più lungo di 10 caratteri, i numeri non scritti nella forma
usuale (zeri iniziali o segni) e i bit che la finestra non scrive mai.

Con più file, dopo i problemi di ogni file si segnalano come avvisi due squadre con lo
stesso numero, lo stesso nome o la stessa abbreviazione (maiuscole e minuscole valgono
uguali), alla riga del secondo file e nominando il primo. Per esempio
  rivlo-dat check Tigri.DAT Leoni.DAT
scrive, se le due squadre hanno il numero 12,
  Leoni.DAT:3: avviso: la squadra ha lo stesso numero di Tigri.DAT: "12"

Opzioni:
  --strict     esce con 1 anche quando ci sono solo avvisi
  -h, --help   mostra questo aiuto

Codici di uscita:
  0  nessun errore (ci possono essere avvisi, senza --strict)
  1  almeno un errore, o almeno un avviso con --strict
  2  errore d'uso o file illeggibile
)";

// "-h" and "--help" are not listed because parseArgs() takes them before it searches this table.
constexpr Option kOptions[] = {{"--strict", "", false}};

// The header values two teams of a league should not share, each with its line.
struct ClashValue
{
    std::size_t line;      // the header line's index
    bool anyCase;          // whether capitals and small letters count the same
    std::string_view what; // "lo stesso numero"
};
constexpr std::array<ClashValue, 3> kClashValues{
    {{2, false, "lo stesso numero"}, {3, true, "lo stesso nome"}, {4, true, "la stessa abbreviazione"}}};

// Finds two teams that share a value of kClashValues, file by file in the order given.
class ClashFinder
{
public:
    // Takes the header values of a team file that begins as one.
    void add(const std::string& file, const TeamInput& team)
    {
        const std::vector<std::string>& lines = team.lines;
        const std::size_t index = m_files.size();
        m_files.push_back(file);
        m_hashes.push_back(std::hash<std::string_view>{}(team.bytes));
        for (std::size_t k = 0; k < kClashValues.size(); ++k) {
            const ClashValue& value = kClashValues[k];
            const auto text = core::headerValue(value.line, lines[value.line]);
            if (!text || text->empty()) {
                continue;
            }
            const std::string key = value.anyCase ? core::toUpperWindows1252(*text) : *text;
            const auto [first, isFirst] = m_seen[k].try_emplace(key, Seen{index, *text});
            if (!isFirst && !sameFile(first->second.file, index)) {
                m_clashes.push_back({index, first->second.file, k, *text, first->second.text});
            }
        }
    }

    // Writes the clashes as warnings of the later file; true when there are any.
    bool report(std::string& text) const
    {
        for (const Clash& clash : m_clashes) {
            const ClashValue& value = kClashValues[clash.value];
            std::string message = "la squadra ha " + std::string(value.what) + " di " + m_files[clash.earlier] + ": " +
                                  core::quoted(clash.text);
            if (clash.text != clash.earlierText) {
                message += " (" + core::quoted(clash.earlierText) + ")";
            }
            ProblemReport report(text, m_files[clash.file]);
            report.add(value.line + 1, "avviso: ", message);
        }
        return !m_clashes.empty();
    }

private:
    struct Seen
    {
        std::size_t file;
        std::string text;
    };
    struct Clash
    {
        std::size_t file;
        std::size_t earlier;
        std::size_t value;
        std::string text;
        std::string earlierText;
    };

    // The same file given twice clashes with nothing. Only files of the same bytes can be one; the
    // system is asked only about those.
    bool sameFile(std::size_t a, std::size_t b) const
    {
        if (m_files[a] == m_files[b]) {
            return true;
        }
        if (m_hashes[a] != m_hashes[b] || m_files[a] == kStandardStream || m_files[b] == kStandardStream) {
            return false;
        }
        std::error_code ec;
        return std::filesystem::equivalent(core::pathFromUtf8(m_files[a]), core::pathFromUtf8(m_files[b]), ec) && !ec;
    }

    std::vector<std::string> m_files;
    std::vector<std::size_t> m_hashes; // of each file's bytes
    std::array<std::unordered_map<std::string, Seen>, kClashValues.size()> m_seen;
    std::vector<Clash> m_clashes;
};

} // namespace

int checkCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseArgs(args, kOptions);
    if (!parsed) {
        return usageError(err, "check", parsed.error());
    }
    if (parsed->help) {
        out << kHelp;
        return kExitSound;
    }
    if (parsed->operands.empty()) {
        return usageError(err, "check", "indica almeno un file di squadra");
    }
    const bool strict = parsed->has("--strict");
    int code = kExitSound;
    // The reports of many files go out in a few large writes; a file that cannot be read is told on
    // standard error after the reports of the files before it.
    OutputBuffer output(out);
    TeamInput team; // each file in turn, in the same strings
    const auto files = fileOperands(parsed->operands);
    ClashFinder clashes;
    for (const FileOperand& operand : files) {
        if (!readTeamOperand(operand, in, err, team, &output)) {
            code = kExitError;
            continue;
        }
        const auto problems = teamProblems(team);
        ProblemReport report(output.text(), operand.name);
        reportTeamProblems(report, problems);
        report.finish();
        output.writeIfFull();
        for (const auto& problem : problems) {
            if (problem.severity == core::Severity::Error || strict) {
                code = std::max(code, kExitProblems);
            }
        }
        if (files.size() > 1 && startsAsTeamFile(team.lines)) {
            clashes.add(operand.name, team);
        }
    }
    if (clashes.report(output.text()) && strict) {
        code = std::max(code, kExitProblems);
    }
    output.flush();
    return code;
}

} // namespace rivlo::cli
