#pragma once

// Where team files are saved and where the file-open dialog starts.
//
// A copy of the program that can write into its own folder (run from its build folder, or from a
// folder it was unpacked into) keeps its teams beside itself. An installed copy uses the user's
// documents folder plus "Rivlo" instead, created by the first save: one in a system folder cannot
// write beside itself, and one installed into a folder of the user's (the Windows installer puts
// it in %LOCALAPPDATA%\Programs\Rivlo) finds the installer's marker file beside itself, so that
// team files never mix with the program's own. The user may also name the folder on the command
// line.

#include <filesystem>
#include <optional>
#include <string_view>

namespace rivlo::editing {

// The folder inside the user's documents folder that an installed copy saves into.
inline constexpr std::string_view kDocumentsSubfolder = "Rivlo";

// The file the installer puts beside the program to mark an installed copy. A file, not a setting
// of the user's: it marks that one copy, goes with it when its folder moves, and leaves a copy
// unpacked elsewhere on the same machine saving beside itself.
inline constexpr std::string_view kInstalledMarker = "rivlo-installato.txt";

struct TeamFolderChoice
{
    std::optional<std::filesystem::path> chosen; // named on the command line; wins over the rest
    std::filesystem::path programFolder;         // the folder that holds the program
    bool programFolderWritable = false;          // whether the program may create files there
    std::filesystem::path documentsFolder;       // the user's documents folder
};

// The folder team files go to: the chosen one when there is one, the program's folder when the
// program can write there and no installer's marker lies in it, otherwise documentsFolder / "Rivlo".
std::filesystem::path teamFolder(const TeamFolderChoice& choice);

// Where the file-open dialog starts for `teamFolder`: where Save writes, or, while that folder is
// not there yet (an installed copy before its first save), the nearest folder above it that is,
// the one the first save creates it in (the documents folder). A dialog given a folder that does
// not exist starts somewhere else entirely (the program's own folder, on Windows).
std::filesystem::path openingFolder(const std::filesystem::path& teamFolder);

// Whether the installer's marker file lies in `programFolder`.
bool isInstalledCopy(const std::filesystem::path& programFolder);

} // namespace rivlo::editing
