#include "web_window.h"

#include "json.h"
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
        return -1;
    }
    try {
        var twips = measure(UTF8ToString(text), points, bold !== 0, italic !== 0);
        return typeof twips === "number" && isFinite(twips) && twips >= 0 ? Math.round(twips) : -1;
    } catch (e) {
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
        out += core::nextCharacter(text, at);
    }
    return out;
}

std::vector<std::filesystem::path> pathsOf(std::string_view json)
{
    std::vector<std::filesystem::path> paths;
    const auto parsed = parseJson(json);
    const auto* items = parsed ? parsed->asArray() : nullptr;
    if (items == nullptr) {
        return paths;
    }
    for (const auto& item : *items) {
        if (const auto* text = item.asString()) {
            paths.push_back(core::pathFromUtf8(*text));
        }
    }
    return paths;
}

void writePlace(JsonWriter& json, const form::Twips& place)
{
    json.beginObject();
    json.key("left").number(static_cast<long long>(place.left));
    json.key("top").number(static_cast<long long>(place.top));
    json.key("width").number(static_cast<long long>(place.width));
    json.key("height").number(static_cast<long long>(place.height));
    json.endObject();
}

void writeColour(JsonWriter& json, const form::Colour& colour)
{
    json.beginObject();
    json.key("source").string(sourceName(colour.source));
    json.key("rgb").beginArray();
    json.number(static_cast<long long>(colour.rgb.red));
    json.number(static_cast<long long>(colour.rgb.green));
    json.number(static_cast<long long>(colour.rgb.blue));
    json.endArray();
    json.endObject();
}

// The look the controller gives a row: a box's font, a combo box's list, a bar's range.
void writeSceneLook(JsonWriter& json, const form::ControlLayout& layout, const form::ControlScene& row)
{
    switch (layout.kind) {
    case form::ControlKind::ComboBox:
        json.key("listWidth").number(static_cast<long long>(row.listWidth));
        json.key("itemsShown").number(static_cast<long long>(row.itemsShown));
        [[fallthrough]];
    case form::ControlKind::TextBox:
        json.key("font").number(row.font.points);
        break;
    case form::ControlKind::ProgressBar:
        json.key("minimum").number(static_cast<long long>(row.minimum));
        json.key("maximum").number(static_cast<long long>(row.maximum));
        break;
    default:
        break;
    }
}

// One row of a scene; the roster's lines only when `before` (the row as last sent) had others, so
// that moving the selection in a long roster does not send every line again.
void writeSceneRow(JsonWriter& json, std::size_t index, const form::ControlScene& row, const form::ControlScene* before)
{
    json.beginObject();
    json.key("index").number(static_cast<long long>(index));
    json.key("name").string(form::windowLayout()[index].name);
    json.key("text").string(row.text);
    if (before == nullptr || before->items != row.items) {
        json.key("items").beginArray();
        for (const auto& item : row.items) {
            json.string(item);
        }
        json.endArray();
    }
    json.key("selection").number(static_cast<long long>(row.selection));
    json.key("enabled").boolean(row.enabled);
    json.key("visible").boolean(row.visible);
    json.key("value").number(static_cast<long long>(row.value));
    json.key("picture").string(row.picture);
    json.key("place");
    writePlace(json, row.place);
    writeSceneLook(json, form::windowLayout()[index], row);
    json.key("read").beginObject();
    json.key("name").string(row.read.name);
    json.key("value").string(row.read.value);
    json.endObject();
    json.endObject();
}

void writeEffect(JsonWriter& json, const form::Effect& effect)
{
    json.beginObject();
    std::visit(
        [&json](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, form::ShowMessage>) {
                json.key("effect").string("ShowMessage");
                json.key("text").string(e.text);
                json.key("icon").string(iconName(e.icon));
                json.key("title").string(e.title);
            } else if constexpr (std::is_same_v<E, form::ChooseFile>) {
                json.key("effect").string("ChooseFile");
                json.key("folder").string(core::utf8FromPath(e.folder));
                json.key("filter").string(e.filter);
            } else if constexpr (std::is_same_v<E, form::ReadClipboard>) {
                json.key("effect").string("ReadClipboard");
                json.key("limit").number(static_cast<long long>(e.limit));
            } else if constexpr (std::is_same_v<E, form::WriteClipboard>) {
                json.key("effect").string("WriteClipboard");
                json.key("text").string(e.text);
            } else {
                json.key("effect").string("Quit");
            }
        },
        effect);
    json.endObject();
}

std::string nothing()
{
    return R"({"usedUp":false,"outputs":[]})";
}

std::string makeLayout()
{
    JsonWriter json;
    json.beginObject();
    json.key("name").string(form::kWindowName);
    json.key("caption").string(form::kWindowCaption);
    json.key("widthTwips").number(static_cast<long long>(form::kClientWidthTwips));
    json.key("heightTwips").number(static_cast<long long>(form::kClientHeightTwips));
    json.key("controls").beginArray();
    for (const auto& row : form::windowLayout()) {
        json.beginObject();
        json.key("name").string(row.name);
        json.key("kind").string(kindName(row.kind));
        json.key("parent").string(row.parent);
        json.key("caption").string(row.caption);
        json.key("accessKey");
        if (const auto letter = form::accessKeyOf(row.caption)) {
            json.string(std::string(1, *letter));
        } else {
            json.null();
        }
        json.key("place");
        writePlace(json, row.place);
        json.key("look").beginObject();
        json.key("background");
        writeColour(json, row.look.background);
        json.key("text");
        writeColour(json, row.look.text);
        json.key("font").beginObject();
        json.key("family").string(form::kFontFamily);
        json.key("points").number(row.look.font.points);
        json.key("bold").boolean(row.look.font.bold);
        json.key("italic").boolean(row.look.font.italic);
        json.endObject();
        json.key("align").string(row.look.align == form::Align::Centre ? "Centre" : "Left");
        json.endObject();
        json.key("control").boolean(row.control.has_value());
        json.key("items").beginArray();
        for (const auto item : row.items) {
            json.string(item);
        }
        json.endArray();
        json.key("typingLimit");
        if (row.typingLimit) {
            json.number(static_cast<long long>(*row.typingLimit));
        } else {
            json.null();
        }
        json.key("everShown").boolean(row.everShown);
        json.key("labelledBy").string(row.labelledBy);
        if (row.kind == form::ControlKind::ProgressBar) {
            json.key("range").beginObject();
            json.key("minimum").number(static_cast<long long>(form::kBarMinimum));
            json.key("maximum").number(static_cast<long long>(form::kBarMaximum));
            json.endObject();
        }
        json.endObject();
    }
    json.endArray();
    json.key("focusOrder").beginArray();
    for (const auto control : form::focusOrder()) {
        json.string(editing::controlName(control));
    }
    json.endArray();
    json.endObject();
    return json.take();
}

} // namespace

int PageMeasure::widthInTwips(std::string_view text, const form::Font& font) const
{
#ifdef __EMSCRIPTEN__
    const std::string whole(text);
    const int twips = rivlo_page_text_twips(whole.c_str(), font.points, font.bold ? 1 : 0, font.italic ? 1 : 0);
    if (twips >= 0) {
        return twips;
    }
#endif
    return m_fixed.widthInTwips(text, font);
}

form::ControlChrome PageMeasure::chrome() const
{
    if (m_chrome) {
        return *m_chrome;
    }
    form::ControlChrome chrome;
#ifdef __EMSCRIPTEN__
    int* const parts[] = {&chrome.textBox, &chrome.comboBox, &chrome.listBorder, &chrome.scrollBar};
    bool measured = true;
    for (int which = 0; which < 4; ++which) {
        const int twips = rivlo_page_chrome(which);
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

WebWindow::WebWindow(std::string teamFolder)
    : m_teamFolder(core::pathFromUtf8(teamFolder))
    , m_controller(std::make_unique<form::Controller>(m_teamFolder, m_measure))
{
}

WebWindow::~WebWindow() = default;

std::string WebWindow::layout()
{
    static const std::string text = makeLayout();
    return text;
}

WebWindow::Marks WebWindow::markTeamFiles() const
{
    Marks marks;
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_teamFolder, error), end; !error && it != end; it.increment(error)) {
        if (!editing::isTeamFileName(it->path())) {
            continue;
        }
        const std::string name = core::utf8FromPath(it->path().filename());
        struct stat facts
        {
        };
        if (::lstat(it->path().c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
            continue;
        }
        marks[name] = FileMark{static_cast<unsigned long long>(facts.st_ino),
                               static_cast<long long>(facts.st_mtim.tv_sec) * 1000000000LL + facts.st_mtim.tv_nsec,
                               static_cast<unsigned long long>(facts.st_size)};
    }
    return marks;
}

template <class Event> std::string WebWindow::run(Event&& event)
{
    const Marks before = markTeamFiles();
    form::KeyResult result;
    using Answer = decltype(event());
    if constexpr (std::is_same_v<Answer, form::KeyResult>) {
        result = event();
    } else {
        result.outputs = event();
    }
    const Marks after = markTeamFiles();
    for (const auto& [name, mark] : after) {
        const auto was = before.find(name);
        if (was == before.end() || !(was->second == mark)) {
            std::erase(m_written, name);
            m_written.push_back(name);
        }
    }
    return answer(result.usedUp, result.outputs);
}

std::string WebWindow::answer(bool usedUp, const form::Outputs& outputs)
{
    JsonWriter json;
    json.beginObject();
    json.key("usedUp").boolean(usedUp);
    json.key("outputs").beginArray();
    for (const auto& output : outputs) {
        if (const auto* scene = std::get_if<form::Scene>(&output)) {
            const auto changed = m_lastScene ? scene->changedSince(*m_lastScene) : scene->changedSince(form::Scene{});
            json.beginObject();
            json.key("scene").beginObject();
            json.key("controls").beginArray();
            for (const auto index : changed) {
                const bool sentBefore = m_lastScene && index < m_lastScene->controls.size();
                writeSceneRow(json, index, scene->controls[index],
                              sentBefore ? &m_lastScene->controls[index] : nullptr);
            }
            json.endArray();
            json.key("focus").string(editing::controlName(scene->focus));
            json.key("focusCause").string(causeName(scene->focusCause));
            json.endObject();
            json.endObject();
            m_lastScene = *scene;
        } else {
            writeEffect(json, std::get<form::Effect>(output));
        }
    }
    json.endArray();
    json.endObject();
    return json.take();
}

std::string WebWindow::start(const std::string& file)
{
    std::optional<std::filesystem::path> named;
    if (!file.empty()) {
        named = core::pathFromUtf8(file);
    }
    return run([&] { return m_controller->start(named); });
}

std::string WebWindow::openNamed(const std::string& path)
{
    return run([&] { return m_controller->openNamed(core::pathFromUtf8(path)); });
}

std::string WebWindow::key(const std::string& keyName, int modifiers, const std::string& boxEditsJson)
{
    const auto pressed = keyByName(keyName);
    if (!pressed) {
        return nothing();
    }
    const form::Modifiers held{(modifiers & 2) != 0, (modifiers & 1) != 0, (modifiers & 4) != 0};
    form::BoxEdits box;
    if (const auto parsed = parseJson(boxEditsJson)) {
        if (const auto* canUndo = parsed->member("canUndo"); canUndo && canUndo->asBool()) {
            box.canUndo = *canUndo->asBool();
        }
        if (const auto* canRedo = parsed->member("canRedo"); canRedo && canRedo->asBool()) {
            box.canRedo = *canRedo->asBool();
        }
    }
    return run([&] { return m_controller->key(*pressed, held, box); });
}

std::string WebWindow::accessKey(const std::string& letter)
{
    const std::u32string letters = codePoints(letter);
    if (letters.empty()) {
        return nothing();
    }
    return run([&] { return m_controller->accessKey(letters.front()); });
}

std::string WebWindow::textEdited(const std::string& control, const std::string& text)
{
    const auto edited = editing::controlByName(control);
    if (!edited) {
        return nothing();
    }
    return run([&] { return m_controller->textEdited(*edited, text); });
}

std::string WebWindow::focusGained(const std::string& control, const std::string& cause)
{
    const auto reached = editing::controlByName(control);
    const auto why = causeByName(cause);
    if (!reached || !why) {
        return nothing();
    }
    return run([&] { return m_controller->focusGained(*reached, *why); });
}

std::string WebWindow::click(const std::string& button)
{
    const auto pressed = editing::controlByName(button);
    if (!pressed) {
        return nothing();
    }
    return run([&] { return m_controller->click(*pressed); });
}

std::string WebWindow::lineClicked(int row)
{
    return run([&] { return m_controller->lineClicked(row); });
}

std::string WebWindow::itemChosen(const std::string& control, int index)
{
    const auto combo = editing::controlByName(control);
    if (!combo || index < 0) {
        return nothing();
    }
    return run([&] { return m_controller->itemChosen(*combo, static_cast<std::size_t>(index)); });
}

std::string WebWindow::wheel(const std::string& over, int delta)
{
    const auto control = editing::controlByName(over);
    if (!control) {
        return nothing();
    }
    return run([&] { return m_controller->wheel(*control, delta); });
}

std::string WebWindow::messageClosed()
{
    return run([&] { return m_controller->messageClosed(); });
}

std::string WebWindow::fileChosen(const std::string& path)
{
    std::optional<std::filesystem::path> chosen;
    if (!path.empty()) {
        chosen = core::pathFromUtf8(path);
    }
    return run([&] { return m_controller->fileChosen(chosen); });
}

std::string WebWindow::clipboardRead(const std::string& text, bool tooLarge)
{
    std::optional<std::string> read;
    if (!tooLarge) {
        read = text;
    }
    return run([&] { return m_controller->clipboardRead(read); });
}

std::string WebWindow::filesDropped(const std::string& pathsJson)
{
    const auto paths = pathsOf(pathsJson);
    return run([&] { return m_controller->filesDropped(paths); });
}

std::string WebWindow::closeRequested()
{
    return run([&] { return m_controller->closeRequested(); });
}

bool WebWindow::takePress(const std::string& button)
{
    const auto pressed = editing::controlByName(button);
    return pressed && m_controller->takePress(*pressed);
}

bool WebWindow::characterPasses(const std::string& control, int codepoint)
{
    const auto box = editing::controlByName(control);
    if (codepoint < 0 || codepoint > 0x10FFFF) {
        return false;
    }
    return !box || form::Controller::characterPasses(*box, static_cast<char32_t>(codepoint));
}

bool WebWindow::textPasses(const std::string& control, const std::string& text)
{
    const auto box = editing::controlByName(control);
    return !box || form::Controller::textPasses(*box, codePoints(text));
}

std::string WebWindow::pastedText(const std::string& control, const std::string& pasted, int length, int selected)
{
    const auto box = editing::controlByName(control);
    if (!box || length < 0 || selected < 0) {
        return {};
    }
    return form::Controller::pastedText(*box, pasted, static_cast<std::size_t>(length),
                                        static_cast<std::size_t>(selected));
}

bool WebWindow::dropAccepted(const std::string& pathsJson)
{
    const auto paths = pathsOf(pathsJson);
    return form::Controller::dropAccepted(paths);
}

bool WebWindow::dropOpens(const std::string& pathsJson)
{
    const auto paths = pathsOf(pathsJson);
    return form::Controller::dropOpens(paths);
}

std::string WebWindow::focus() const
{
    return std::string(editing::controlName(m_controller->focus()));
}

bool WebWindow::waiting() const
{
    return m_controller->waiting();
}

std::string WebWindow::writtenFiles()
{
    JsonWriter json;
    json.beginArray();
    for (const auto& name : m_written) {
        json.beginObject();
        json.key("name").string(name);
        json.endObject();
    }
    json.endArray();
    m_written.clear();
    return json.take();
}

} // namespace rivlo::ui::web
