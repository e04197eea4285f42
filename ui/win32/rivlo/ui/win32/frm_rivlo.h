#pragma once

// frmRivlo drawn with the Windows API: a humble view over form::Controller, like the Qt one. It
// creates every control from the window's description (ui/form), turns native messages into the
// controller's events, and applies what comes back in order: scenes drawn into the controls, and
// the effects (message boxes, the file dialog, the clipboard, the end of the program). What only
// Windows knows stays here: which message is which key or event, where the native focus went and
// why, and how things are drawn at the monitor's DPI.

#include "rivlo/editing/port.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <windows.h>

namespace rivlo::ui::form {
class TextMeasure;
} // namespace rivlo::ui::form

namespace rivlo::ui::win32 {

// The window's class. Each control is numbered (its window's identifier) by its place in
// form::windowLayout(), counting from kFirstControlId, so that a tool looking at the window from
// outside finds a control by its name.
inline constexpr wchar_t kWindowClass[] = L"RivloFrmRivlo";
inline constexpr int kFirstControlId = 0x100;

// The modal dialogs the window shows: the system's, or a test's that answers without showing any.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A message box with an OK button only; returns when it is closed.
    virtual void showMessage(HWND owner, std::string_view title, std::string_view text, editing::MessageIcon icon) = 0;
    // The file-open dialog starting in `folder`, offering the files matching `filter`; nullopt
    // when cancelled.
    virtual std::optional<std::filesystem::path> chooseFileToOpen(HWND owner, const std::filesystem::path& folder,
                                                                  std::string_view filter) = 0;

protected:
    Dialogs() = default;
    Dialogs(const Dialogs&) = default;
    Dialogs& operator=(const Dialogs&) = default;
};

// MessageBoxW and GetOpenFileNameW.
class SystemDialogs final : public Dialogs
{
public:
    void showMessage(HWND owner, std::string_view title, std::string_view text, editing::MessageIcon icon) override;
    std::optional<std::filesystem::path> chooseFileToOpen(HWND owner, const std::filesystem::path& folder,
                                                          std::string_view filter) override;
};

class FrmRivlo;

// The window, for a message loop of the caller's: the program's own (runFrmRivlo) or a test's.
class Window
{
public:
    // `teamFolder` is where team files are saved and where the open dialog starts; `dialogs` must
    // outlive the window.
    Window(HINSTANCE instance, const std::filesystem::path& teamFolder, Dialogs& dialogs);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window and shows it; `fileToOpen` opens once it is on the screen, as Open does
    // with that file chosen. false when the window could not be created.
    bool create(int show, const std::optional<std::filesystem::path>& fileToOpen = std::nullopt);
    // Gone once the window has closed.
    HWND handle() const;
    // A message taken from the queue, before it is translated and dispatched: true when the window
    // used it up.
    bool preTranslate(const MSG& message);
    // What the window's look is worked out over: its fonts, boxes and lists at its DPI.
    const form::TextMeasure& textMeasure() const;

private:
    std::unique_ptr<FrmRivlo> m_view;
};

// Creates the window, shows it and runs its message loop until it closes. `teamFolder` is where
// team files are saved and where the open dialog starts; `fileToOpen`, when given, opens once the
// window is on the screen, as Open does with that file chosen. Returns the program's exit code.
int runFrmRivlo(HINSTANCE instance, const std::filesystem::path& teamFolder,
                const std::optional<std::filesystem::path>& fileToOpen, int show);

// The folder that holds the running program.
std::filesystem::path programFolder();

} // namespace rivlo::ui::win32
