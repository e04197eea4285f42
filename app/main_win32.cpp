// rivlo.exe: builds WE2K2 team files. One window; the program ends when it closes.
//
// rivlo.exe [--cartella CARTELLA] [FILE.DAT]: the folder team files go to, and a team file to
// open at start. --help and --version answer in a message box without opening the window.

#include "rivlo/editing/team_folder.h"
#include "rivlo/ui/form/key_help.h"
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

// The roster's keys and the dropping of a file, one key a line.
std::wstring rosterKeysHelp()
{
    namespace form = rivlo::ui::form;
    std::wstring text = wide(form::kRosterKeysTitle) + L":\n";
    for (const form::KeyHelp& key : form::kRosterKeys) {
        text += wide(key.keys) + L": " + wide(key.what) + L".\n";
    }
    return text + wide(form::kRosterKeysWhere) + L"\n\n" + wide(form::kDropHelp);
}

std::wstring helpText(const std::filesystem::path& rivloInDocuments)
{
    return kUsage +
           L"\n\n"
           L"FILE.DAT: apre questo file di squadra all'avvio, come \"Apri File\".\n"
           L"--cartella CARTELLA (o --folder CARTELLA): salva i file di squadra in CARTELLA, "
           L"creata al primo salvataggio; anche \"Apri File\" parte da lì.\n\n"
           L"Dove vanno i file di squadra: nella cartella di rivlo.exe, quando il programma può "
           L"scriverci; altrimenti (per esempio sotto \"Programmi\") nella cartella Rivlo dentro i "
           L"documenti dell'utente, creata al primo salvataggio: " +
           rivloInDocuments.wstring() + L"\n\n" + rosterKeysHelp();
}

std::vector<std::wstring> commandLine()
{
    std::vector<std::wstring> arguments;
    int count = 0;
    if (LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count); words != nullptr) {
        arguments.assign(words, words + count);
        LocalFree(words);
    }
    return arguments;
}

// A path named on the command line, made absolute against the folder the program started in.
std::filesystem::path absoluteOf(const std::wstring& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    return error ? std::filesystem::path(path) : absolute;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int show)
{
    namespace win32 = rivlo::ui::win32;
    const std::vector<std::wstring> arguments = commandLine();

    std::optional<std::wstring> chosenFolder;
    std::vector<std::wstring> files;
    bool help = false;
    bool version = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        std::optional<std::wstring> folder;
        if (argument == L"--cartella" || argument == L"--folder") {
            if (i + 1 == arguments.size()) {
                return usageError(L"manca il valore dell'opzione --cartella");
            }
            folder = arguments[++i];
        } else if (argument.starts_with(L"--cartella=")) {
            folder = argument.substr(std::wstring_view(L"--cartella=").size());
        } else if (argument.starts_with(L"--folder=")) {
            folder = argument.substr(std::wstring_view(L"--folder=").size());
        } else if (argument == L"-h" || argument == L"--help" || argument == L"/?") {
            help = true;
            continue;
        } else if (argument == L"-v" || argument == L"--version") {
            version = true;
            continue;
        } else if (argument.size() > 1 && argument.front() == L'-') {
            return usageError(L"opzione sconosciuta \"" + argument + L"\"");
        } else {
            files.push_back(argument);
            continue;
        }
        if (chosenFolder) {
            return usageError(L"l'opzione --cartella è data due volte");
        }
        if (folder->empty()) {
            return usageError(L"manca il valore dell'opzione --cartella");
        }
        chosenFolder = std::move(folder);
    }

    const std::filesystem::path documents = win32::documentsFolder();
    const std::filesystem::path rivloInDocuments = documents / std::string(rivlo::editing::kDocumentsSubfolder);
    if (help) {
        tell(helpText(rivloInDocuments), MB_ICONINFORMATION);
        return 0;
    }
    if (version) {
        tell(L"rivlo " + std::filesystem::path(std::string(rivlo::kVersion)).wstring(), MB_ICONINFORMATION);
        return 0;
    }
    if (files.size() > 1) {
        return usageError(L"indica un solo file di squadra");
    }

    // Where team files go: --cartella when given; the program's folder when the program can
    // write there; otherwise the documents folder plus "Rivlo", as for a copy under Program Files.
    rivlo::editing::TeamFolderChoice choice;
    if (chosenFolder) {
        choice.chosen = absoluteOf(*chosenFolder);
    }
    choice.programFolder = win32::programFolder();
    choice.programFolderWritable = win32::canCreateFilesIn(choice.programFolder);
    choice.documentsFolder = documents;

    std::optional<std::filesystem::path> fileToOpen;
    if (!files.empty()) {
        fileToOpen = absoluteOf(files.front());
    }
    return win32::runFrmRivlo(instance, rivlo::editing::teamFolder(choice), fileToOpen, show);
}
