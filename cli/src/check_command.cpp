#include "common.h"
#include "report.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/team_file.h"

#include <algorithm>
#include <ostream>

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

Opzioni:
  --strict     esce con 1 anche quando ci sono solo avvisi
  -h, --help   mostra questo aiuto

Codici di uscita:
  0  nessun errore (ci possono essere avvisi, senza --strict)
  1  almeno un errore, o almeno un avviso con --strict
  2  errore d'uso o file illeggibile
)";

constexpr Option kOptions[] = {{"--strict", "", false}};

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
    for (const FileOperand& operand : fileOperands(parsed->operands)) {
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
    }
    output.flush();
    return code;
}

} // namespace rivlo::cli
