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

constexpr std::string_view kHelpStart = R"(Uso: rivlo-dat export [--semicolon] FILE.DAT...

Scrive i giocatori dei file di squadra in CSV sullo standard output: UTF-8, righe chiuse da
CR LF, campi fra virgolette quando serve (RFC 4180). La prima riga porta i nomi delle
colonne, poi viene una riga per giocatore con i valori che la finestra mostra; il nome è
scritto per intero. Con più di un file, ogni riga comincia con la colonna "File", il nome
del file da cui viene.

Colonne:
)";

constexpr std::string_view kHelpEnd = R"(
Opzioni:
  --semicolon  separa i campi con il punto e virgola, come si aspettano i fogli di
               calcolo in italiano
  -h, --help   mostra questo aiuto

Codici di uscita:
  0  tutti i giocatori scritti
  1  qualche riga di giocatore non si può leggere (è segnalata come FILE:RIGA: messaggio
     e saltata)
  2  errore d'uso o file illeggibile
)";

constexpr Option kOptions[] = {{"--semicolon", "", false}};

} // namespace

int exportCommand(Args args, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseArgs(args, kOptions);
    if (!parsed) {
        return usageError(err, "export", parsed.error());
    }
    if (parsed->help) {
        out << kHelpStart << "  " << wrapList(csvHeader(), ", ", 2, kHelpWidth) << '\n' << kHelpEnd;
        return kExitSound;
    }
    const auto& files = parsed->operands;
    if (files.empty()) {
        return usageError(err, "export", "indica almeno un file di squadra");
    }
    const char separator = parsed->has("--semicolon") ? ';' : ',';
    const bool withFile = files.size() > 1;

    std::vector<std::string> row = csvHeader();
    if (withFile) {
        row.insert(row.begin(), std::string(kColumnFile));
    }
    out << csv::record(row, separator);

    int code = kExitSound;
    for (const std::string& file : files) {
        const auto lines = core::readTeamFile(core::pathFromUtf8(file));
        if (!lines) {
            err << lines.error() << '\n';
            code = kExitError;
            continue;
        }
        ProblemReport report(err, file);
        for (std::size_t i = core::kHeaderLineCount; i < lines->size(); ++i) {
            const auto parsedLine = core::parsePlayerLine((*lines)[i]);
            if (!parsedLine) {
                report.add(i + 1, parsedLine.error());
                code = std::max(code, kExitProblems);
                continue;
            }
            auto fields = core::DecodePlayer(parsedLine->numbers).fields;
            fields.txtName = std::string(parsedLine->name);
            row.clear();
            if (withFile) {
                row.push_back(file);
            }
            // The player's number is its place in the file, as the window counts it.
            row.push_back(std::to_string(i - core::kHeaderLineCount + 1));
            for (const auto* info : csvFields()) {
                row.push_back(fields.*(info->text));
            }
            out << csv::record(row, separator);
        }
        report.finish();
    }
    return code;
}

} // namespace rivlo::cli
