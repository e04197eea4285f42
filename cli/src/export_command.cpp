#include "common.h"
#include "report.h"
#include "rivlo/cli/csv.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"

#include <algorithm>
#include <ostream>

namespace rivlo::cli {
namespace {

constexpr std::string_view kHelpStart = R"(Uso: rivlo-dat export [--semicolon] [--bom] [--safe] FILE.DAT...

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
  --semicolon  separa i campi con il punto e virgola, come si aspettano i fogli di
               calcolo in italiano (Excel con le impostazioni italiane)
  --bom        comincia con il BOM UTF-8, senza il quale Excel legge male le lettere
               accentate aprendo il file con un doppio clic
  --safe       mette un apostrofo davanti a un nome che comincia con =, +, - o @, che
               un foglio di calcolo prenderebbe per una formula; "import --safe" lo
               toglie. Senza, i testi sono scritti come sono
  -h, --help   mostra questo aiuto

Un file che non comincia con le cinque righe d'intestazione di un file di squadra
("[data]", "intro=", "id=n", "longname=", "shortname=") non è un file di squadra: non se
ne scrive nessun giocatore, e sullo standard error si scrive quello che ne dice check.

Codici di uscita:
  0  tutti i giocatori scritti
  1  qualche riga di giocatore non si può leggere (è segnalata come FILE:RIGA: messaggio
     e saltata), o qualche file non è un file di squadra
  2  errore d'uso o file illeggibile (nulla scritto sullo standard output)
)";

constexpr Option kOptions[] = {{"--semicolon", "", false}, {"--bom", "", false}, {"--safe", "", false}};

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
    const bool withFile = files.size() > 1;
    const bool safe = parsed->has("--safe");
    const auto text = [&](std::string_view cell) { return safe ? csv::writeFormulaSafe(cell) : std::string(cell); };

    // The CSV is kept until every file has been read: a file that cannot be read leaves standard
    // output empty, not a header and the rows of the files before it.
    std::string csvText;
    if (parsed->has("--bom")) {
        csvText += csv::kByteOrderMark;
    }
    std::vector<std::string> row = csvHeader();
    if (withFile) {
        row.insert(row.begin(), std::string(kColumnFile));
    }
    csvText += csv::record(row, separator);

    int code = kExitSound;
    for (const FileOperand& operand : files) {
        const auto team = readTeamOperand(operand, in, err);
        if (!team) {
            code = kExitError;
            continue;
        }
        const std::string& file = operand.name;
        const std::vector<std::string>& lines = team->lines;
        ProblemReport report(err, file);
        if (!startsAsTeamFile(lines)) {
            // Not a team file at all: no player of it is written, and what check finds says why.
            reportTeamProblems(report, teamProblems(*team));
            report.finish();
            code = std::max(code, kExitProblems);
            continue;
        }
        for (std::size_t i = core::kHeaderLineCount; i < lines.size(); ++i) {
            const auto parsedLine = core::parsePlayerLine(lines[i]);
            if (!parsedLine) {
                report.add(i + 1, parsedLine.error());
                code = std::max(code, kExitProblems);
                continue;
            }
            auto fields = core::DecodePlayer(parsedLine->numbers).fields;
            fields.txtName = std::string(parsedLine->name);
            row.clear();
            if (withFile) {
                row.push_back(text(file));
            }
            // The player's number is its place in the file, as the window counts it.
            row.push_back(std::to_string(i - core::kHeaderLineCount + 1));
            for (const auto* info : csvFields()) {
                row.push_back(info->field == core::PlayerField::txtName ? text(fields.txtName) : fields.*(info->text));
            }
            csvText += csv::record(row, separator);
        }
        report.finish();
    }
    if (code != kExitError) {
        out << csvText;
    }
    return code;
}

} // namespace rivlo::cli
