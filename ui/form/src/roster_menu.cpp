#include "rivlo/ui/form/roster_menu.h"

#include "rivlo/core/team_diff.h"
#include "rivlo/core/text.h"
#include "rivlo/ui/form/bindings.h"

#include <charconv>

namespace rivlo::ui::form {

namespace {

// A port that only notes whether a command showed, moved or copied anything: a roster key run on a
// copy of the model through it tells whether the key would act.
class DryRunPort final : public editing::WindowPort
{
public:
    explicit DryRunPort(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    void showMessage(std::string_view /*text*/, editing::MessageIcon /*icon*/) override { acted = true; }
    void setFocus(editing::Control /*control*/) override {}
    std::filesystem::path teamFolder() override { return m_folder; }
    void setClipboardText(std::string_view /*text*/) override { acted = true; }

    bool acted = false;

private:
    std::filesystem::path m_folder;
};

// Whether pressing the roster key would change the roster, show a message or fill the clipboard.
bool keyWouldAct(const editing::WindowModel& model, RosterKey key)
{
    if (key == RosterKey::Paste) {
        // The clipboard is read, and whatever it holds is added or answered with a message.
        return true;
    }
    editing::WindowModel trial = model;
    DryRunPort port{{}};
    const bool changed = rosterKeyPressed(trial, port, key);
    return port.acted || (changed && !(trial == model));
}

struct RosterEntry
{
    MenuCommand command;
    RosterKey key;
    std::string_view text;
    std::string_view keys;
    bool separatorBefore;
};

constexpr RosterEntry kRosterEntries[] = {
    {MenuCommand::Copy, RosterKey::Copy, "&Copia", "Ctrl+C", false},
    {MenuCommand::Paste, RosterKey::Paste, "I&ncolla", "Ctrl+V", false},
    {MenuCommand::MoveUp, RosterKey::MoveUp, "Sposta s&u", "Alt+Su", true},
    {MenuCommand::MoveDown, RosterKey::MoveDown, "Sposta &giù", "Alt+Giù", false},
    {MenuCommand::Undo, RosterKey::Undo, "&Annulla", "Ctrl+Z", true},
    {MenuCommand::Redo, RosterKey::Redo, "&Ripeti", "Ctrl+Y", false},
};

} // namespace

std::vector<MenuItem> rosterMenu(const editing::WindowModel& model)
{
    std::vector<MenuItem> items;
    for (const RosterEntry& entry : kRosterEntries) {
        items.push_back({entry.command, std::string(entry.text), std::string(entry.keys), keyWouldAct(model, entry.key),
                         entry.separatorBefore});
    }
    items.push_back({MenuCommand::RatingsFromOverall, "&Valutazioni da una media…", {}, true, true});
    items.push_back({MenuCommand::CompareWithFile, "C&onfronta con un file…", {}, !model.listDat.empty(), false});
    return items;
}

std::optional<RosterKey> rosterKeyOf(MenuCommand command)
{
    for (const RosterEntry& entry : kRosterEntries) {
        if (entry.command == command) {
            return entry.key;
        }
    }
    return std::nullopt;
}

std::string withoutAccessMark(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i; // "&&" is an ampersand
        }
        plain += text[i];
    }
    return plain;
}

std::optional<int> overallOf(std::string_view text)
{
    int overall = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), overall);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || text.front() == '-' ||
        text.front() == '+' || overall < kMinOverall || overall > kMaxOverall) {
        return std::nullopt;
    }
    return overall;
}

std::string compareListName(std::string_view fileName)
{
    return "Differenze fra la squadra nella finestra e il file " + core::quotedWhole(fileName);
}

std::string compareHeading(std::string_view fileName)
{
    return compareListName(fileName) + ":";
}

std::string noDifferenceMessage(std::string_view fileName)
{
    return "La squadra nella finestra e il file " + core::quotedWhole(fileName) + " sono uguali.";
}

std::vector<std::string> compareRows(std::span<const std::string> roster, std::span<const std::string> file,
                                     std::string_view fileName)
{
    std::vector<std::string> rows;
    for (const auto& difference : core::compareTeams(roster, file)) {
        rows.push_back(core::withControlsNamed(core::differenceLine(difference, kWindowTeamName, fileName)));
    }
    return rows;
}

} // namespace rivlo::ui::form
