#pragma once

// What the Windows program needs to know to choose where team files go (see
// editing/team_folder.h): whether it may create files in a folder, and the user's documents folder.

#include <filesystem>

namespace rivlo::ui::win32 {

// Whether the program may create a file in `folder` now: a scratch file is created there and
// deleted at once. A copy under Program Files run as a normal user may not.
bool canCreateFilesIn(const std::filesystem::path& folder);

// The user's documents folder; the profile folder when Windows names none.
std::filesystem::path documentsFolder();

} // namespace rivlo::ui::win32
