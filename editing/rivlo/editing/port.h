#pragma once

// What only a real window can do for the commands: show a message, move the focus, tell the team
// folder, and write the clipboard. The window implements it; tests use a recording fake. The file
// dialog and reading the clipboard wait for the user or the system: the window asks for them and
// hands the answer to finishOpening() or pasteClipboard().

#include "rivlo/editing/model.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rivlo::editing {

// The title of every message box.
inline constexpr std::string_view kMessageTitle = "Rivlo";

enum class MessageIcon : std::uint8_t {
    None,        // the warnings of the entry rules and the workflow messages
    Information, // the two messages of saving
    Warning,     // what the program adds: a file or a text it cannot take, a command that could not run
};

class WindowPort
{
public:
    virtual ~WindowPort() = default;

    // A modal message box with an OK button only, titled kMessageTitle. Returns when it is closed.
    virtual void showMessage(std::string_view text, MessageIcon icon) = 0;

    // Moves the focus to the control (after any message shown before it was closed).
    virtual void setFocus(Control control) = 0;

    // Where team files are saved and the dialog starts: the folder that holds the program, or,
    // for a copy that cannot write there, the one editing::teamFolder(TeamFolderChoice) chooses
    // (team_folder.h). It may not exist before the first save.
    virtual std::filesystem::path teamFolder() = 0;

    // Puts a text (UTF-8) on the system clipboard.
    virtual void setClipboardText(std::string_view text) = 0;

protected:
    WindowPort() = default;
    WindowPort(const WindowPort&) = default;
    WindowPort& operator=(const WindowPort&) = default;
};

} // namespace rivlo::editing
