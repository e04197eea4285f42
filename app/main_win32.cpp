// rivlo.exe: builds WE2K2 team files. One window; the program ends when it closes.
//
// rivlo.exe [--cartella CARTELLA] [FILE.DAT]: the folder team files go to, and a team file to
// open at start. --help and --version answer in a message box without opening the window.

#include "rivlo/app/command_line.h"
#include "rivlo/app/help.h"
#include "rivlo/core/console.h"
#include "rivlo/core/path_text.h"
#include "rivlo/editing/team_folder.h"
#include "rivlo/ui/win32/folders.h"
#include "rivlo/ui/win32/frm_rivlo.h"
#include "rivlo/version.h"

#include <filesystem>
#include <optional>
#include <shellapi.h>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

constexpr int kExitUsage = 2;

const std::wstring kUsage = L"Uso: rivlo [--cartella CARTELLA] [FILE.DAT]";

void tell(const std::wstring& text, UINT icon)
{
    MessageBoxW(nullptr, text.c_str(), L"Rivlo", MB_OK | icon);
}

int usageError(const std::wstring& message)
{
    tell(message + L"\n\n" + kUsage, MB_ICONERROR);
    return kExitUsage;
}

std::wstring wide(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
}

std::wstring helpText(const std::filesystem::path& folder)
{
    std::wstring text = wide(rivlo::app::helpText(
        {rivlo::core::utf8FromPath(folder), rivlo::app::Spelling::Windows, rivlo::app::HelpLayout::Paragraphs}));
    // The box ends with its last line.
    while (!text.empty() && text.back() == L'\n') {
        text.pop_back();
    }
    return text;
}

// A path named on the command line, made absolute against the folder the program started in.
std::filesystem::path absoluteOf(const std::string& utf8)
{
    const std::filesystem::path path = rivlo::core::pathFromUtf8(utf8);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int show)
{
    namespace win32 = rivlo::ui::win32;
    // The words of the wide command line, in UTF-8.
    const std::vector<std::string> words = rivlo::core::console::arguments(0, nullptr);
    const auto commandLine = rivlo::app::readCommandLine(words, rivlo::app::Spelling::Windows);
    if (!commandLine) {
        return usageError(rivlo::core::pathFromUtf8(commandLine.error()).wstring());
    }

    // Where team files go: --cartella when given; the program's folder when the program can
    // write there and the installer's marker is not beside it; otherwise the documents folder plus
    // "Rivlo", as for a copy under Program Files or one the installer put in place.
    rivlo::editing::TeamFolderChoice choice;
    if (commandLine->folder) {
        choice.chosen = absoluteOf(*commandLine->folder);
    }
    choice.programFolder = win32::programFolder();
    choice.programFolderWritable = win32::canCreateFilesIn(choice.programFolder);
    choice.documentsFolder = win32::documentsFolder();
    const std::filesystem::path folder = rivlo::editing::teamFolder(choice);

    if (commandLine->help) {
        tell(helpText(folder), MB_ICONINFORMATION);
        return 0;
    }
    if (commandLine->version) {
        tell(L"rivlo " + std::filesystem::path(std::string(rivlo::kVersion)).wstring(), MB_ICONINFORMATION);
        return 0;
    }

    std::optional<std::filesystem::path> fileToOpen;
    if (commandLine->file) {
        fileToOpen = absoluteOf(*commandLine->file);
    }
    return win32::runFrmRivlo(instance, folder, fileToOpen, show);
}
