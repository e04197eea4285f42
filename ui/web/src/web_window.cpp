/*
 * Turns the page's calls into events for the controller or answers for the effect pump, and turns
 * what comes out into page values. An event goes through run, which applies the outputs to the
 * pump; the pump calls PageSurface, which collects scenes and effects, and answer converts them in
 * order. A scene is sent as the rows changed since m_lastScene, so the page must apply the answers
 * in the order it gets them. run also compares the team files before and after the event, and the
 * names of changed ones wait in m_written until writtenFiles hands them over. A call that names an
 * unknown key or control gets an empty answer and reaches no controller.
 */
#include "web_window.h"

#include "rivlo/core/path_text.h"
#include "rivlo/core/text.h"
#include "rivlo/editing/exchange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page's measure, when it has one: twips, or -1 when there is none or it failed.
// clang-format off
EM_JS(int, rivlo_page_text_twips, (const char* text, double points, int bold, int italic), {
    var measure = Module["measureTextTwips"];
    if (typeof measure !== "function") {
        // A negative result tells PageMeasure::widthInTwips to use its fixed widths instead.
        return -1;
    }
    try {
        // UTF8ToString reads up to the terminating null, so the C++ side must pass a terminated
        // string.
        var twips = measure(UTF8ToString(text), points, bold !== 0, italic !== 0);
        // Zero is a valid width; NaN, infinity, negative numbers and other types count as failure.
        // The result is rounded because it returns as an int.
        return typeof twips === "number" && isFinite(twips) && twips >= 0 ? Math.round(twips) : -1;
    } catch (e) {
        // An error in the page's function is turned into the fallback here, so it does not unwind
        // through the C++ callers.
        return -1;
    }
});
// What the page's boxes and lists keep of their width for themselves, in twips, when the page has
// installed Module.controlChrome: part `which` of [text box, combo box, list border, scroll bar];
// -1 when there is none or it failed.
EM_JS(int, rivlo_page_chrome, (int which), {
    var chrome = Module["controlChrome"];
    if (typeof chrome !== "function") {
        return -1;
    }
    try {
        // The page's function is called anew for each part, four times for one full measurement.
        var twips = chrome()[which];
        return typeof twips === "number" && isFinite(twips) && twips >= 0 ? Math.round(twips) : -1;
    } catch (e) {
        return -1;
    }
});
// clang-format on
#endif

namespace rivlo::ui::web {

namespace {

using editing::Control;
using form::FocusCause;
using form::Key;

// The names are compared exactly, including case, and must be the ones the page sends. The size is
// written out: change it with the rows, since a size too large would leave entries with an empty
// name that an empty key name would match.
constexpr std::array<std::pair<std::string_view, Key>, 19> kKeys{{
    {"C", Key::C},
    {"V", Key::V},
    {"Y", Key::Y},
    {"Z", Key::Z},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"A", Key::A},
    {"X", Key::X},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
    {"Tab", Key::Tab},
    {"Enter", Key::Enter},
    {"Escape", Key::Escape},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
}};

std::optional<Key> keyByName(std::string_view name)
{
    for (const auto& [keyName, key] : kKeys) {
        if (keyName == name) {
            return key;
        }
    }
    return std::nullopt;
}

// The reverse of causeName, but strict: an unknown cause gives nullopt, and focusGained then
// ignores the call rather than assume one.
std::optional<FocusCause> causeByName(std::string_view name)
{
    if (name == "Keyboard") {
        return FocusCause::Keyboard;
    }
    if (name == "MousePress") {
        return FocusCause::MousePress;
    }
    if (name == "Program") {
        return FocusCause::Program;
    }
    return std::nullopt;
}

// The last case leaves the switch so that the function returns on every path. Without a default
// label the compiler can warn when an enumerator is added but not handled.
std::string_view causeName(FocusCause cause)
{
    switch (cause) {
    case FocusCause::Keyboard:
        return "Keyboard";
    case FocusCause::MousePress:
        return "MousePress";
    case FocusCause::Program:
        break;
    }
    return "Program";
}

std::string_view kindName(form::ControlKind kind)
{
    switch (kind) {
    case form::ControlKind::Frame:
        return "Frame";
    case form::ControlKind::Label:
        return "Label";
    case form::ControlKind::TextBox:
        return "TextBox";
    case form::ControlKind::ComboBox:
        return "ComboBox";
    case form::ControlKind::ListBox:
        return "ListBox";
    case form::ControlKind::ImageBox:
        return "ImageBox";
    case form::ControlKind::Button:
        return "Button";
    case form::ControlKind::ProgressBar:
        break;
    }
    return "ProgressBar";
}

std::string_view sourceName(form::ColourSource source)
{
    switch (source) {
    case form::ColourSource::ControlDefault:
        return "ControlDefault";
    case form::ColourSource::SystemWindow:
        return "SystemWindow";
    case form::ColourSource::SystemWindowText:
        return "SystemWindowText";
    case form::ColourSource::Given:
        break;
    }
    return "Given";
}

// showOwnMessage also uses these names to find an icon, so they must stay distinct.
std::string_view iconName(editing::MessageIcon icon)
{
    switch (icon) {
    case editing::MessageIcon::None:
        return "None";
    case editing::MessageIcon::Information:
        return "Information";
    case editing::MessageIcon::Warning:
        break;
    }
    return "Warning";
}

// The UTF-8 text as code points; a byte that starts no valid sequence is U+FFFD.
std::u32string codePoints(std::string_view text)
{
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        // nextCharacter moves `at` past what it decoded, which is why the loop has no step of its
        // own.
        out += core::nextCharacter(text, at);
    }
    return out;
}

// Items that are not strings are left out by textsOf, so the result can be shorter than the page's
// array.
std::vector<std::filesystem::path> pathsOf(const PageValue& array)
{
    std::vector<std::filesystem::path> paths;
    for (const auto& text : textsOf(array)) {
        paths.push_back(core::pathFromUtf8(text));
    }
    return paths;
}

PageValue placeValue(const form::Twips& place)
{
    PageValue value = pageObject();
    put(value, "left", place.left);
    put(value, "top", place.top);
    put(value, "width", place.width);
    put(value, "height", place.height);
    return value;
}

PageValue colourValue(const form::Colour& colour)
{
    PageValue value = pageObject();
    put(value, "source", pageText(sourceName(colour.source)));
    PageValue rgb = pageArray();
    // The three parts go in the order red, green, blue, and are sent whatever the source is, so
    // the page has to look at "source" to know whether a system colour is meant.
    for (const std::uint8_t part : {colour.rgb.red, colour.rgb.green, colour.rgb.blue}) {
        append(rgb, PageValue(static_cast<int>(part)));
    }
    put(value, "rgb", rgb);
    return value;
}

PageValue fontValue(const form::Font& font)
{
    PageValue value = pageObject();
    // The family is the same for the whole window; only size, weight and slant come from the font.
    put(value, "family", pageText(form::kFontFamily));
    put(value, "points", font.points);
    put(value, "bold", font.bold);
    put(value, "italic", font.italic);
    return value;
}

PageValue lookValue(const form::Look& look)
{
    PageValue value = pageObject();
    put(value, "background", colourValue(look.background));
    put(value, "text", colourValue(look.text));
    put(value, "font", fontValue(look.font));
    put(value, "align", pageText(look.align == form::Align::Centre ? "Centre" : "Left"));
    return value;
}

// The look the controller gives a row: a box's font, a combo box's list, a bar's range.
void putSceneLook(PageValue& value, const form::ControlLayout& layout, const form::ControlScene& row)
{
    switch (layout.kind) {
    case form::ControlKind::ComboBox:
        put(value, "listWidth", row.listWidth);
        put(value, "itemsShown", row.itemsShown);
        // A combo box also gets the font size of the text box case below.
        [[fallthrough]];
    case form::ControlKind::TextBox:
        // Only the size in points is sent here, as a plain number, whereas "font" in lookValue is
        // an object.
        put(value, "font", row.font.points);
        break;
    case form::ControlKind::ProgressBar:
        put(value, "minimum", row.minimum);
        put(value, "maximum", row.maximum);
        break;
    default:
        break;
    }
}

// One row of a scene; the roster's lines only when `before` (the row as last sent) had others, so
// that moving the selection in a long roster does not send every line again.
PageValue sceneRowValue(std::size_t index, const form::ControlScene& row, const form::ControlScene* before)
{
    // The index is the row's position in windowLayout(), from which name and kind are taken, so a
    // scene must hold its controls in the same order as the layout.
    PageValue value = pageObject();
    put(value, "index", static_cast<int>(index));
    put(value, "name", pageText(form::windowLayout()[index].name));
    put(value, "text", pageText(row.text));
    // A row without "items" means the lines are unchanged and the page keeps the ones it has; an
    // empty list is sent as an empty array. With no earlier row to compare, the lines are always
    // sent.
    if (before == nullptr || before->items != row.items) {
        put(value, "items", pageTexts(row.items));
    }
    put(value, "selection", row.selection);
    put(value, "enabled", row.enabled);
    put(value, "visible", row.visible);
    put(value, "value", row.value);
    put(value, "picture", pageText(row.picture));
    put(value, "place", placeValue(row.place));
    putSceneLook(value, form::windowLayout()[index], row);
    PageValue read = pageObject();
    put(read, "name", pageText(row.read.name));
    put(read, "value", pageText(row.read.value));
    put(value, "read", read);
    return value;
}

// Tags each effect with its name under "effect", by which the page tells them apart; the other
// members depend on the kind.
PageValue effectValue(const form::Effect& effect)
{
    PageValue value = pageObject();
    std::visit(
        [&value](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, form::ShowMessage>) {
                put(value, "effect", pageText("ShowMessage"));
                put(value, "text", pageText(e.text));
                put(value, "icon", pageText(iconName(e.icon)));
                put(value, "title", pageText(e.title));
            } else if constexpr (std::is_same_v<E, form::ChooseFile>) {
                put(value, "effect", pageText("ChooseFile"));
                put(value, "folder", pageText(core::utf8FromPath(e.folder)));
                put(value, "filter", pageText(e.filter));
            } else if constexpr (std::is_same_v<E, form::ReadClipboard>) {
                put(value, "effect", pageText("ReadClipboard"));
                put(value, "limit", static_cast<int>(e.limit));
            } else if constexpr (std::is_same_v<E, form::WriteClipboard>) {
                put(value, "effect", pageText("WriteClipboard"));
                put(value, "text", pageText(e.text));
            } else {
                // The last branch takes every type not named above, so a new effect needs its own
                // branch or the page would be told to quit.
                put(value, "effect", pageText("Quit"));
            }
        },
        effect);
    return value;
}

PageValue answerValue(bool usedUp, PageValue outputs)
{
    PageValue value = pageObject();
    put(value, "usedUp", usedUp);
    put(value, "outputs", outputs);
    return value;
}

// The answer for a call that is ignored: not used up, nothing to carry out. It does not go through
// run, so neither the controller nor the folder is touched.
PageValue nothing()
{
    return answerValue(false, pageArray());
}

PageValue controlValue(const form::ControlLayout& row)
{
    PageValue value = pageObject();
    put(value, "name", pageText(row.name));
    put(value, "kind", pageText(kindName(row.kind)));
    put(value, "parent", pageText(row.parent));
    put(value, "caption", pageText(row.caption));
    const auto letter = form::accessKeyOf(row.caption);
    // null rather than an empty text tells the page that the caption has no access key.
    put(value, "accessKey", letter ? pageText(std::string(1, *letter)) : pageNull());
    put(value, "place", placeValue(row.place));
    put(value, "look", lookValue(row.look));
    // Only whether the row has a control is sent, not which one.
    put(value, "control", row.control.has_value());
    PageValue items = pageArray();
    for (const auto item : row.items) {
        append(items, pageText(item));
    }
    put(value, "items", items);
    // null means that typing has no limit, which a number such as 0 could not say.
    put(value, "typingLimit", row.typingLimit ? PageValue(static_cast<int>(*row.typingLimit)) : pageNull());
    put(value, "everShown", row.everShown);
    put(value, "labelledBy", pageText(row.labelledBy));
    if (row.kind == form::ControlKind::ProgressBar) {
        PageValue range = pageObject();
        put(range, "minimum", form::kBarMinimum);
        put(range, "maximum", form::kBarMaximum);
        put(value, "range", range);
    }
    return value;
}

} // namespace

int PageMeasure::widthInTwips(std::string_view text, const form::Font& font) const
{
#ifdef __EMSCRIPTEN__
    // A string_view need not end in a null, and the script side reads up to one, so the text is
    // copied first.
    const std::string whole(text);
    const int twips = rivlo_page_text_twips(whole.c_str(), font.points, font.bold ? 1 : 0, font.italic ? 1 : 0);
    if (twips >= 0) {
        return twips;
    }
#endif
    // Reached when the page has no measure or it failed, and in builds without Emscripten, where
    // it is the only path.
    return m_fixed.widthInTwips(text, font);
}

// Asks the page for the four parts until one round answers them all, then returns the kept result
// without asking again.
form::ControlChrome PageMeasure::chrome() const
{
    if (m_chrome) {
        return *m_chrome;
    }
    form::ControlChrome chrome;
#ifdef __EMSCRIPTEN__
    // The order must match the numbers rivlo_page_chrome takes: 0 text box, 1 combo box, 2 list
    // border, 3 scroll bar.
    int* const parts[] = {&chrome.textBox, &chrome.comboBox, &chrome.listBorder, &chrome.scrollBar};
    bool measured = true;
    for (int which = 0; which < 4; ++which) {
        const int twips = rivlo_page_chrome(which);
        // One missing part is enough to keep the round from being stored. If three parts answer
        // and the scroll bar gives -1, the three are used, the scroll bar keeps its default, and
        // the next call asks for all four again.
        measured = measured && twips >= 0;
        if (twips >= 0) {
            *parts[which] = twips;
        }
    }
    // Kept once the page has measured its controls.
    if (measured) {
        m_chrome = chrome;
    }
#endif
    return chrome;
}

// The page as the effect pump's surface: every call is collected, in order, for the page to carry
// out once the call into the window returns; the page answers a call that waits later.
class WebWindow::PageSurface final : public form::EffectSurface
{
public:
    // Leaves an empty list behind, so each answer holds only what was asked since the previous
    // one.
    form::Outputs take() { return std::exchange(m_asked, {}); }

    // The scene is stored by value, because the answer is built from it only after the pump has
    // finished.
    void showScene(const form::Scene& scene) override { m_asked.emplace_back(scene); }
    void showMessage(const form::ShowMessage& message) override { ask(message); }
    void chooseFile(const form::ChooseFile& request) override { ask(request); }
    void readClipboard(const form::ReadClipboard& request) override
    {
        // The page gets the number of units to read, worked out from the request's limit, and not
        // the limit itself.
        ask(form::ReadClipboard{form::clipboardUnitsRead(request.limit)});
    }
    void writeClipboard(const std::string& text) override { ask(form::WriteClipboard{text}); }
    void quit() override { ask(form::Quit{}); }

private:
    // Made in its place: an effect moved into the outputs' variant is more than GCC's warnings follow.
    template <class Asked> void ask(Asked asked)
    {
        m_asked.emplace_back(std::in_place_type<form::Effect>, std::move(asked));
    }

    form::Outputs m_asked;
};

// The controller is built from the folder and the measure, the pump from the controller and the
// surface. Members are initialized in the order the class declares them, so that order must follow
// these dependencies.
WebWindow::WebWindow(std::string teamFolder)
    : m_teamFolder(core::pathFromUtf8(teamFolder))
    , m_controller(std::make_unique<form::Controller>(m_teamFolder, m_measure))
    , m_surface(std::make_unique<PageSurface>())
    , m_pump(std::make_unique<form::EffectPump>(*m_controller, *m_surface))
{
}

// Defined here because PageSurface is complete only in this source, and unique_ptr needs the
// complete type to delete it.
WebWindow::~WebWindow() = default;

// Describes the fixed part of the window, needing no instance: its size, its controls and the
// focus order. What changes later comes as scene rows that refer to these controls by index.
PageValue WebWindow::layout()
{
    PageValue value = pageObject();
    put(value, "name", pageText(form::kWindowName));
    put(value, "caption", pageText(form::kWindowCaption));
    put(value, "widthTwips", form::kClientWidthTwips);
    put(value, "heightTwips", form::kClientHeightTwips);
    PageValue controls = pageArray();
    for (const auto& row : form::windowLayout()) {
        append(controls, controlValue(row));
    }
    put(value, "controls", controls);
    PageValue order = pageArray();
    for (const auto control : form::focusOrder()) {
        append(order, pageText(editing::controlName(control)));
    }
    put(value, "focusOrder", order);
    return value;
}

// Takes a fingerprint of each team file, keyed by file name. run compares two of these to find out
// what an event wrote, without the controller having to report it.
WebWindow::Marks WebWindow::markTeamFiles() const
{
    Marks marks;
    std::error_code error;
    // The error_code forms do not throw: a missing or unreadable folder gives an empty map, and an
    // error on the way ends the walk with what was found so far.
    for (std::filesystem::directory_iterator it(m_teamFolder, error), end; !error && it != end; it.increment(error)) {
        if (!editing::isTeamFileName(it->path())) {
            continue;
        }
        const std::string name = core::utf8FromPath(it->path().filename());
        struct stat facts
        {
        };
        // lstat does not follow symbolic links, so a link is skipped like a directory, even when
        // it leads to a team file. A file that vanished since it was listed is skipped too.
        if (::lstat(it->path().c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
            continue;
        }
        // The inode reveals a file replaced by renaming another over it, even with equal size and
        // time. The time is joined into nanoseconds: 2 s and 5 ns give 2000000005.
        marks[name] = FileMark{static_cast<unsigned long long>(facts.st_ino),
                               static_cast<long long>(facts.st_mtim.tv_sec) * 1000000000LL + facts.st_mtim.tv_nsec,
                               static_cast<unsigned long long>(facts.st_size)};
    }
    return marks;
}

// Carries one event from the page through the controller or pump and returns the answer. The event
// runs before this returns, so callers may capture their locals by reference.
template <class Event> PageValue WebWindow::run(Event&& event)
{
    const Marks before = markTeamFiles();
    form::KeyResult result;
    using Answer = decltype(event());
    // The return type of the event picks the branch: a key press also says whether it was used up,
    // an answer to the pump returns nothing, and other events return just outputs.
    if constexpr (std::is_same_v<Answer, form::KeyResult>) {
        result = event();
    } else if constexpr (std::is_void_v<Answer>) {
        event(); // an answer to the pump
    } else {
        result.outputs = event();
    }
    m_pump->apply(std::move(result.outputs));
    // Taken after the pump has applied the outputs, so that files written while it works are
    // noticed as well.
    const Marks after = markTeamFiles();
    for (const auto& [name, mark] : after) {
        const auto was = before.find(name);
        if (was == before.end() || !(was->second == mark)) {
            // Keeps each name once, the latest write last: with A and B waiting, a new write to A
            // leaves B, A. Deleted files are not reported, since only the names found afterwards
            // are looked at.
            std::erase(m_written, name);
            m_written.push_back(name);
        }
    }
    return answer(result.usedUp, m_surface->take());
}

PageValue WebWindow::answer(bool usedUp, const form::Outputs& outputs)
{
    PageValue sent = pageArray();
    for (const auto& output : outputs) {
        if (const auto* scene = std::get_if<form::Scene>(&output)) {
            // The first scene is compared with an empty one, having no predecessor.
            const auto changed = m_lastScene ? scene->changedSince(*m_lastScene) : scene->changedSince(form::Scene{});
            PageValue rows = pageArray();
            for (const auto index : changed) {
                // The index is checked because the earlier scene may hold fewer rows; such a row
                // is sent with all its lines.
                const bool sentBefore = m_lastScene && index < m_lastScene->controls.size();
                append(rows, sceneRowValue(index, scene->controls[index],
                                           sentBefore ? &m_lastScene->controls[index] : nullptr));
            }
            PageValue shown = pageObject();
            put(shown, "controls", rows);
            put(shown, "focus", pageText(editing::controlName(scene->focus)));
            put(shown, "focusCause", pageText(causeName(scene->focusCause)));
            PageValue value = pageObject();
            put(value, "scene", shown);
            append(sent, value);
            // Set only after the rows were compared with the old scene, yet inside the loop, so
            // that a second scene in the same answer is compared with the first.
            m_lastScene = *scene;
        } else {
            append(sent, effectValue(std::get<form::Effect>(output)));
        }
    }
    return answerValue(usedUp, sent);
}

PageValue WebWindow::start(const std::string& file)
{
    std::optional<std::filesystem::path> named;
    // An empty name stands for no file, so the controller gets nullopt rather than an empty path.
    if (!file.empty()) {
        named = core::pathFromUtf8(file);
    }
    return run([&] { return m_controller->start(named); });
}

PageValue WebWindow::openNamed(const std::string& path)
{
    return run([&] { return m_controller->openNamed(core::pathFromUtf8(path)); });
}

PageValue WebWindow::key(const std::string& keyName, int modifiers, const PageValue& boxEdits)
{
    const auto pressed = keyByName(keyName);
    if (!pressed) {
        return nothing();
    }
    // Bit 2 fills the first member, bit 1 the second and bit 4 the third, so the bits are not in
    // member order: modifiers 5 gives {false, true, true}.
    const form::Modifiers held{(modifiers & 2) != 0, (modifiers & 1) != 0, (modifiers & 4) != 0};
    form::BoxEdits box;
    // A missing object or member, or one that is not exactly true, counts as false.
    box.canUndo = flagOf(boxEdits, "canUndo");
    box.canRedo = flagOf(boxEdits, "canRedo");
    return run([&] { return m_controller->key(*pressed, held, box); });
}

PageValue WebWindow::accessKey(const std::string& letter)
{
    const std::u32string letters = codePoints(letter);
    if (letters.empty()) {
        return nothing();
    }
    // Only the first code point is used; anything after it is ignored.
    return run([&] { return m_controller->accessKey(letters.front()); });
}

PageValue WebWindow::textEdited(const std::string& control, const std::string& text)
{
    const auto edited = editing::controlByName(control);
    if (!edited) {
        return nothing();
    }
    return run([&] { return m_controller->textEdited(*edited, text); });
}

PageValue WebWindow::focusGained(const std::string& control, const std::string& cause)
{
    const auto reached = editing::controlByName(control);
    const auto why = causeByName(cause);
    // Both names must be known; a known control with an unknown cause is ignored too.
    if (!reached || !why) {
        return nothing();
    }
    return run([&] { return m_controller->focusGained(*reached, *why); });
}

PageValue WebWindow::click(const std::string& button)
{
    const auto pressed = editing::controlByName(button);
    if (!pressed) {
        return nothing();
    }
    return run([&] { return m_controller->click(*pressed); });
}

PageValue WebWindow::lineClicked(int row)
{
    return run([&] { return m_controller->lineClicked(row); });
}

PageValue WebWindow::itemChosen(const std::string& control, int index)
{
    const auto combo = editing::controlByName(control);
    // A negative index is refused before the cast, which would turn -1 into a huge number. The
    // upper end is left to the controller.
    if (!combo || index < 0) {
        return nothing();
    }
    return run([&] { return m_controller->itemChosen(*combo, static_cast<std::size_t>(index)); });
}

PageValue WebWindow::wheel(const std::string& over, int delta)
{
    const auto control = editing::controlByName(over);
    if (!control) {
        return nothing();
    }
    return run([&] { return m_controller->wheel(*control, delta); });
}

PageValue WebWindow::messageClosed()
{
    // Goes to the pump, which is waiting for this answer, and not to the controller. The lambda
    // returns nothing, so run takes its void branch.
    return run([&] { m_pump->messageClosed(); });
}

PageValue WebWindow::fileChosen(const std::string& path)
{
    std::optional<std::filesystem::path> chosen;
    // The page sends an empty path when no file was chosen, and the pump gets nullopt.
    if (!path.empty()) {
        chosen = core::pathFromUtf8(path);
    }
    return run([&] { m_pump->fileChosen(chosen); });
}

PageValue WebWindow::clipboardRead(const form::Utf16Text& text)
{
    // The text is passed by reference and read during this call, so the page's string need not be
    // kept afterwards.
    return run([&] { m_pump->clipboardRead(text); });
}

PageValue WebWindow::showOwnMessage(const std::string& text, const std::string& icon)
{
    // An icon name that matches none of the three leaves Warning in place.
    editing::MessageIcon shown = editing::MessageIcon::Warning;
    for (const auto candidate :
         {editing::MessageIcon::None, editing::MessageIcon::Information, editing::MessageIcon::Warning}) {
        if (iconName(candidate) == icon) {
            shown = candidate;
        }
    }
    return run([&] { m_pump->showOwnMessage({text, shown, std::string(editing::kMessageTitle)}); });
}

PageValue WebWindow::filesDropped(const PageValue& dropped)
{
    const auto paths = pathsOf(dropped);
    return run([&] { return m_controller->filesDropped(paths); });
}

PageValue WebWindow::closeRequested()
{
    return run([&] { return m_controller->closeRequested(); });
}

// Answers directly without run: no outputs are applied, no scene is sent and the team files are
// not compared. An unknown button gives false.
bool WebWindow::takePress(const std::string& button)
{
    const auto pressed = editing::controlByName(button);
    return pressed && m_controller->takePress(*pressed);
}

bool WebWindow::characterPasses(const std::string& control, int codepoint)
{
    const auto box = editing::controlByName(control);
    // Checked before the cast to char32_t and whatever the control is, so -1 or 0x110000 fails
    // even where the control has no rule.
    if (codepoint < 0 || codepoint > 0x10FFFF) {
        return false;
    }
    return !box || form::Controller::characterPasses(*box, static_cast<char32_t>(codepoint));
}

bool WebWindow::textPasses(const std::string& control, const std::string& text)
{
    const auto box = editing::controlByName(control);
    // A name that is no control has no rule to break, so its text passes, just as in
    // characterPasses.
    return !box || form::Controller::textPasses(*box, codePoints(text));
}

std::string WebWindow::pastedText(const std::string& control, const std::string& pasted, int length, int selected)
{
    const auto box = editing::controlByName(control);
    // Both numbers become std::size_t below, so negative ones are refused here. The empty result
    // means that nothing is pasted.
    if (!box || length < 0 || selected < 0) {
        return {};
    }
    return form::Controller::pastedText(*box, pasted, static_cast<std::size_t>(length),
                                        static_cast<std::size_t>(selected));
}

// The counterpart of pastedText for a text that is read in pieces through Utf16Text, with the same
// checks and the same empty result.
std::string WebWindow::pastedIntoBox(const std::string& control, const form::Utf16Text& pasted, int length,
                                     int selected)
{
    const auto box = editing::controlByName(control);
    if (!box || length < 0 || selected < 0) {
        return {};
    }
    return form::pastedIntoBox(*box, pasted, static_cast<std::size_t>(length), static_cast<std::size_t>(selected));
}

bool WebWindow::dropAccepted(const PageValue& dropped)
{
    const auto paths = pathsOf(dropped);
    return form::Controller::dropAccepted(paths);
}

bool WebWindow::dropOpens(const PageValue& dropped)
{
    const auto paths = pathsOf(dropped);
    return form::Controller::dropOpens(paths);
}

std::string WebWindow::focus() const
{
    // Copied into a string because the binding returns an owned string, not a view.
    return std::string(editing::controlName(m_controller->focus()));
}

bool WebWindow::waiting() const
{
    return m_controller->waiting();
}

// Hands over the names in order of their latest write and forgets them, so each write is reported
// once; a second call with no event between gives an empty array.
PageValue WebWindow::writtenFiles()
{
    PageValue files = pageArray();
    for (const auto& name : m_written) {
        PageValue file = pageObject();
        put(file, "name", pageText(name));
        append(files, file);
    }
    m_written.clear();
    return files;
}

} // namespace rivlo::ui::web
