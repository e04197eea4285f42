#include "rivlo/ui/form/effect_pump.h"

#include "rivlo/core/text.h"
#include "rivlo/ui/form/bindings.h"

#include <limits>
#include <utility>
#include <variant>

namespace rivlo::ui::form {

namespace {

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

template <class... Cases> struct Overloaded : Cases...
{
    using Cases::operator()...;
};
template <class... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

} // namespace

std::u16string Utf16View::units(std::size_t from, std::size_t most) const
{
    if (from >= m_text.size()) {
        return {};
    }
    return std::u16string(m_text.substr(from, most));
}

std::string pastedIntoBox(editing::Control control, const Utf16Text& text, std::size_t length, std::size_t selected)
{
    const std::size_t room = editing::typingLimit(control).value_or(kTextBoxCapacity);
    const std::size_t staying = length > selected ? length - selected : 0;
    std::string kept;
    std::size_t keptCharacters = 0;
    std::size_t at = 0;
    while (staying + keptCharacters < room) {
        // One unit more than a piece, to keep a character of two units whole.
        std::u16string piece = text.units(at, kPastePieceUnits + 1);
        if (piece.empty()) {
            break;
        }
        if (piece.size() > kPastePieceUnits) {
            piece.resize(isHighSurrogate(piece[kPastePieceUnits - 1]) ? kPastePieceUnits + 1 : kPastePieceUnits);
        }
        at += piece.size();
        const std::string judged = pastedText(control, core::fromUtf16(piece), length + keptCharacters, selected);
        // pastedText() keeps to a typing limit; a box without one holds kTextBoxCapacity.
        const std::string_view taken = core::firstCharacters(judged, room - staying - keptCharacters);
        kept += taken;
        keptCharacters += core::characterCount(taken);
    }
    return kept;
}

std::size_t clipboardUnitsRead(std::size_t limit)
{
    return limit == std::numeric_limits<std::size_t>::max() ? limit : limit + 1;
}

std::optional<std::string> clipboardText(const Utf16Text& text, std::size_t limit)
{
    // A text of more units than `limit` is too large before it is converted.
    const std::u16string units = text.units(0, clipboardUnitsRead(limit));
    if (units.size() > limit) {
        return std::nullopt;
    }
    std::string utf8 = core::fromUtf16(units);
    if (utf8.size() > limit) {
        return std::nullopt;
    }
    return utf8;
}

EffectPump::EffectPump(Controller& controller, EffectSurface& surface) : m_controller(controller), m_surface(surface) {}

void EffectPump::apply(Outputs outputs)
{
    if (m_ended) {
        return;
    }
    for (Output& output : outputs) {
        m_queue.push_back(std::move(output));
    }
    pump();
}

void EffectPump::showOwnMessage(ShowMessage message)
{
    if (m_ended) {
        return;
    }
    m_ownMessages.push_back(std::move(message));
    pump();
}

void EffectPump::pump()
{
    if (m_running) {
        return; // the loop goes on once the surface call it is in returns
    }
    m_running = true;
    struct Stopped
    {
        bool& running;
        ~Stopped() { running = false; }
    } stopped{m_running};

    while (!m_ended && m_open == Open::Nothing) {
        if (m_waitingFor == Waiting::Nothing && !m_queue.empty()) {
            const Output output = std::move(m_queue.front());
            m_queue.pop_front();
            if (const auto* scene = std::get_if<Scene>(&output)) {
                m_surface.showScene(*scene);
            } else {
                perform(std::get<Effect>(output));
            }
            continue;
        }
        if (m_ownMessages.empty()) {
            break;
        }
        const ShowMessage message = std::move(m_ownMessages.front());
        m_ownMessages.pop_front();
        m_open = Open::OwnMessage;
        try {
            m_surface.showMessage(message);
        } catch (...) {
            // A message that cannot be shown is given up, as if closed.
            if (m_open == Open::OwnMessage) {
                m_open = Open::Nothing;
            }
        }
    }
}

void EffectPump::perform(const Effect& effect)
{
    std::visit(Overloaded{
                   [this](const ShowMessage& message) {
                       ask(Waiting::Message, [&] {
                           m_open = Open::ControllersMessage;
                           m_surface.showMessage(message);
                       });
                   },
                   [this](const ChooseFile& request) { ask(Waiting::File, [&] { m_surface.chooseFile(request); }); },
                   [this](const ReadClipboard& request) {
                       m_clipboardLimit = request.limit;
                       ask(Waiting::Clipboard, [&] { m_surface.readClipboard(request); });
                   },
                   [this](const WriteClipboard& request) { m_surface.writeClipboard(request.text); },
                   [this](const Quit&) {
                       m_ended = true;
                       m_queue.clear();
                       m_ownMessages.clear();
                       m_surface.quit();
                   },
               },
               effect);
}

template <class Call> void EffectPump::ask(Waiting waitingFor, Call&& call)
{
    m_waitingFor = waitingFor;
    try {
        std::forward<Call>(call)();
    } catch (...) {
        if (m_waitingFor != waitingFor) {
            throw; // answered already: the failure is the view's, after the fact
        }
        answerFailed(std::current_exception());
    }
}

void EffectPump::resume(Outputs outputs)
{
    // What the answer brings continues the command that asked: before anything handed over since.
    m_queue.insert(m_queue.begin(), std::make_move_iterator(outputs.begin()), std::make_move_iterator(outputs.end()));
    pump();
}

void EffectPump::messageClosed()
{
    switch (m_open) {
    case Open::Nothing:
        return;
    case Open::OwnMessage:
        m_open = Open::Nothing;
        pump();
        return;
    case Open::ControllersMessage:
        break;
    }
    m_open = Open::Nothing;
    m_waitingFor = Waiting::Nothing;
    resume(m_controller.messageClosed());
}

void EffectPump::fileChosen(const std::optional<std::filesystem::path>& file)
{
    if (m_waitingFor != Waiting::File) {
        return;
    }
    m_waitingFor = Waiting::Nothing;
    resume(m_controller.fileChosen(file));
}

void EffectPump::clipboardRead(const Utf16Text& text)
{
    if (m_waitingFor != Waiting::Clipboard) {
        return;
    }
    m_waitingFor = Waiting::Nothing;
    std::optional<std::string> read;
    try {
        read = clipboardText(text, m_clipboardLimit);
    } catch (...) {
        resume(m_controller.answerFailed(std::current_exception()));
        return;
    }
    resume(m_controller.clipboardRead(read));
}

void EffectPump::answerFailed(const std::exception_ptr& failure)
{
    if (m_waitingFor == Waiting::Nothing) {
        return;
    }
    if (m_waitingFor == Waiting::Message) {
        m_open = Open::Nothing;
    }
    m_waitingFor = Waiting::Nothing;
    resume(m_controller.answerFailed(failure));
}

} // namespace rivlo::ui::form
