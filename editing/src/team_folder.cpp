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
    const std::u8string subfolder(kDocumentsSubfolder.begin(), kDocumentsSubfolder.end());
    return choice.documentsFolder / std::filesystem::path(subfolder);
}

bool isInstalledCopy(const std::filesystem::path& programFolder)
{
    if (programFolder.empty()) {
        return false;
    }
    const std::u8string marker(kInstalledMarker.begin(), kInstalledMarker.end());
    std::error_code error;
    return std::filesystem::is_regular_file(programFolder / std::filesystem::path(marker), error);
}

} // namespace rivlo::editing
