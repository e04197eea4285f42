// What the page's JavaScript can call: the class WebWindow, by the same names.

#include "web_window.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace {

// A JavaScript string, read by the window in pieces: a huge paste is never copied whole.
class PageText final : public rivlo::ui::form::Utf16Text
{
public:
    // The length, in UTF-16 units, is fetched once. Its initializer reads the member m_text, not
    // the parameter, which has already been moved from.
    explicit PageText(emscripten::val text) : m_text(std::move(text)), m_length(m_text["length"].as<std::size_t>()) {}
    // A start at or past the end gives an empty piece, so a caller can read on until nothing
    // comes.
    std::u16string units(std::size_t from, std::size_t most) const override
    {
        if (from >= m_length) {
            return {};
        }
        // substring takes an end index, not a count. Limiting the count by what is left keeps the
        // sum from overflowing for a huge `most`: with length 10, from 8 and most 5, it asks for
        // substring(8, 10).
        return m_text.call<std::u16string>("substring", from, from + std::min(most, m_length - from));
    }

private:
    // Must stay declared before m_length, whose initializer reads it.
    emscripten::val m_text;
    std::size_t m_length;
};

} // namespace

// Member functions are bound directly. The static ones are wrapped in lambdas that take an unused
// WebWindow&, which lets the page call them on its object; the plus sign turns each lambda into
// the function pointer that embind can bind. layout is a class function instead, callable before a
// window exists.
EMSCRIPTEN_BINDINGS(rivlo_web)
{
    using rivlo::ui::web::WebWindow;
    emscripten::class_<WebWindow>("WebWindow")
        .constructor<std::string>()
        .class_function("layout", &WebWindow::layout)
        .function("start", &WebWindow::start)
        .function("openNamed", &WebWindow::openNamed)
        .function("key", &WebWindow::key)
        .function("accessKey", &WebWindow::accessKey)
        .function("textEdited", &WebWindow::textEdited)
        .function("focusGained", &WebWindow::focusGained)
        .function("click", &WebWindow::click)
        .function("lineClicked", &WebWindow::lineClicked)
        .function("itemChosen", &WebWindow::itemChosen)
        .function("wheel", &WebWindow::wheel)
        .function("messageClosed", &WebWindow::messageClosed)
        .function("fileChosen", &WebWindow::fileChosen)
        .function(
            "clipboardRead",
            +[](WebWindow& window, emscripten::val text) { return window.clipboardRead(PageText(std::move(text))); })
        .function("showOwnMessage", &WebWindow::showOwnMessage)
        .function("filesDropped", &WebWindow::filesDropped)
        .function("closeRequested", &WebWindow::closeRequested)
        .function("takePress", &WebWindow::takePress)
        // The plain answers are the window's rules, not its state; the page asks them of its
        // window object like every other call.
        .function(
            "characterPasses", +[](WebWindow&, const std::string& control,
                                   int codepoint) { return WebWindow::characterPasses(control, codepoint); })
        .function(
            "textPasses", +[](WebWindow&, const std::string& control,
                              const std::string& text) { return WebWindow::textPasses(control, text); })
        .function(
            "pastedText", +[](WebWindow&, const std::string& control, const std::string& pasted, int length,
                              int selected) { return WebWindow::pastedText(control, pasted, length, selected); })
        .function(
            "pastedIntoBox",
            +[](WebWindow&, const std::string& control, emscripten::val pasted, int length, int selected) {
                // The temporary PageText lives until the call returns, long enough because the
                // result is a string of its own.
                return WebWindow::pastedIntoBox(control, PageText(std::move(pasted)), length, selected);
            })
        .function(
            "dropAccepted", +[](WebWindow&, const emscripten::val& paths) { return WebWindow::dropAccepted(paths); })
        .function(
            "dropOpens", +[](WebWindow&, const emscripten::val& paths) { return WebWindow::dropOpens(paths); })
        .function("focus", &WebWindow::focus)
        .function("waiting", &WebWindow::waiting)
        .function("writtenFiles", &WebWindow::writtenFiles);
}
