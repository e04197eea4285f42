#pragma once

// The parity table's vocabulary: a scripted session is a list of steps (events as the user makes
// them, answers prepared for the dialogs they open, and checkpoints of what the window shows), and
// a ParityView is a window the runner drives through them. Every view (headless, Qt offscreen,
// Windows under Wine, the browser) implements ParityView; the same sessions must pass on each.

#include "rivlo/editing/port.h"
#include "rivlo/ui/form/bindings.h"
#include "rivlo/ui/form/controller.h"
#include "rivlo/ui/form/layout.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::parity {

enum class Do : std::uint8_t {
    // Events, sent as the view's own window receives them.
    Key,        // `key` with `modifiers` pressed in the focused control
    AccessKey,  // Alt with the letter `text`
    Type,       // `text` typed character by character at the end of the focused box's text
    Retype,     // the focused box's text selected whole, then `text` typed over it
    Click,      // the left mouse button pressed and released on the button `control`
    MouseFocus, // the left mouse button pressed and released on the box `control`
    ChooseItem, // `control`'s list opened with the mouse and its item `text` chosen
    ClickLine,  // roster line `number` clicked
    Wheel,      // the wheel turned by `number` (1/120 of a notch; positive away from the user) over `control`
    Drop,       // the file `text` of the team folder dropped on the window
    Close,      // the window's close box
    // Answers prepared for what the next events ask.
    NextFile,       // the file dialog answers the file `text` of the team folder; empty: cancelled
    ClipboardHolds, // the clipboard holds `text`
    PutFile,        // the team folder gets the file `text` with the bytes `expected`
    // Checkpoints.
    Expect,         // `control`'s `property` reads `expected`
    ExpectFocus,    // the focus is on `control`
    ExpectMessages, // the messages shown so far, in order (`messages`)
    ExpectFile,     // the team folder's file `text` holds the bytes `expected`
    ExpectEnded,    // the program has ended

    // What assistive technology reads, through the view's accessibility interface.
    ExpectRead,       // `control` reads `expected`: "ROLE: NAME", or "ROLE: NAME = VALUE" (readLine)
    ExpectReadAsLaid, // every control on the screen reads as the layout names it by what the view shows
};

enum class Property : std::uint8_t {
    Text,      // text, caption or counter
    Enabled,   // "yes" / "no"
    Visible,   // "yes" / "no"
    Selection, // the selected line or item, "-1" for none
    Value,     // a bar's value in hundredths
    Picture,   // the picture's name, "" for none
    Lines,     // the roster list's lines, one per line of `expected`
    LineCount, // how many lines the roster list holds
    // The look, as the view draws it. `expected` may be "{rule}": what the window's rules of look
    // give over the view's own measure (ParityView::measure), for the text the control shows.
    Font,       // the size in points of the font a box draws its text in
    ListWidth,  // a combo box's drop-down list, as it opens: its width in pixels at 96 dpi
    ItemsShown, // a combo box's drop-down list, as it opens: how many items it shows whole
    Range,      // a bar's range: "EMPTY..FULL", the values of an empty and of a full bar
};

// What `expected` says for a look the window's rules give.
inline constexpr std::string_view kByRule = "{rule}";

// A view that cannot reach a step says so here, and the runner skips the step on it.
struct NotIn
{
    std::string view;
    std::string why;
};

struct Step
{
    Do what = Do::Key;
    std::string control;
    std::string text;
    ui::form::Key key = ui::form::Key::Tab;
    ui::form::Modifiers modifiers;
    int number = 0;
    Property property = Property::Text;
    std::string expected;
    // ExpectMessages: "text" for a message without an icon, "(i) text" with the information icon,
    // "(!) text" with the warning icon. "{file:NAME}" stands for the file NAME of the team folder
    // as the view shows it (ParityView::shownFile).
    std::vector<std::string> messages;
    std::vector<NotIn> notIn;
};

struct Session
{
    std::string name;
    // A team file named on the command line (in the team folder), put there by `setup` first.
    std::vector<Step> setup;
    std::optional<std::string> fileOnCommandLine;
    std::vector<Step> steps;
};

// What a view shows of one control.
struct ShownControl
{
    std::string text;
    bool enabled = true;
    bool visible = true;
    int selection = -1;
    int value = 0;
    std::string picture;
    std::vector<std::string> lines;
    double fontPoints = 0; // a text box's or combo box's
    int minimum = 0;       // a bar's
    int maximum = 0;
};

// A combo box's drop-down list as it opens.
struct ShownList
{
    int width = 0; // in pixels at 96 dpi
    int itemsShown = 0;
};

struct ShownMessage
{
    std::string text;
    editing::MessageIcon icon = editing::MessageIcon::None;
    std::string title;
};

// What assistive technology reads of one control. The role in words every view maps its toolkit's
// roles to: "frame", "label", "text box", "combo box", "list", "picture", "button", "progress bar".
struct ReadControl
{
    std::string role;
    std::string name;
    std::string value;
};

// The role read for a control of that kind.
std::string roleOf(ui::form::ControlKind kind);

// "ROLE: NAME", with " = VALUE" when it has a value.
std::string readLine(const ReadControl& read);

class ParityView
{
public:
    virtual ~ParityView() = default;

    // The name sessions use in NotIn: "headless", "qt", "win32", "web".
    virtual std::string_view name() const = 0;

    // Opens the window over `teamFolder` (where it saves and its dialog starts), with the file
    // named on the command line if any.
    virtual void start(const std::filesystem::path& teamFolder, const std::optional<std::filesystem::path>& file) = 0;

    // Sends an event step as the view's window receives it. Every modal it opens is answered: a
    // message box closed with OK, the file dialog and the clipboard as prepared.
    virtual void send(const Step& event) = 0;

    // The answer the next file dialog gives (nullopt: cancelled), and what the clipboard holds.
    virtual void prepareFile(const std::optional<std::filesystem::path>& file) = 0;
    virtual void prepareClipboard(const std::string& text) = 0;

    // What the window shows now, read back from its own controls.
    virtual ShownControl shown(std::string_view control) const = 0;
    virtual std::string focused() const = 0;
    virtual std::vector<ShownMessage> messages() const = 0;
    virtual bool ended() const = 0;
    // What assistive technology reads of `control`, from the view's accessibility interface.
    virtual ReadControl read(std::string_view control) const = 0;
    // The combo box's drop-down list, opened by the program (the focus stays where it is), read
    // back from the list itself and closed again.
    virtual ShownList droppedList(std::string_view control) const = 0;
    // How wide texts are in the view's fonts, and what its boxes and lists keep for themselves: what
    // the window's rules of look are worked out over.
    virtual const ui::form::TextMeasure& measure() const = 0;

    // How the view's messages name `file`, a file of the team folder: as the program's messages
    // name files in the build the view runs in (the whole path on the desktop), unless the view
    // shows them otherwise.
    virtual std::string shownFile(const std::filesystem::path& file) const;

protected:
    ParityView() = default;
    ParityView(const ParityView&) = default;
    ParityView& operator=(const ParityView&) = default;
};

// Runs a session on a view in a fresh team folder. Returns one line per checkpoint that failed
// and per step skipped (with its reason); empty when everything passed.
struct RunResult
{
    std::vector<std::string> failures;
    std::vector<std::string> skipped;
};
RunResult runSession(const Session& session, ParityView& view);

} // namespace rivlo::parity
