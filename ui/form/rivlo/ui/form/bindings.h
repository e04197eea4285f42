#pragma once

// What each control of frmRivlo does, whatever draws it: one table binding a control's event to
// its handler, and the window's key rules (the key-press handlers, the editing and roster keys, the
// access keys the captions mark). The controller (controller.h) reports each event here once it has
// settled the focus and the keys around it; a view reports its events to the controller.

#include "rivlo/editing/model.h"
#include "rivlo/editing/port.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::ui::form {

using Command = void (*)(editing::WindowModel&, editing::WindowPort&);
using KeyPressHandler = char32_t (*)(char32_t keyAscii);

enum class Event : std::uint8_t {
    Click,        // a button pressed
    LineSelected, // a roster line selected by the user
    ItemChosen,   // an item chosen from a combo box's list: mouse, arrow keys or wheel
    KeyPress,     // a character typed into the control
    LostFocus,    // the focus left the control for another control of the window
};

struct Binding
{
    editing::Control control;
    Event event;
    Command command = nullptr;          // every event but KeyPress
    KeyPressHandler keyPress = nullptr; // KeyPress: the character, or 0 to discard it
    bool undoable = false;              // a change to the roster that Ctrl+Z can undo
};

// Every binding of the window. A control's typing goes into the model's text of that control
// (editing::setText) without a binding; an event with no row here does nothing. Open and Exit
// wait for the user or end the window: the controller runs them (Controller::click).
std::span<const Binding> bindings();

// The binding of a control's event, or nullptr.
const Binding* bindingOf(editing::Control control, Event event);

// Whether the control is enabled in the model (the buttons and the list the commands switch).
bool enabledIn(const editing::WindowModel& model, editing::Control control);

// Whether the control can take the focus in the model's state: a text box, combo box, list or
// button that is shown and enabled.
bool canTakeFocus(const editing::WindowModel& model, editing::Control control);

// The events a view reports. Each returns whether a command ran; the view then shows the model.
// A command that throws (memory running out on a huge text, or anything unforeseen) never reaches
// the view: the model goes back to what it was before the event and one message with the warning
// icon says the command did not run (editing::runGuarded).

// The user edited a text or combo box's text: it goes into the model as typed.
void textEdited(editing::WindowModel& model, editing::Control control, std::string_view text);

// The focus moved from `control` to another control of this window. Moving to a message box,
// another window or a combo box's own list is no focus loss and is not reported.
bool focusLost(editing::WindowModel& model, editing::WindowPort& port, editing::Control control);

bool buttonClicked(editing::WindowModel& model, editing::WindowPort& port, editing::Control button);

// The user chose `item` from a combo box's list.
bool itemChosen(editing::WindowModel& model, editing::WindowPort& port, editing::Control combo, std::string_view item);

// The user selected roster line `row` (a click on the line already selected selects it again).
bool lineSelected(editing::WindowModel& model, editing::WindowPort& port, int row);

// Whether a typed character reaches the control: its key-press handler may discard it. Enter
// is no typed character: see Controller::key.
bool characterPasses(editing::Control control, char32_t typed);

// Whether every character of a text that arrives at once (an input method's) would pass.
bool textPasses(editing::Control control, std::u32string_view text);

// Whether the control's key-press handler may discard typed characters (txtAlt, txtEta): what a
// paste brings into it then goes through pastedText().
bool filtersTyping(editing::Control control);

// What a paste into a text box keeps of the `pasted` text: the characters that typing them one by
// one would have let in, in order, and no more than the typing limit leaves room for once the
// `selected` characters of the box's `length` are replaced. Control characters are never kept (a
// Backspace pasted deletes nothing). Empty when nothing is kept: the box then stays as it was.
std::string pastedText(editing::Control control, std::string_view pasted, std::size_t length, std::size_t selected);

// The keys of the roster's additions, of the usual editing and of moving about the window, as a
// view reports them.
enum class Key : std::uint8_t {
    C,
    V,
    Y,
    Z,
    Up,
    Down,
    A,
    X,
    Insert,
    Delete,
    Tab,
    Enter,
    Escape,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    F10,  // with Shift: the focused control's menu
    Menu, // the menu key of the keyboard
};

struct Modifiers
{
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// The usual editing keys of a text or combo box. They edit the box as in any text box, the digit
// boxes included (their key-press handler judges typed characters, not these keys); a paste into
// a digit box keeps what pastedText() keeps.
enum class EditKey : std::uint8_t {
    Copy,      // Ctrl+C, Ctrl+Insert
    Cut,       // Ctrl+X, Shift+Delete
    Paste,     // Ctrl+V, Shift+Insert
    SelectAll, // Ctrl+A
    Undo,      // Ctrl+Z
    Redo,      // Ctrl+Y, Ctrl+Shift+Z
};

// The editing key pressed, or nullopt.
std::optional<EditKey> editKeyOf(Key key, Modifiers modifiers);

enum class RosterKey : std::uint8_t {
    Copy,     // Ctrl+C: the players to the clipboard as spreadsheet rows
    Paste,    // Ctrl+V: spreadsheet rows from the clipboard added as players
    Undo,     // Ctrl+Z
    Redo,     // Ctrl+Y, Ctrl+Shift+Z
    MoveUp,   // Alt+Up: the selected player one place up
    MoveDown, // Alt+Down
};

// Whether the focused box has edits of its own that its undo and redo would take back or make
// again.
struct BoxEdits
{
    bool canUndo = true;
    bool canRedo = true;
};

// What a key pressed in the focused control does to the roster, or nullopt when it is not one of
// these keys there and keeps its ordinary effect. Copy, paste, undo and redo act in the roster
// list and on the buttons (where those keys did nothing before); in a text or combo box they
// keep editing its text. The name box, where the focus goes after Next, New, Open and a paste, is
// the exception for undo and redo: when it has nothing of its own to undo (`box`), Ctrl+Z undoes
// the roster, and when it has nothing to redo, Ctrl+Y and Ctrl+Shift+Z redo it. The moves act in
// the roster list only.
std::optional<RosterKey> rosterKeyOf(editing::Control focused, Key key, Modifiers modifiers, BoxEdits box = {});

// Runs a roster key; true when the model may have changed (the view then shows it). Paste waits
// for the clipboard: the controller asks for it and hands it to editing::pasteClipboard().
bool rosterKeyPressed(editing::WindowModel& model, editing::WindowPort& port, RosterKey key);

// Whether files dragged over the window may be dropped: any files. Only one team file (".DAT")
// opens (dropOpens()); for anything else the drop says why.
bool dropAccepted(std::span<const std::filesystem::path> files);

// Whether dropped files open: exactly one team file (".DAT").
bool dropOpens(std::span<const std::filesystem::path> files);

// Files dropped on the window: a team file opens as Open does with it chosen, as one undoable
// step; a file that is not a team file, or several files, get one message that says so and change
// nothing. false when the drop is not accepted (no file).
bool filesDropped(editing::WindowModel& model, editing::WindowPort& port, std::span<const std::filesystem::path> files);

// A team file named on the command line, once the window is on the screen: opened as Open does
// with it chosen.
void fileNamedAtStart(editing::WindowModel& model, editing::WindowPort& port, const std::filesystem::path& file);

struct AccessKey
{
    char letter; // in capitals
    editing::Control button;
};

// The access keys the buttons' captions mark, in the layout's order.
std::vector<AccessKey> accessKeys();

} // namespace rivlo::ui::form
