/*
 * Picks the subcommand from the first argument and hands it the remaining arguments and the
 * streams, returning the command's exit code unchanged. Help and version are answered here on the
 * output stream, while a missing or unknown command becomes a usage error on the error stream. The
 * overload without an input stream supplies an empty one and forwards to the other, so both share
 * one dispatch.
 */
#include "common.h"
#include "rivlo/core/text.h"
#include "rivlo/version.h"

#include <ostream>
#include <sstream>

namespace rivlo::cli {
namespace {

// Printed exactly as it stands, line breaks and indentation included. The text is separate from
// the dispatch in run(), so a new command needs both an entry here and a branch there.
constexpr std::string_view kHelp = R"(Uso: rivlo-dat COMANDO [OPZIONI] FILE...

Guarda dentro i file di squadra .DAT e li costruisce da un foglio di calcolo.

Comandi:
  check [--strict] FILE.DAT...
                         controlla i file di squadra e ne elenca errori e avvisi
  export [--teams] [--semicolon] [--bom] [--raw] FILE.DAT...
                         scrive i giocatori in CSV sullo standard output (con --teams
                         anche il file e l'intestazione di ogni squadra)
  import GIOCATORI.csv --name NOME --abbr ABC --id N --intro TESTO [-o FILE] [--force]
         [--raw]         costruisce un file di squadra da un CSV
  import --teams CAMPIONATO.csv [--folder DIR] [--force] [--raw]
                         costruisce un file di squadra per squadra di un campionato
  show FILE.DAT...       mostra l'intestazione, i giocatori e i valori della squadra
  show --summary [--csv] FILE.DAT...
                         una riga per squadra con i suoi valori, e le medie della lega
  diff [--csv] A.DAT B.DAT
                         confronta due file di squadra, campo per campo
  adjust FILE.DAT... CAMBIO... [--role RUOLO] [--players ELENCO]
         (--force | -o FILE | --dry-run)
                         cambia le valutazioni di molti giocatori, per esempio Velocità+1

"-" al posto di un file vuol dire lo standard input (dove si legge) o lo standard output
(dove si scrive). Gli errori cominciano con "rivlo-dat:" o con FILE:RIGA:.

Opzioni:
  -h, --help             mostra questo aiuto
  -v, --version          mostra la versione

"rivlo-dat COMANDO --help" mostra l'aiuto di un comando.

Esempio, un campionato in un foglio di calcolo e di nuovo nei suoi file:
  rivlo-dat export --teams --semicolon campionato/*.DAT > campionato.csv
  rivlo-dat import --teams campionato.csv --folder campionato --force

Codici di uscita:
  0  tutto in ordine
  1  problemi trovati (per check: errori, o avvisi con --strict; per diff: file diversi)
  2  errore d'uso, file illeggibile o non scrivibile
)";

} // namespace

int run(Args args, std::ostream& out, std::ostream& err, const std::filesystem::path& folder)
{
    // A command that reads standard input through this overload meets the end of the input at
    // once. The stream is a local, which is enough because it is used only until the call below
    // returns.
    std::istringstream nothing;
    return run(args, nothing, out, err, folder);
}

int run(Args args, std::istream& in, std::ostream& out, std::ostream& err, const std::filesystem::path& folder)
{
    // This has to come first: front() and subspan(1) below need at least one argument.
    if (args.empty()) {
        return usageError(err, "", "indica un comando");
    }
    const std::string& command = args.front();
    // For "show --summary A.DAT" this holds "--summary" and "A.DAT". It is empty when the command
    // stands alone, and the command itself must then report what is lacking, as showCommand does.
    const Args rest = args.subspan(1);
    if (command == "-h" || command == "--help") {
        out << kHelp;
        return kExitSound;
    }
    if (command == "-v" || command == "--version") {
        out << "rivlo-dat " << kVersion << '\n';
        return kExitSound;
    }
    if (command == "check") {
        return checkCommand(rest, in, out, err);
    }
    if (command == "export") {
        return exportCommand(rest, in, out, err);
    }
    if (command == "import") {
        return importCommand(rest, in, out, err, folder);
    }
    if (command == "show") {
        return showCommand(rest, in, out, err);
    }
    if (command == "diff") {
        return diffCommand(rest, in, out, err);
    }
    if (command == "adjust") {
        return adjustCommand(rest, in, out, err);
    }
    // Reached only when no name above matched, so a leading dash means an unknown option;
    // kStandardStream is exempt and is reported as an unknown command instead.
    if (command.starts_with('-') && command != kStandardStream) {
        return usageError(err, "", "opzione sconosciuta " + core::quoted(command));
    }
    return usageError(err, "", "comando sconosciuto " + core::quoted(command));
}

} // namespace rivlo::cli
