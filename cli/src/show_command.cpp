#include "common.h"
#include "report.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/team_values.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace rivlo::cli {
namespace {

constexpr std::string_view kHelpStart = R"(Uso: rivlo-dat show FILE.DAT...

Mostra i valori dell'intestazione di un file di squadra e una tabella dei giocatori:
numero, nome, ruolo, altezza, età, piede preferito e le cinque valutazioni dei valori
della squadra; sotto la tabella, i valori della squadra in percentuale, calcolati come
nella finestra (la somma di ogni gruppo divisa per 22).

Gruppi:
)";

constexpr std::string_view kHelpEnd = R"(
Opzioni:
  -h, --help   mostra questo aiuto

Codici di uscita:
  0  file mostrato
  1  qualche riga di giocatore non si può leggere, o mancano righe d'intestazione o una è
     più corta della sua chiave (e il file non si mostra); ogni problema è segnalato come
     FILE:RIGA: messaggio, al massimo 100 per file
  2  errore d'uso o file illeggibile
)";

// The header values in the order the window shows their boxes, each with its line in the file.
struct HeaderItem
{
    std::string_view label;
    std::size_t line;
};
constexpr std::array<HeaderItem, 4> kHeaderItems{
    {{"Squadra", 3}, {"Abbreviazione", 4}, {"Numero", 2}, {"Descrizione", 1}}};
constexpr std::string_view kPlayersLabel = "Giocatori";
constexpr std::string_view kNumberTitle = "N°";
constexpr std::string_view kValuesLabel = "Valori squadra";
constexpr std::string_view kNoValues = "solo per squadre di 22 o 23 giocatori, come nella finestra";
constexpr std::string_view kGap = "  ";

struct Column
{
    std::string title;
    bool alignRight = false;
};

// Shows one team file; returns its exit code.
int showFile(const std::string& file, std::istream& in, std::ostream& out, std::ostream& err)
{
    const auto read = readTeamInput(file, in);
    if (!read) {
        errorLine(err, read.error());
        return kExitError;
    }
    const std::vector<std::string>& lines = *read;
    int code = kExitSound;
    ProblemReport report(err, file);

    // Without its five header lines, each at least as long as its key, the file holds no team to
    // show: its faults are reported as check reports them (on standard error, where a fault of the
    // whole file starts with the program's name, as every error without a line does), and nothing
    // else is shown of it.
    if (lines.size() < core::kHeaderLineCount) {
        report.add(std::string(kProgram) + ": " + core::withControlsNamed(file) + ": il file ha " +
                   core::counted(lines.size(), core::kLines) + ": un file di squadra comincia con " +
                   std::to_string(core::kHeaderLineCount) + " righe d'intestazione");
    }
    for (std::size_t i = 1; i < std::min(lines.size(), core::kHeaderLineCount); ++i) {
        if (!core::headerValue(i, lines[i])) {
            report.add(i + 1, "la riga " + core::quoted(lines[i]) + " è più corta della sua chiave " +
                                  core::quotedWhole(core::kHeaderKeys[i]));
        }
    }
    if (report.count() > 0) {
        report.finish();
        return kExitProblems;
    }

    const std::size_t playerLines = lines.size() > core::kHeaderLineCount ? lines.size() - core::kHeaderLineCount : 0;
    std::size_t labelWidth = core::characterCount(kPlayersLabel);
    for (const auto& item : kHeaderItems) {
        labelWidth = std::max(labelWidth, core::characterCount(item.label));
    }
    for (const auto& item : kHeaderItems) {
        out << padRight(item.label, labelWidth) << kGap
            << core::withControlsNamed(core::headerValue(item.line, lines[item.line]).value()) << '\n';
    }
    out << padRight(kPlayersLabel, labelWidth) << kGap << playerLines << '\n';

    using core::PlayerField;
    const auto caption = [](PlayerField f) { return std::string(core::fieldInfo(f).caption); };
    std::vector<Column> columns{{std::string(kNumberTitle), true},       {caption(PlayerField::txtName), false},
                                {caption(PlayerField::cboRuolo), false}, {caption(PlayerField::txtAlt), true},
                                {caption(PlayerField::txtEta), true},    {caption(PlayerField::cboPiede), false}};
    const std::size_t firstGroupColumn = columns.size();
    for (const auto& group : core::skillGroupTable()) {
        columns.push_back({std::string(group.caption), true});
    }

    std::vector<std::vector<std::string>> rows;
    std::array<int, core::kSkillGroupCount> sums{};
    bool allRead = true;
    for (std::size_t i = core::kHeaderLineCount; i < lines.size(); ++i) {
        const auto parsed = core::parsePlayerLine(lines[i]);
        if (!parsed) {
            report.add(i + 1, parsed.error());
            code = kExitProblems;
            allRead = false;
            continue;
        }
        const auto fields = core::DecodePlayer(parsed->numbers).fields;
        // What the terminal would act on or drop is named: a tab, a C1 control.
        std::vector<std::string> row{std::to_string(i - core::kHeaderLineCount + 1),
                                     core::withControlsNamed(parsed->name),
                                     fields.cboRuolo,
                                     fields.txtAlt,
                                     fields.txtEta,
                                     fields.cboPiede};
        const auto ratings = core::groupRatings(parsed->numbers);
        for (std::size_t g = 0; g < core::kSkillGroupCount; ++g) {
            row.push_back(core::textOf(fields, core::skillGroupTable()[g].field));
            sums[g] += ratings[g];
        }
        rows.push_back(std::move(row));
    }
    report.finish();

    std::vector<std::size_t> widths(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        widths[c] = core::characterCount(columns[c].title);
        for (const auto& row : rows) {
            widths[c] = std::max(widths[c], core::characterCount(row[c]));
        }
    }
    // The window computes the values only for a roster it can edit; the divisor is always 22.
    const bool showValues = playerLines == core::kTeamPlayers || playerLines == core::kTeamPlayers - 1;
    std::vector<std::string> percents;
    if (allRead && showValues) {
        for (std::size_t g = 0; g < core::kSkillGroupCount; ++g) {
            percents.push_back(core::percentText(core::groupValue(sums[g]).percent));
            widths[firstGroupColumn + g] = std::max(widths[firstGroupColumn + g], core::characterCount(percents[g]));
        }
    }

    const auto printRow = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) {
                text += kGap;
            }
            text += columns[c].alignRight ? padLeft(cells[c], widths[c]) : padRight(cells[c], widths[c]);
        }
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        out << text << '\n';
    };
    out << '\n';
    std::vector<std::string> titles;
    for (const auto& column : columns) {
        titles.push_back(column.title);
    }
    printRow(titles);
    for (const auto& row : rows) {
        printRow(row);
    }
    if (!percents.empty()) {
        // The values stand under their group columns, with their label in front.
        std::size_t before = 0;
        for (std::size_t c = 0; c < firstGroupColumn; ++c) {
            before += widths[c] + kGap.size();
        }
        std::string text = padRight(kValuesLabel, before);
        for (std::size_t g = 0; g < percents.size(); ++g) {
            text += (g > 0 ? std::string(kGap) : std::string{}) + padLeft(percents[g], widths[firstGroupColumn + g]);
        }
        out << '\n' << text << '\n';
    } else if (allRead) {
        out << '\n' << kValuesLabel << ": " << kNoValues << '\n';
    }
    return code;
}

} // namespace

int showCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseArgs(args, {});
    if (!parsed) {
        return usageError(err, "show", parsed.error());
    }
    if (parsed->help) {
        out << kHelpStart;
        for (const auto& group : core::skillGroupTable()) {
            out << "  " << padRight(group.caption, 9) << core::fieldInfo(group.field).caption << '\n';
        }
        out << kHelpEnd;
        return kExitSound;
    }
    if (parsed->operands.empty()) {
        return usageError(err, "show", "indica almeno un file di squadra");
    }
    int code = kExitSound;
    const auto files = fileOperands(parsed->operands);
    for (std::size_t f = 0; f < files.size(); ++f) {
        const std::string& file = files[f].name;
        if (files.size() > 1) {
            out << (f > 0 ? "\n" : "") << "== " << core::withControlsNamed(file) << " ==\n";
        }
        if (!files[f].problem.empty()) {
            errorLine(err, files[f].problem);
            code = kExitError;
            continue;
        }
        code = std::max(code, showFile(file, in, out, err));
    }
    return code;
}

} // namespace rivlo::cli
