#include "recording_port.h"

#include "rivlo/core/path_text.h"

#include <utility>

namespace rivlo::editing::testing {

void RecordingPort::showMessage(std::string_view text, MessageIcon icon)
{
    calls.push_back(icon == MessageIcon::Information ? infoMessage(text) : message(text));
}

void RecordingPort::setFocus(Control control)
{
    calls.push_back(focus(control));
}

std::optional<std::filesystem::path> RecordingPort::chooseFileToOpen(const std::filesystem::path& folder,
                                                                     std::string_view filter)
{
    calls.push_back("open: " + core::utf8FromPath(folder) + " " + std::string(filter));
    return std::exchange(fileToOpen, std::nullopt);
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

std::string focus(Control control)
{
    return "focus: " + std::string(controlName(control));
}

} // namespace rivlo::editing::testing
