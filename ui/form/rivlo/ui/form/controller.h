#pragma once

// frmRivlo's rules in one place, with no toolkit: events in, scenes and effects out.
//
// Who owns what
//  - The controller owns the window's working data (editing::WindowModel, its undo history
//    included), the focus, and every rule that decides what an event does: which control is
//    enabled or shown, which picture each image box shows, where a bar stands, how wide the counter
//    grows, Tab and Shift+Tab through the focus order, Enter as Tab, the access keys, the arrow keys
//    in a combo box and in the roster list, the wheel's notches, when the rule of a field the focus
//    leaves runs, the click a message box swallowed, the roster keys, the undo steps, and the redraw
//    before a message or the file dialog.
//  - The view owns the native controls and what only they know: the text being typed and its
//    cursor, a box's own undo, the drop-down list while it is open, drawing, and the modal dialogs.
//
// What a view does
//  1. Builds the controls from windowLayout() and calls start() once the window is on the screen.
//  2. Translates native events into the calls below: keys as key() (Tab, Enter, arrows, the roster
//     keys) or accessKey() (Alt with a letter), characters through characterPasses()/textPasses()
//     before the native box takes them, the resulting text as textEdited(), every real focus change
//     as focusGained() with its cause, button presses as click(), a line chosen in the list as
//     lineClicked(), an item chosen from a combo box's open list as itemChosen(), the wheel as
//     wheel(), drops as filesDropped(), the close box as closeRequested(). When key() or wheel()
//     answer usedUp=false, the native control does its ordinary thing.
//  3. Applies the outputs in order, each whole: a Scene (per control: text, items, selection,
//     enabled, visible, value, picture, place, and the look the rules of look.h give over the
//     view's TextMeasure: a box's font, a drop-down list's width and items shown, a bar's range;
//     then the focus, after the states it may depend on; Scene::changedSince() tells which
//     controls need a repaint), and the effects. A waiting
//     effect (ShowMessage, ChooseFile, ReadClipboard) is always the last output of a call: the view
//     answers it with messageClosed(), fileChosen() or clipboardRead() (at once after a modal dialog
//     returns, or later from a callback), and that answer returns what follows. Until then the
//     controller ignores every other event, as a modal dialog holds the window. EffectPump
//     (effect_pump.h) does all of this over what the view implements of EffectSurface.
//  4. Does not report again what it did itself: a focus change it made to apply a Scene equals the
//     controller's focus and is ignored. When a mouse press that moved the focus to a button ends
//     in a message, the controller presses the button itself once the message is closed (the
//     press's release went to the message box): the view lets that native press go nowhere, and a
//     click() of the same button reported right after it is ignored.
//  5. Leaves Enter and the arrow keys to a combo box's own list while that list is open (they
//     choose from it; the choice comes back as itemChosen()).
//
// Adding a view: implement the steps above over the new toolkit and a TextMeasure of its fonts, and
// add the view to the parity table's runner (tests/parity): the same scripted sessions must give
// the same scenes, messages and bytes there as in the headless view.

#include "rivlo/core/team_values.h"
#include "rivlo/editing/model.h"
#include "rivlo/editing/port.h"
#include "rivlo/ui/form/bindings.h"
#include "rivlo/ui/form/layout.h"
#include "rivlo/ui/form/look.h"

#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rivlo::ui::form {

// The team-value bars hold whole numbers: hundredths of a rating, from kBarMinimum (empty) to
// kBarMaximum (full).
inline constexpr int kBarScale = 100;
inline constexpr int kBarMinimum = core::kTeamValueBarMinimum * kBarScale;
inline constexpr int kBarMaximum = core::kTeamValueBarMaximum * kBarScale;

// Room added to the counter's text when it outgrows its place, so no digit meets its edges: two
// pixels at 96 dots per inch.
inline constexpr int kCounterPaddingTwips = 30;

// How wide a text is drawn in a font of the window, in twips.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual int widthInTwips(std::string_view text, const Font& font) const = 0;
    // What the view's boxes and lists keep of their width for themselves (look.h).
    virtual ControlChrome chrome() const { return {}; }

protected:
    TextMeasure() = default;
    TextMeasure(const TextMeasure&) = default;
    TextMeasure& operator=(const TextMeasure&) = default;
};

// A measure without fonts: every character is 7/10 of the font's height (its points in twips), as
// wide as a digit of a bold sans. Enough to grow the counter for two digits and not for one.
class FixedWidthMeasure final : public TextMeasure
{
public:
    int widthInTwips(std::string_view text, const Font& font) const override;
};

// Why the native focus moved.
enum class FocusCause : std::uint8_t {
    Keyboard,   // Tab, an access key, or a key the toolkit itself moves the focus with
    MousePress, // a mouse button pressed on the control
    Program,    // the view or the toolkit moved it (a Scene applied, a window activated)
};

// One control as the window shows it, for the row of windowLayout() with the same index.
struct ControlScene
{
    // Text boxes and combo boxes: their text. Labels, frames and buttons: their caption, or for the
    // counter and the percentage labels what the program puts there.
    std::string text;
    // The roster list's lines (combo boxes' items are in the layout and are not copied).
    std::vector<std::string> items;
    // The roster list's selected line; a combo box's item equal to its text; -1 for none.
    int selection = -1;
    bool enabled = true;
    // Whether the control itself is shown (a control inside a hidden frame is not drawn either).
    bool visible = true;
    // Progress bars: from kBarMinimum to kBarMaximum.
    int value = 0;
    // Image boxes: the picture's name; empty shows none.
    std::string picture;
    // Where it is: the layout's place, but for the counter, which grows to the right to show its
    // digits whole.
    Twips place;
    // What assistive technology reads of it: its name, and a bar's value.
    Accessible read;

    // Its look, by the rules of look.h over the view's measure. Text boxes and combo boxes: the
    // font their text shows in. Combo boxes: the width of the drop-down list in twips, and the items
    // it shows before it scrolls. Progress bars: the values of an empty and of a full bar.
    Font font;
    int listWidth = 0;
    int itemsShown = 0;
    int minimum = 0;
    int maximum = 0;

    bool operator==(const ControlScene&) const = default;
};

struct Scene
{
    std::vector<ControlScene> controls; // one per row of windowLayout(), same index
    editing::Control focus = editing::Control::cmdApri;
    // How the focus came to `focus`: Keyboard when a key moved it there (Tab, Enter as Tab, an
    // access key), so that a view gives the control the look its toolkit gives a control reached
    // by the keyboard (a text box's text selected whole); Program when a command sent it there.
    FocusCause focusCause = FocusCause::Program;

    // The control of a layout row by its name ("lblPos", "imgStile", "txtName"); throws
    // std::out_of_range for a name the layout does not hold.
    const ControlScene& of(std::string_view name) const;
    const ControlScene& of(editing::Control control) const;

    // The rows whose control shows something else than in `before` (every row when `before` has
    // none). The focus is compared on its own.
    std::vector<std::size_t> changedSince(const Scene& before) const;

    bool operator==(const Scene&) const = default;
};

// A modal message box with an OK button only.
struct ShowMessage
{
    std::string text;
    editing::MessageIcon icon = editing::MessageIcon::None;
    std::string title;

    bool operator==(const ShowMessage&) const = default;
};

// The modal file-open dialog, starting in `folder` and offering the files matching `filter`.
struct ChooseFile
{
    std::filesystem::path folder;
    std::string filter;

    bool operator==(const ChooseFile&) const = default;
};

// Read the clipboard's text; more than `limit` bytes are answered as too large (nullopt).
struct ReadClipboard
{
    std::size_t limit = 0;

    bool operator==(const ReadClipboard&) const = default;
};

// Put a text (UTF-8) on the clipboard.
struct WriteClipboard
{
    std::string text;

    bool operator==(const WriteClipboard&) const = default;
};

// Close the window and end the program: nothing is asked or saved.
struct Quit
{
    bool operator==(const Quit&) const = default;
};

using Effect = std::variant<ShowMessage, ChooseFile, ReadClipboard, WriteClipboard, Quit>;
using Output = std::variant<Scene, Effect>;
using Outputs = std::vector<Output>;

// Whether the effect waits for the view's answer (and so ends an output list).
bool waitsForAnswer(const Effect& effect);

struct KeyResult
{
    bool usedUp = false; // false: the native control does its ordinary thing with the key
    Outputs outputs;
};

class Controller
{
public:
    // `teamFolder`: where team files are saved and the file dialog starts. `measure` must outlive
    // the controller.
    Controller(std::filesystem::path teamFolder, const TextMeasure& measure);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // The window is on the screen: the first scene (the focus on the first control that can take
    // it, cmdApri), then a team file named on the command line opened as Open does with it chosen.
    Outputs start(const std::optional<std::filesystem::path>& fileNamedOnCommandLine = std::nullopt);

    // A team file named from outside the window once it runs (the command line of a program that
    // starts the window first): opened as Open does with it chosen.
    Outputs openNamed(const std::filesystem::path& file);

    // A key pressed in the focused control, with the focused box's own undo state for the roster
    // keys. Tab and Shift+Tab walk the focus order; Enter in a text or combo box moves on as Tab
    // does and on a button presses it (in the list it is the list's own); the roster keys
    // (rosterKeyOf); Up and Down in a combo box choose the item before or after the one its text
    // names (with none, Down chooses the first and Up nothing); Up, Down, Home and End in the roster
    // list select a line and show it as a click does; with none selected, as in a list box of the
    // system, each of them and PageUp and PageDown selects the first line (the focus alone selects
    // none). Everything else is the native control's (PageUp and PageDown once a line is selected).
    KeyResult key(Key key, Modifiers modifiers = {}, BoxEdits box = {});

    // Alt with a letter: the button it marks takes the focus (the rule of the field left runs),
    // then is pressed if it is still enabled. A disabled button ignores it. usedUp=false when no
    // button has the key.
    KeyResult accessKey(char32_t letter);

    // Whether the focused box lets a typed character or a composed text in; what a paste keeps.
    static bool characterPasses(editing::Control control, char32_t typed);
    static bool textPasses(editing::Control control, std::u32string_view text);
    static bool filtersTyping(editing::Control control);
    static std::string pastedText(editing::Control control, std::string_view pasted, std::size_t length,
                                  std::size_t selected);

    // The text of a text box or combo box as the user edited it.
    Outputs textEdited(editing::Control control, std::string_view text);

    // The native focus reached a control of the window. The rule of the control left runs after
    // the move; a mouse press onto a button whose left field's rule showed a message presses the
    // button once the message is closed. A report equal to the focus the controller has is
    // ignored.
    Outputs focusGained(editing::Control control, FocusCause cause);

    // A button pressed (mouse click, Space): the focus goes to it first if it is elsewhere, so the
    // rule of the field left runs before the command; a disabled button does nothing.
    Outputs click(editing::Control button);

    // Whether the native press on `button` that the view is about to deliver is one the
    // controller has already answered (the swallowed click above): the view then lets it go
    // nowhere. Answers true once.
    bool takePress(editing::Control button);

    // The user chose line `row` of the roster list (a click on the line already selected shows it
    // again).
    Outputs lineClicked(int row);

    // The user chose an item of a combo box's list: by its index, or by its text.
    Outputs itemChosen(editing::Control combo, std::size_t index);
    Outputs itemChosen(editing::Control combo, std::string_view item);

    // The wheel turned over a control, in 1/120 of a notch. Over the combo box with the focus each
    // whole notch chooses as Up (turned away from the user) or Down does; the rest is kept for the
    // next turn and forgotten when the focus moves or the wheel turns over another control.
    // Elsewhere nothing happens (usedUp=false).
    KeyResult wheel(editing::Control over, int delta);

    // The answers to the waiting effects. An answer nobody waits for is ignored.
    Outputs messageClosed();
    Outputs fileChosen(const std::optional<std::filesystem::path>& file);
    Outputs clipboardRead(const std::optional<std::string>& text);
    // The view could not answer the waiting effect: showing the file dialog or reading the clipboard
    // threw `failure` (memory running out). The window goes back to what it was before the command
    // that asked, and one message with the warning icon says the command did not run. A message
    // that could not be shown is given up, as if closed.
    Outputs answerFailed(const std::exception_ptr& failure);

    // Files dropped on the window (any files: dropAccepted): exactly one team file (dropOpens)
    // opens as Open does with it chosen, as one undo step; anything else gets a message that says
    // why, and nothing changes.
    static bool dropAccepted(std::span<const std::filesystem::path> files);
    static bool dropOpens(std::span<const std::filesystem::path> files);
    Outputs filesDropped(std::span<const std::filesystem::path> files);

    // The window's close box: the program ends at once.
    Outputs closeRequested();

    // Ratings from an overall: fills the sixteen rating boxes of the player shown from `overall`
    // (12–19) by the role in cboRuolo, as if the user had typed them, as one undo step; Next and
    // Update then take them as typed ones. An empty role box, a role that is none of the list, or
    // an overall outside 12–19 changes nothing and gets a message that says why (for the role, the
    // focus then goes to the role box).
    Outputs ratingsFromOverall(int overall);

    // What the controller holds now.
    const editing::WindowModel& model() const { return m_model; }
    editing::Control focus() const { return m_focus; }
    bool waiting() const { return m_waiting != Waiting::Nothing; }
    // The scene as it stands now (not necessarily emitted yet).
    Scene scene() const;

    // The view's fonts or controls changed (a new DPI): the look is worked out again over its
    // measure. Returns the scene as it now stands, for the view to apply (also while a dialog
    // waits).
    Outputs measureChanged();

private:
    class Port;
    enum class Waiting : std::uint8_t { Nothing, Message, File, Clipboard };
    using Action = std::function<void()>;
    using Step = std::variant<Output, Action>;

    // Runs `first` and whatever it queues, up to the first waiting effect.
    Outputs handle(Action first);
    Outputs drain();
    void put(Output output);
    void later(Action action);
    // Runs an editing command through the port; a focus move it makes runs the rule of the
    // control left once the command (and whatever it shows) has ended.
    template <class Command> void command(Command&& run);
    void moveFocus(editing::Control to, FocusCause cause);
    void moveOn(bool forward, FocusCause cause);
    void runLostFocusRule(editing::Control left);
    void press(editing::Control button);
    void pressSoon(editing::Control button, FocusCause cause);
    void chooseItem(editing::Control combo, std::string_view item);
    void chooseNextItem(editing::Control combo, bool down);
    void selectNextLine(Key key);
    void rosterKey(RosterKey key);
    void beginOpen();
    void beginPaste();
    // Keeps the model as it was before an Open or a paste that waited as one undo step, when it
    // changed.
    void commitStep();
    bool canTakeFocus(editing::Control control) const;
    // The row's look in the scene, by the rules of look.h.
    void applyLook(const ControlLayout& row, ControlScene& shown) const;
    std::optional<int> sameListBefore(std::size_t at) const;

    editing::WindowModel m_model;
    std::filesystem::path m_teamFolder;
    const TextMeasure& m_measure;
    std::unique_ptr<Port> m_port;

    editing::Control m_focus = editing::Control::cmdApri;
    FocusCause m_focusCause = FocusCause::Program;
    Waiting m_waiting = Waiting::Nothing;
    bool m_quit = false;
    std::deque<Step> m_queue;
    std::vector<Step>* m_produced = nullptr;
    Scene m_shown; // the last Scene emitted

    std::size_t m_messagesShown = 0;
    bool m_inCommand = false;
    std::optional<editing::Control> m_leftByCommand;
    std::optional<editing::Control> m_pressTaken;
    std::optional<editing::WindowModel> m_stepBefore; // the model before an Open or a paste waiting
    std::optional<editing::Control> m_wheelOver;
    int m_wheelRest = 0;

    // Each combo box's list width by row, worked out when first shown (the items never change).
    mutable std::vector<int> m_listWidths;
};

} // namespace rivlo::ui::form
