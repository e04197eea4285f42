#include "rivlo/ui/form/bindings.h"

#include "rivlo/editing/commands.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/exchange.h"
#include "rivlo/editing/history.h"
#include "rivlo/editing/previews.h"
#include "rivlo/ui/form/layout.h"

#include <algorithm>
#include <array>

namespace rivlo::ui::form {

namespace {

using editing::Control;
using editing::WindowModel;
using E = Event;

constexpr char32_t kEnter = 13;

constexpr std::array kBindings{
    // The roster commands and the file commands.
    Binding{Control::cmdNext, E::Click, editing::cmdNext_Click, nullptr, false, true},
    Binding{Control::cmdUpDate, E::Click, editing::cmdUpDate_Click, nullptr, false, true},
    Binding{Control::cmdValori, E::Click, editing::cmdValori_Click},
    Binding{Control::cmdApri, E::Click, editing::cmdApri_Click, nullptr, false, true},
    Binding{Control::cmdSave, E::Click, editing::cmdSave_Click},
    Binding{Control::cmdNew, E::Click, editing::cmdNew_Click, nullptr, false, true},
    Binding{Control::cmdEsci, E::Click, nullptr, nullptr, true},
    // Showing a roster line.
    Binding{Control::listDat, E::LineSelected, editing::listDat_Click},
    // The entry rules.
    Binding{Control::txtAlt, E::KeyPress, nullptr, editing::txtAlt_KeyPress},
    Binding{Control::txtEta, E::KeyPress, nullptr, editing::txtEta_KeyPress},
    Binding{Control::txtAlt, E::LostFocus, editing::txtAlt_LostFocus},
    Binding{Control::txtEta, E::LostFocus, editing::txtEta_LostFocus},
    Binding{Control::txtAbbr, E::LostFocus, editing::txtAbbr_LostFocus},
    Binding{Control::txtName, E::LostFocus, editing::txtName_LostFocus},
    // The appearance previews.
    Binding{Control::cboCapelli, E::ItemChosen, editing::cboCapelli_Click},
    Binding{Control::cboColCap, E::ItemChosen, editing::cboColCap_Click},
    Binding{Control::cboStlBar, E::ItemChosen, editing::cboStlBar_Click},
    Binding{Control::cboColBar, E::ItemChosen, editing::cboColBar_Click},
    Binding{Control::cboScarpa, E::ItemChosen, editing::cboScarpa_Click},
};

bool run(WindowModel& model, editing::WindowPort& port, Control control, Event event)
{
    const Binding* binding = bindingOf(control, event);
    if (binding == nullptr || binding->command == nullptr) {
        return false;
    }
    binding->command(model, port);
    return true;
}

} // namespace

std::span<const Binding> bindings()
{
    return kBindings;
}

const Binding* bindingOf(Control control, Event event)
{
    const auto it = std::ranges::find_if(
        kBindings, [=](const Binding& binding) { return binding.control == control && binding.event == event; });
    return it == kBindings.end() ? nullptr : &*it;
}

bool enabledIn(const WindowModel& model, Control control)
{
    switch (control) {
    case Control::listDat:
        return model.listDatEnabled;
    case Control::cmdNext:
        return model.cmdNextEnabled;
    case Control::cmdUpDate:
        return model.cmdUpDateEnabled;
    case Control::cmdValori:
        return model.cmdValoriEnabled;
    case Control::cmdSave:
        return model.cmdSaveEnabled;
    default:
        return true;
    }
}

bool canTakeFocus(const WindowModel& model, Control control)
{
    const ControlLayout& row = layoutOf(control);
    const bool focusable = row.kind == ControlKind::TextBox || row.kind == ControlKind::ComboBox ||
                           row.kind == ControlKind::ListBox || row.kind == ControlKind::Button;
    return focusable && row.everShown && enabledIn(model, control);
}

void textEdited(WindowModel& model, Control control, std::string_view text)
{
    editing::setText(model, control, text);
}

bool focusLost(WindowModel& model, editing::WindowPort& port, Control control)
{
    return run(model, port, control, E::LostFocus);
}

Pressed buttonClicked(WindowModel& model, editing::WindowPort& port, Control button)
{
    const Binding* binding = bindingOf(button, E::Click);
    if (binding == nullptr) {
        return Pressed::Nothing;
    }
    if (binding->endsProgram) {
        return Pressed::EndProgram;
    }
    if (binding->undoable) {
        editing::recordChange(model, [&] { binding->command(model, port); });
    } else {
        binding->command(model, port);
    }
    return Pressed::CommandRan;
}

bool itemChosen(WindowModel& model, editing::WindowPort& port, Control combo, std::string_view item)
{
    if (bindingOf(combo, E::ItemChosen) == nullptr) {
        return false;
    }
    editing::setText(model, combo, item);
    return run(model, port, combo, E::ItemChosen);
}

bool lineSelected(WindowModel& model, editing::WindowPort& port, int row)
{
    if (row < 0) {
        return false;
    }
    model.selected = row;
    return run(model, port, Control::listDat, E::LineSelected);
}

bool characterPasses(Control control, char32_t typed)
{
    const Binding* binding = bindingOf(control, E::KeyPress);
    return binding == nullptr || binding->keyPress(typed) != 0;
}

bool textPasses(Control control, std::u32string_view text)
{
    return std::ranges::all_of(text, [control](char32_t typed) { return characterPasses(control, typed); });
}

std::optional<RosterKey> rosterKeyOf(Control focused, Key key, Modifiers modifiers)
{
    if (modifiers.alt && !modifiers.ctrl && !modifiers.shift) {
        if (focused != Control::listDat) {
            return std::nullopt;
        }
        if (key == Key::Up) {
            return RosterKey::MoveUp;
        }
        if (key == Key::Down) {
            return RosterKey::MoveDown;
        }
        return std::nullopt;
    }
    if (!modifiers.ctrl || modifiers.alt) {
        return std::nullopt;
    }
    if (focused != Control::listDat && layoutOf(focused).kind != ControlKind::Button) {
        return std::nullopt;
    }
    switch (key) {
    case Key::C:
        return modifiers.shift ? std::nullopt : std::optional{RosterKey::Copy};
    case Key::V:
        return modifiers.shift ? std::nullopt : std::optional{RosterKey::Paste};
    case Key::Z:
        return modifiers.shift ? RosterKey::Redo : RosterKey::Undo;
    case Key::Y:
        return modifiers.shift ? std::nullopt : std::optional{RosterKey::Redo};
    default:
        return std::nullopt;
    }
}

bool rosterKeyPressed(WindowModel& model, editing::WindowPort& port, RosterKey key)
{
    switch (key) {
    case RosterKey::Copy:
        editing::copyToClipboard(model, port);
        return false;
    case RosterKey::Paste:
        editing::recordChange(model, [&] { editing::pasteFromClipboard(model, port); });
        return true;
    case RosterKey::Undo:
        return editing::undoRoster(model);
    case RosterKey::Redo:
        return editing::redoRoster(model);
    case RosterKey::MoveUp:
    case RosterKey::MoveDown: {
        bool moved = false;
        editing::recordChange(model,
                              [&] { moved = editing::movePlayer(model, port, key == RosterKey::MoveUp ? -1 : 1); });
        return moved;
    }
    }
    return false;
}

bool dropAccepted(std::span<const std::filesystem::path> files)
{
    return files.size() == 1 && editing::isTeamFileName(files.front());
}

bool filesDropped(WindowModel& model, editing::WindowPort& port, std::span<const std::filesystem::path> files)
{
    if (!dropAccepted(files)) {
        return false;
    }
    editing::recordChange(model, [&] { editing::openDroppedFile(model, port, files.front()); });
    return true;
}

bool enterPressed(FocusTarget& target, Control focused)
{
    switch (layoutOf(focused).kind) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
        // Moves on as Tab does and types nothing.
        target.moveFocusOn();
        return true;
    case ControlKind::Button:
        target.press(focused);
        return true;
    default:
        return false;
    }
}

bool accessKeyPressed(FocusTarget& target, char32_t letter)
{
    if (letter >= U'a' && letter <= U'z') {
        letter = letter - U'a' + U'A';
    }
    for (const AccessKey& key : accessKeys()) {
        if (static_cast<char32_t>(key.letter) != letter) {
            continue;
        }
        if (!target.canTakeFocus(key.button)) {
            return true;
        }
        target.moveFocus(key.button);
        // The rule of the field left may have disabled it.
        if (target.canTakeFocus(key.button)) {
            target.press(key.button);
        }
        return true;
    }
    return false;
}

std::vector<AccessKey> accessKeys()
{
    std::vector<AccessKey> keys;
    for (const ControlLayout& row : windowLayout()) {
        if (const auto letter = accessKeyOf(row.caption); letter && row.control) {
            keys.push_back({*letter, *row.control});
        }
    }
    return keys;
}

} // namespace rivlo::ui::form
