#include "rivlo/ui/win32/folders.h"

#include <string>
#include <windows.h>
// After windows.h: the shell's headers need its macros.
#include <shlobj.h>

namespace rivlo::ui::win32 {

bool canCreateFilesIn(const std::filesystem::path& folder)
{
    // A name no team file has; the file is gone as soon as its handle closes, whatever happens.
    const std::wstring probe = (folder / (L"~rivlo-" + std::to_wstring(GetCurrentProcessId()) + L".tmp")).wstring();
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

std::filesystem::path documentsFolder()
{
    std::filesystem::path folder;
    PWSTR path = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path)) && path != nullptr) {
        folder = path;
    }
    CoTaskMemFree(path);
    if (folder.empty()) {
        PWSTR profile = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DEFAULT, nullptr, &profile)) &&
            profile != nullptr) {
            folder = profile;
        }
        CoTaskMemFree(profile);
    }
    return folder;
}

} // namespace rivlo::ui::win32
