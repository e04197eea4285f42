#include "common.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/team_file.h"

#include <ostream>

namespace rivlo::cli {
namespace {

constexpr std::string_view kHelp = R"(Uso: rivlo-dat check FILE.DAT...

Controlla i file di squadra e scrive ogni problema trovato come
  FILE:RIGA: messaggio
(FILE: messaggio quando riguarda il file intero). Un file senza problemi non scrive nulla.

Si controllano: il numero di righe (la finestra modifica solo file di 27 o 28 righe, cioè
di 22 o 23 giocatori), le chiavi delle cinque righe di intestazione, la lunghezza del nome
e dell'abbreviazione della squadra, e ogni riga di giocatore: la forma
"pN=numero,numero,numero,nome", i tre numeri, il numero del giocatore rispetto al suo
posto, i bit che la finestra non scrive mai, la lunghezza del nome e i caratteri che la
finestra non può mostrare.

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
        const auto lines = core::readTeamFile(file);
        if (!lines) {
            err << lines.error() << '\n';
            code = kExitError;
            continue;
        }
        for (const auto& problem : core::checkTeamLines(*lines)) {
            out << file << ':';
            if (problem.line > 0) {
                out << problem.line << ':';
            }
            out << ' ' << problem.message << '\n';
            code = std::max(code, kExitProblems);
        }
    }
    return code;
}

} // namespace rivlo::cli
