/*
 * Compares two team files and writes their differences, as plain lines or as a CSV table. Both
 * files are read and checked first, and if either fails nothing goes to standard output. The lines
 * are then compared by core::compareTeams(); the raw bytes matter only when no line differs, and
 * lineEnds() then describes each file's endings. Both output forms are built from the same list of
 * differences, and whether that list is empty decides the exit code.
 */
#include "common.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/team_diff.h"
#include "rivlo/core/text.h"

#include <ostream>

namespace rivlo::cli {
namespace {

constexpr std::string_view kHelpStart = R"(Uso: rivlo-dat diff [--csv [--semicolon] [--bom] [--raw]] A.DAT B.DAT

Confronta due file di squadra e scrive, una per riga, ogni differenza: i valori
dell'intestazione, poi i giocatori per numero, campo per campo, con la didascalia della
finestra e i due valori come la finestra li mostra (un codice con il testo della sua voce,
una valutazione con il suo numero). Per esempio
  rivlo-dat diff vecchi/Tigri.DAT Tigri.DAT
scrive
  Nome Squadra: "Tigri" → "Leoni"
  giocatore 2: Velocità: 17 → 19
  giocatore 23: solo in B.DAT ("Rossi")
Un nome che la finestra mostra tagliato (un giocatore ne mostra 10 caratteri, il nome
della squadra 15, l'abbreviazione 3) lo dice fra parentesi; due righe che differiscono solo
in quello che la finestra non mostra (bit mai scritti, forma dei numeri) si scrivono intere,
e così una riga che non si legge; righe uguali che finiscono in modo diverso (CR LF, LF,
CR) si dicono come "Fine delle righe". Due file uguali non scrivono nulla. "-" come file
legge il file di squadra dallo standard input.

Opzioni:
)";

constexpr std::string_view kHelpEnd = R"(  -h, --help   mostra questo aiuto

Con --csv le colonne sono Giocatore (vuota per l'intestazione), Campo, i due file (con il
nome dato) e Nota.

Codici di uscita, come per diff:
  0  i due file sono uguali
  1  i due file sono diversi
  2  errore d'uso, file illeggibile o che non è un file di squadra
)";

constexpr Option kOptions[] = {kCsvOption, kSemicolonOption, kBomOption, kRawOption, kSafeOption};

constexpr std::string_view kLineEndsCaption = "Fine delle righe";

// How a file's lines end: "CR LF", "LF", "CR", or the kinds it mixes ("CR LF e LF"), and whether
// its last line has no end.
std::string lineEnds(std::string_view bytes)
{
    bool crlf = false;
    bool lf = false;
    bool cr = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            crlf = true;
            // Steps over the LF of the pair, which would otherwise count as a lone LF too and make
            // a pure CR LF file look mixed.
            ++i;
        } else if (bytes[i] == '\r') {
            cr = true;
        } else if (bytes[i] == '\n') {
            lf = true;
        }
    }
    std::string kinds;
    // The kinds come in this fixed order, not in the order found: a file with LF first and CR LF
    // later still gives "CR LF e LF".
    for (const auto& [found, name] : {std::pair{crlf, "CR LF"}, std::pair{lf, "LF"}, std::pair{cr, "CR"}}) {
        if (found) {
            kinds += (kinds.empty() ? "" : " e ") + std::string(name);
        }
    }
    // "a\nb" gives "LF (l'ultima riga senza)", "a" alone gives "l'unica riga non ha fine", and an
    // empty file gives an empty text.
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') {
        kinds += kinds.empty() ? "l'unica riga non ha fine" : " (l'ultima riga senza)";
    }
    return kinds;
}

} // namespace

int diffCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseArgs(args, kOptions);
    if (!parsed) {
        return usageError(err, "diff", parsed.error());
    }
    // Help comes before the checks on option combinations and operands, so it works without any
    // file; an error from parseArgs() still wins over it.
    if (parsed->help) {
        out << kHelpStart << csvOptionsHelp() << kHelpEnd;
        return kExitSound;
    }
    if (const std::string problem = csvOptionProblem(*parsed); !problem.empty()) {
        return usageError(err, "diff", problem);
    }
    // Patterns are expanded before the count, so where the program expands them a single pattern
    // that matches two files is enough.
    const auto files = fileOperands(parsed->operands);
    if (files.size() != 2) {
        return usageError(err, "diff", "indica due file di squadra da confrontare");
    }
    if (files[0].name == kStandardStream && files[1].name == kStandardStream) {
        return usageError(err, "diff", "lo standard input si legge una volta sola: \"-\" vale per uno solo dei file");
    }
    TeamInput teams[2];
    // A failure is only noted here and the loop goes on, so one run reports what is wrong with
    // both files.
    bool read = true;
    for (std::size_t f = 0; f < 2; ++f) {
        // On false the error line is already written, so nothing is added.
        if (!readTeamOperand(files[f], in, err, teams[f])) {
            read = false;
        } else if (!startsAsTeamFile(teams[f].lines)) {
            errorLine(err, (files[f].name == kStandardStream ? std::string("Lo standard input")
                                                             : "Il file " + core::quotedWhole(files[f].name)) +
                               " non è un file di squadra: non comincia con le cinque righe d'intestazione (vedi "
                               "rivlo-dat check)");
            read = false;
        }
    }
    if (!read) {
        return kExitError;
    }
    auto differences = core::compareTeams(teams[0].lines, teams[1].lines);
    // The same lines may still end differently, which the game's editor tells apart.
    if (differences.empty() && teams[0].bytes != teams[1].bytes) {
        // Player 0 marks an entry that belongs to no player, which leaves the Giocatore cell empty
        // in the CSV. The entry also makes the list non-empty, so files that differ only in their
        // line ends exit with kExitProblems.
        differences.push_back({core::TeamDifference::Kind::Header, 0, std::string(kLineEndsCaption),
                               lineEnds(teams[0].bytes), lineEnds(teams[1].bytes), "vedi rivlo-dat check"});
    }
    CsvTable table(*parsed);
    if (table.wanted()) {
        table.add({std::string(core::kColumnPlayer), "Campo", files[0].name, files[1].name, "Nota"});
        for (const auto& d : differences) {
            std::string note = d.note;
            if (d.kind == core::TeamDifference::Kind::OnlyInFirst ||
                d.kind == core::TeamDifference::Kind::OnlyInSecond) {
                // This replaces any note the difference came with; the file is named as in the
                // column headings.
                note = "solo in " + (d.kind == core::TeamDifference::Kind::OnlyInFirst ? files[0].name : files[1].name);
            }
            // A value is the user's text where the line quotes it: a name, a header value, a line.
            const bool text = core::differenceValue(d, d.first) != d.first;
            // The flags match the cells one by one: only the two value cells can be marked as the
            // user's text.
            table.add({d.player > 0 ? std::to_string(d.player) : std::string{}, d.caption, d.first, d.second, note},
                      {false, false, text, text, false});
        }
        out << table.text();
    } else {
        std::string text;
        for (const auto& d : differences) {
            // Control characters are named before the line break is added, so a value holding one
            // cannot split a difference over two lines.
            text += core::withControlsNamed(core::differenceLine(d, files[0].name, files[1].name));
            text += '\n';
        }
        out << text;
    }
    return differences.empty() ? kExitSound : kExitProblems;
}

} // namespace rivlo::cli
