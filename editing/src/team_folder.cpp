/*
 * Picks the team folder by fixed precedence from the given values alone, without touching the
 * disk.
 */
#include "rivlo/editing/team_folder.h"

namespace rivlo::editing {

std::filesystem::path teamFolder(const TeamFolderChoice& choice)
{
    if (choice.chosen && !choice.chosen->empty()) {
        return *choice.chosen;
    }
    if (choice.programFolderWritable) {
        return choice.programFolder;
    }
    // As char8_t the bytes are taken as UTF-8, not in the platform's narrow encoding.
    const std::u8string subfolder(kDocumentsSubfolder.begin(), kDocumentsSubfolder.end());
    return choice.documentsFolder / std::filesystem::path(subfolder);
}

} // namespace rivlo::editing
