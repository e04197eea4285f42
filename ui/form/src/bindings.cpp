/*
 * Turns what the user does in the window (a click, typed text, a choice, a key, a drop) into calls
 * of the editing commands on a WindowModel. One constant table pairs a control and an event with a
 * command or a typing rule, and bindingOf() looks it up for the event functions. Commands run
 * inside editing::runGuarded(), and those that change the roster also inside
 * editing::recordChange(). Nothing is kept between calls: state lives in the model the caller
 * passes, so a box's text has to reach the model before a command that reads it runs.
 */
#include "rivlo/ui/form/bindings.h"

#include "rivlo/core/text.h"
#include "rivlo/editing/commands.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/exchange.h"
#include "rivlo/editing/guard.h"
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

// A pair of control and event stands here once, since bindingOf() stops at the first match.
// KeyPress rows carry a typing rule and no command; the other rows carry a command. The final true
// marks a command that buttonClicked() records for undo; the flag is read nowhere else here, so
// setting it on a LostFocus or ItemChosen row would have no effect.
constexpr std::array kBindings{
    // The roster commands and the file commands.
    Binding{Control::cmdNext, E::Click, editing::cmdNext_Click, nullptr, true},
    Binding{Control::cmdUpDate, E::Click, editing::cmdUpDate_Click, nullptr, true},
    Binding{Control::cmdValori, E::Click, editing::cmdValori_Click},
    Binding{Control::cmdSave, E::Click, editing::cmdSave_Click},
    Binding{Control::cmdNew, E::Click, editing::cmdNew_Click, nullptr, true},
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

// True means that a command was bound and started, not that it succeeded: the guard's own result
// is dropped. A KeyPress row has no command and gives false.
bool run(WindowModel& model, editing::WindowPort& port, Control control, Event event)
{
    const Binding* binding = bindingOf(control, event);
    if (binding == nullptr || binding->command == nullptr) {
        return false;
    }
    editing::runGuarded(model, port, [&] { binding->command(model, port); });
    return true;
}

// Covers the range below the space, which includes tab and line breaks, then DEL and the block
// from 0x80 to 0x9F.
bool isControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::span<const Binding> bindings()
{
    return kBindings;
}

// The pointer leads into the constant table, so it stays valid for the whole run; nullptr means
// nothing is bound.
const Binding* bindingOf(Control control, Event event)
{
    const auto it = std::find_if(kBindings.begin(), kBindings.end(), [=](const Binding& binding) {
        return binding.control == control && binding.event == event;
    });
    return it == kBindings.end() ? nullptr : &*it;
}

// Controls without a flag in the model, such as cmdNew and the text boxes, count as enabled.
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

// The command receives only the model and the port, so the box's last text must have gone through
// textEdited() first.
bool focusLost(WindowModel& model, editing::WindowPort& port, Control control)
{
    return run(model, port, control, E::LostFocus);
}

bool buttonClicked(WindowModel& model, editing::WindowPort& port, Control button)
{
    const Binding* binding = bindingOf(button, E::Click);
    if (binding == nullptr) {
        return false;
    }
    // The recording runs inside the guard, so a failing command leaves recordChange() before the
    // guard deals with it.
    editing::runGuarded(model, port, [&] {
        if (binding->undoable) {
            editing::recordChange(model, [&] { binding->command(model, port); });
        } else {
            binding->command(model, port);
        }
    });
    return true;
}

bool itemChosen(WindowModel& model, editing::WindowPort& port, Control combo, std::string_view item)
{
    if (bindingOf(combo, E::ItemChosen) == nullptr) {
        return false;
    }
    // The choice is stored first because the bound command takes no item and can find it only in
    // the model. A combo box without a binding was turned away above, with the model untouched.
    editing::setText(model, combo, item);
    return run(model, port, combo, E::ItemChosen);
}

// A negative row, as for no selection, leaves the model's selected line as it was. The upper end
// is not checked here, so the caller passes a row the list holds.
bool lineSelected(WindowModel& model, editing::WindowPort& port, int row)
{
    if (row < 0) {
        return false;
    }
    model.selected = row;
    return run(model, port, Control::listDat, E::LineSelected);
}

// A typing rule answers 0 to swallow the character. A control without a rule lets everything
// through.
bool characterPasses(Control control, char32_t typed)
{
    const Binding* binding = bindingOf(control, E::KeyPress);
    return binding == nullptr || binding->keyPress(typed) != 0;
}

bool textPasses(Control control, std::u32string_view text)
{
    return std::all_of(text.begin(), text.end(), [control](char32_t typed) { return characterPasses(control, typed); });
}

bool filtersTyping(Control control)
{
    return bindingOf(control, E::KeyPress) != nullptr;
}

// Room is counted in characters, not bytes. With a limit of 3, a length of 3 and 1 character
// selected, 2 are kept and 1 may come in. Without a limit the byte count serves as room, which is
// enough because a character takes at least one byte.
std::string pastedText(Control control, std::string_view pasted, std::size_t length, std::size_t selected)
{
    const std::size_t kept = length > selected ? length - selected : 0;
    const auto limit = editing::typingLimit(control);
    std::size_t room = !limit ? pasted.size() : (*limit > kept ? *limit - kept : 0);
    std::string text;
    std::string_view rest = pasted;
    while (room > 0 && !rest.empty()) {
        std::size_t size = 0;
        // A lone byte 0xE9 is judged as character 0xE9, and a lone 0x85 counts as a control
        // character and is dropped. A byte that passes is copied unchanged.
        const char32_t decoded = core::nextCharacter(rest, size);
        // A byte that starts no well-formed sequence is judged as the character of its number.
        const char32_t c = size == 1 ? static_cast<unsigned char>(rest.front()) : decoded;
        const std::string_view character = rest.substr(0, size);
        rest.remove_prefix(size);
        // Rejected characters use up no room, so acceptable ones further on can still fill the
        // box.
        if (isControlCharacter(c) || !characterPasses(control, c)) {
            continue;
        }
        text += character;
        --room;
    }
    return text;
}

std::optional<EditKey> editKeyOf(Key key, Modifiers modifiers)
{
    // Alt rules out an edit key, which also covers AltGr where the platform reports it as
    // Ctrl+Alt.
    if (modifiers.alt) {
        return std::nullopt;
    }
    if (modifiers.ctrl && !modifiers.shift) {
        switch (key) {
        case Key::C:
        case Key::Insert:
            return EditKey::Copy;
        case Key::X:
            return EditKey::Cut;
        case Key::V:
            return EditKey::Paste;
        case Key::A:
            return EditKey::SelectAll;
        case Key::Z:
            return EditKey::Undo;
        case Key::Y:
            return EditKey::Redo;
        default:
            return std::nullopt;
        }
    }
    if (modifiers.ctrl && modifiers.shift) {
        return key == Key::Z ? std::optional{EditKey::Redo} : std::nullopt;
    }
    if (modifiers.shift) {
        if (key == Key::Insert) {
            return EditKey::Paste;
        }
        if (key == Key::Delete) {
            return EditKey::Cut;
        }
    }
    return std::nullopt;
}

std::optional<RosterKey> rosterKeyOf(Control focused, Key key, Modifiers modifiers, BoxEdits box)
{
    if (focused == Control::txtName && modifiers.ctrl && !modifiers.alt) {
        // After a change to the roster the focus is here, with nothing typed yet: undo and redo go
        // to the roster rather than to a box that has nothing to take back.
        const auto edit = editKeyOf(key, modifiers);
        if (edit == EditKey::Undo && !box.canUndo) {
            return RosterKey::Undo;
        }
        if (edit == EditKey::Redo && !box.canRedo) {
            return RosterKey::Redo;
        }
        // Other Ctrl keys in the name box, such as Ctrl+C, stay with its text.
        return std::nullopt;
    }
    if (modifiers.alt && !modifiers.ctrl && !modifiers.shift) {
        // Only the list moves players, so Alt+Down in a combo box is left to the box.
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
    // Text and combo boxes keep these keys for their own text; the list and the buttons have none
    // to edit.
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

// True asks for the model to be shown again. A successful copy, or an undo with nothing to take
// back, gives false.
bool rosterKeyPressed(WindowModel& model, editing::WindowPort& port, RosterKey key)
{
    bool changed = false;
    const bool ran = editing::runGuarded(model, port, [&] {
        switch (key) {
        case RosterKey::Copy:
            editing::copyToClipboard(model, port);
            break;
        case RosterKey::Paste:
            break;
        // Undo and redo run without recordChange(), unlike the moves below.
        case RosterKey::Undo:
            changed = editing::undoRoster(model);
            break;
        case RosterKey::Redo:
            changed = editing::redoRoster(model);
            break;
        case RosterKey::MoveUp:
        case RosterKey::MoveDown:
            editing::recordChange(
                model, [&] { changed = editing::movePlayer(model, port, key == RosterKey::MoveUp ? -1 : 1); });
            break;
        }
    });
    // A key that failed put the model back: it is shown again as it was.
    return changed || !ran;
}

// An empty drop is refused as well as several files, and front() is read only once the size is
// known to be 1.
bool dropAccepted(std::span<const std::filesystem::path> files)
{
    return files.size() == 1 && editing::isTeamFileName(files.front());
}

bool filesDropped(WindowModel& model, editing::WindowPort& port, std::span<const std::filesystem::path> files)
{
    if (!dropAccepted(files)) {
        return false;
    }
    editing::runGuarded(model, port, [&] {
        editing::recordChange(model, [&] { editing::openDroppedFile(model, port, files.front()); });
    });
    return true;
}

// Guarded like a drop, but not passed through recordChange() here.
void fileNamedAtStart(WindowModel& model, editing::WindowPort& port, const std::filesystem::path& file)
{
    editing::runGuarded(model, port, [&] { editing::openTeamFile(model, port, file); });
}

std::vector<AccessKey> accessKeys()
{
    std::vector<AccessKey> keys;
    for (const ControlLayout& row : windowLayout()) {
        // A marked caption counts only when its row has a control to act on, so frames and labels
        // give no key. The result follows the layout's order.
        if (const auto letter = accessKeyOf(row.caption); letter && row.control) {
            keys.push_back({*letter, *row.control});
        }
    }
    return keys;
}

} // namespace rivlo::ui::form
