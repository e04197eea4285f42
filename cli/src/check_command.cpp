#include "common.h"
#include "report.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/team_file.h"

#include <algorithm>
#include <ostream>

namespace rivlo::cli {
namespace {

constexpr std::string_view kHelp = R"(Uso: rivlo-dat check FILE.DAT...

Controlla i file di squadra e scrive ogni problema trovato come
  FILE:RIGA: messaggio
(FILE: messaggio quando riguarda il file intero). Un file senza problemi non scrive nulla.
Di ogni file si scrivono i primi 100 problemi; una riga dice poi quanti altri ce ne sono.

Si controllano: il numero di righe (la finestra modifica solo file di 27 o 28 righe, cioè
di 22 o 23 giocatori), le chiavi delle cinque righe di intestazione, la lunghezza del nome
e dell'abbreviazione della squadra, e ogni riga di giocatore: la forma
"pN=numero,numero,numero,nome", i tre numeri, il numero del giocatore rispetto al suo
posto, i bit che la finestra non scrive mai, la forma dei numeri, la lunghezza del nome,
i caratteri che la finestra non può mostrare e la fine di ogni riga (CR LF, come la legge
l'editor del gioco).

Opzioni:
  -h, --help   mostra questo aiuto

Codici di uscita:
  0  tutti i file sono in ordine
  1  almeno un problema trovato
  2  errore d'uso o file illeggibile
)";

} // namespace

int checkCommand(Args args, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseArgs(args, {});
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
    int code = kExitSound;
    for (const std::string& file : parsed->operands) {
        const auto bytes = core::readTeamFileBytes(core::pathFromUtf8(file));
        const auto lines = bytes ? core::decodeTeamFile(bytes.value())
                                 : core::Result<std::vector<std::string>>::failure(bytes.error());
        if (!lines) {
            err << (bytes ? "Il file \"" + file + "\" " + lines.error() : lines.error()) << '\n';
            code = kExitError;
            continue;
        }
        auto problems = core::checkLineEnds(bytes.value());
        for (auto& problem : core::checkTeamLines(*lines)) {
            problems.push_back(std::move(problem));
        }
        std::stable_sort(problems.begin(), problems.end(),
                         [](const core::Problem& a, const core::Problem& b) { return a.line < b.line; });
        ProblemReport report(out, file);
        for (const auto& problem : problems) {
            report.add(problem.line, problem.message);
            code = std::max(code, kExitProblems);
        }
        report.finish();
    }
    return code;
}

} // namespace rivlo::cli
