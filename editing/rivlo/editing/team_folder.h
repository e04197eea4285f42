#pragma once

// Where team files are saved and where the file-open dialog starts.
//
// A copy of the program that can write into its own folder (run from its build folder, or from a
// folder it was unpacked into) keeps its teams beside itself. An installed copy cannot, and uses
// the user's documents folder plus "Rivlo" instead, created by the first save. The user may also
// name the folder on the command line.

#include <filesystem>
#include <optional>
#include <string_view>

namespace rivlo::editing {

// The folder inside the user's documents folder that an installed copy saves into.
inline constexpr std::string_view kDocumentsSubfolder = "Rivlo";

struct TeamFolderChoice
{
    std::optional<std::filesystem::path> chosen; // named on the command line; wins over the rest
    std::filesystem::path programFolder;         // the folder that holds the program
    bool programFolderWritable = false;          // whether the program may create files there
    std::filesystem::path documentsFolder;       // the user's documents folder
};

// The folder team files go to: the chosen one when there is one, the program's folder when the
// program can write there, otherwise documentsFolder / "Rivlo".
std::filesystem::path teamFolder(const TeamFolderChoice& choice);

} // namespace rivlo::editing
