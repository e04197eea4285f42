#pragma once

// The one loop that applies the controller's outputs through a view and hands the view's answers
// back, and the view's side of a paste and of reading the clipboard.
//
// A view implements EffectSurface (what only its toolkit can do: draw a scene, show a message box,
// the file dialog, the clipboard, end the program) and gives every Outputs the controller returns
// to its EffectPump. The pump applies them in order, one surface call each. A call that waits
// (showMessage, chooseFile, readClipboard) is answered through the pump (messageClosed(),
// fileChosen(), clipboardRead()), either before the call returns (a modal dialog) or later from a
// callback (the page); the pump resumes from the answer. Its policies:
//  - Order: outputs are applied in the order they arrived; outputs handed over while a call runs
//    (a modal dialog's own event loop delivering an event) or while an answer is awaited wait
//    for everything before them. What an answer brings goes first: it is the rest of the
//    command that asked.
//  - Failure: an exception from a call that waits, before it is answered, is the controller's
//    answerFailed(): the command that asked does not run, and says so. An exception from a call
//    that waits for nothing (a scene, writing the clipboard, quitting) is the view's own fault and
//    goes on to the view's caller; the pump stays usable.
//  - Messages: one message box is open at a time. A message asked while one is open waits until
//    it is closed: the controller's outputs wait behind a message of the view's own
//    (showOwnMessage()), and a message of the view's own waits until the controller's outputs
//    stop (at their end, or at a call whose answer is still to come), so the window is drawn as
//    it stands before it shows. Closing the view's own message answers nothing to the controller.
//
// Adding an effect (a menu, a number input, a list dialog):
//  1. its struct joins `Effect` in controller.h, with the controller's call that answers it (and
//     joins waitsForAnswer() when the controller waits for it);
//  2. one call joins EffectSurface below, taking the effect's struct; when it waits, one answer
//     call joins EffectPump, for the view to call with the user's answer (it checks that its
//     Waiting is the one awaited, clears it and hands the controller's answer to resume());
//  3. one case joins EffectPump::perform() in effect_pump.cpp (through ask() when it waits; the
//     compiler names an effect without one).
// Each view then implements the new surface call; nothing else of a view changes.

#include "rivlo/editing/model.h"
#include "rivlo/ui/form/controller.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rivlo::ui::form {

// A text a toolkit holds in UTF-16 (the clipboard's, a text dropped on a box), read in pieces so
// that a huge one is never converted or measured whole.
class Utf16Text
{
public:
    virtual ~Utf16Text() = default;
    // Up to `most` units from unit `from` on, fewer where the text ends, none past its end.
    virtual std::u16string units(std::size_t from, std::size_t most) const = 0;

protected:
    Utf16Text() = default;
    Utf16Text(const Utf16Text&) = default;
    Utf16Text& operator=(const Utf16Text&) = default;
};

// UTF-16 units in memory (a toolkit's string), not copied: they must outlive it.
class Utf16View final : public Utf16Text
{
public:
    explicit Utf16View(std::u16string_view text) : m_text(text) {}
    std::u16string units(std::size_t from, std::size_t most) const override;

private:
    std::u16string_view m_text;
};

// How many UTF-16 units of a pasted text are judged at a time.
inline constexpr std::size_t kPastePieceUnits = 4096;

// The characters a text box without a typing limit holds: what the desktop toolkits' own text
// boxes hold unless told otherwise (a Qt line edit's maximum length, a Windows edit control's
// text limit), so a paste reads no further than any box could take and every view keeps the same.
inline constexpr std::size_t kTextBoxCapacity = 32767;

// What a paste into the text box `control` brings in: pastedText() judged a piece of
// kPastePieceUnits units at a time (a character of two units kept whole), read no further than
// the box has room for (its typing limit, else kTextBoxCapacity) once its `selected` characters of
// `length` are replaced. Empty when nothing is kept.
std::string pastedIntoBox(editing::Control control, const Utf16Text& text, std::size_t length, std::size_t selected);

// The clipboard's text for a ReadClipboard of `limit` bytes: its UTF-8, or nullopt when that is
// more than `limit` bytes. No more than clipboardUnitsRead(limit) units are read: UTF-8 takes at
// least one byte for every UTF-16 unit, so a text of more units is too large whatever they are.
std::optional<std::string> clipboardText(const Utf16Text& text, std::size_t limit);
std::size_t clipboardUnitsRead(std::size_t limit);

// What a view does for the pump. Every call is made from the pump's loop.
class EffectSurface
{
public:
    virtual ~EffectSurface() = default;

    // Draws the scene (the rows changedSince() the one drawn before, then the focus).
    virtual void showScene(const Scene& scene) = 0;
    // A modal message box with OK only; answered by EffectPump::messageClosed() once closed.
    virtual void showMessage(const ShowMessage& message) = 0;
    // The file-open dialog; answered by EffectPump::fileChosen().
    virtual void chooseFile(const ChooseFile& request) = 0;
    // The clipboard's text; answered by EffectPump::clipboardRead() (an empty text when it holds
    // none). No more than clipboardUnitsRead(request.limit) UTF-16 units of it are read: a view need
    // hand over no more.
    virtual void readClipboard(const ReadClipboard& request) = 0;
    virtual void writeClipboard(const std::string& text) = 0;
    // Closes the window and ends the program; nothing is asked or saved.
    virtual void quit() = 0;

protected:
    EffectSurface() = default;
    EffectSurface(const EffectSurface&) = default;
    EffectSurface& operator=(const EffectSurface&) = default;
};

class EffectPump
{
public:
    // Both must outlive the pump.
    EffectPump(Controller& controller, EffectSurface& surface);
    EffectPump(const EffectPump&) = delete;
    EffectPump& operator=(const EffectPump&) = delete;

    // Applies the outputs of a controller call, after any still waiting.
    void apply(Outputs outputs);

    // A message of the view's own, not the controller's: shown when no message is open and the
    // controller's outputs have stopped.
    void showOwnMessage(ShowMessage message);

    // The answers to the waiting surface call; one nothing waits for is ignored.
    void messageClosed();
    void fileChosen(const std::optional<std::filesystem::path>& file);
    // The clipboard's text, read here before the call returns (the view may close the clipboard
    // then), and judged against the request's limit.
    void clipboardRead(const Utf16Text& text);
    // The view could not answer the waiting call (a dialog that failed later, in a callback).
    void answerFailed(const std::exception_ptr& failure);

    // Whether a surface call waits for its answer.
    bool waiting() const { return m_waitingFor != Waiting::Nothing || m_open != Open::Nothing; }
    // Whether a message box is open.
    bool messageOpen() const { return m_open != Open::Nothing; }
    // Whether the program has ended (quit() was called): nothing more is applied.
    bool ended() const { return m_ended; }

private:
    enum class Waiting : std::uint8_t { Nothing, Message, File, Clipboard };
    enum class Open : std::uint8_t { Nothing, ControllersMessage, OwnMessage };

    // Runs the loop unless it runs already (this call comes from inside a surface call).
    void pump();
    void perform(const Effect& effect);
    // Calls a surface call that waits; a failure before its answer is the controller's.
    template <class Call> void ask(Waiting waitingFor, Call&& call);
    // The controller's outputs for an answer, queued first, and the loop resumed.
    void resume(Outputs outputs);

    Controller& m_controller;
    EffectSurface& m_surface;
    std::deque<Output> m_queue;
    std::deque<ShowMessage> m_ownMessages;
    Waiting m_waitingFor = Waiting::Nothing;
    Open m_open = Open::Nothing;
    std::size_t m_clipboardLimit = 0;
    bool m_running = false;
    bool m_ended = false;
};

} // namespace rivlo::ui::form
