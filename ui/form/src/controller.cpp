/*
 * Answers a view's events with a list of outputs: scenes, which describe the whole window, and
 * effects such as a message or a file dialog. An event becomes an action on a queue; running it
 * changes the model through the editing commands, and what it produces is queued ahead of older
 * steps. drain() stops at an effect that needs an answer and keeps the rest of the queue until
 * messageClosed(), fileChosen(), clipboardRead() or answerFailed() resumes it; meanwhile new
 * events have no effect on the model. Scenes are worked out afresh from the model and the layout
 * table, and the one that ends an event is sent if it differs from the last one shown.
 */
#include "rivlo/ui/form/controller.h"

#include "rivlo/core/text.h"
#include "rivlo/editing/commands.h"
#include "rivlo/editing/exchange.h"
#include "rivlo/editing/guard.h"
#include "rivlo/editing/history.h"
#include "rivlo/editing/ratings.h"
#include "rivlo/editing/team_folder.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace rivlo::ui::form {

namespace {

using editing::Control;
using editing::WindowModel;

// A whole notch of the wheel, in the units views report it.
constexpr int kWheelNotch = 120;

// scene() compares these with the row names of the layout. If a row were renamed there alone, its
// special case would silently stop applying.
constexpr std::string_view kCounterName = "lblPos";
constexpr std::string_view kTeamValuesFrame = "fraValori";

// Gives the first match, or -1 if the text is none of the items; scene() passes that -1 on as "no
// selection".
int indexOfItem(std::span<const std::string_view> items, std::string_view text)
{
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Scales before rounding, so fractions the scale can express survive, and clamps last, so the
// result stays within the limits applyLook() gives the bar.
int barValue(float value)
{
    const long scaled = std::lround(static_cast<double>(value) * kBarScale);
    return static_cast<int>(std::clamp<long>(scaled, kBarMinimum, kBarMaximum));
}

ControlKind kindOf(Control control)
{
    return layoutOf(control).kind;
}

// Works by pointer distance, so the row must be the table's own element. A copy of a row, as from
// a loop without the reference, would give a meaningless index.
std::size_t rowIndexOf(const ControlLayout& row)
{
    return static_cast<std::size_t>(&row - windowLayout().data());
}

} // namespace

int FixedWidthMeasure::widthInTwips(std::string_view text, const Font& font) const
{
    // Characters, not bytes.
    const std::size_t characters = core::characterCount(text);
    // A point is 20 twips, and a character counts as 0.7 em whatever its shape. Ten characters at
    // 8 points: the em is 160 twips, so 10 * 160 * 0.7 = 1120.
    const double em = font.points * 20.0;
    return static_cast<int>(std::lround(static_cast<double>(characters) * em * 0.7));
}

// Throws std::out_of_range for an unknown name, and also for a scene that has no rows yet, through
// at().
const ControlScene& Scene::of(std::string_view name) const
{
    const ControlLayout* row = layoutOf(name);
    if (row == nullptr) {
        throw std::out_of_range("no control named " + std::string(name));
    }
    return controls.at(rowIndexOf(*row));
}

const ControlScene& Scene::of(Control control) const
{
    return controls.at(rowIndexOf(layoutOf(control)));
}

// Gives row indexes in layout order. Rows that the earlier scene lacks count as changed, so
// comparing with an empty scene lists them all. The focus is not compared: a move of focus alone
// gives an empty list unless a row differs too.
std::vector<std::size_t> Scene::changedSince(const Scene& before) const
{
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (i >= before.controls.size() || !(controls[i] == before.controls[i])) {
            changed.push_back(i);
        }
    }
    return changed;
}

// These are the effects for which drain() sets m_waiting. Keep both in step: a kind added to one
// alone would leave the view and the controller disagreeing about whether an answer is due.
bool waitsForAnswer(const Effect& effect)
{
    return std::holds_alternative<ShowMessage>(effect) || std::holds_alternative<ChooseFile>(effect) ||
           std::holds_alternative<ReadClipboard>(effect);
}

// The commands' side of the window: what they show and where they move the focus become outputs.
class Controller::Port final : public editing::WindowPort
{
public:
    explicit Port(Controller& controller) : m_controller(controller) {}

    // Does not block: the message is queued and the command runs on to its end before the view
    // gets it. Code after this call in a command therefore cannot count on the user having seen
    // it.
    void showMessage(std::string_view text, editing::MessageIcon icon) override
    {
        // Counted when produced, not when shown, so that moveFocus() can tell whether the rule it
        // has just run raised a message.
        ++m_controller.m_messagesShown;
        // The window as it stands when the message appears, drawn before it.
        m_controller.put(m_controller.scene());
        m_controller.put(Effect{ShowMessage{std::string(text), icon, std::string(editing::kMessageTitle)}});
    }

    // Outside a command the focus moves at once, with its rule. Inside one the move is noted and
    // only the first control left is remembered: from A to B and then C, A's rule runs afterwards
    // and B's does not.
    void setFocus(Control control) override
    {
        Controller& c = m_controller;
        if (!c.m_inCommand) {
            c.moveFocus(control, FocusCause::Program);
            return;
        }
        // The rule of the control left runs once the command has ended.
        if (!c.m_leftByCommand && control != c.m_focus) {
            c.m_leftByCommand = c.m_focus;
        }
        if (control != c.m_focus) {
            c.m_focusCause = FocusCause::Program;
        }
        c.m_focus = control;
        c.m_wheelRest = 0;
    }

    std::filesystem::path teamFolder() override { return m_controller.m_teamFolder; }

    // Needs no answer, so drain() hands it over and carries on with the queue.
    void setClipboardText(std::string_view text) override
    {
        m_controller.put(Effect{WriteClipboard{std::string(text)}});
    }

private:
    // The controller owns this port through m_port, so the reference stays valid as long as the
    // port lives.
    Controller& m_controller;
};

Controller::Controller(std::filesystem::path teamFolder, const TextMeasure& measure)
    : m_teamFolder(std::move(teamFolder)), m_measure(measure), m_port(std::make_unique<Port>(*this))
{
}

// Defined here because unique_ptr needs the complete Port type to delete it, and Port is complete
// only in this source.
Controller::~Controller() = default;

// Builds one entry per layout row, in the table's order; Scene::of() and the second pass below
// find rows by that index, so no row may be skipped. It reads the model and changes nothing but
// the cache of list widths.
Scene Controller::scene() const
{
    Scene scene;
    const auto rows = windowLayout();
    scene.controls.reserve(rows.size());
    for (const ControlLayout& row : rows) {
        ControlScene shown;
        shown.place = row.place;
        // The layout's answer is the starting point; the frame of team values and the percent
        // labels replace it below with what the model says.
        shown.visible = row.everShown;
        switch (row.kind) {
        case ControlKind::Frame:
            shown.text = row.caption;
            if (row.name == kTeamValuesFrame) {
                shown.visible = m_model.fraValoriVisible;
            }
            break;
        case ControlKind::Label:
            shown.text = row.caption;
            if (row.name == kCounterName) {
                shown.text = editing::counterText(m_model.lblPos);
                // Wider digits than its place grow it to the right, towards the free space before
                // the name.
                const int needed = m_measure.widthInTwips(shown.text, row.look.font) + kCounterPaddingTwips;
                // The layout's width is the least: with a place of 600 twips, a text needing 720
                // gets 720 and one needing 400 keeps 600.
                shown.place.width = std::max(row.place.width, needed);
            }
            for (const auto& value : editing::teamValueRows()) {
                if (row.name == value.label) {
                    shown.text = m_model.*(value.labelText);
                    shown.visible = m_model.percentLabelsVisible;
                }
            }
            break;
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
            // The control is dereferenced without a test, here and for lists and buttons, so
            // layout rows of these kinds must name one.
            shown.text = editing::textOf(m_model, *row.control);
            if (row.kind == ControlKind::ComboBox) {
                shown.selection = indexOfItem(row.items, shown.text);
            }
            shown.enabled = enabledIn(m_model, *row.control);
            break;
        case ControlKind::ListBox:
            shown.items = m_model.listDat;
            shown.selection = m_model.selected;
            shown.enabled = enabledIn(m_model, *row.control);
            break;
        case ControlKind::ImageBox:
            if (row.picture != nullptr) {
                shown.picture = m_model.pictures.*(row.picture);
            }
            break;
        case ControlKind::Button:
            shown.text = row.caption;
            shown.enabled = enabledIn(m_model, *row.control);
            break;
        case ControlKind::ProgressBar:
            // Stands for a bar that no team value row names; a match below replaces it.
            shown.value = kBarMinimum;
            for (const auto& value : editing::teamValueRows()) {
                if (row.name == value.bar) {
                    shown.value = barValue(m_model.*(value.barValue));
                }
            }
            break;
        }
        // Comes after the switch because the font of a box is fitted to the text that the switch
        // has just set.
        applyLook(row, shown);
        scene.controls.push_back(std::move(shown));
    }
    // What assistive technology reads, once every row shows its text.
    const auto shownText = [&scene, rows](std::string_view name) -> std::string_view {
        // The view points into scene.controls. That stays valid because the vector has stopped
        // growing and the pass below writes only the `read` fields.
        return scene.controls[static_cast<std::size_t>(layoutOf(name) - rows.data())].text;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        scene.controls[i].read = accessibleOf(rows[i], shownText, scene.controls[i].picture);
    }
    scene.focus = m_focus;
    scene.focusCause = m_focusCause;
    return scene;
}

// ---- The look --------------------------------------------------------------------------------

void Controller::applyLook(const ControlLayout& row, ControlScene& shown) const
{
    shown.font = row.look.font;
    switch (row.kind) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
        shown.font = fittedFont(row, shown.text, m_measure);
        break;
    case ControlKind::ProgressBar:
        shown.minimum = kBarMinimum;
        shown.maximum = kBarMaximum;
        break;
    default:
        break;
    }
    if (row.kind == ControlKind::ComboBox) {
        const std::size_t at = rowIndexOf(row);
        // One entry per layout row, where -1 means not measured yet. Widths are filled in on first
        // need and kept from scene to scene, since scenes are built several times per event;
        // measureChanged() empties the list.
        if (m_listWidths.empty()) {
            m_listWidths.assign(windowLayout().size(), -1);
        }
        if (m_listWidths[at] < 0) {
            // With no earlier match the entry stays at -1, which sends it on to be measured below.
            m_listWidths[at] = sameListBefore(at).value_or(-1);
        }
        if (m_listWidths[at] < 0) {
            m_listWidths[at] = listWidth(row, m_measure);
        }
        shown.listWidth = m_listWidths[at];
        shown.itemsShown = itemsShown(row);
    }
}

// The width worked out already for an earlier combo box with the same items, font and place width
// (the sixteen ratings share theirs).
std::optional<int> Controller::sameListBefore(std::size_t at) const
{
    // Looking back is enough because scene() goes through the rows in order: the first combo box
    // of a group measures its list and the later ones copy the result. Items are compared by
    // address and count, not by content, so equal lists stored apart are measured apart.
    const auto rows = windowLayout();
    const ControlLayout& row = rows[at];
    for (std::size_t before = 0; before < at; ++before) {
        const ControlLayout& other = rows[before];
        if (m_listWidths[before] >= 0 && other.items.data() == row.items.data() &&
            other.items.size() == row.items.size() && other.look.font == row.look.font &&
            other.place.width == row.place.width) {
            return m_listWidths[before];
        }
    }
    return std::nullopt;
}

Outputs Controller::measureChanged()
{
    // Only the look changes: a scene even while a dialog holds the window.
    m_listWidths.clear();
    // Remembered as the scene last shown, so that the next drain() does not send the same one
    // again. The queue is not touched, and a pending answer stays pending.
    m_shown = scene();
    return {m_shown};
}

// ---- The queue of what an event does ----------------------------------------------------------

void Controller::put(Output output)
{
    // m_produced is set only while drain() runs an action. Steps are then gathered apart and put
    // at the front of the queue; otherwise they join its end.
    if (m_produced != nullptr) {
        m_produced->emplace_back(std::move(output));
    } else {
        m_queue.emplace_back(std::move(output));
    }
}

// The action runs after what the current one has produced so far, but before older steps. With X
// queued, an action that puts scene S and then defers B leaves S, B, X; if B puts message M, the
// queue becomes M, X.
void Controller::later(Action action)
{
    if (m_produced != nullptr) {
        m_produced->emplace_back(std::move(action));
    } else {
        m_queue.emplace_back(std::move(action));
    }
}

Outputs Controller::handle(Action first)
{
    // Most callers test this too, before they touch state such as m_pressTaken. closeRequested()
    // relies on this test alone.
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {};
    }
    m_queue.emplace_back(std::move(first));
    return drain();
}

// Runs steps until the queue is empty, an answer is needed or the window quits. In the second case
// the remaining steps stay in m_queue, and the next call, made by the answer, goes on from there.
Outputs Controller::drain()
{
    Outputs out;
    bool settled = false;
    for (;;) {
        while (!m_queue.empty() && m_waiting == Waiting::Nothing) {
            Step step = std::move(m_queue.front());
            m_queue.pop_front();
            if (auto* output = std::get_if<Output>(&step)) {
                if (const auto* scene = std::get_if<Scene>(output)) {
                    m_shown = *scene;
                } else {
                    const Effect& effect = std::get<Effect>(*output);
                    if (std::holds_alternative<ShowMessage>(effect)) {
                        m_waiting = Waiting::Message;
                    } else if (std::holds_alternative<ChooseFile>(effect)) {
                        m_waiting = Waiting::File;
                    } else if (std::holds_alternative<ReadClipboard>(effect)) {
                        m_waiting = Waiting::Clipboard;
                    } else if (std::holds_alternative<Quit>(effect)) {
                        m_quit = true;
                    }
                }
                out.push_back(std::move(*output));
                if (m_quit) {
                    // Whatever was still queued is dropped, and from here on m_quit makes handle()
                    // refuse new events.
                    m_queue.clear();
                    return out;
                }
                continue;
            }
            // What the action produces comes before whatever was queued after it.
            std::vector<Step> produced;
            m_produced = &produced;
            try {
                std::get<Action>(step)();
            } catch (...) {
                // The pointer must not outlive the local vector. What the failed action had
                // produced is lost with it, while the older steps stay queued.
                m_produced = nullptr;
                throw;
            }
            m_produced = nullptr;
            // Inserted as a block, so the steps keep the order in which they were produced.
            m_queue.insert(m_queue.begin(), std::make_move_iterator(produced.begin()),
                           std::make_move_iterator(produced.end()));
        }
        // Leaves before the focus check and the closing scene; both wait for the call that ends
        // with nothing pending. Code that asks for an answer must therefore put its own scene
        // first if the window has changed.
        if (m_waiting != Waiting::Nothing) {
            return out;
        }
        // A focused control the event disabled gives the focus on, as Tab would.
        if (!settled && !canTakeFocus(m_focus)) {
            // Done once per call, so rules that keep disabling the control reached cannot make
            // this loop run forever.
            settled = true;
            m_queue.emplace_back(Action{[this] {
                if (const auto next = nextInFocusOrder(m_focus, true, [this](Control c) { return canTakeFocus(c); })) {
                    moveFocus(*next, FocusCause::Program);
                }
            }});
            continue;
        }
        break;
    }
    // An event that changed nothing visible gives no scene. Scenes put on the way have updated
    // m_shown, so the last of them is not sent twice.
    Scene now = scene();
    if (!(now == m_shown)) {
        m_shown = now;
        out.emplace_back(std::move(now));
    }
    return out;
}

// Wraps a run of editing code so that focus moves made inside it take effect as one. The outermost
// call sets the flag and clears the control left; a nested call just runs, leaving both to the
// outer one.
template <class Command> void Controller::command(Command&& run)
{
    const bool outermost = !m_inCommand;
    if (outermost) {
        m_inCommand = true;
        m_leftByCommand.reset();
    }
    // Clears the flag even when the command throws; otherwise later focus moves would be taken for
    // part of a command and their rules put off. A command that throws queues no focus rule.
    struct Done
    {
        Controller& c;
        bool outermost;
        ~Done()
        {
            if (outermost) {
                c.m_inCommand = false;
            }
        }
    } done{*this, outermost};
    std::forward<Command>(run)();
    if (!outermost) {
        return;
    }
    // If the command brought the focus back to where it started, nothing was left and no rule
    // runs. Otherwise the rule is queued, so messages the command produced come out before it.
    if (const auto left = std::exchange(m_leftByCommand, std::nullopt); left && *left != m_focus) {
        later([this, control = *left] { runLostFocusRule(control); });
    }
}

bool Controller::canTakeFocus(Control control) const
{
    return form::canTakeFocus(m_model, control);
}

// ---- The rules ----------------------------------------------------------------------------------

void Controller::runLostFocusRule(Control left)
{
    // By now m_focus already names the new control. Run as a command, so a rule that moves the
    // focus again has that move noted, and the rule of the control then left follows in its turn.
    command([&] { form::focusLost(m_model, *m_port, left); });
}

// The new focus is set before the old control's rule runs, so a rule that sets the focus itself
// has the last word. Moving to the control that already has the focus runs no rule.
void Controller::moveFocus(Control to, FocusCause cause)
{
    if (to == m_focus) {
        return;
    }
    const Control left = m_focus;
    m_focus = to;
    m_focusCause = cause;
    m_wheelRest = 0;
    const std::size_t shown = m_messagesShown;
    runLostFocusRule(left);
    // For a mouse press only: pressSoon() comes with other causes and queues its own press(), so
    // testing the message count alone would press the button twice.
    if (cause == FocusCause::MousePress && kindOf(to) == ControlKind::Button && m_messagesShown != shown) {
        // The press reaches the button, but its release went to the message box: the click ends
        // here once the message is closed, as the button's access key would end it.
        m_pressTaken = to;
        // Queued behind the message the rule has produced, which is what holds it back until
        // messageClosed().
        later([this, to] { press(to); });
    }
}

// Tests the button again because rules may have run since the event was accepted. Opening needs an
// answer from the view and so is split in two; the other buttons but cmdEsci finish within one
// command.
void Controller::press(Control button)
{
    if (!canTakeFocus(button)) {
        return;
    }
    switch (button) {
    case Control::cmdEsci:
        put(Effect{Quit{}});
        return;
    case Control::cmdApri:
        beginOpen();
        return;
    default:
        command([&] { buttonClicked(m_model, *m_port, button); });
        return;
    }
}

// The rule of the control left runs now and the press is queued behind it, so a message from the
// rule is closed before the button acts. The press still goes ahead if the rule moved the focus
// elsewhere, as long as the button can take it.
void Controller::pressSoon(Control button, FocusCause cause)
{
    moveFocus(button, cause);
    // The rule of the field left may have disabled it.
    later([this, button] { press(button); });
}

// First half of opening; fileChosen() is the second. The model is saved before startOpening()
// touches it, so that both halves make one undo step and answerFailed() can go back to it.
void Controller::beginOpen()
{
    m_stepBefore = editing::withoutHistory(m_model);
    command([&] { editing::runGuarded(m_model, *m_port, [&] { editing::startOpening(m_model); }); });
    // The drain stops at the file dialog without a closing scene, so what startOpening() changed
    // has to be sent here.
    put(scene());
    put(Effect{ChooseFile{editing::openingFolder(m_teamFolder), std::string(editing::kOpenFilter)}});
}

// Split like opening, with clipboardRead() as the second half. The size limit travels with the
// request.
void Controller::beginPaste()
{
    m_stepBefore = editing::withoutHistory(m_model);
    put(Effect{ReadClipboard{editing::kMaxPasteBytes}});
}

// Records what both halves changed as a single step. An unchanged model, as when the second half
// does nothing, adds no step, and without a saved model the call does nothing.
void Controller::commitStep()
{
    if (!m_stepBefore) {
        return;
    }
    WindowModel before = std::move(*m_stepBefore);
    m_stepBefore.reset();
    if (!(before == m_model)) {
        editing::recordStep(m_model, std::move(before));
    }
}

// The text is stored first, so the rule finds the new item already in the model.
void Controller::chooseItem(Control combo, std::string_view item)
{
    command([&] {
        editing::setText(m_model, combo, item);
        form::itemChosen(m_model, *m_port, combo, item);
    });
}

// Stops at either end instead of going round: in a list of three, Down from index 2 gives 3 and
// nothing happens. If the text is none of the items, Down takes the first and Up does nothing.
void Controller::chooseNextItem(Control combo, bool down)
{
    const auto items = layoutOf(combo).items;
    const int current = indexOfItem(items, editing::textOf(m_model, combo));
    const int next = current < 0 ? (down ? 0 : -1) : current + (down ? 1 : -1);
    if (next < 0 || next >= static_cast<int>(items.size())) {
        return;
    }
    chooseItem(combo, items[static_cast<std::size_t>(next)]);
}

void Controller::selectNextLine(Key key)
{
    const int count = static_cast<int>(m_model.listDat.size());
    const int current = m_model.selected;
    int next = current;
    if (current < 0) {
        // As a list box of the system with no line selected: the first key that moves selects the
        // first line, whichever it is.
        next = 0;
    } else {
        switch (key) {
        case Key::Down:
            next = current + 1;
            break;
        case Key::Up:
            next = current - 1;
            break;
        case Key::Home:
            next = 0;
            break;
        case Key::End:
            next = count - 1;
            break;
        default:
            return;
        }
    }
    if (next < 0 || next >= count || next == current) {
        return;
    }
    command([&] { lineSelected(m_model, *m_port, next); });
}

// If no control can take the focus, it stays where it is.
void Controller::moveOn(bool forward, FocusCause cause)
{
    if (const auto next = nextInFocusOrder(m_focus, forward, [this](Control c) { return canTakeFocus(c); })) {
        moveFocus(*next, cause);
    }
}

// Paste stands apart because its text has to come from the view first; the other keys work on the
// model at once.
void Controller::rosterKey(RosterKey key)
{
    if (key == RosterKey::Paste) {
        beginPaste();
        return;
    }
    command([&] { rosterKeyPressed(m_model, *m_port, key); });
}

// ---- Events -------------------------------------------------------------------------------------

Outputs Controller::start(const std::optional<std::filesystem::path>& fileNamedOnCommandLine)
{
    // Must come first: which controls can take the focus depends on the loaded model. The focus is
    // then set directly, since no control has been left and no rule should run.
    editing::Form_Load(m_model);
    for (const Control control : focusOrder()) {
        if (canTakeFocus(control)) {
            m_focus = control;
            break;
        }
    }
    return handle([this, file = fileNamedOnCommandLine] {
        // Put without comparing, so the view gets a first scene in any case. The file is opened in
        // a later step, after that scene, so a message about it appears over a drawn window.
        put(scene());
        if (file) {
            later([this, file] { command([&] { fileNamedAtStart(m_model, *m_port, *file); }); });
        }
    });
}

Outputs Controller::openNamed(const std::filesystem::path& file)
{
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {};
    }
    // Another event has come instead of the click that m_pressTaken was waiting for. Left set, the
    // mark would swallow a later, genuine click on that button.
    m_pressTaken.reset();
    return handle([this, file] { command([&] { fileNamedAtStart(m_model, *m_port, file); }); });
}

KeyResult Controller::key(Key key, Modifiers modifiers, BoxEdits box)
{
    // The key counts as used, so that the view's own control does not act on it while the model is
    // closed to changes.
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {true, {}};
    }
    m_pressTaken.reset();
    // Asked before the test for Ctrl and Alt, because the roster's keys may be combinations with
    // them. Whatever is left with Ctrl or Alt goes back to the view.
    if (const auto roster = rosterKeyOf(m_focus, key, modifiers, box)) {
        return {true, handle([this, action = *roster] { rosterKey(action); })};
    }
    if (modifiers.ctrl || modifiers.alt) {
        return {};
    }
    const ControlKind kind = kindOf(m_focus);
    switch (key) {
    case Key::Tab:
        return {true, handle([this, forward = !modifiers.shift] { moveOn(forward, FocusCause::Keyboard); })};
    case Key::Enter:
        if (kind == ControlKind::TextBox || kind == ControlKind::ComboBox) {
            // Moves on as Tab does and types nothing.
            return {true, handle([this] { moveOn(true, FocusCause::Keyboard); })};
        }
        if (kind == ControlKind::Button) {
            return {true, handle([this, button = m_focus] { press(button); })};
        }
        return {};
    case Key::Up:
    case Key::Down:
        if (modifiers.shift) {
            return {};
        }
        if (kind == ControlKind::ComboBox) {
            return {true, handle([this, combo = m_focus, down = key == Key::Down] { chooseNextItem(combo, down); })};
        }
        if (kind == ControlKind::ListBox) {
            return {true, handle([this, key] { selectNextLine(key); })};
        }
        return {};
    case Key::Home:
    case Key::End:
        if (kind == ControlKind::ListBox && !modifiers.shift) {
            return {true, handle([this, key] { selectNextLine(key); })};
        }
        return {};
    case Key::PageUp:
    case Key::PageDown:
        // A page is as many lines as the view shows: the native list's own, once a line is selected.
        if (kind == ControlKind::ListBox && !modifiers.shift && m_model.selected < 0) {
            return {true, handle([this, key] { selectNextLine(key); })};
        }
        return {};
    default:
        return {};
    }
}

// Letters a to z are raised to capitals before the search, so the table must hold capitals to be
// matched. The letter of a disabled button is used up without effect; a letter no button has goes
// back to the view.
KeyResult Controller::accessKey(char32_t letter)
{
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {true, {}};
    }
    m_pressTaken.reset();
    if (letter >= U'a' && letter <= U'z') {
        letter = letter - U'a' + U'A';
    }
    for (const AccessKey& access : accessKeys()) {
        if (static_cast<char32_t>(access.letter) != letter) {
            continue;
        }
        if (!canTakeFocus(access.button)) {
            return {true, {}};
        }
        return {true, handle([this, button = access.button] { pressSoon(button, FocusCause::Keyboard); })};
    }
    return {};
}

// Like the three queries that follow, depends on its arguments alone and not on the model, so it
// answers even while a dialog is open.
bool Controller::characterPasses(Control control, char32_t typed)
{
    return form::characterPasses(control, typed);
}

bool Controller::textPasses(Control control, std::u32string_view text)
{
    return form::textPasses(control, text);
}

bool Controller::filtersTyping(Control control)
{
    return form::filtersTyping(control);
}

std::string Controller::pastedText(Control control, std::string_view pasted, std::size_t length, std::size_t selected)
{
    return form::pastedText(control, pasted, length, selected);
}

Outputs Controller::textEdited(Control control, std::string_view text)
{
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {};
    }
    m_pressTaken.reset();
    // The rule gets no port, so it can neither show a message nor move the focus, and it needs no
    // command() around it.
    return handle([this, control, typed = std::string(text)] { form::textEdited(m_model, control, typed); });
}

Outputs Controller::focusGained(Control control, FocusCause cause)
{
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {};
    }
    m_pressTaken.reset();
    // Nothing to do when the view merely reports back a focus the controller already has. A
    // control that cannot take the focus is not refused here; drain() moves the focus on from it.
    if (control == m_focus) {
        return {};
    }
    return handle([this, control, cause] { moveFocus(control, cause); });
}

Outputs Controller::click(Control button)
{
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {};
    }
    // The mark is cleared whichever button was clicked, so it swallows one click at most. With no
    // mark set, the comparison is false and the click goes on.
    if (std::exchange(m_pressTaken, std::nullopt) == button) {
        // The click of a press already answered after its message.
        return {};
    }
    if (kindOf(button) != ControlKind::Button || !canTakeFocus(button)) {
        return {};
    }
    return handle([this, button] { pressSoon(button, FocusCause::Program); });
}

// The same test as in click(), for asking without sending an event. It uses up the mark: a click()
// on the same button afterwards is treated as a new one.
bool Controller::takePress(Control button)
{
    return std::exchange(m_pressTaken, std::nullopt) == button;
}

// Unlike the arrow keys, a click on the line already selected runs the command again. The focus is
// not moved here; that is left to focusGained() or the command.
Outputs Controller::lineClicked(int row)
{
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {};
    }
    m_pressTaken.reset();
    if (row < 0 || row >= static_cast<int>(m_model.listDat.size()) || !canTakeFocus(Control::listDat)) {
        return {};
    }
    return handle([this, row] { command([&] { lineSelected(m_model, *m_port, row); }); });
}

Outputs Controller::itemChosen(Control combo, std::size_t index)
{
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {};
    }
    m_pressTaken.reset();
    const ControlLayout& row = layoutOf(combo);
    if (row.kind != ControlKind::ComboBox || index >= row.items.size()) {
        return {};
    }
    return handle([this, combo, item = row.items[index]] { chooseItem(combo, item); });
}

// A text that is none of the items is ignored; the tests for a pending answer and for the kind of
// control are in the overload by index.
Outputs Controller::itemChosen(Control combo, std::string_view item)
{
    const int index = indexOfItem(layoutOf(combo).items, item);
    if (index < 0) {
        return {};
    }
    return itemChosen(combo, static_cast<std::size_t>(index));
}

// Small movements add up until they make a notch, and a positive delta means up. Three deltas of
// 50 give 150: one item up, with 30 kept. A delta of -250 gives two items down, with -10 kept.
KeyResult Controller::wheel(Control over, int delta)
{
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {true, {}};
    }
    m_pressTaken.reset();
    if (m_wheelOver != over) {
        m_wheelOver = over;
        m_wheelRest = 0;
    }
    // Over a combo box without the focus, or any other control, the wheel is left to the view and
    // the part of a notch gathered so far is dropped.
    if (kindOf(over) != ControlKind::ComboBox || over != m_focus) {
        m_wheelRest = 0;
        return {};
    }
    m_wheelRest += delta;
    std::vector<bool> notches; // true: Down
    while (m_wheelRest >= kWheelNotch || m_wheelRest <= -kWheelNotch) {
        const bool up = m_wheelRest > 0;
        m_wheelRest += up ? -kWheelNotch : kWheelNotch;
        notches.push_back(!up);
    }
    const int rest = m_wheelRest;
    // Notches are queued one by one, so a message raised by the first holds back the others until
    // it is closed. Each checks the focus again, because a rule may have moved it in the meantime.
    KeyResult result{true, handle([this, over, notches] {
                         for (const bool down : notches) {
                             later([this, over, down] {
                                 if (m_focus == over) {
                                     chooseNextItem(over, down);
                                 }
                             });
                         }
                     })};
    // What the notches did moved no focus here: the part of a notch left over stays.
    m_wheelRest = rest;
    return result;
}

// Nothing is added to the queue: the steps left behind the message simply go on. A call when no
// message is pending is ignored.
Outputs Controller::messageClosed()
{
    if (m_waiting != Waiting::Message) {
        return {};
    }
    m_waiting = Waiting::Nothing;
    return drain();
}

Outputs Controller::fileChosen(const std::optional<std::filesystem::path>& file)
{
    if (m_waiting != Waiting::File) {
        return {};
    }
    m_waiting = Waiting::Nothing;
    // Put at the front, since steps queued behind the dialog must find the opening finished. A
    // missing file is passed on as it is.
    m_queue.emplace_front(Action{[this, file] {
        command(
            [&] { editing::runGuarded(m_model, *m_port, [&] { editing::finishOpening(m_model, *m_port, file); }); });
        // Runs before messages from the second half reach the view, so the undo step is already
        // recorded when the user sees them.
        commitStep();
    }});
    return drain();
}

Outputs Controller::clipboardRead(const std::optional<std::string>& text)
{
    if (m_waiting != Waiting::Clipboard) {
        return {};
    }
    m_waiting = Waiting::Nothing;
    // Follows the same order as fileChosen(): ahead of the remaining queue, with the undo step
    // recorded at the end.
    m_queue.emplace_front(Action{[this, text] {
        command(
            [&] { editing::runGuarded(m_model, *m_port, [&] { editing::pasteClipboard(m_model, *m_port, text); }); });
        commitStep();
    }});
    return drain();
}

// For a view that could not carry out the effect. A failed message counts as closed; a failed file
// or clipboard request undoes the first half and reports the failure, so the queue is not left
// waiting.
Outputs Controller::answerFailed(const std::exception_ptr& failure)
{
    switch (m_waiting) {
    case Waiting::Nothing:
        return {};
    case Waiting::Message:
        return messageClosed();
    case Waiting::File:
    case Waiting::Clipboard:
        break;
    }
    m_waiting = Waiting::Nothing;
    m_queue.emplace_front(Action{[this, failure] {
        if (m_stepBefore) {
            // As a command that throws leaves it: the model as before, its undo history as it stands.
            editing::RosterHistory history = std::move(m_model.history);
            // The saved model was taken without its history, so the current one is moved out first
            // and put back afterwards.
            m_model = std::move(*m_stepBefore);
            m_model.history = std::move(history);
            m_stepBefore.reset();
        }
        command([&] { editing::reportFailedCommand(*m_port, failure); });
    }});
    return drain();
}

bool Controller::dropAccepted(std::span<const std::filesystem::path> files)
{
    return form::dropAccepted(files);
}

bool Controller::dropOpens(std::span<const std::filesystem::path> files)
{
    return form::dropOpens(files);
}

Outputs Controller::filesDropped(std::span<const std::filesystem::path> files)
{
    if (m_waiting != Waiting::Nothing || m_quit || !dropAccepted(files)) {
        return {};
    }
    m_pressTaken.reset();
    // The paths are copied because the action has to own what it uses, while the span only refers
    // to the caller's list.
    return handle([this, dropped = std::vector<std::filesystem::path>(files.begin(), files.end())] {
        command([&] { form::filesDropped(m_model, *m_port, dropped); });
    });
}

// Asks for the same Quit as cmdEsci but without testing a button. While an answer is pending
// handle() refuses it, so the window does not close under an open dialog.
Outputs Controller::closeRequested()
{
    return handle([this] { put(Effect{Quit{}}); });
}

// ---- Ratings from an overall --------------------------------------------------------------------

Outputs Controller::ratingsFromOverall(int overall)
{
    if (m_waiting != Waiting::Nothing || m_quit) {
        return {};
    }
    m_pressTaken.reset();
    return handle([this, overall] {
        command([&] {
            editing::runGuarded(m_model, *m_port, [&] {
                // Everything happens within one action with no dialog in between, so the change is
                // recorded directly and m_stepBefore is not needed.
                editing::recordChange(m_model, [&] { editing::fillRatingsFromOverall(m_model, *m_port, overall); });
            });
        });
    });
}

} // namespace rivlo::ui::form
