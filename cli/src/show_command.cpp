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
#include <cmath>
#include <optional>
#include <ostream>

namespace rivlo::cli {
namespace {

constexpr std::string_view kHelpStart = R"(Uso: rivlo-dat show FILE.DAT...
       rivlo-dat show --summary [--csv [--semicolon] [--bom] [--raw]] FILE.DAT...

Mostra i valori dell'intestazione di un file di squadra e una tabella dei giocatori:
numero, nome, ruolo, altezza, età, piede preferito e le cinque valutazioni dei valori
della squadra; sotto la tabella, i valori della squadra in percentuale, calcolati come
nella finestra (la somma di ogni gruppo divisa per 22).

Gruppi:
)";

constexpr std::string_view kHelpSummary = R"(
Con --summary, una riga per squadra: il file, il nome, l'abbreviazione, il numero, i
giocatori, i cinque valori della squadra in percentuale (come Calcola Valori nella
finestra) e la loro media arrotondata; l'ultima riga porta la media della lega di ogni
valore sulle squadre di 22 o 23 giocatori, e quante sono (le altre non hanno valori, come
nella finestra). Per esempio
  rivlo-dat show --summary *.DAT
  rivlo-dat show --summary --csv --semicolon *.DAT > lega.csv
)";

constexpr std::string_view kHelpEnd = R"(
Opzioni:
  --summary    una riga per squadra, e le medie della lega
)";

constexpr std::string_view kHelpExit = R"(  -h, --help   mostra questo aiuto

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

constexpr std::string_view kMeanTitle = "Media";
constexpr std::string_view kLeagueLabel = "Media della lega";

constexpr Option kOptions[] = {
    {"--summary", "", false}, kCsvOption, kSemicolonOption, kBomOption, kRawOption, kSafeOption};

struct Column
{
    std::string title;
    bool alignRight = false;
};

// The width of each column, in characters: its title's or its widest cell's.
std::vector<std::size_t> columnWidths(const std::vector<Column>& columns,
                                      const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::size_t> widths(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        widths[c] = core::characterCount(columns[c].title);
        for (const auto& row : rows) {
            widths[c] = std::max(widths[c], core::characterCount(row[c]));
        }
    }
    return widths;
}

// One line of a table: the cells joined by kGap, each padded to its column's width (on the left in a
// column aligned right), with no spaces at the end.
std::string tableLine(const std::vector<Column>& columns, const std::vector<std::size_t>& widths,
                      const std::vector<std::string>& cells)
{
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
    return text + '\n';
}

std::vector<std::string> titlesOf(const std::vector<Column>& columns)
{
    std::vector<std::string> titles;
    for (const auto& column : columns) {
        titles.push_back(column.title);
    }
    return titles;
}

// Gives every player line that can be read to `each`, with its index, and reports every other one;
// whether all could be read.
template <class Each> bool forEachPlayer(const std::vector<std::string>& lines, ProblemReport& report, Each&& each)
{
    bool allRead = true;
    for (std::size_t i = core::kHeaderLineCount; i < lines.size(); ++i) {
        const auto parsed = core::parsePlayerLine(lines[i]);
        if (!parsed) {
            report.add(i + 1, parsed.error());
            allRead = false;
            continue;
        }
        each(i, *parsed);
    }
    return allRead;
}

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
    const bool allRead = forEachPlayer(lines, report, [&](std::size_t i, const core::ParsedPlayerLine& parsed) {
        const auto fields = core::DecodePlayer(parsed.numbers).fields;
        // What the terminal would act on or drop is named: a tab, a C1 control.
        std::vector<std::string> row{std::to_string(i - core::kHeaderLineCount + 1),
                                     core::withControlsNamed(parsed.name),
                                     fields.cboRuolo,
                                     fields.txtAlt,
                                     fields.txtEta,
                                     fields.cboPiede};
        const auto ratings = core::groupRatings(parsed.numbers);
        for (std::size_t g = 0; g < core::kSkillGroupCount; ++g) {
            row.push_back(core::textOf(fields, core::skillGroupTable()[g].field));
            sums[g] += ratings[g];
        }
        rows.push_back(std::move(row));
    });
    if (!allRead) {
        code = kExitProblems;
    }
    report.finish();

    std::vector<std::size_t> widths = columnWidths(columns, rows);
    // The window computes the values only for a roster it can edit; the divisor is always 22.
    const bool showValues = playerLines == core::kTeamPlayers || playerLines == core::kTeamPlayers - 1;
    std::vector<std::string> percents;
    if (allRead && showValues) {
        for (std::size_t g = 0; g < core::kSkillGroupCount; ++g) {
            percents.push_back(core::percentText(core::groupValue(sums[g]).percent));
            widths[firstGroupColumn + g] = std::max(widths[firstGroupColumn + g], core::characterCount(percents[g]));
        }
    }

    out << '\n' << tableLine(columns, widths, titlesOf(columns));
    for (const auto& row : rows) {
        out << tableLine(columns, widths, row);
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

// One team of the summary: its cells, and its values when it has them.
struct SummaryRow
{
    std::vector<std::string> cells;
    std::optional<std::array<int, core::kSkillGroupCount + 1>> values; // the five percentages and their mean
};

// The mean of whole numbers, rounded to the nearest (a half away from zero).
int roundedMean(long long sum, std::size_t count)
{
    return static_cast<int>(std::lround(static_cast<double>(sum) / static_cast<double>(count)));
}

// The summary's row of one team file; false, with the problems reported, when it has no header to
// show.
bool summaryRow(const std::string& file, const std::vector<std::string>& lines, ProblemReport& report, int& code,
                SummaryRow& row)
{
    if (!startsAsTeamFile(lines)) {
        report.add(0, "non è un file di squadra: non comincia con le cinque righe d'intestazione (vedi rivlo-dat "
                      "check)");
        code = std::max(code, kExitProblems);
        return false;
    }
    const std::size_t playerLines = lines.size() - core::kHeaderLineCount;
    row.cells = {file, core::headerValue(3, lines[3]).value(), core::headerValue(4, lines[4]).value(),
                 core::headerValue(2, lines[2]).value(), std::to_string(playerLines)};
    std::array<int, core::kSkillGroupCount> sums{};
    const bool allRead = forEachPlayer(lines, report, [&](std::size_t, const core::ParsedPlayerLine& parsed) {
        const auto ratings = core::groupRatings(parsed.numbers);
        for (std::size_t g = 0; g < sums.size(); ++g) {
            sums[g] += ratings[g];
        }
    });
    if (!allRead) {
        code = std::max(code, kExitProblems);
    }
    // The window computes the values only for a roster it can edit.
    if (allRead && (playerLines == core::kTeamPlayers || playerLines == core::kTeamPlayers - 1)) {
        std::array<int, core::kSkillGroupCount + 1> values{};
        long long total = 0;
        for (std::size_t g = 0; g < sums.size(); ++g) {
            values[g] = core::groupValue(sums[g]).percent;
            total += values[g];
        }
        values[core::kSkillGroupCount] = roundedMean(total, core::kSkillGroupCount);
        row.values = values;
    }
    return true;
}

int showSummary(const ParsedArgs& parsed, std::istream& in, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> titles{"File", "Squadra", "Abbreviazione", "Numero", std::string(kPlayersLabel)};
    const std::size_t firstValue = titles.size();
    for (const auto& group : core::skillGroupTable()) {
        titles.emplace_back(group.caption);
    }
    titles.emplace_back(kMeanTitle);

    int code = kExitSound;
    std::vector<SummaryRow> rows;
    TeamInput team;
    OutputBuffer problems(err);
    for (const FileOperand& operand : fileOperands(parsed.operands)) {
        if (!readTeamOperand(operand, in, err, team, &problems)) {
            code = kExitError;
            continue;
        }
        ProblemReport report(problems.text(), operand.name);
        SummaryRow row;
        if (summaryRow(operand.name, team.lines, report, code, row)) {
            rows.push_back(std::move(row));
        }
        report.finish();
        problems.writeIfFull();
    }
    problems.flush();

    // The league: the mean of every value over the teams that have values.
    std::array<long long, core::kSkillGroupCount + 1> totals{};
    std::size_t valued = 0;
    for (const auto& row : rows) {
        if (row.values) {
            ++valued;
            for (std::size_t v = 0; v < totals.size(); ++v) {
                totals[v] += (*row.values)[v];
            }
        }
    }
    std::vector<std::vector<std::string>> table;
    for (const auto& row : rows) {
        std::vector<std::string> cells = row.cells;
        for (std::size_t v = 0; v < totals.size(); ++v) {
            cells.push_back(row.values ? std::to_string((*row.values)[v]) : std::string{});
        }
        table.push_back(std::move(cells));
    }
    std::vector<std::string> league(firstValue, std::string{});
    league[0] = std::string(kLeagueLabel);
    // How many teams the means are of: those that have values.
    league[1] = std::to_string(valued) + (valued == 1 ? " squadra" : " squadre");
    for (std::size_t v = 0; v < totals.size(); ++v) {
        league.push_back(valued > 0 ? std::to_string(roundedMean(totals[v], valued)) : std::string{});
    }

    CsvTable csvTable(parsed);
    if (csvTable.wanted()) {
        // The file, the name, the abbreviation and the number are the user's texts.
        std::vector<bool> texts(titles.size(), false);
        std::fill(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(firstValue - 1), true);
        csvTable.add(titles);
        for (const auto& cells : table) {
            csvTable.add(cells, texts);
        }
        csvTable.add(league);
        out << csvTable.text();
        return code;
    }
    // On the terminal the values read as the window's labels do ("68 %"), every text with its
    // control characters named.
    table.push_back(league);
    for (auto& cells : table) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            cells[c] = c >= firstValue ? (cells[c].empty() ? "-" : cells[c] + " %") : core::withControlsNamed(cells[c]);
        }
    }
    std::vector<Column> columns;
    for (std::size_t c = 0; c < titles.size(); ++c) {
        columns.push_back({titles[c], c + 1 >= firstValue});
    }
    const std::vector<std::size_t> widths = columnWidths(columns, table);
    std::string text = tableLine(columns, widths, titles);
    for (std::size_t r = 0; r + 1 < table.size(); ++r) {
        text += tableLine(columns, widths, table[r]);
    }
    text += '\n' + tableLine(columns, widths, table.back());
    out << text;
    return code;
}

} // namespace

int showCommand(Args args, std::istream& in, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseArgs(args, kOptions);
    if (!parsed) {
        return usageError(err, "show", parsed.error());
    }
    if (parsed->help) {
        out << kHelpStart;
        for (const auto& group : core::skillGroupTable()) {
            out << "  " << padRight(group.caption, 9) << core::fieldInfo(group.field).caption << '\n';
        }
        out << kHelpSummary << kHelpEnd << csvOptionsHelp() << kHelpExit;
        return kExitSound;
    }
    if (parsed->operands.empty()) {
        return usageError(err, "show", "indica almeno un file di squadra");
    }
    if (!parsed->has("--summary") && parsed->has(kCsvOption.name)) {
        return usageError(err, "show", "l'opzione --csv vale solo con --summary");
    }
    if (const std::string problem = csvOptionProblem(*parsed); !problem.empty()) {
        return usageError(err, "show", problem);
    }
    if (parsed->has("--summary")) {
        return showSummary(*parsed, in, out, err);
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
