// Building the roster: Next, New, Update and Save, with the procedures that empty the fields.

#include "rivlo/core/path_text.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/text.h"
#include "rivlo/editing/commands.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace rivlo::editing {

namespace {

// The roster holds 23 players; the counter stops there.
constexpr int kLastPlayer = static_cast<int>(core::kTeamPlayers);

core::TeamHeader teamHeader(const WindowModel& model)
{
    return {model.txtIntro, model.txtID, model.txtSquadra, model.txtAbbr};
}

struct TextProblem
{
    Control control;
    std::string message;
};

// A text that is going into the team file must hold only characters Windows-1252 has.
std::optional<TextProblem> unwritableCharacter(Control control, std::string_view caption, std::string_view text)
{
    const auto bad = core::firstUnmappable(text);
    if (!bad) {
        return std::nullopt;
    }
    std::string message = "Attenzione: " + core::quotedWhole(caption) + " contiene ";
    message += core::describeCharacter(*bad);
    message += core::kNotInWindows1252;
    return TextProblem{control, std::move(message)};
}

// The header texts that go into the file, checked in the order of the header lines.
std::optional<TextProblem> unwritableHeader(const WindowModel& model)
{
    static constexpr std::array<Control, 4> kHeaderBoxes{Control::txtIntro, Control::txtID, Control::txtSquadra,
                                                         Control::txtAbbr};
    for (const Control control : kHeaderBoxes) {
        if (auto problem = unwritableCharacter(control, headerCaption(control), textOf(model, control))) {
            return problem;
        }
    }
    return std::nullopt;
}

// Encodes the player in the fields under the given counter; a field that cannot be written is
// reported, the focus goes to it and nothing is returned.
std::optional<core::EncodeResult> encodeOrRefuse(const WindowModel& model, int counter, WindowPort& port)
{
    core::EncodeResult encoded = core::EncodePlayer(counterText(counter), model.player);
    std::optional<TextProblem> problem;
    if (encoded.error) {
        problem = TextProblem{controlOf(encoded.error->field), encoded.error->message};
    } else {
        problem = unwritableCharacter(Control::txtName, core::fieldInfo(core::PlayerField::txtName).caption,
                                      model.player.txtName);
    }
    if (problem) {
        port.showMessage(problem->message, MessageIcon::Warning);
        port.setFocus(problem->control);
        return std::nullopt;
    }
    return encoded;
}

bool refuseHeader(const WindowModel& model, WindowPort& port)
{
    if (const auto problem = unwritableHeader(model)) {
        port.showMessage(problem->message, MessageIcon::Warning);
        port.setFocus(problem->control);
        return true;
    }
    return false;
}

// Puts the defaults EncodePlayer read for empty fields into those fields, and every field back as
// the window shows it.
void takeDefaults(WindowModel& model, core::PlayerFieldSet defaulted)
{
    core::applyDefaults(model.player, defaulted);
    for (const auto& info : core::playerFieldTable()) {
        setText(model, controlOf(info.field), model.player.*(info.text));
    }
}

} // namespace

std::string fileCreatedMessage(const std::filesystem::path& file)
{
    // The whole path where messages show one, so that a team opened from another folder is not
    // thought saved back there.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return std::string(kMsgFileCreated) + "\n" + core::shownPath(error ? file : absolute);
}

void Form_Load(WindowModel& model)
{
    for (const Control control :
         {Control::txtName, Control::txtAlt, Control::txtEta, Control::txtSquadra, Control::txtAbbr}) {
        setText(model, control, textOf(model, control));
    }
    model.AdvancePending = false;
}

void ClearAll(WindowModel& model)
{
    model.txtSquadra.clear();
    model.txtAbbr.clear();
    model.txtID.clear();
    model.txtIntro.clear();
    model.Text1.clear();
    model.Text2.clear();
    model.Text3.clear();
    model.txtOffset.clear();
    model.player = {};
}

void ClearPlayer(WindowModel& model)
{
    // txtEta, txtAlt, txtNum, txtName, then every combo box: every player field.
    model.player = {};
}

void cmdNext_Click(WindowModel& model, WindowPort& port)
{
    // A roster that already holds 23 players (or more, from a file) takes no player 24.
    if (model.listDat.size() >= core::kCompleteLineCount) {
        return;
    }
    // The header lines open the roster: they come with the first player of an empty roster only,
    // never a second set of them amid the players.
    const bool appendHeader = model.listDat.empty();
    // The player is numbered by its place in the roster: the player lines so far plus one. On
    // every ordinary path that is the counter's number (raised by one first when AdvancePending is
    // set); after a line was selected the counter names that line's player instead, and numbering
    // by it would give two lines the same number.
    const std::size_t playerLines =
        model.listDat.size() > core::kHeaderLineCount ? model.listDat.size() - core::kHeaderLineCount : 0;
    int c = static_cast<int>(playerLines) + 1;

    // Everything is checked before anything changes: a refused player adds nothing.
    if (appendHeader && refuseHeader(model, port)) {
        return;
    }
    const auto encoded = encodeOrRefuse(model, c, port);
    if (!encoded) {
        return;
    }

    if (appendHeader) {
        for (auto& line : core::headerLines(teamHeader(model))) {
            model.listDat.push_back(std::move(line));
        }
    }
    model.AdvancePending = false;
    model.lblPos = c;
    takeDefaults(model, encoded->defaulted);
    model.listDat.push_back(encoded->line);

    if (c < kLastPlayer) {
        c = c + 1;
    }
    model.lblPos = c;

    if (c <= kLastPlayer) {
        ClearPlayer(model);
        model.cmdNextEnabled = c == kLastPlayer;
        port.setFocus(Control::txtName);
        model.pictures = {};
    }

    if (model.listDat.size() == core::kCompleteLineCount) {
        port.showMessage(kMsgRosterComplete, MessageIcon::None);
        model.cmdNextEnabled = false;
        model.cmdSaveEnabled = true;
        model.cmdValoriEnabled = true;
        model.fraValoriVisible = true;
        model.cmdUpDateEnabled = true;
        model.listDatEnabled = true;
    }
}

void cmdNew_Click(WindowModel& model, WindowPort& port)
{
    model.lblPos = kFirstPlayerCounter;
    model.cmdUpDateEnabled = false;
    model.fraValoriVisible = false;
    model.cmdValoriEnabled = false;
    model.listDat.clear();
    model.selected = -1;
    ClearAll(model);
    model.cmdNextEnabled = false;
    model.cmdSaveEnabled = false;
    port.setFocus(Control::txtName);
    model.pictures = {};
    model.AdvancePending = false;
}

void cmdSave_Click(WindowModel& model, WindowPort& port)
{
    if (model.txtSquadra.empty()) {
        port.showMessage(kMsgTeamNameMissing, MessageIcon::Information);
        port.setFocus(Control::txtSquadra);
        return;
    }
    const auto path = core::teamFilePath(port.teamFolder(), model.txtSquadra);
    if (!path) {
        port.showMessage(path.error(), MessageIcon::Warning);
        port.setFocus(Control::txtSquadra);
        return;
    }
    // The folder may not exist yet: the user's documents folder gets its Rivlo folder on the
    // first save.
    const auto folder = core::createTeamFolder(port.teamFolder());
    if (!folder) {
        port.showMessage(folder.error(), MessageIcon::Warning);
        return;
    }
    // Written beside the target and renamed over it, the earlier file kept as its .bak: on failure
    // any earlier file stays whole.
    const auto written = core::saveTeamFile(*path, model.listDat);
    if (!written) {
        port.showMessage(written.error(), MessageIcon::Warning);
        return;
    }
    port.showMessage(fileCreatedMessage(*path), MessageIcon::Information);
}

void cmdUpDate_Click(WindowModel& model, WindowPort& port)
{
    const auto index = selectedIndex(model);
    if (index && *index >= core::kHeaderLineCount) {
        if (const auto encoded = encodeOrRefuse(model, model.lblPos, port)) {
            const auto at = static_cast<std::ptrdiff_t>(*index);
            model.listDat.erase(model.listDat.begin() + at);
            model.selected = -1; // the selected entry is gone
            takeDefaults(model, encoded->defaulted);
            model.txtOffset = encoded->line;
            model.listDat.insert(model.listDat.begin() + at, model.txtOffset);
            model.cmdSaveEnabled = true;
        }
    } else if (model.listDat.size() >= core::kHeaderLineCount && !refuseHeader(model, port)) {
        const auto lines = core::headerLines(teamHeader(model));
        for (std::size_t i = 1; i < core::kHeaderLineCount; ++i) {
            if (model.selected == static_cast<int>(i)) {
                model.selected = -1; // the selected entry is removed and put back unselected
            }
            model.listDat[i] = lines[i];
        }
        model.cmdSaveEnabled = true;
    }
}

} // namespace rivlo::editing
