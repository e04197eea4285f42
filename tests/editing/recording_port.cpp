/*
 * Turns messages, focus moves, file dialogs and clipboard writes into lines of text in `calls`, so
 * a test can compare a whole exchange, order included, with one vector. showMessage() and
 * setFocus() build their lines with the same free functions the tests use for expected values, so
 * the wording lives in one place. teamFolder() and readClipboard() leave no line.
 */
#include "recording_port.h"

#include "rivlo/core/path_text.h"

#include <utility>

namespace rivlo::editing::testing {

void RecordingPort::showMessage(std::string_view text, MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        calls.push_back(message(text));
        break;
    case MessageIcon::Information:
        calls.push_back(infoMessage(text));
        break;
    case MessageIcon::Warning:
        calls.push_back(warning(text));
        break;
    }
}

void RecordingPort::setFocus(Control control)
{
    calls.push_back(focus(control));
}

std::optional<std::filesystem::path> RecordingPort::chooseFileToOpen(const std::filesystem::path& folder,
                                                                     std::string_view filter)
{
    calls.push_back("open: " + core::utf8FromPath(folder) + " " + std::string(filter));
    // Hands the answer over and resets it, so a second dialog with no new fileToOpen counts as
    // cancelled.
    return std::exchange(fileToOpen, std::nullopt);
}

std::optional<std::string> RecordingPort::readClipboard(std::size_t limit) const
{
    // Exactly `limit` bytes still pass, and an empty clipboard gives an empty string, not nullopt.
    if (clipboard.size() > limit) {
        return std::nullopt;
    }
    return clipboard;
}

void openThroughDialog(WindowModel& model, RecordingPort& port)
{
    startOpening(model);
    // The dialog runs while the arguments are evaluated, so its "open:" line precedes whatever
    // finishOpening() records.
    finishOpening(model, port, port.chooseFileToOpen(port.teamFolder(), kOpenFilter));
}

bool pasteThroughClipboard(WindowModel& model, RecordingPort& port)
{
    return pasteClipboard(model, port, port.readClipboard());
}

void RecordingPort::setClipboardText(std::string_view text)
{
    clipboard = text;
    calls.push_back("clipboard: " + clipboard);
}

std::vector<std::string> RecordingPort::take()
{
    return std::exchange(calls, {});
}

std::string message(std::string_view text)
{
    return "message: " + std::string(text);
}

std::string infoMessage(std::string_view text)
{
    return "message(i): " + std::string(text);
}

std::string warning(std::string_view text)
{
    return "message(!): " + std::string(text);
}

std::string fileCreated(const std::filesystem::path& file)
{
    return infoMessage(std::string(kMsgFileCreated) + "\n" + core::shownPath(file));
}

std::string focus(Control control)
{
    return "focus: " + std::string(controlName(control));
}

} // namespace rivlo::editing::testing
