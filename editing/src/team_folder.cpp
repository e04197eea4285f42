/*
 * Settles where teams are kept: a chosen folder first, then a writable program folder without the
 * install marker, else a documents subfolder; also finds the nearest existing folder to open.
 */
#include "rivlo/editing/team_folder.h"

namespace rivlo::editing {

std::filesystem::path teamFolder(const TeamFolderChoice& choice)
{
    if (choice.chosen && !choice.chosen->empty()) {
        return *choice.chosen;
    }
    if (choice.programFolderWritable && !isInstalledCopy(choice.programFolder)) {
        return choice.programFolder;
    }
    // As char8_t the name is taken as UTF-8 on every platform, not in the Windows code page.
    const std::u8string subfolder(kDocumentsSubfolder.begin(), kDocumentsSubfolder.end());
    return choice.documentsFolder / std::filesystem::path(subfolder);
}

std::filesystem::path openingFolder(const std::filesystem::path& teamFolder)
{
    for (std::filesystem::path folder = teamFolder; !folder.empty(); folder = folder.parent_path()) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) {
            return folder;
        }
        // A root such as "/" is its own parent, so a missing drive would loop forever.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return teamFolder;
}

bool isInstalledCopy(const std::filesystem::path& programFolder)
{
    // An empty path would look for the marker in the current directory.
    if (programFolder.empty()) {
        return false;
    }
    const std::u8string marker(kInstalledMarker.begin(), kInstalledMarker.end());
    std::error_code error;
    return std::filesystem::is_regular_file(programFolder / std::filesystem::path(marker), error);
}

} // namespace rivlo::editing
