// How messages name a file or a folder: the whole path on the desktop, the file's own name in the
// browser, where the folders are the page's own and the user never sees them.

#include "rivlo/core/path_text.h"
#include "rivlo/core/team_file.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::core {
namespace {

namespace fs = std::filesystem;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

struct ShownCase
{
    const char* path; // UTF-8
    const char* shown;
};

#ifdef __EMSCRIPTEN__
constexpr bool kNameAlone = true;
const std::vector<ShownCase> kShown{
    {"/team/Tigri.DAT", "Tigri.DAT"},
    {"/team-open/\xC5\x81\xC3\xB3\x64\xC5\xBA.DAT", "\xC5\x81\xC3\xB3\x64\xC5\xBA.DAT"}, // Łódź.DAT
    {"/team/Tigri.DAT.bak", "Tigri.DAT.bak"},
    {"/team/picked/Tigri.DAT", "Tigri.DAT"},
    {"/team", "team"},
    {"/team/", "team"},
    {"/team//", "team"},
    {"Tigri.DAT", "Tigri.DAT"},
    {"/", "/"},
    {"", ""},
};
#else
constexpr bool kNameAlone = false;
const std::vector<ShownCase> kShown{
    {"/home/anna/Rivlo/Tigri.DAT", "/home/anna/Rivlo/Tigri.DAT"},
    {"/home/anna/\xC5\x81\xC3\xB3\x64\xC5\xBA/Tigri.DAT", "/home/anna/\xC5\x81\xC3\xB3\x64\xC5\xBA/Tigri.DAT"},
    {"Rivlo/Tigri.DAT", "Rivlo/Tigri.DAT"},
    {"./Tigri.DAT", "./Tigri.DAT"},
    {"/home/anna/Rivlo/", "/home/anna/Rivlo/"},
    {"Tigri.DAT", "Tigri.DAT"},
    {"/", "/"},
    {"", ""},
#ifdef _WIN32
    {"C:\\Squadre\\Tigri.DAT", "C:\\Squadre\\Tigri.DAT"},
    {"\\\\server\\squadre\\Tigri.DAT", "\\\\server\\squadre\\Tigri.DAT"},
#endif
};
#endif

TEST(ShownPath, NamesAPathAsThisBuildShowsIt)
{
    for (const ShownCase& c : kShown) {
        EXPECT_EQ(shownPath(pathFromUtf8(c.path)), c.shown) << c.path;
    }
}

// The messages of reading and saving quote the file, and the backup, as the user knows them.
TEST(ShownPath, MessagesAboutTeamFilesNameThemThatWay)
{
    TempDir dir;
    const fs::path file = dir / "Tigri.DAT";
    const fs::path backup = dir / "Tigri.DAT.bak";
    const std::string fileShown = kNameAlone ? "Tigri.DAT" : utf8FromPath(file);
    const std::string backupShown = kNameAlone ? "Tigri.DAT.bak" : utf8FromPath(backup);
    const std::string folderShown = kNameAlone ? "Nuova" : utf8FromPath(file / "Nuova");

    const auto missing = readTeamFile(dir / "Nessuno.DAT");
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().starts_with(
        "Impossibile aprire il file \"" +
        (kNameAlone ? std::string("Nessuno.DAT") : utf8FromPath(dir / "Nessuno.DAT")) + "\": "))
        << missing.error();

    writeBytes(file, "[data]\r\nintro=\r\n");
    fs::create_directory(backup); // a folder where the backup should go
    const auto saved = saveTeamFile(file, {"[data]", "intro=", "id=", "longname=Tigri", "shortname=TIG"});
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().starts_with("Impossibile salvare il file \"" + fileShown +
                                          "\": la copia di sicurezza \"" + backupShown + "\" non si può scrivere: "))
        << saved.error();

    const auto folder = createTeamFolder(file / "Nuova"); // a file in the folder's way
    ASSERT_FALSE(folder.ok());
    EXPECT_TRUE(folder.error().starts_with("Impossibile creare la cartella \"" + folderShown + "\": "))
        << folder.error();
}

} // namespace
} // namespace rivlo::core
