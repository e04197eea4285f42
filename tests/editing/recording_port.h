#pragma once

// A window port that records every call, in order, as readable text, and a window's file dialog
// and clipboard with prepared answers.

#include "rivlo/editing/commands.h"
#include "rivlo/editing/exchange.h"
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
    std::filesystem::path teamFolder() override { return m_folder; }
    void setClipboardText(std::string_view text) override;

    // The window's file dialog, recorded as "open: <folder> <filter>": answers fileToOpen once.
    std::optional<std::filesystem::path> chooseFileToOpen(const std::filesystem::path& folder, std::string_view filter);
    // The clipboard as the window reads it for a paste: nullopt when it holds more than `limit`
    // bytes, which are then not copied.
    std::optional<std::string> readClipboard(std::size_t limit = kMaxPasteBytes) const;

    // "message: <text>", "message(i): <text>" with the information icon, "message(!): <text>" with
    // the warning icon, "focus: txtName", "open: <folder> <filter>", "clipboard: <text>" when text
    // is put on the clipboard.
    std::vector<std::string> calls;
    // What the next file dialog answers (nullopt: cancelled).
    std::optional<std::filesystem::path> fileToOpen;

    // What the clipboard holds: the last text put there, or what a test puts there.
    std::string clipboard;

    // The recorded calls, then forgets them.
    std::vector<std::string> take();

private:
    std::filesystem::path m_folder;
};

// Open as the window runs it: startOpening(), the file dialog in the team folder offering
// kOpenFilter, then finishOpening() with what the dialog answered.
void openThroughDialog(WindowModel& model, RecordingPort& port);

// Ctrl+V as the window runs it: the clipboard read, then pasteClipboard().
bool pasteThroughClipboard(WindowModel& model, RecordingPort& port);

// How the recorded calls read.
std::string message(std::string_view text);
std::string infoMessage(std::string_view text);
std::string warning(std::string_view text);
// "File creato con successo" and, on its second line, the file's full path, with the information
// icon.
std::string fileCreated(const std::filesystem::path& file);
std::string focus(Control control);

} // namespace rivlo::editing::testing
