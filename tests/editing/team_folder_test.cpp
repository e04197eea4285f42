// Where team files go (the folder rule and the save that creates the folder), and opening a file
// named on the command line, which must behave exactly as Open with that file chosen.

#include "rivlo/core/path_text.h"
#include "rivlo/editing/team_folder.h"
#include "team_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace rivlo::editing {
namespace {

using namespace testing;
using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// --- The folder rule ------------------------------------------------------------------------

TEST(TeamFolder, ChosenThenProgramFolderWhenWritableThenDocumentsRivlo)
{
    struct Case
    {
        std::optional<fs::path> chosen;
        bool writable;
        fs::path expected;
    };
    const fs::path program = "/opt/rivlo";
    const fs::path documents = "/home/anna/Documenti";
    for (const auto& c : {
             Case{std::nullopt, true, program},                     // a build or unpacked folder
             Case{std::nullopt, false, documents / "Rivlo"},        // an installed copy
             Case{fs::path("/srv/squadre"), false, "/srv/squadre"}, // --cartella
             Case{fs::path("/srv/squadre"), true, "/srv/squadre"},  // --cartella wins over both
             Case{fs::path(), false, documents / "Rivlo"},          // an empty choice is none
         }) {
        EXPECT_EQ(teamFolder({c.chosen, program, c.writable, documents}), c.expected)
            << (c.chosen ? c.chosen->string() : "-") << " " << c.writable;
    }
}

// The Windows installer's marker beside the program makes a writable folder an installed copy's:
// its teams go to the documents folder, while an unpacked copy (no marker) keeps them beside itself.
TEST(TeamFolder, TheInstallersMarkerBesideTheProgramSendsTeamsToDocumentsRivlo)
{
    struct Case
    {
        const char* name;
        bool marker;
        std::optional<fs::path> chosen;
        bool inDocuments; // otherwise beside the program, or the chosen folder
    };
    for (const auto& c : {
             Case{"unpacked from the zip", false, std::nullopt, false},
             Case{"installed", true, std::nullopt, true},
             Case{"installed, with --cartella", true, fs::path("/srv/squadre"), false},
         }) {
        SCOPED_TRACE(c.name);
        rivlo::testing::TempDir program;
        rivlo::testing::writeBytes(program / "rivlo.exe", "MZ");
        if (c.marker) {
            rivlo::testing::writeBytes(program / "rivlo-installato.txt", "installato\r\n");
        }
        const fs::path documents = program / "Documenti";
        const fs::path folder = teamFolder({c.chosen, program.path(), true, documents});
        EXPECT_EQ(folder, c.inDocuments ? documents / "Rivlo" : c.chosen.value_or(program.path()));
        EXPECT_EQ(isInstalledCopy(program.path()), c.marker);
    }
    // A folder of that name is no marker.
    rivlo::testing::TempDir program;
    fs::create_directory(program / "rivlo-installato.txt");
    EXPECT_EQ(teamFolder({std::nullopt, program.path(), true, program / "Documenti"}), program.path());
}

// --- Saving into a folder that is not there yet -----------------------------------------------

TEST(SaveIntoTeamFolder, CreatesTheMissingFolderOnTheFirstSave)
{
    rivlo::testing::TempDir home;
    const fs::path folder = home / "Documenti" / "Rivlo"; // neither exists yet
    RecordingPort port{folder};
    WindowModel model;
    typeTeam(model, port, 23);
    port.take();
    cmdSave_Click(model, port);
    EXPECT_EQ(port.take(), Calls{fileCreated(folder / "Tigri.DAT")});
    EXPECT_EQ(rivlo::testing::readBytes(folder / "Tigri.DAT"), core::encodeTeamFile(teamLines(23)).value());
}

// A folder that cannot be made is named with the reason; nothing is written, success is not said.
TEST(SaveIntoTeamFolder, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    struct Case
    {
        const char* name;
        bool needsNonRoot;
        const char* reason;
    };
    for (const auto& c : {Case{"a file in the way", false, "c'è un file che non è una cartella"},
                          Case{"documents folder not writable", true, "permesso negato"}}) {
        SCOPED_TRACE(c.name);
#ifdef _WIN32
        // A folder's read-only attribute does not keep new entries out of it.
        const bool permissionsHold = false;
#else
        const bool permissionsHold = ::geteuid() != 0; // root may write anywhere
#endif
        if (c.needsNonRoot && !permissionsHold) {
            continue;
        }
        rivlo::testing::TempDir home;
        const fs::path documents = home / "Documenti";
        if (c.needsNonRoot) {
            fs::create_directory(documents);
            fs::permissions(documents, fs::perms::owner_read | fs::perms::owner_exec);
        } else {
            rivlo::testing::writeBytes(documents, "not a folder");
        }
        const fs::path folder = documents / "Rivlo";
        RecordingPort port{folder};
        WindowModel model;
        typeTeam(model, port, 23);
        port.take();
        cmdSave_Click(model, port);
        EXPECT_EQ(port.take(),
                  Calls{warning("Impossibile creare la cartella \"" + core::shownPath(folder) + "\": " +
                                (c.needsNonRoot ? std::string(c.reason)
                                                : "al suo posto, o sul percorso, " + std::string(c.reason)) +
                                ". Il file non è stato scritto.")});
        EXPECT_FALSE(fs::exists(folder));
        fs::permissions(documents, fs::perms::owner_all, fs::perm_options::add);
    }
}

// --- Opening a file named on the command line -------------------------------------------------

// Every kind of file Open meets, opened both ways over a window that holds a team: the same
// messages and focus moves, in the same order, and the same window afterwards.
TEST(OpenTeamFile, DoesExactlyWhatOpenDoesWithThatFileChosen)
{
    struct Case
    {
        const char* name;
        std::string bytes; // empty: the file does not exist
    };
    const auto teamBytes = [](std::size_t players) { return core::encodeTeamFile(teamLines(players)).value(); };
    const std::vector<Case> cases{
        {"22 players", teamBytes(22)},
        {"23 players", teamBytes(23)},
        {"5 players", teamBytes(5)},
        {"missing", ""},
        {"three lines", "[data]\r\nintro=\r\nid=n\r\n"},
        {"binary", std::string("\x01\x02\x03\x00", 4)},
        {"short header line", "[data]\r\nintro=\r\nid\r\nlongname=\r\nshortname=\r\n"},
        {"unreadable player lines",
         [] {
             std::string bytes = "[data]\r\nintro=\r\nid=n\r\nlongname=T\r\nshortname=\r\n";
             for (int k = 1; k <= 23; ++k) {
                 bytes += "p" + std::to_string(k) + "=x,y,z,Nome\r\n";
             }
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rivlo::testing::TempDir program;
        const fs::path file = program / "Squadra.DAT";
        if (!c.bytes.empty()) {
            rivlo::testing::writeBytes(file, c.bytes);
        }

        WindowModel throughDialog;
        RecordingPort dialogPort{program.path()};
        typeTeam(throughDialog, dialogPort, 3);
        WindowModel named = throughDialog;
        RecordingPort namedPort{program.path()};

        dialogPort.take();
        dialogPort.fileToOpen = file;
        openThroughDialog(throughDialog, dialogPort);
        Calls expected = dialogPort.take();
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected.front(), "open: " + program.path().string() + " *.DAT");
        expected.erase(expected.begin()); // the dialog is what the named file replaces

        openTeamFile(named, namedPort, file);
        EXPECT_EQ(namedPort.take(), expected);
        EXPECT_EQ(named, throughDialog);
    }
}

TEST(OpenTeamFile, LoadsATeamOf22ReadyForThe23rd)
{
    rivlo::testing::TempDir program;
    rivlo::testing::writeBytes(program / "Tigri.DAT", core::encodeTeamFile(teamLines(22)).value());
    WindowModel model;
    RecordingPort port{program.path()};
    openTeamFile(model, port, program / "Tigri.DAT");
    EXPECT_EQ(model.listDat, teamLines(22));
    EXPECT_EQ(model.txtSquadra, "Tigri");
    EXPECT_TRUE(model.AdvancePending);
    EXPECT_EQ(port.take(), (Calls{focus(Control::txtName), message(kMsgTeamOf22)}));
}

} // namespace
} // namespace rivlo::editing
