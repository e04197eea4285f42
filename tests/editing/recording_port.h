#pragma once

// A window port that records every call, in order, as readable text, and answers the file
// dialog with a prepared choice.

#include "rivlo/editing/commands.h"
#include "rivlo/editing/port.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rivlo::editing::testing {

class RecordingPort : public WindowPort
{
public:
    explicit RecordingPort(std::filesystem::path folder = {}) : m_folder(std::move(folder)) {}

    void showMessage(std::string_view text, MessageIcon icon) override;
    void setFocus(Control control) override;
    std::optional<std::filesystem::path> chooseFileToOpen(const std::filesystem::path& folder,
                                                          std::string_view filter) override;
    std::filesystem::path teamFolder() override { return m_folder; }
    std::optional<std::string> clipboardText(std::size_t limit) override;
    void setClipboardText(std::string_view text) override;

    // "message: <text>", "message(i): <text>" with the information icon, "message(!): <text>" with
    // the warning icon, "focus: txtName", "open: <folder> <filter>", "clipboard: <text>" when text
    // is put on the clipboard.
    std::vector<std::string> calls;
    // What the next file dialog answers (nullopt: cancelled).
    std::optional<std::filesystem::path> fileToOpen;

    // What the clipboard holds: the last text put there, or what a test puts there.
    std::string clipboard;
    // The limit of the last clipboardText() call.
    std::optional<std::size_t> clipboardLimit;

    // The recorded calls, then forgets them.
    std::vector<std::string> take();

private:
    std::filesystem::path m_folder;
};

// How the recorded calls read.
std::string message(std::string_view text);
std::string infoMessage(std::string_view text);
std::string warning(std::string_view text);
// "File creato con successo" and, on its second line, the file's full path, with the information
// icon.
std::string fileCreated(const std::filesystem::path& file);
std::string focus(Control control);

} // namespace rivlo::editing::testing
