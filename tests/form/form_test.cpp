// The window's description without a widget: the control table holds together, the focus order
// and the access keys follow it, and events reported to the controller run the window's handlers
// in the order a user meets them.

#include "recording_port.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/exchange.h"
#include "rivlo/editing/guard.h"
#include "rivlo/ui/form/bindings.h"
#include "rivlo/ui/form/controller.h"
#include "rivlo/ui/form/layout.h"
#include "team_fixture.h"
#include "test_support.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rivlo::ui::form {
namespace {

using editing::Control;
using editing::WindowModel;
using editing::testing::focus;
using editing::testing::infoMessage;
using editing::testing::message;
using editing::testing::warning;

// Casts 0 up to kControlCount - 1 to Control, so it holds only while the enumerators run without
// gaps from zero and kControlCount counts them. A test looping over this list then covers a newly
// added control by itself.
std::vector<Control> allControls()
{
    std::vector<Control> controls;
    for (std::size_t i = 0; i < editing::kControlCount; ++i) {
        controls.push_back(static_cast<Control>(i));
    }
    return controls;
}

std::string nameOf(Control control)
{
    return std::string(editing::controlName(control));
}

// The window as a user meets it, through the controller. What it shows is recorded in order, as
// RecordingPort writes it: "focus: <control>" when a scene shows the focus somewhere new, the
// messages, "open: *.DAT" for the file dialog in the team folder, "clipboard: <text>" when text is
// put on the clipboard, and "quit". Every message is closed at once, the dialog answers fileToOpen
// and a paste reads `clipboard`; with shortOfMemory both fail as memory running out does.
class Window
{
public:
    // The body runs after the member initialisers below, so the folder, the controller and the
    // call list already exist when the outputs of start() are recorded.
    Window() { record(controller.start()); }

    // Declared before the controller on purpose: members are built in the order they are written,
    // and the controller's initialiser reads folder.path() and measure. Moving either below it
    // would hand over an object not yet constructed. On destruction the order reverses, so the
    // controller goes before its folder.
    rivlo::testing::TempDir folder;
    FixedWidthMeasure measure;
    Controller controller{folder.path(), measure};
    // Answers one file dialog and is then emptied. Left unset, the dialog answers with no file.
    std::optional<std::filesystem::path> fileToOpen;
    std::string clipboard;
    // Switch it on once the window has been typed into: from then on the file dialog and the
    // clipboard read report a failure, while messages are still closed as usual.
    bool shortOfMemory = false;
    std::vector<std::string> calls;

    const WindowModel& model() const { return controller.model(); }
    Control focused() const { return controller.focus(); }

    // The user at the keyboard and the mouse.
    void focusOn(Control control, FocusCause cause = FocusCause::Keyboard)
    {
        record(controller.focusGained(control, cause));
    }
    // textEdited takes the whole new content of the box, not the keystrokes, so the text already
    // there is put in front. With "1" in the box, type("85") reports "185".
    void type(std::string_view text)
    {
        record(controller.textEdited(focused(), editing::textOf(model(), focused()) + std::string(text)));
    }
    // Moves the focus first, so the box left behind runs its lost-focus rule before this one
    // changes. The rule of `box` itself waits until something else takes the focus.
    void replaceText(Control box, std::string_view text)
    {
        focusOn(box);
        record(controller.textEdited(box, text));
    }
    // `box` tells the controller whether the focused box could undo or redo by itself; the name
    // box needs it to decide who gets Ctrl+Z. The result is true when the controller used the key
    // up, false when it is left to the control.
    bool press(Key key, Modifiers modifiers = {}, BoxEdits box = {})
    {
        KeyResult result = controller.key(key, modifiers, box);
        // Only the outputs are moved out of the result, so usedUp can still be read afterwards.
        record(std::move(result.outputs));
        return result.usedUp;
    }
    bool enter() { return press(Key::Enter); }
    // True means the letter belongs to a button, even a disabled one on which nothing runs; false
    // means that no button marks it.
    bool alt(char letter)
    {
        KeyResult result = controller.accessKey(static_cast<char32_t>(letter));
        record(std::move(result.outputs));
        return result.usedUp;
    }
    void click(Control button) { record(controller.click(button)); }
    // Ctrl+Z and Ctrl+Y where they reach the roster: in the name box with nothing of its own to take
    // back, on a button or in the list.
    void undo() { press(Key::Z, {true, false, false}, {false, false}); }
    void redo() { press(Key::Y, {true, false, false}, {false, false}); }

    // Types into every box what `typed` holds there, in the focus order, leaving each as the user
    // does.
    void typeAll(const WindowModel& typed)
    {
        // Follows the focus order so that the lost-focus rules run in the sequence a user tabbing
        // through would cause. The last box typed into keeps the focus, and its rule runs at the
        // next move.
        for (const Control control : focusOrder()) {
            const ControlKind kind = layoutOf(control).kind;
            const std::string text = editing::textOf(typed, control);
            // An empty text is skipped rather than typed, so boxes that `typed` leaves empty keep
            // what they hold. That lets typePlayer run after typeHeader without wiping the team's
            // name.
            if ((kind == ControlKind::TextBox || kind == ControlKind::ComboBox) && !text.empty()) {
                replaceText(control, text);
            }
        }
    }
    void typeHeader()
    {
        // The sample values go into a throwaway model first and are then typed through the
        // controller, so the real model gets them by way of the same events and rules as a user's
        // typing.
        WindowModel typed;
        editing::testing::typeHeader(typed);
        typeAll(typed);
    }
    // Player k's fields typed, the name box left: Next is enabled.
    void typePlayer(std::size_t k)
    {
        WindowModel typed;
        typed.player = editing::testing::samplePlayer(k);
        typeAll(typed);
    }
    // The header and players 1 to `players`, each typed and added with Next.
    void typeTeam(std::size_t players)
    {
        // With 0 players only the header is typed. Each Next adds one line below the five header
        // lines, so 2 players give 7 lines and a complete roster of 23 gives 28; player k stands
        // at index k + 4.
        typeHeader();
        for (std::size_t k = 1; k <= players; ++k) {
            typePlayer(k);
            click(Control::cmdNext);
        }
    }

    // The recorded calls, then forgets them.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    // Works in rounds. The outputs are recorded in order, the answer to the batch's last effect
    // goes back to the controller, and what that returns is the next round. It ends when a round
    // brings nothing new, so a message followed by a dialog and a focus change plays out within a
    // single call.
    void record(Outputs outputs)
    {
        while (!outputs.empty()) {
            Outputs answer;
            for (const Output& output : outputs) {
                if (const auto* scene = std::get_if<Scene>(&output)) {
                    // A scene may arrive with the focus unchanged, so only a change from the last
                    // one shown is recorded. Without this check the expected lists would fill with
                    // repeats whenever a text was edited.
                    if (scene->focus != m_shownFocus) {
                        m_shownFocus = scene->focus;
                        calls.push_back(focus(scene->focus));
                    }
                    continue;
                }
                // An output that is no scene has to be an effect here; std::get throws on any
                // other alternative, which fails the test rather than dropping the output.
                answer = answerTo(std::get<Effect>(output));
            }
            outputs = std::move(answer);
        }
    }

private:
    // Plays the part of the desktop: records what the effect shows and reports its outcome to the
    // controller at once. The return value is whatever the controller wants done next, empty for
    // effects that expect no reply.
    Outputs answerTo(const Effect& effect)
    {
        // Builds the exception pointer without throwing, in the form in which a real bad_alloc
        // caught around the dialog or the clipboard would be handed over.
        const auto failed = [this] { return controller.answerFailed(std::make_exception_ptr(std::bad_alloc())); };
        if (const auto* shown = std::get_if<ShowMessage>(&effect)) {
            switch (shown->icon) {
            case editing::MessageIcon::None:
                calls.push_back(message(shown->text));
                break;
            case editing::MessageIcon::Information:
                calls.push_back(infoMessage(shown->text));
                break;
            case editing::MessageIcon::Warning:
                calls.push_back(warning(shown->text));
                break;
            }
            // Work that waits behind the message goes on from here, so its outputs are recorded
            // after the message text.
            return controller.messageClosed();
        }
        if (const auto* choose = std::get_if<ChooseFile>(&effect)) {
            EXPECT_EQ(choose->folder, folder.path());
            calls.push_back("open: " + choose->filter);
            // The exchange uses the file up: a second dialog in the same test answers with no file
            // unless fileToOpen is set again.
            return shortOfMemory ? failed() : controller.fileChosen(std::exchange(fileToOpen, std::nullopt));
        }
        if (const auto* read = std::get_if<ReadClipboard>(&effect)) {
            EXPECT_EQ(read->limit, editing::kMaxPasteBytes);
            if (shortOfMemory) {
                return failed();
            }
            // Text longer than the limit is reported as no text at all, never cut short; a
            // clipboard of exactly the limit still goes through.
            return controller.clipboardRead(clipboard.size() > read->limit ? std::nullopt : std::optional{clipboard});
        }
        if (const auto* written = std::get_if<WriteClipboard>(&effect)) {
            // Kept as well as recorded, so that a later paste in the same window reads what was
            // copied.
            clipboard = written->text;
            calls.push_back("clipboard: " + clipboard);
        } else if (std::holds_alternative<Quit>(effect)) {
            calls.push_back("quit");
        }
        // Writing the clipboard and quitting wait for no reply, so the chain of rounds stops here.
        return {};
    }

    // The focus most recently shown by a scene. It starts on cmdApri, so a first scene with the
    // focus there records nothing, and a test sees "focus: cmdApri" only after the focus has been
    // elsewhere.
    Control m_shownFocus = Control::cmdApri;
};

// The table is read in the order in which the controls are made, so a parent has to stand in an
// earlier row. The map holds the rows passed so far, with pointers into the table itself.
TEST(FormLayout, EveryControlSitsInAFrameMadeBeforeIt)
{
    std::map<std::string_view, const ControlLayout*> made;
    for (const ControlLayout& row : windowLayout()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_FALSE(made.contains(row.name)) << "a second row of the same name";
        if (!row.parent.empty()) {
            // An ASSERT, since made.at() on the next line would throw for a parent that is not
            // there.
            ASSERT_TRUE(made.contains(row.parent)) << "parent " << row.parent << " not made before it";
            EXPECT_EQ(made.at(row.parent)->kind, ControlKind::Frame);
        } else {
            EXPECT_EQ(row.kind, ControlKind::Frame) << "only the outer frames sit on the window";
        }
        EXPECT_GT(row.place.width, 0);
        EXPECT_GT(row.place.height, 0);
        EXPECT_EQ(!row.items.empty(), row.kind == ControlKind::ComboBox) << "items belong to combo boxes";
        // Added only after its own checks, so a row that names itself as its parent is caught too.
        made.emplace(row.name, &row);
    }
}

// Looks each control up by its enumerator and by its name and compares addresses, so both ways
// must lead to the same row of the table and not merely to equal ones.
TEST(FormLayout, EveryControlOfTheModelHasItsOwnRow)
{
    for (const Control control : allControls()) {
        const ControlLayout& row = layoutOf(control);
        EXPECT_EQ(row.control, control) << nameOf(control);
        EXPECT_EQ(row.name, editing::controlName(control));
        EXPECT_EQ(layoutOf(row.name), &row);
    }
}

// The limits the window sets when it loads, in characters; every other box takes any length.
TEST(FormLayout, TypingLimitsAreTheWindowsOwn)
{
    const std::map<std::string_view, std::size_t> limits{
        {"txtName", 10}, {"txtAlt", 3}, {"txtEta", 3}, {"txtSquadra", 15}, {"txtAbbr", 3},
    };
    for (const ControlLayout& row : windowLayout()) {
        const auto limit = limits.find(row.name);
        // A box missing from the map must have no limit at all, so a limit added to another row in
        // the table fails here until it is listed above.
        EXPECT_EQ(row.typingLimit, limit == limits.end() ? std::nullopt : std::optional{limit->second}) << row.name;
    }
    WindowModel model;
    // The limit also holds for text set by code, not just for typing: the 26 characters are cut to
    // the first 15, "Squadra Naziona", and the age "12345" to its first three digits.
    editing::setText(model, Control::txtSquadra, "Squadra Nazionale Italiana");
    editing::setText(model, Control::txtEta, "12345");
    EXPECT_EQ(model.txtSquadra, "Squadra Naziona");
    EXPECT_EQ(model.player.txtEta, "123");
}

TEST(FormLayout, CaptionsMarkEachAccessKeyOnceAndOnlyOnButtons)
{
    // Letter to the name of the first control that marks it, kept so that a clash can name both
    // controls.
    std::map<char, std::string_view> marked;
    for (const ControlLayout& row : windowLayout()) {
        const auto letter = accessKeyOf(row.caption);
        if (!letter) {
            continue;
        }
        EXPECT_EQ(row.kind, ControlKind::Button) << row.name;
        // emplace leaves an existing entry alone and returns it, so on a clash `earlier` points at
        // the control that took the letter first and `first` is false.
        const auto [earlier, first] = marked.emplace(*letter, row.name);
        EXPECT_TRUE(first) << row.name << " and " << earlier->second << " both take Alt+" << *letter;
    }
    // The captions and the access key table must agree in number: a key in the table without a
    // marked caption, or the reverse, shows up as a difference.
    EXPECT_EQ(marked.size(), accessKeys().size());
    // The key comes back as a capital although the caption marks a small v. The second caption has
    // no mark and so gives no key.
    EXPECT_EQ(accessKeyOf("A&vanti -->"), 'V');
    EXPECT_EQ(accessKeyOf("Calcola Valori "), std::nullopt);
}

// Every box, bar and picture the user meets is named by a label of its own frame, placed above it
// or, for a bar, on its row to the left; only the roster list and txtOffset, which no label names,
// have names of their own.
TEST(FormLayout, EveryBoxBarAndPictureIsNamedByTheLabelBesideIt)
{
    for (const ControlLayout& row : windowLayout()) {
        SCOPED_TRACE(std::string(row.name));
        const bool needsLabel = row.kind == ControlKind::TextBox || row.kind == ControlKind::ComboBox ||
                                row.kind == ControlKind::ListBox || row.kind == ControlKind::ImageBox ||
                                row.kind == ControlKind::ProgressBar;
        // Rows that are never shown, and kinds such as buttons and labels, must carry no name of
        // their own; a leftover one would fail here.
        if (!row.everShown || !needsLabel) {
            EXPECT_TRUE(row.ownName.empty());
            continue;
        }
        if (row.labelledBy.empty()) {
            EXPECT_FALSE(row.ownName.empty());
            EXPECT_TRUE(row.name == "listDat" || row.name == "txtOffset");
            continue;
        }
        const ControlLayout* label = layoutOf(row.labelledBy);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->kind, ControlKind::Label);
        // Both must sit in the same frame, which also makes the positions compared below
        // measurable from the same origin.
        EXPECT_EQ(label->parent, row.parent);
        EXPECT_FALSE(label->caption.empty());
        if (row.kind == ControlKind::ProgressBar) {
            // A bar starts exactly 60 layout units lower than its label, so the two read as one
            // row: a label at top 240 needs its bar at 300. Moving one without the other breaks
            // this.
            EXPECT_EQ(label->place.top + 60, row.place.top);
            EXPECT_LT(label->place.left, row.place.left);
            // A bar also names the label that shows its percentage, and that one has to be level
            // with the bar's name label.
            const ControlLayout* percentage = layoutOf(row.valueLabel);
            ASSERT_NE(percentage, nullptr);
            EXPECT_EQ(percentage->place.top, label->place.top);
        } else {
            EXPECT_LT(label->place.top, row.place.top);
        }
    }
}

TEST(FormLayout, ControlsReadAsTheWindowShowsThem)
{
    // Gives the text a label shows at the moment. Two labels get fixed run-time values, the rest
    // show the caption from the table, which shows that a bar's value is read through this
    // function and not from the layout. The name must be in the table, since the pointer is not
    // checked.
    const auto shown = [](std::string_view name) -> std::string {
        if (name == "lblPcSp") {
            return "56 %";
        }
        if (name == "lblPos") {
            return "12";
        }
        return std::string(layoutOf(name)->caption);
    };
    // `picture` is the name of the picture shown, empty for none. An image without one says so in
    // words; the beard and shoe colours are read by the first letter, "DD1" as D and "FS" as F,
    // while the hair style "J1" is read whole. Frame4 has nothing to read and gives an empty
    // result.
    const struct
    {
        std::string_view control;
        std::string_view picture;
        Accessible read;
    } cases[] = {
        {"txtSquadra", {}, {"Nome Squadra", {}}},
        {"cboRuolo", {}, {"Ruolo", {}}},
        {"cboVel", {}, {"Velocità", {}}},
        {"txtEta", {}, {"Età", {}}},
        {"pbSpeed", {}, {"Speed", "56 %"}},
        {"imgStile", {}, {"Stile Capelli, nessuna immagine", {}}},
        {"imgStile", "J1", {"Stile Capelli J1", {}}},
        {"imgColBar", "DD1", {"Colore Barba D", {}}},
        {"imgScarpa", "FS", {"Colore Scarpa F", {}}},
        {"listDat", {}, {"Rosa della squadra", {}}},
        {"txtOffset", {}, {"Riga selezionata", {}}},
        {"cmdApri", {}, {"Apri File", {}}},
        {"cmdValori", {}, {"Calcola Valori", {}}},
        {"fraValori", {}, {"Valori Totali Squadra", {}}},
        {"Frame4", {}, {}},
        {"lblPos", {}, {"12", {}}},
        {"Label18", {}, {"Velocità", {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::string(c.picture));
        EXPECT_EQ(accessibleOf(*layoutOf(c.control), shown, c.picture), c.read);
    }
}

// A doubled & stands for one real &, and a single & is dropped as the mark of the letter after it,
// so "Sale && &Pepe" reads "Sale & Pepe". An & at the very end has no letter to mark and stays.
TEST(FormLayout, ACaptionReadsWithoutItsAccessKeyMarkOrOuterSpaces)
{
    EXPECT_EQ(readCaption("A&vanti -->"), "Avanti -->");
    EXPECT_EQ(readCaption("Calcola Valori "), "Calcola Valori");
    EXPECT_EQ(readCaption("Sale && &Pepe"), "Sale & Pepe");
    EXPECT_EQ(readCaption("  "), "");
    EXPECT_EQ(readCaption("fine&"), "fine&");
}

TEST(FormFocusOrder, IsTheWindowsOwnAndHoldsEveryControlThatCanTakeTheFocusOnce)
{
    // Written out in full rather than derived, so a change to the order has to be made here on
    // purpose. It also lists controls that are hidden or disabled at the start, such as txtNum and
    // cmdSave; passing over them is left to the search through the order.
    const std::vector<std::string_view> expected{
        "cmdApri",   "cmdNew",    "cmdEsci",  "cmdSave",    "cboCurv",    "cboPosit",  "cboReaz",  "cboDribbl",
        "cboPot",    "cboElev",   "cboTesta", "cboTecn",    "cboPrec",    "cboDifesa", "cboEquil", "cboRes",
        "cboVel",    "cboAcc",    "cboPass",  "cboAttacco", "txtOffset",  "listDat",   "Text3",    "Text2",
        "Text1",     "txtID",     "txtAbbr",  "txtIntro",   "txtSquadra", "cmdUpDate", "cmdNext",  "cboOutSide",
        "cboPiede",  "cboScarpa", "txtEta",   "cboFisico",  "txtAlt",     "txtNum",    "cboRuolo", "txtName",
        "cboStlBar", "cboColBar", "cboPelle", "cboCapelli", "cboColCap",  "cmdValori",
    };
    std::vector<std::string_view> order;
    for (const Control control : focusOrder()) {
        order.push_back(editing::controlName(control));
    }
    EXPECT_EQ(order, expected);

    // A multiset rather than a set, because a control listed twice would vanish in a set and the
    // count of exactly one below would mean nothing.
    std::multiset<Control> inOrder(focusOrder().begin(), focusOrder().end());
    for (const ControlLayout& row : windowLayout()) {
        const bool focusable = row.kind == ControlKind::TextBox || row.kind == ControlKind::ComboBox ||
                               row.kind == ControlKind::ListBox || row.kind == ControlKind::Button;
        if (!focusable) {
            continue;
        }
        // The value is dereferenced on the next line, so a focusable row without a control of the
        // model has to stop the test here.
        ASSERT_TRUE(row.control.has_value()) << row.name;
        EXPECT_EQ(inOrder.count(*row.control), 1U) << row.name;
    }
}

struct TabCase
{
    // Becomes part of the test's name, for which GoogleTest wants letters, digits and underscores
    // and no duplicates within the suite.
    const char* name;
    Control from;
    bool forward;
    bool valoriEnabled;
    Control to;
};

class FormTab : public ::testing::TestWithParam<TabCase>
{
};

TEST_P(FormTab, SkipsWhatCannotTakeTheFocus)
{
    const TabCase& c = GetParam();
    WindowModel model;
    model.cmdValoriEnabled = c.valoriEnabled;
    // The order itself is fixed; the predicate decides, from this model, which controls are passed
    // over. The search goes on in the given direction, round the ends of the list, until one is
    // accepted.
    const auto next =
        nextInFocusOrder(c.from, c.forward, [&](Control control) { return canTakeFocus(model, control); });
    EXPECT_EQ(next, c.to);
}

// Two cases show several rules at once. From txtOffset the search passes listDat, Text3, Text2 and
// Text1 to reach txtID. Backwards from cmdApri it wraps to the end of the order, finds cmdValori
// disabled and settles on cboColCap.
INSTANTIATE_TEST_SUITE_P(
    AtStart, FormTab,
    ::testing::Values(TabCase{"cmdApriToCmdNew", Control::cmdApri, true, false, Control::cmdNew},
                      TabCase{"cmdEsciSkipsTheDisabledCmdSave", Control::cmdEsci, true, false, Control::cboCurv},
                      TabCase{"txtAltSkipsTheHiddenTxtNum", Control::txtAlt, true, false, Control::cboRuolo},
                      TabCase{"txtOffsetSkipsTheListAndHolders", Control::txtOffset, true, false, Control::txtID},
                      TabCase{"cboColCapWrapsToCmdApri", Control::cboColCap, true, false, Control::cmdApri},
                      TabCase{"cboColCapToAnEnabledCmdValori", Control::cboColCap, true, true, Control::cmdValori},
                      TabCase{"shiftTabFromCmdApriWrapsBack", Control::cmdApri, false, false, Control::cboColCap}),
    [](const ::testing::TestParamInfo<TabCase>& tab) { return std::string(tab.param.name); });

TEST(FormBindings, EachEventIsBoundOnceToAControlThatCanFireIt)
{
    // Which kind of control can raise which event. An event missing from this map makes at() throw
    // below, so a new event has to be added here along with its first binding.
    const std::map<Event, ControlKind> firedBy{{Event::Click, ControlKind::Button},
                                               {Event::LineSelected, ControlKind::ListBox},
                                               {Event::ItemChosen, ControlKind::ComboBox},
                                               {Event::KeyPress, ControlKind::TextBox},
                                               {Event::LostFocus, ControlKind::TextBox}};
    std::set<std::pair<Control, Event>> seen;
    for (const Binding& binding : bindings()) {
        SCOPED_TRACE(nameOf(binding.control));
        EXPECT_TRUE(seen.emplace(binding.control, binding.event).second) << "bound twice";
        EXPECT_EQ(layoutOf(binding.control).kind, firedBy.at(binding.event));
        // A key press filters a character while the other events run a command, so a binding holds
        // one of the two functions and leaves the other null, according to its event.
        EXPECT_EQ(binding.keyPress != nullptr, binding.event == Event::KeyPress);
        EXPECT_EQ(binding.command != nullptr, binding.event != Event::KeyPress);
        // Compares addresses: the lookup has to find this very row, not another one for the same
        // pair.
        EXPECT_EQ(bindingOf(binding.control, binding.event), &binding);
    }
    // Every button has its command but Open, which waits for its dialog, and Exit, which ends the
    // window: the controller runs those two.
    for (const ControlLayout& row : windowLayout()) {
        if (row.kind == ControlKind::Button) {
            const bool ownedByTheController = row.control == Control::cmdApri || row.control == Control::cmdEsci;
            EXPECT_EQ(bindingOf(*row.control, Event::Click) != nullptr, !ownedByTheController) << row.name;
        }
    }
}

// Enter in a text or combo box does what Tab does; on a button what a click does; in the list it
// is the list's own.
TEST(FormKeys, EnterMovesOnInTextAndComboBoxesPressesButtonsAndLeavesTheList)
{
    for (const Control control : focusOrder()) {
        const ControlKind kind = layoutOf(control).kind;
        // Builds a new window for each action, with the header typed and the focus on the control,
        // and forgets the calls made so far. Two runs therefore start from the same state, and
        // what differs at the end comes from the action alone.
        const auto reachedBy = [control](auto&& act) {
            auto window = std::make_unique<Window>();
            window->typeHeader();
            window->focusOn(control);
            window->take();
            act(*window);
            return window;
        };
        // Run once with no action, only to ask whether the control can have the focus in that
        // state. Controls that are hidden or disabled before a player is typed are passed over.
        if (!canTakeFocus(reachedBy([](Window&) {})->model(), control)) {
            continue;
        }
        SCOPED_TRACE(nameOf(control));
        bool used = false;
        const auto entered = reachedBy([&](Window& w) { used = w.enter(); });
        switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::ComboBox: {
            EXPECT_TRUE(used);
            const auto tabbed = reachedBy([](Window& w) { w.press(Key::Tab); });
            // Without this, Enter and Tab both doing nothing would pass as equal.
            EXPECT_NE(entered->focused(), control);
            EXPECT_EQ(entered->focused(), tabbed->focused());
            EXPECT_EQ(entered->calls, tabbed->calls);
            EXPECT_TRUE(entered->model() == tabbed->model());
            break;
        }
        case ControlKind::Button: {
            EXPECT_TRUE(used);
            const auto clicked = reachedBy([control](Window& w) { w.click(control); });
            // Pressing a button must leave some trace; otherwise two empty lists would compare
            // equal and prove nothing.
            EXPECT_FALSE(entered->calls.empty());
            EXPECT_EQ(entered->calls, clicked->calls);
            EXPECT_TRUE(entered->model() == clicked->model());
            break;
        }
        default:
            ADD_FAILURE() << "the list cannot take the focus before the roster is complete";
        }
    }

    // In the complete roster's list Enter is the list's own.
    Window window;
    window.typeTeam(23);
    window.focusOn(Control::listDat);
    window.record(window.controller.lineClicked(6));
    window.take();
    const WindowModel listed = window.model();
    // False hands the key back to the list, and the checks after it make sure that the controller
    // did nothing on the side.
    EXPECT_FALSE(window.enter());
    EXPECT_EQ(window.focused(), Control::listDat);
    EXPECT_TRUE(window.take().empty());
    EXPECT_TRUE(window.model() == listed);
}

TEST(FormKeys, OnlyHeightAndAgeFilterTypedCharacters)
{
    // Backspace arrives as a typed character, so a filter that let in only the digits would leave
    // no way to correct a number.
    const std::u32string digits = U"0123456789\b";
    // Covers letters, punctuation, a space, an accented letter and two control characters other
    // than Backspace. The digit boxes refuse them all, and the other controls let them all
    // through.
    const std::u32string others = U"a-., xè\x01\x16";
    for (const Control control : allControls()) {
        const bool filtered = control == Control::txtAlt || control == Control::txtEta;
        SCOPED_TRACE(nameOf(control));
        for (const char32_t c : digits) {
            EXPECT_TRUE(characterPasses(control, c));
        }
        for (const char32_t c : others) {
            EXPECT_EQ(characterPasses(control, c), !filtered) << static_cast<unsigned>(c);
        }
        EXPECT_TRUE(textPasses(control, U"185"));
        // One bad character is enough to refuse a whole text: "18a" fails in the digit boxes
        // although two of its three characters would pass.
        EXPECT_EQ(textPasses(control, U"18a"), !filtered);
    }
}

// The usual editing keys are no typed characters: they edit a box as in any text box, the digit
// boxes included.
TEST(FormKeys, TheUsualEditingKeysAreKnownByTheirChords)
{
    const Modifiers none{};
    const Modifiers ctrl{true, false, false};
    const Modifiers shift{false, true, false};
    const Modifiers ctrlShift{true, true, false};
    const Modifiers ctrlAlt{true, false, true};
    struct Case
    {
        Key key;
        Modifiers modifiers;
        std::optional<EditKey> edit;
    };
    // The modifiers have to match exactly. Shift added to Ctrl+Z turns undo into redo, but added
    // to Ctrl+V it leaves no editing key, and Alt held with Ctrl+V does the same. Insert and
    // Delete count only with the listed modifier.
    const Case cases[] = {
        {Key::C, ctrl, EditKey::Copy},      {Key::Insert, ctrl, EditKey::Copy}, {Key::X, ctrl, EditKey::Cut},
        {Key::Delete, shift, EditKey::Cut}, {Key::V, ctrl, EditKey::Paste},     {Key::Insert, shift, EditKey::Paste},
        {Key::A, ctrl, EditKey::SelectAll}, {Key::Z, ctrl, EditKey::Undo},      {Key::Y, ctrl, EditKey::Redo},
        {Key::Z, ctrlShift, EditKey::Redo}, {Key::V, none, std::nullopt},       {Key::V, shift, std::nullopt},
        {Key::V, ctrlShift, std::nullopt},  {Key::V, ctrlAlt, std::nullopt},    {Key::Insert, none, std::nullopt},
        {Key::Delete, none, std::nullopt},  {Key::Delete, ctrl, std::nullopt},  {Key::Up, ctrl, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editKeyOf(c.key, c.modifiers), c.edit)
            << "key " << static_cast<int>(c.key) << " ctrl " << c.modifiers.ctrl << " shift " << c.modifiers.shift
            << " alt " << c.modifiers.alt;
    }
}

// A paste into the height or age box keeps what typing would have let in: the digits, in order, up
// to the typing limit once the selection is replaced.
TEST(FormKeys, APasteIntoADigitBoxKeepsWhatTypingWouldHave)
{
    struct Case
    {
        const char* pasted;
        // Characters already in the box, of which `selected` are about to be replaced. The room
        // for the paste is the limit less those that stay: with a limit of 3, length 3 and
        // selected 1, two stay and one digit goes in, so "95" gives "9".
        std::size_t length;
        std::size_t selected;
        const char* kept;
    };
    const Case cases[] = {
        {"182", 0, 0, "182"},
        {"1,82 m", 0, 0, "182"},
        {" 1 8 2 ", 0, 0, "182"},
        {"18234", 0, 0, "182"},       // the typing limit: three digits
        {"95", 1, 0, "95"},           // "1" in the box: room for two
        {"95", 2, 0, "9"},            // room for one
        {"95", 3, 0, ""},             // full: nothing goes in
        {"95", 3, 1, "9"},            // one digit selected is replaced
        {"200", 3, 3, "200"},         // everything selected
        {"altezza", 0, 0, ""},        // nothing kept: the box stays as it was
        {"\b1\t2\r\n3", 0, 0, "123"}, // a pasted Backspace or line break types nothing
        {"１８２è½", 0, 0, ""},       // only the ten decimal digits
        {"", 0, 0, ""},
    };
    // Height and age have the same limit of three and the same filter, so a single table of cases
    // serves both.
    for (const Control control : {Control::txtAlt, Control::txtEta}) {
        EXPECT_TRUE(filtersTyping(control));
        for (const Case& c : cases) {
            EXPECT_EQ(pastedText(control, c.pasted, c.length, c.selected), c.kept)
                << nameOf(control) << " \"" << c.pasted << "\" " << c.length << " " << c.selected;
        }
    }
    for (const Control control : allControls()) {
        if (control != Control::txtAlt && control != Control::txtEta) {
            EXPECT_FALSE(filtersTyping(control)) << nameOf(control);
        }
    }
    // A box without a key-press handler keeps every character but control ones, up to its limit.
    EXPECT_EQ(pastedText(Control::txtName, "Bergè\tRossi Ugo", 0, 0), "BergèRossi");
    // txtIntro has no typing limit, so the 30 characters already there do not shorten the paste.
    EXPECT_EQ(pastedText(Control::txtIntro, "Squadra di prova", 30, 0), "Squadra di prova");
    // A megabyte pasted keeps three digits, read no further than it needs.
    EXPECT_EQ(pastedText(Control::txtAlt, std::string(1U << 20U, '7'), 0, 0), "777");
}

// Alt with a letter acts as if the user had first moved to the button and then pressed it. The
// height 154 is out of range, so its message comes between the focus reaching cmdApri and the file
// dialog. Both cases of the letter work; the dialog, answered with no file, ends with the focus in
// the name box.
TEST(FormKeys, AccessKeyLeavesTheFieldBeforeItPresses)
{
    for (const char letter : {'A', 'a'}) {
        Window window;
        window.focusOn(Control::txtAlt);
        window.type("154");
        window.take();
        EXPECT_TRUE(window.alt(letter));
        EXPECT_EQ(window.take(), (std::vector<std::string>{focus(Control::cmdApri), message(editing::kMsgHeightRange),
                                                           "open: *.DAT", focus(Control::txtName)}));
        EXPECT_EQ(window.focused(), Control::txtName);
    }
}

// V belongs to cmdNext, which is disabled while no player has been named. The key is still used
// up, but the focus stays, so the height rule does not run and no message appears for 154. Z is
// marked on no button and is therefore handed back.
TEST(FormKeys, AccessKeyOfADisabledButtonDoesNothing)
{
    Window window;
    window.focusOn(Control::txtAlt);
    window.type("154");
    window.take();
    EXPECT_TRUE(window.alt('V'));
    EXPECT_TRUE(window.take().empty());
    EXPECT_EQ(window.focused(), Control::txtAlt);
    EXPECT_EQ(window.model().player.txtAlt, "154") << "the field was not left";
    EXPECT_FALSE(window.alt('Z'));
}

// A whole entry made from the keyboard, apart from one mouse press. It checks that the lost-focus
// rules fill in the defaults as Enter moves on, and that Alt+V finds Next enabled by the name
// rule.
TEST(FormKeys, APlayerTypedWithEnterAndAltV)
{
    Window window;
    window.alt('N');
    EXPECT_EQ(window.focused(), Control::txtName);
    window.type("ugo tenni");
    window.enter(); // the name rule capitalises and enables Next
    EXPECT_EQ(window.focused(), Control::cboStlBar);
    EXPECT_EQ(window.model().player.txtName, "Ugo Tenni");
    // Jumps over the boxes in between, so cboStlBar is left by mouse while the ones after this are
    // left by Enter.
    window.focusOn(Control::txtEta, FocusCause::MousePress);
    window.enter(); // to cboFisico: the empty age becomes 15
    window.enter(); // to txtAlt
    window.enter(); // past the hidden txtNum to cboRuolo: the empty height becomes 155
    EXPECT_EQ(window.focused(), Control::cboRuolo);
    EXPECT_EQ(window.model().player.txtEta, "15");
    EXPECT_EQ(window.model().player.txtAlt, "155");
    window.type("Portiere");
    window.take();
    window.alt('V');
    EXPECT_EQ(window.take(), std::vector<std::string>{focus(Control::txtName)});
    // Five header lines and the first player, whose line is therefore at index 5.
    ASSERT_EQ(window.model().listDat.size(), 6U);
    EXPECT_TRUE(window.model().listDat[5].starts_with("p1=")) << window.model().listDat[5];
    EXPECT_TRUE(window.model().listDat[5].ends_with(",Ugo Tenni")) << window.model().listDat[5];
    // The number of the player to be typed next, not of the one just added.
    EXPECT_EQ(window.model().lblPos, 2);
    EXPECT_EQ(window.focused(), Control::txtName);

    window.alt('E');
    EXPECT_EQ(window.take(), std::vector<std::string>{"quit"});
    // Quit is only asked for: the controller keeps its model, and the roster is still there
    // afterwards.
    EXPECT_EQ(window.model().listDat.size(), 6U);
}

struct FocusLostCase
{
    const char* name;
    Control control;
    std::string_view typed;
    std::string_view becomes;
    // What the rule shows in addition to the focus moving to cmdApri, which the test puts in front
    // by itself.
    std::vector<std::string> calls;
    // Whether the control has a lost-focus binding at all. It tells a field without a rule from
    // one whose rule happened to change nothing.
    bool ran;
};

class FormFocusLost : public ::testing::TestWithParam<FocusLostCase>
{
};

TEST_P(FormFocusLost, RunsTheFieldsRule)
{
    const FocusLostCase& c = GetParam();
    Window window;
    // Only types; the rule has not run yet. It is the move to cmdApri below that makes the box
    // lose the focus.
    window.replaceText(c.control, c.typed);
    window.take();
    window.focusOn(Control::cmdApri);
    EXPECT_EQ(editing::textOf(window.model(), c.control), c.becomes);
    EXPECT_EQ(bindingOf(c.control, Event::LostFocus) != nullptr, c.ran);
    // The new focus is shown before the rule's message, so this order is part of what is checked.
    std::vector<std::string> calls{focus(Control::cmdApri)};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(window.take(), calls);
}

// A number out of range is reported but stays in the box, whereas an empty one is quietly replaced
// by a default. In "de la rosa" the first two words get a capital and the third is left alone,
// hence "De La rosa".
INSTANTIATE_TEST_SUITE_P(
    Fields, FormFocusLost,
    ::testing::Values(
        FocusLostCase{"heightOutOfRange", Control::txtAlt, "154", "154", {message(editing::kMsgHeightRange)}, true},
        FocusLostCase{"emptyHeight", Control::txtAlt, "", "155", {}, true},
        FocusLostCase{"ageOutOfRange", Control::txtEta, "47", "47", {message(editing::kMsgAgeRange)}, true},
        FocusLostCase{"emptyAge", Control::txtEta, "", "15", {}, true},
        FocusLostCase{"abbreviation", Control::txtAbbr, "xyz", "XYZ", {}, true},
        FocusLostCase{"name", Control::txtName, "de la rosa", "De La rosa", {}, true},
        FocusLostCase{"teamNameHasNoRule", Control::txtSquadra, "tigri", "tigri", {}, false},
        FocusLostCase{"comboBoxHasNoRule", Control::cboRuolo, "terzino", "terzino", {}, false}),
    [](const ::testing::TestParamInfo<FocusLostCase>& lost) { return std::string(lost.param.name); });

TEST(FormEvents, ChoosingAnItemShowsAPictureOnlyWhereOneIsBound)
{
    for (const ControlLayout& row : windowLayout()) {
        if (row.kind != ControlKind::ComboBox) {
            continue;
        }
        SCOPED_TRACE(std::string(row.name));
        // A new window for each combo box, so a picture shown by an earlier choice cannot make an
        // unbound box look bound.
        Window window;
        window.replaceText(Control::cboStlBar, "B"); // a beard, so that its colour shows too
        window.take();
        const bool bound = bindingOf(*row.control, Event::ItemChosen) != nullptr;
        const std::string item(row.items.back());
        window.record(window.controller.itemChosen(*row.control, item));
        EXPECT_EQ(editing::textOf(window.model(), *row.control), item);
        // The pictures still equal their empty default after a choice in an unbound box, although
        // "B" was typed for the beard: typing alone shows no picture, choosing an item does.
        EXPECT_EQ(window.model().pictures != core::PreviewPictures{}, bound);
        EXPECT_TRUE(window.take().empty());
    }
}

TEST(FormEvents, SelectingALineShowsIt)
{
    Window window;
    window.typeTeam(23);
    window.take();
    // An index of -1 is a click on no line, and it must bring no outputs at all.
    EXPECT_TRUE(window.controller.lineClicked(-1).empty());
    // Index 6 is the second player's line, after five header lines and player 1. That is why
    // lblPos and the name below are those of player 2.
    window.record(window.controller.lineClicked(6));
    EXPECT_EQ(window.model().lblPos, 2);
    EXPECT_EQ(window.model().txtOffset, window.model().listDat[6]);
    EXPECT_EQ(window.model().player.txtName, editing::testing::samplePlayer(2).txtName);
    EXPECT_TRUE(window.take().empty());
}

TEST(FormEvents, EveryButtonRunsItsOwnCommand)
{
    // Each button pressed with the team name emptied again, over two players typed in and a third
    // typed but not added, or over a complete roster for the buttons it enables; told apart by
    // what only its command does.
    struct Case
    {
        Control button;
        std::size_t players;
        std::vector<std::string> calls;
        // Looks at the model after the click for something that tells this command from the
        // others, since several of them show the same calls.
        std::function<bool(const WindowModel&)> effect;
    };
    const std::vector<Case> cases{
        {Control::cmdApri,
         2,
         {focus(Control::cmdApri), "open: *.DAT", focus(Control::txtName)},
         [](const WindowModel& m) { return m.listDat.empty() && m.txtAbbr.empty(); }},
        {Control::cmdSave,
         23,
         {focus(Control::cmdSave), editing::testing::infoMessage(editing::kMsgTeamNameMissing),
          focus(Control::txtSquadra)},
         [](const WindowModel& m) { return m.listDat.size() == 28; }},
        {Control::cmdNew,
         2,
         {focus(Control::txtName)},
         [](const WindowModel& m) { return m.listDat.empty() && m.txtAbbr.empty(); }},
        {Control::cmdEsci, 2, {"quit"}, [](const WindowModel& m) { return m.listDat.size() == 7; }},
        {Control::cmdNext,
         2,
         {focus(Control::txtName)},
         [](const WindowModel& m) { return m.listDat.size() == 8 && m.lblPos == 4; }},
        {Control::cmdUpDate,
         23,
         {focus(Control::cmdUpDate)},
         [](const WindowModel& m) { return m.listDat[3] == "longname=" && m.listDat.size() == 28; }},
        {Control::cmdValori,
         23,
         {focus(Control::cmdValori)},
         [](const WindowModel& m) { return !m.lblPcSp.empty() && m.listDat.size() == 28; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.button));
        Window window;
        window.typeTeam(c.players);
        // A complete roster has no place for another player, so only the shorter ones get one
        // typed and not yet added.
        if (c.players < 23) {
            window.typePlayer(c.players + 1);
        }
        // Leaves the focus in the team name box, so that a button which takes the focus shows it
        // as a call of its own.
        window.replaceText(Control::txtSquadra, "");
        window.take();
        window.click(c.button);
        EXPECT_EQ(window.take(), c.calls);
        EXPECT_TRUE(c.effect(window.model()));
    }
    Window window;
    // A click reported for something that is no button is ignored: no outputs, and no focus change
    // shown.
    EXPECT_TRUE(window.controller.click(Control::txtName).empty());
}

// --- The roster's keys, undo and drops ------------------------------------------------------

TEST(FormRosterKeys, ActOnlyWhereTheKeysDidNothingBefore)
{
    struct Case
    {
        Control focused;
        Key key;
        Modifiers modifiers;
        std::optional<RosterKey> action;
    };
    const Modifiers ctrl{true, false, false};
    const Modifiers ctrlShift{true, true, false};
    const Modifiers alt{false, false, true};
    const Modifiers ctrlAlt{true, false, true};
    const Modifiers none{};
    // The answer depends on the focused control as well as on the chord: Ctrl+V pastes players on
    // cmdNext but stays with the text in txtSquadra. Moving a player also needs the list itself,
    // where a line is selected. Modifiers must match exactly, so Ctrl+Shift+C and Ctrl+Alt+Z are
    // no roster keys.
    const Case cases[] = {
        {Control::listDat, Key::C, ctrl, RosterKey::Copy},
        {Control::listDat, Key::V, ctrl, RosterKey::Paste},
        {Control::listDat, Key::Z, ctrl, RosterKey::Undo},
        {Control::listDat, Key::Y, ctrl, RosterKey::Redo},
        {Control::listDat, Key::Z, ctrlShift, RosterKey::Redo},
        {Control::listDat, Key::Up, alt, RosterKey::MoveUp},
        {Control::listDat, Key::Down, alt, RosterKey::MoveDown},
        {Control::cmdNext, Key::V, ctrl, RosterKey::Paste},
        {Control::cmdApri, Key::Z, ctrl, RosterKey::Undo},
        {Control::cmdSave, Key::C, ctrl, RosterKey::Copy},
        // The text and combo boxes keep their own copy, paste and undo.
        {Control::txtName, Key::C, ctrl, std::nullopt},
        {Control::txtSquadra, Key::V, ctrl, std::nullopt},
        {Control::txtAlt, Key::Z, ctrl, std::nullopt},
        {Control::cboVel, Key::Y, ctrl, std::nullopt},
        // Moves belong to the list; other chords are no roster keys.
        {Control::cmdNext, Key::Up, alt, std::nullopt},
        {Control::txtName, Key::Down, alt, std::nullopt},
        {Control::listDat, Key::Up, none, std::nullopt},
        {Control::listDat, Key::Up, ctrl, std::nullopt},
        {Control::listDat, Key::C, none, std::nullopt},
        {Control::listDat, Key::C, ctrlShift, std::nullopt},
        {Control::listDat, Key::Y, ctrlShift, std::nullopt},
        {Control::listDat, Key::Z, ctrlAlt, std::nullopt},
        {Control::listDat, Key::V, alt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rosterKeyOf(c.focused, c.key, c.modifiers), c.action)
            << nameOf(c.focused) << " key " << static_cast<int>(c.key) << " ctrl " << c.modifiers.ctrl << " shift "
            << c.modifiers.shift << " alt " << c.modifiers.alt;
    }
}

// After Next, New, Open or a paste the focus is in the name box: with nothing of its own to take
// back there, Ctrl+Z takes back the roster, and Ctrl+Y (Ctrl+Shift+Z) makes it again.
TEST(FormRosterKeys, UndoInANameBoxWithNothingToUndoTakesBackTheRoster)
{
    const Modifiers ctrl{true, false, false};
    const Modifiers ctrlShift{true, true, false};
    const BoxEdits both{true, true};
    const BoxEdits nothing{false, false};
    // Undo and redo are judged apart: with something to undo but nothing to redo, Ctrl+Z stays
    // with the name box while Ctrl+Y goes to the roster.
    const BoxEdits undoOnly{true, false};
    struct Case
    {
        Control focused;
        Key key;
        Modifiers modifiers;
        BoxEdits box;
        std::optional<RosterKey> action;
    };
    // On the list the box's own edits do not count, so Ctrl+Z goes to the roster there even when
    // both are reported. Copy and paste stay with the name box even when it has nothing to undo.
    const Case cases[] = {
        {Control::txtName, Key::Z, ctrl, nothing, RosterKey::Undo},
        {Control::txtName, Key::Y, ctrl, nothing, RosterKey::Redo},
        {Control::txtName, Key::Z, ctrlShift, nothing, RosterKey::Redo},
        {Control::txtName, Key::Z, ctrl, both, std::nullopt},
        {Control::txtName, Key::Y, ctrl, both, std::nullopt},
        {Control::txtName, Key::Z, ctrl, undoOnly, std::nullopt},
        {Control::txtName, Key::Y, ctrl, undoOnly, RosterKey::Redo},
        {Control::txtName, Key::C, ctrl, nothing, std::nullopt},
        {Control::txtName, Key::V, ctrl, nothing, std::nullopt},
        {Control::txtName, Key::Z, Modifiers{true, false, true}, nothing, std::nullopt},
        // Every other box keeps its own undo, whatever it holds.
        {Control::txtSquadra, Key::Z, ctrl, nothing, std::nullopt},
        {Control::txtAlt, Key::Z, ctrl, nothing, std::nullopt},
        {Control::cboVel, Key::Y, ctrl, nothing, std::nullopt},
        {Control::listDat, Key::Z, ctrl, both, RosterKey::Undo},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rosterKeyOf(c.focused, c.key, c.modifiers, c.box), c.action)
            << nameOf(c.focused) << " key " << static_cast<int>(c.key) << " shift " << c.modifiers.shift << " undo "
            << c.box.canUndo << " redo " << c.box.canRedo;
    }

    // Ctrl+V on a button, then at once Ctrl+Z where the paste left the focus.
    Window window;
    window.typeTeam(2);
    window.focusOn(Control::cmdApri);
    // Taken after the focus has moved to the button, so that the rule of the last typed box has
    // already run and cannot show up as a difference after the undo.
    const WindowModel typed = window.model();
    // A heading line and one player. The heading adds no line to the roster, so the 7 lines of two
    // players become 8.
    window.clipboard = "Nome\nRossi\n";
    window.press(Key::V, ctrl);
    EXPECT_EQ(window.focused(), Control::txtName);
    EXPECT_EQ(window.model().listDat.size(), 8U);
    window.undo();
    EXPECT_TRUE(window.model() == typed);
}

// A command that throws, from any event, gives one message and leaves the model as it was.
TEST(FormFailures, ACommandThatThrowsBecomesAMessage)
{
    Window window;
    window.typeTeam(3);
    window.focusOn(Control::cmdApri);
    window.take();
    // Set only now, after the typing, so the model to be preserved holds three players and a
    // history.
    window.shortOfMemory = true;
    const WindowModel typed = window.model();
    // Counted separately, to catch a failed command that restores the model but leaves a useless
    // step behind for Ctrl+Z.
    const std::size_t steps = typed.history.undoSteps();

    window.press(Key::V, {true, false, false});
    EXPECT_EQ(window.take(), std::vector<std::string>{editing::testing::warning(editing::kMsgOutOfMemory)});
    EXPECT_TRUE(window.model() == typed);

    // Open empties the window before it asks for the file: all of it comes back.
    window.click(Control::cmdApri);
    // The focus was on cmdApri already and stays there, so no focus call appears between the
    // dialog and the warning.
    EXPECT_EQ(window.take(),
              (std::vector<std::string>{"open: *.DAT", editing::testing::warning(editing::kMsgOutOfMemory)}));
    EXPECT_TRUE(window.model() == typed);
    EXPECT_EQ(window.model().history.undoSteps(), steps) << "no step kept for a command that did not run";
}

TEST(FormRosterKeys, UndoTakesBackExactlyTheCommandsThatChangeTheRoster)
{
    // Next is pressed once, then the button: over player 1 for Next, over player 23 (the roster
    // then complete) for the buttons a complete roster enables.
    struct Case
    {
        Control button;
        bool undoable;
    };
    for (const Case c :
         {Case{Control::cmdNext, true}, Case{Control::cmdUpDate, true}, Case{Control::cmdNew, true},
          Case{Control::cmdApri, true}, Case{Control::cmdSave, false}, Case{Control::cmdValori, false}}) {
        SCOPED_TRACE(nameOf(c.button));
        // For Next the first player goes in over an empty roster, typeTeam(0) typing just the
        // header; for the other buttons 22 are there and the 23rd completes the team.
        const std::size_t first = c.button == Control::cmdNext ? 1 : 23;
        Window window;
        window.typeTeam(first - 1);
        window.typePlayer(first);
        // The state an undo must return to when the button tested adds no step of its own: then
        // the Next just below is the latest one.
        const WindowModel beforeFirst = window.model();
        window.click(Control::cmdNext);
        if (c.button == Control::cmdNext) {
            window.typePlayer(2);
        }
        // A new team name for Update to write; none for Save, which then writes no file.
        window.replaceText(Control::txtSquadra, c.button == Control::cmdSave ? "" : "Leoni");
        // Moves the focus before the snapshot, so that the rules run on leaving a box are in both
        // `before` and `after`, and the click alone accounts for the difference.
        window.focusOn(c.button);
        const WindowModel before = window.model();
        window.click(c.button);
        window.focusOn(Control::cmdEsci); // where Ctrl+Z reaches the roster
        const WindowModel after = window.model();
        // Guards the comparisons below: if another command changed nothing, `before` and `after`
        // would be equal and an undo that did nothing could pass.
        ASSERT_EQ(after == before, c.button == Control::cmdSave) << "Save without a team name changes nothing";
        window.take();

        window.undo();
        // A command that is no roster change leaves the first Next the step to undo.
        EXPECT_TRUE(window.model() == (c.undoable ? before : beforeFirst));
        window.redo();
        // The redo returns to the state the undo started from, including what was typed or
        // calculated after the step, and not just to the state right after the command.
        EXPECT_TRUE(window.model() == after);
        EXPECT_TRUE(window.take().empty());
    }
}

TEST(FormRosterKeys, PasteMoveAndCopyGoThroughTheClipboardAndUndoAsOneStepEach)
{
    const Modifiers ctrl{true, false, false};
    const Modifiers alt{false, false, true};
    Window window;
    window.typeTeam(23);
    window.focusOn(Control::cmdApri);
    const WindowModel typed = window.model();
    window.take();
    // Pressed on a button and not in a box, so that the copy takes the roster.
    window.press(Key::C, ctrl);
    const std::string copied = window.clipboard;
    EXPECT_EQ(window.take(), std::vector<std::string>{"clipboard: " + copied});
    EXPECT_TRUE(window.model() == typed);

    window.click(Control::cmdNew);
    // New cleared the header with the players, and it is typed again so that the list after the
    // paste can equal the original line for line.
    window.typeHeader();
    window.focusOn(Control::cmdApri);
    window.take();
    window.press(Key::V, ctrl);
    // The 23 pasted players fill the roster, which brings the message after the focus has gone to
    // the name box.
    EXPECT_EQ(window.take(), (std::vector<std::string>{focus(Control::txtName), message(editing::kMsgRosterComplete)}));
    EXPECT_EQ(window.model().listDat, typed.listDat);

    window.focusOn(Control::listDat);
    // Selects player 2, so one move up swaps the line with player 1's at index 5, and the
    // selection goes along with the player.
    window.record(window.controller.lineClicked(6));
    window.press(Key::Up, alt);
    EXPECT_EQ(window.model().selected, 5);
    EXPECT_NE(window.model().listDat, typed.listDat);
    const WindowModel moved = window.model();
    // Refused without leaving an undo step: the first undo below takes back the real move, not
    // this one.
    window.press(Key::Up, alt);
    EXPECT_TRUE(window.model() == moved) << "the first player stays first";

    window.undo();
    EXPECT_EQ(window.model().listDat, typed.listDat);
    // The second step back removes all 23 pasted players together. The header typed before the
    // paste is not part of that step, so the team name stays in its box.
    window.undo();
    EXPECT_TRUE(window.model().listDat.empty()) << "the paste as one step";
    EXPECT_EQ(window.model().txtSquadra, "Tigri");
    // Typing the header was no step of its own, so the third undo reaches New and brings back the
    // complete team.
    window.undo();
    EXPECT_EQ(window.model().listDat, typed.listDat) << "and New";
    // Undo works on the model alone and leaves the clipboard as the copy made it.
    EXPECT_EQ(window.clipboard, copied);
}

TEST(FormDrops, OneTeamFileIsOpenedAsOneUndoableStep)
{
    using Paths = std::vector<std::filesystem::path>;
    // The decision rests on the paths alone: one file, ending in .DAT. None of these files exists,
    // so nothing is opened to find out.
    EXPECT_TRUE(Controller::dropAccepted(Paths{"/x/Tigri.DAT"}));
    EXPECT_FALSE(Controller::dropAccepted(Paths{}));
    EXPECT_FALSE(Controller::dropAccepted(Paths{"/x/Tigri.txt"}));
    EXPECT_FALSE(Controller::dropAccepted(Paths{"/x/Tigri.DAT", "/x/Leoni.DAT"}));

    // A folder of its own, apart from the window's team folder, so a dropped file may come from
    // elsewhere.
    rivlo::testing::TempDir folder;
    std::string bytes;
    for (const auto& line : editing::testing::teamLines(23)) {
        // Written as Windows-1252 with CRLF line ends. The conversion gives an optional that is
        // dereferenced unchecked, so the sample lines may hold only characters which that code
        // page has.
        bytes += *core::toWindows1252(line) + "\r\n";
    }
    rivlo::testing::writeBytes(folder / "Tigri.DAT", bytes);

    Window window;
    window.typeTeam(3);
    window.focusOn(Control::cmdApri);
    const WindowModel typed = window.model();
    // A refused drop returns no outputs and touches nothing, even when it is reported to the
    // controller directly without asking dropAccepted first.
    EXPECT_TRUE(window.controller.filesDropped(Paths{folder / "Tigri.txt"}).empty());
    EXPECT_TRUE(window.model() == typed);
    window.record(window.controller.filesDropped(Paths{folder / "Tigri.DAT"}));
    EXPECT_EQ(window.model().listDat, editing::testing::teamLines(23));
    window.focusOn(Control::cmdApri);
    window.undo();
    // Opening replaced three players and the header with a full team, and a single undo brings all
    // of it back.
    EXPECT_TRUE(window.model() == typed);
}

} // namespace
} // namespace rivlo::ui::form
