// What the page's JavaScript can call: the class WebWindow, by the same names.

#include "web_window.h"

#include <emscripten/bind.h>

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
        .function("clipboardRead", &WebWindow::clipboardRead)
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
            "dropAccepted", +[](WebWindow&, const emscripten::val& paths) { return WebWindow::dropAccepted(paths); })
        .function(
            "dropOpens", +[](WebWindow&, const emscripten::val& paths) { return WebWindow::dropOpens(paths); })
        .function("focus", &WebWindow::focus)
        .function("waiting", &WebWindow::waiting)
        .function("writtenFiles", &WebWindow::writtenFiles);
}
