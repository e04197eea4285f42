// Reading the roster back: showing a selected line, the team values and opening a team file.

#include "rivlo/core/path_text.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/team_values.h"
#include "rivlo/core/text.h"
#include "rivlo/editing/commands.h"
#include "rivlo/editing/team_folder.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rivlo::editing {

namespace {

// The file's lines, as many as the window takes up: 22 players to add the 23rd, or 23 players.
constexpr std::size_t kLinesOf22Players = core::kCompleteLineCount - 1;
constexpr std::size_t kLineOfPlayer22 = kLinesOf22Players - 1;

// Shows roster line `index` as listDat_Click does; returns why a player line cannot be read. The
// numbers of a player line shown go to `shown` when it is given.
std::optional<std::string> showLine(WindowModel& model, std::size_t index, core::PlayerNumbers* shown = nullptr)
{
    const std::string& line = model.listDat[index];
    model.txtOffset = line;
    if (index < core::kHeaderLineCount) {
        return std::nullopt;
    }
    model.lblPos = static_cast<int>(index - core::kHeaderLineCount + 1);

    const auto cut = core::cutPlayerLine(line);
    const auto numbers = cut ? core::readPlayerNumbers(*cut) : core::Result<core::PlayerNumbers>::failure(cut.error());
    if (!numbers) {
        // No values are shown rather than a part of this player's or the one before. The name,
        // when the line still has one after its third comma, is shown (cut to the name box), so
        // that Update keeps it.
        model.Text1.clear();
        model.Text2.clear();
        model.Text3.clear();
        ClearPlayer(model);
        if (cut) {
            setText(model, Control::txtName, cut->name);
        }
        model.pictures = {};
        return numbers.error();
    }
    model.Text1 = cut->text1;
    model.Text2 = cut->text2;
    model.Text3 = cut->text3;

    core::DecodedPlayer decoded = core::DecodePlayer(*numbers);
    decoded.fields.txtName = cut->name;
    for (const auto& info : core::playerFieldTable()) {
        setText(model, controlOf(info.field), decoded.fields.*(info.text));
    }
    model.pictures = std::move(decoded.pictures);
    if (shown != nullptr) {
        *shown = *numbers;
    }
    return std::nullopt;
}

// Shows the team values of the group sums in the bars and the percentage labels.
void showGroupValues(WindowModel& model, const std::array<int, core::kSkillGroupCount>& sums)
{
    std::size_t g = 0;
    for (const auto& row : teamValueRows()) {
        const core::GroupValue value = core::groupValue(sums[g++]);
        model.*(row.barValue) = value.average;
        model.*(row.labelText) = core::percentText(value.percent);
    }
    model.percentLabelsVisible = true;
}

// The team values over the player lines, each selected and shown in turn in the given order.
// A line that cannot be read leaves every bar and label as it was and is named in one message.
template <class Indexes> void computeTeamValues(WindowModel& model, WindowPort& port, const Indexes& indexes)
{
    std::array<int, core::kSkillGroupCount> sums{};
    std::string unreadable;
    for (const std::size_t i : indexes) {
        model.selected = static_cast<int>(i);
        core::PlayerNumbers numbers{};
        if (const auto problem = showLine(model, i, &numbers)) {
            unreadable += "\nLa " + rosterLineName(i) + ": " + *problem + ".";
            continue;
        }
        const auto ratings = core::groupRatings(numbers);
        for (std::size_t g = 0; g < sums.size(); ++g) {
            sums[g] += ratings[g];
        }
    }
    if (!unreadable.empty()) {
        port.showMessage("Valori della squadra non calcolati: alcune righe non sono righe di giocatore leggibili." +
                             unreadable,
                         MessageIcon::Warning);
        return;
    }
    showGroupValues(model, sums);
}

// Takes the header values out of the file's lines; fails naming the short line.
core::Result<core::TeamHeader> readHeader(const std::vector<std::string>& lines)
{
    std::array<std::string, core::kHeaderLineCount> values;
    for (std::size_t i = 1; i < core::kHeaderLineCount; ++i) {
        auto value = core::headerValue(i, lines[i]);
        if (!value) {
            return core::Result<core::TeamHeader>::failure(value.error());
        }
        values[i] = std::move(value).value();
    }
    return core::Result<core::TeamHeader>::success({values[1], values[2], values[3], values[4]});
}

} // namespace

void listDat_Click(WindowModel& model, WindowPort& port)
{
    const auto index = selectedIndex(model);
    if (!index) {
        return;
    }
    if (const auto problem = showLine(model, *index)) {
        port.showMessage("Attenzione: la " + rosterLineName(*index) +
                             " non è una riga di giocatore leggibile: " + *problem + ".",
                         MessageIcon::Warning);
    }
}

void selectLine(WindowModel& model, WindowPort& port, std::size_t index)
{
    model.selected = static_cast<int>(index);
    listDat_Click(model, port);
}

void cmdValori_Click(WindowModel& model, WindowPort& port)
{
    const std::size_t count = model.listDat.size();
    if (count <= core::kHeaderLineCount) {
        return;
    }
    std::vector<std::size_t> indexes;
    for (std::size_t i = core::kHeaderLineCount; i < count; ++i) {
        indexes.push_back(i);
    }
    computeTeamValues(model, port, indexes);
}

void showTeamValuesOf(WindowModel& model)
{
    std::array<int, core::kSkillGroupCount> sums{};
    for (std::size_t i = core::kHeaderLineCount; i < model.listDat.size(); ++i) {
        const auto cut = core::cutPlayerLine(model.listDat[i]);
        const auto numbers =
            cut ? core::readPlayerNumbers(*cut) : core::Result<core::PlayerNumbers>::failure(cut.error());
        if (!numbers) {
            // No values rather than some: Calcola Valori names the line.
            for (const auto& row : teamValueRows()) {
                model.*(row.barValue) = kEmptyBarValue;
            }
            model.percentLabelsVisible = false;
            return;
        }
        const auto ratings = core::groupRatings(*numbers);
        for (std::size_t g = 0; g < sums.size(); ++g) {
            sums[g] += ratings[g];
        }
    }
    showGroupValues(model, sums);
}

void startOpening(WindowModel& model)
{
    for (const auto& row : teamValueRows()) {
        model.*(row.barValue) = kEmptyBarValue;
    }
    model.percentLabelsVisible = false;
    model.listDat.clear();
    model.selected = -1;
}

std::optional<std::vector<std::string>> readTeamLines(const std::filesystem::path& file, WindowPort& port)
{
    auto read = core::readTeamFile(file);
    if (!read) {
        port.showMessage(read.error(), MessageIcon::Warning);
        return std::nullopt;
    }
    std::vector<std::string> lines = std::move(read).value();
    if (lines.size() < core::kHeaderLineCount) {
        port.showMessage("Il file " + core::quotedWhole(core::shownPath(file)) + " non è un file di squadra: ha " +
                             core::counted(lines.size(), core::kLines) + ", mentre le righe d'intestazione sono " +
                             std::to_string(core::kHeaderLineCount) + ".",
                         MessageIcon::Warning);
        return std::nullopt;
    }
    const auto header = readHeader(lines);
    if (!header) {
        port.showMessage("Il file " + core::quotedWhole(core::shownPath(file)) +
                             " non è un file di squadra: " + header.error() + ".",
                         MessageIcon::Warning);
        return std::nullopt;
    }
    return lines;
}

void finishOpening(WindowModel& model, WindowPort& port, const std::optional<std::filesystem::path>& chosen)
{
    cmdNew_Click(model, port);
    model.cmdNextEnabled = false;
    if (!chosen || chosen->empty()) {
        return;
    }

    auto read = readTeamLines(*chosen, port);
    if (!read) {
        return;
    }
    std::vector<std::string> lines = std::move(*read);
    const auto header = readHeader(lines);
    model.listDat = std::move(lines);
    setText(model, Control::txtSquadra, header->txtSquadra);
    setText(model, Control::txtIntro, header->txtIntro);
    setText(model, Control::txtID, header->txtID);
    setText(model, Control::txtAbbr, header->txtAbbr);
    model.fraValoriVisible = true;

    const std::size_t count = model.listDat.size();
    if (count == kLinesOf22Players) {
        model.cmdUpDateEnabled = false;
        model.listDatEnabled = true;
        model.cmdNextEnabled = true;
        port.showMessage(kMsgTeamOf22, MessageIcon::None);
        selectLine(model, port, kLineOfPlayer22);
        ClearPlayer(model);
        model.AdvancePending = true;
        model.cmdValoriEnabled = false;
    } else if (count == core::kCompleteLineCount) {
        model.cmdValoriEnabled = true;
        model.cmdUpDateEnabled = true;
        model.listDatEnabled = true;
        std::vector<std::size_t> indexes;
        for (std::size_t i = count; i-- > core::kHeaderLineCount;) {
            indexes.push_back(i);
        }
        computeTeamValues(model, port, indexes);
    }
}

void openTeamFile(WindowModel& model, WindowPort& port, const std::filesystem::path& file)
{
    startOpening(model);
    finishOpening(model, port, file);
}

} // namespace rivlo::editing
