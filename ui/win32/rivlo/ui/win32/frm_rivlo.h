#pragma once

// frmRivlo drawn with the Windows API: a humble view over editing::WindowModel, like the Qt one.
// It creates every control from the window's description (ui/form), passes the user's edits
// into the model, reports each raw event (a button pressed, a roster line selected, an item
// chosen, the focus moved, a key typed) through the form's bindings, and then shows the whole
// model again. What only Windows knows stays here: which message is which key, when a control
// has really lost the focus to another control of the window, and how things are drawn at the
// monitor's DPI.

#include <filesystem>
#include <optional>
#include <windows.h>

namespace rivlo::ui::win32 {

// The window's class. Each control is numbered (its window's identifier) by its place in
// form::windowLayout(), counting from kFirstControlId, so that a tool looking at the window from
// outside finds a control by its name.
inline constexpr wchar_t kWindowClass[] = L"RivloFrmRivlo";
inline constexpr int kFirstControlId = 0x100;

// Creates the window, shows it and runs its message loop until it closes. `teamFolder` is where
// team files are saved and where the open dialog starts; `fileToOpen`, when given, opens once the
// window is on the screen, as Open does with that file chosen. Returns the program's exit code.
int runFrmRivlo(HINSTANCE instance, const std::filesystem::path& teamFolder,
                const std::optional<std::filesystem::path>& fileToOpen, int show);

// The folder that holds the running program.
std::filesystem::path programFolder();

} // namespace rivlo::ui::win32
