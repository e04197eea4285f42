/*
 * Plays the parity table's steps against a form controller in the same process, with no real
 * window. Each step becomes one or more controller calls; the outputs go through apply() to the
 * effect pump, which calls back the surface methods here. Those keep scenes as plain values and
 * answer each dialog from inside the callback with what was prepared. start() has to run before
 * send(), since it creates the controller and the pump. What the table then checks is read from
 * the last scene shown, not from the controller.
 */
#include "headless_view.h"

#include "rivlo/core/text.h"
#include "rivlo/editing/model.h"
#include "rivlo/ui/form/layout.h"

#include <stdexcept>
#include <utility>
#include <variant>

namespace rivlo::parity {

namespace {

using editing::Control;
namespace form = ui::form;

// Throws on an unknown name, so a misspelled control in the table stops the run instead of passing
// as a step without effect.
Control controlNamed(std::string_view name)
{
    const auto control = editing::controlByName(name);
    if (!control) {
        throw std::invalid_argument("no control named " + std::string(name));
    }
    return *control;
}

// The characters of a UTF-8 text, each with its bytes.
std::vector<std::pair<char32_t, std::string>> characters(std::string_view text)
{
    std::vector<std::pair<char32_t, std::string>> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length and its low bits start the code point; each further byte
        // adds six. "ù" is C3 B9: two bytes, 0x03 shifted by six plus 0x39, which is U+00F9.
        const std::size_t length = lead < 0x80U ? 1 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : 4;
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1FU) : length == 3 ? (lead & 0x0FU) : (lead & 0x07U);
        // The second condition keeps a character cut off at the end from reading past the text;
        // substr() clips its bytes in the same way.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        }
        out.emplace_back(c, std::string(text.substr(i, length)));
        i += length;
    }
    return out;
}

} // namespace

void HeadlessView::start(const std::filesystem::path& teamFolder, const std::optional<std::filesystem::path>& file)
{
    m_folder = teamFolder;
    m_controller = std::make_unique<form::Controller>(teamFolder, m_measure);
    // EffectSurface is a private base, so the conversion has to be made here: make_unique() has no
    // access to it.
    m_pump = std::make_unique<form::EffectPump>(*m_controller, static_cast<form::EffectSurface&>(*this));
    apply(m_controller->start(file));
}

void HeadlessView::apply(form::Outputs outputs)
{
    m_pump->apply(std::move(outputs));
}

void HeadlessView::showScene(const form::Scene& scene)
{
    m_received.emplace_back(scene);
    // Only what changed is drawn again; a text the program puts into a box replaces the box's own
    // edits.
    for (const std::size_t row : scene.changedSince(m_shown)) {
        // m_shown starts without rows and grows as the first scene names them.
        if (m_shown.controls.size() <= row) {
            m_shown.controls.resize(row + 1);
        }
        const auto& layout = form::windowLayout()[row];
        // Compared before the row is copied below; afterwards the two texts would be equal and the
        // mark would never be cleared.
        if (layout.control && m_shown.controls[row].text != scene.controls[row].text) {
            m_edited.at(static_cast<std::size_t>(*layout.control)) = false;
        }
        m_shown.controls[row] = scene.controls[row];
    }
    m_shown.focus = scene.focus;
}

void HeadlessView::showMessage(const form::ShowMessage& message)
{
    m_received.emplace_back(std::in_place_type<form::Effect>, message);
    // Kept before it is closed, because closing may bring the next message and the table compares
    // them in order.
    m_messages.push_back({message.text, message.icon, message.title});
    m_pump->messageClosed();
}

void HeadlessView::chooseFile(const form::ChooseFile& request)
{
    m_received.emplace_back(std::in_place_type<form::Effect>, request);
    // A prepared file answers one question only. The next one gets nullopt, which is Cancel,
    // unless another file was prepared.
    m_pump->fileChosen(std::exchange(m_nextFile, std::nullopt));
}

void HeadlessView::readClipboard(const form::ReadClipboard& request)
{
    m_received.emplace_back(std::in_place_type<form::Effect>, request);
    // Named so that the UTF-16 text outlives the view handed to the pump.
    const std::u16string held = core::toUtf16(m_clipboard);
    m_pump->clipboardRead(form::Utf16View(held));
}

void HeadlessView::writeClipboard(const std::string& text)
{
    m_received.emplace_back(std::in_place_type<form::Effect>, form::WriteClipboard{text});
    // Replaces what prepareClipboard() put there, so a later paste reads what the program copied.
    m_clipboard = text;
}

void HeadlessView::quit()
{
    m_received.emplace_back(std::in_place_type<form::Effect>, form::Quit{});
    m_ended = true;
}

// Types one character at a time onto `text`, handing the controller the whole text after each. If
// every character is refused the controller hears nothing, so the box keeps what it had, even on
// Retype.
void HeadlessView::typeInto(Control control, std::string text, std::string_view typed)
{
    const auto kind = form::layoutOf(control).kind;
    if (kind != form::ControlKind::TextBox && kind != form::ControlKind::ComboBox) {
        return;
    }
    const auto limit = editing::typingLimit(control);
    // Counted in characters, not bytes, so "ù" takes one place of the limit. With a limit of 2 and
    // "1" in the box, typing "23" adds the 2 and refuses the 3.
    std::size_t length = characters(text).size();
    for (const auto& [c, bytes] : characters(typed)) {
        // The box refuses what its key-press handler discards and what goes beyond its limit.
        if (!form::Controller::characterPasses(control, c) || (limit && length >= *limit)) {
            continue;
        }
        text += bytes;
        ++length;
        apply(m_controller->textEdited(control, text));
        // After the scene that shows the text typed, which is the box's own.
        m_edited.at(static_cast<std::size_t>(control)) = true;
    }
}

void HeadlessView::send(const Step& event)
{
    form::Controller& c = *m_controller;
    switch (event.what) {
    case Do::Key: {
        const Control focus = c.focus();
        const bool edited = m_edited.at(static_cast<std::size_t>(focus));
        // A box undoes the user's own edits; it has no redo of them here.
        const form::BoxEdits box{edited, false};
        apply(c.key(event.key, event.modifiers, box).outputs);
        break;
    }
    case Do::AccessKey:
        // Only the first byte is sent, so the access key has to be ASCII; an empty text throws.
        apply(c.accessKey(static_cast<char32_t>(event.text.at(0))).outputs);
        break;
    case Do::Type:
        typeInto(c.focus(), m_shown.of(c.focus()).text, event.text);
        break;
    case Do::Retype:
        typeInto(c.focus(), {}, event.text);
        break;
    case Do::Click: {
        const Control button = controlNamed(event.control);
        // The focus moves first, as on a real press, so a message raised by leaving the old box
        // comes before the click.
        apply(c.focusGained(button, form::FocusCause::MousePress));
        // A press the controller answered after a message: its release went to the message box.
        if (!c.takePress(button)) {
            apply(c.click(button));
        }
        break;
    }
    case Do::MouseFocus:
        apply(c.focusGained(controlNamed(event.control), form::FocusCause::MousePress));
        break;
    case Do::ChooseItem: {
        const Control combo = controlNamed(event.control);
        apply(c.focusGained(combo, form::FocusCause::MousePress));
        apply(c.itemChosen(combo, std::string_view(event.text)));
        break;
    }
    case Do::ClickLine:
        apply(c.focusGained(Control::listDat, form::FocusCause::MousePress));
        apply(c.lineClicked(event.number));
        break;
    case Do::Wheel:
        apply(c.wheel(controlNamed(event.control), event.number).outputs);
        break;
    case Do::Drop: {
        const std::vector<std::filesystem::path> files{m_folder / event.text};
        apply(c.filesDropped(files));
        break;
    }
    case Do::Close:
        apply(c.closeRequested());
        break;
    // Steps that prepare or check something are handled by runSession() and do not belong here.
    default:
        throw std::invalid_argument("not an event");
    }
}

ShownControl HeadlessView::shown(std::string_view control) const
{
    const form::ControlScene& scene = m_shown.of(control);
    return {scene.text,    scene.enabled, scene.visible,     scene.selection, scene.value,
            scene.picture, scene.items,   scene.font.points, scene.minimum,   scene.maximum};
}

// The controller's own account: the list its scene describes.
ShownList HeadlessView::droppedList(std::string_view control) const
{
    const form::ControlScene& scene = m_shown.of(control);
    // The scene holds twips; the table compares pixels, as the rule in byRule() does.
    return {form::twipsToPixels(scene.listWidth), scene.itemsShown};
}

// The controller's own account: the role of the control's kind, the name and value of its scene.
ReadControl HeadlessView::read(std::string_view control) const
{
    const form::ControlScene& scene = m_shown.of(control);
    return {roleOf(form::layoutOf(control)->kind), scene.read.name, scene.read.value};
}

std::string HeadlessView::focused() const
{
    return std::string(editing::controlName(m_shown.focus));
}

} // namespace rivlo::parity
