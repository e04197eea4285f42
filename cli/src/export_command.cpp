#include "common.h"
#include "report.h"
#include "rivlo/cli/csv.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ostream>

namespace rivlo::cli {
namespace {

constexpr std::string_view kHelpStart = R"(Uso: rivlo-dat export [--teams] [--semicolon] [--bom] [--safe] FILE.DAT...

Scrive i giocatori dei file di squadra in CSV sullo standard output: UTF-8, righe chiuse da
CR LF, campi fra virgolette quando serve (RFC 4180). La prima riga porta i nomi delle
colonne, poi viene una riga per giocatore con i valori che la finestra mostra; il nome è
scritto per intero. Con più di un file, ogni riga comincia con la colonna "File", il nome
del file da cui viene. "-" come FILE legge il file di squadra dallo standard input.
Se un file non si può leggere, sullo standard output non si scrive nulla.

Colonne:
)";

constexpr std::string_view kHelpEnd = R"(
Opzioni:
  --teams      un foglio per un campionato intero: ogni riga porta anche la colonna "File"
               (anche con un file solo) e l'intestazione della sua squadra: "Nome Squadra",
               "Abbreviazione", "N° Squadra" e "Descrizione", come la finestra le legge
               aprendo il file. Un file senza giocatori dà una riga con la sola
               intestazione. "rivlo-dat import --teams" rifà i file da questo foglio, uguali
               byte per byte
  --semicolon  separa i campi con il punto e virgola, come si aspettano i fogli di
               calcolo in italiano (Excel con le impostazioni italiane)
  --bom        comincia con il BOM UTF-8, senza il quale Excel legge male le lettere
               accentate aprendo il file con un doppio clic
  --safe       mette un apostrofo davanti a un nome che comincia con =, +, - o @, che
               un foglio di calcolo prenderebbe per una formula; "import --safe" lo
               toglie. Senza, i testi sono scritti come sono
  -h, --help   mostra questo aiuto

Esempio: rivlo-dat export --teams --semicolon campionato/*.DAT > campionato.csv

Un file che non comincia con le cinque righe d'intestazione di un file di squadra
("[data]", "intro=", "id=n", "longname=", "shortname=") non è un file di squadra: non se
ne scrive nessun giocatore, e sullo standard error si scrive quello che ne dice check.

Codici di uscita:
  0  tutti i giocatori scritti
  1  qualche riga di giocatore non si può leggere (è segnalata come FILE:RIGA: messaggio
     e saltata), o qualche file non è un file di squadra
  2  errore d'uso o file illeggibile (nulla scritto sullo standard output)
)";

constexpr Option kOptions[] = {
    {"--teams", "", false}, {"--semicolon", "", false}, {"--bom", "", false}, {"--safe", "", false}};

// A field's cell is the same for every player with the same code in its bits. The cells of a run of
// coded columns are made once for every code, the separator before each, and a row's cells are then
// copied one after the other, each as a block of a constant size: no library call for a cell that
// fits in a block, which every short text does.
class CodedCells
{
public:
    static constexpr std::size_t kBlock = 32;

    // Adds a column after the others: the field's cell for each code, as `writer` writes it.
    void add(const core::PlayerFieldInfo& info, const core::DelimitedWriter& writer)
    {
        m_bytes.resize(m_used); // the room kept after the cells goes after the new ones
        m_fields.push_back({&info, m_cells.size()});
        std::size_t longest = 0;
        for (std::uint32_t code = 0; code < info.place.codeCount(); ++code) {
            const std::size_t offset = m_bytes.size();
            m_bytes += writer.separator();
            writer.appendField(m_bytes, core::codeText(info.field, code));
            m_cells.push_back({offset, m_bytes.size() - offset});
            longest = std::max(longest, m_bytes.size() - offset);
        }
        m_used = m_bytes.size();
        m_bytes.resize(m_used + kBlock);
        m_longestRow += longest;
    }

    // Appends the cells of the codes in `numbers`, one for each column in order.
    void append(std::string& out, core::PlayerNumbers numbers) const
    {
        const std::size_t at = out.size();
        out.resize(at + m_longestRow + kBlock);
        char* to = out.data() + at;
        for (const Field& field : m_fields) {
            const Cell& cell = m_cells[field.firstCell + core::fieldCode(numbers, *field.info)];
            const char* const from = m_bytes.data() + cell.offset;
            if (cell.size <= kBlock) {
                std::memcpy(to, from, kBlock);
            } else {
                std::memcpy(to, from, cell.size);
            }
            to += cell.size;
        }
        out.resize(static_cast<std::size_t>(to - out.data()));
    }

private:
    struct Field
    {
        const core::PlayerFieldInfo* info;
        std::size_t firstCell; // the cell of code 0 in m_cells
    };
    struct Cell
    {
        std::size_t offset; // in m_bytes
        std::size_t size;
    };

    std::vector<Field> m_fields;
    std::vector<Cell> m_cells;
    std::string m_bytes;    // every cell, then kBlock bytes, so that each cell can be read as a block
    std::size_t m_used = 0; // the bytes of the cells
    std::size_t m_longestRow = 0;
};

} // namespace

int exportCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseArgs(args, kOptions);
    if (!parsed) {
        return usageError(err, "export", parsed.error());
    }
    if (parsed->help) {
        out << kHelpStart << "  " << wrapList(csvHeader(), ", ", 2, kHelpWidth) << '\n' << kHelpEnd;
        return kExitSound;
    }
    if (parsed->operands.empty()) {
        return usageError(err, "export", "indica almeno un file di squadra");
    }
    const auto files = fileOperands(parsed->operands);
    const char separator = parsed->has("--semicolon") ? ';' : ',';
    // With --teams every row carries its file and its team's header, so that the sheet holds whole
    // teams.
    const bool teams = parsed->has("--teams");
    const bool withFile = files.size() > 1 || teams;
    const core::DelimitedWriter writer = csv::writer(separator);
    // The texts of the file: with --safe, made safe from being taken for a formula.
    const bool safe = parsed->has("--safe");
    const auto appendText = [&writer, safe](std::string& into, std::string_view text) {
        writer.appendField(into, text, safe ? csv::formulaSafePrefix(text) : std::string_view());
    };

    // The row's columns after the player's number: the name, written from the line, and runs of
    // coded columns, written from their cells.
    struct Part
    {
        bool name = false;
        CodedCells coded;
    };
    std::vector<Part> parts;
    for (const auto* info : csvFields()) {
        if (info->coding == core::Coding::Name) {
            parts.push_back({true, {}});
            continue;
        }
        if (parts.empty() || parts.back().name) {
            parts.push_back({false, {}});
        }
        parts.back().coded.add(*info, writer);
    }

    // The CSV is kept until every file has been read: a file that cannot be read leaves standard
    // output empty, not a header and the rows of the files before it. Each cell is written into it
    // straight from the file's line or from the cells of the codes.
    std::string csvText;
    if (parsed->has("--bom")) {
        csvText += csv::kByteOrderMark;
    }
    std::vector<std::string> names = csvHeader();
    if (teams) {
        names.insert(names.begin(), kTeamColumns.begin(), kTeamColumns.end());
    }
    if (withFile) {
        names.insert(names.begin(), std::string(kColumnFile));
    }
    writer.appendRecord(csvText, names);

    // The problems go to standard error file by file, in a few writes.
    OutputBuffer errors(err);
    std::string fileCell; // the "File" cell and its separator, the same on every row of a file
    int code = kExitSound;
    TeamInput team; // each file in turn, in the same strings
    for (const FileOperand& operand : files) {
        if (!readTeamOperand(operand, in, err, team, &errors)) {
            code = kExitError;
            continue;
        }
        const std::vector<std::string>& lines = team.lines;
        ProblemReport report(errors.text(), operand.name);
        if (!startsAsTeamFile(lines)) {
            // Not a team file at all: no player of it is written, and what check finds says why.
            reportTeamProblems(report, teamProblems(team));
            report.finish();
            errors.writeIfFull();
            code = std::max(code, kExitProblems);
            continue;
        }
        if (withFile) {
            fileCell.clear();
            // Standard input has no name: its team is named by its team name when imported.
            appendText(fileCell, teams && operand.name == kStandardStream ? std::string_view() : operand.name);
            fileCell += separator;
        }
        if (teams) {
            for (const std::size_t line : kTeamColumnLines) {
                appendText(fileCell, core::headerValue(line, lines[line]).value());
                fileCell += separator;
            }
            if (lines.size() == core::kHeaderLineCount) {
                // No player: the team's row has its header alone.
                csvText += fileCell;
                csvText.append(csvFields().size(), separator);
                csvText += core::kRecordEnd;
            }
        }
        for (std::size_t i = core::kHeaderLineCount; i < lines.size(); ++i) {
            const auto parsedLine = core::parsePlayerLine(lines[i]);
            if (!parsedLine) {
                report.add(i + 1, parsedLine.error());
                code = std::max(code, kExitProblems);
                continue;
            }
            csvText += fileCell;
            // The player's number is its place in the file, as the window counts it.
            char digits[24];
            csvText.append(digits, std::to_chars(digits, digits + sizeof digits, i - core::kHeaderLineCount + 1).ptr);
            for (const Part& part : parts) {
                if (part.name) {
                    csvText += separator;
                    appendText(csvText, parsedLine->name);
                } else {
                    part.coded.append(csvText, parsedLine->numbers);
                }
            }
            csvText += core::kRecordEnd;
        }
        report.finish();
        errors.writeIfFull();
    }
    errors.flush();
    if (code != kExitError) {
        out.write(csvText.data(), static_cast<std::streamsize>(csvText.size()));
    }
    return code;
}

} // namespace rivlo::cli
