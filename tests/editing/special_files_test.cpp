// The window's Open and Save where the file is not a plain file: a FIFO must not freeze the
// window, and a team file that is a symbolic link is saved through to its target.

#include "recording_port.h"
#include "team_fixture.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rivlo::editing {
namespace {

using namespace testing;
using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// Opening a FIFO would wait for a writer for ever; SIGALRM ends the test instead, failing it.
class HangGuard
{
public:
    HangGuard() { ::alarm(20); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

TEST(SpecialFiles, OpeningAFifoSaysWhatItIsAndLoadsNothing)
{
    rivlo::testing::TempDir program;
    RecordingPort port{program.path()};
    WindowModel model;
    ASSERT_EQ(::mkfifo((program / "Tubo.DAT").c_str(), 0644), 0);
    port.fileToOpen = program / "Tubo.DAT";
    {
        HangGuard guard;
        openThroughDialog(model, port);
    }
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[2], warning("Impossibile leggere il file \"" + (program / "Tubo.DAT").string() +
                                "\": non è un file normale ma una pipe con nome (FIFO)"));
    EXPECT_TRUE(model.listDat.empty());
}

TEST(SpecialFiles, SavingATeamFileThatIsALinkWritesItsTargetAndKeepsTheLink)
{
    rivlo::testing::TempDir program;
    rivlo::testing::TempDir elsewhere;
    rivlo::testing::writeBytes(elsewhere / "Tigri.DAT", "earlier\r\n");
    fs::create_symlink(elsewhere / "Tigri.DAT", program / "Tigri.DAT");
    RecordingPort port{program.path()};
    WindowModel model;
    model.txtSquadra = "Tigri";
    model.listDat = teamLines(23);
    cmdSave_Click(model, port);

    EXPECT_EQ(port.take(), Calls{fileCreated(program / "Tigri.DAT")}) << "the link's path, where the rule saves";
    EXPECT_TRUE(fs::is_symlink(program / "Tigri.DAT"));
    EXPECT_EQ(rivlo::testing::readBytes(elsewhere / "Tigri.DAT"), *core::encodeTeamFile(model.listDat));
}

TEST(SpecialFiles, SavingOverALinkToNothingSaysSoAndWritesNothing)
{
    rivlo::testing::TempDir program;
    fs::create_symlink(program / "Altrove.DAT", program / "Tigri.DAT");
    RecordingPort port{program.path()};
    WindowModel model;
    model.txtSquadra = "Tigri";
    model.listDat = teamLines(23);
    cmdSave_Click(model, port);

    EXPECT_EQ(port.take(), Calls{warning("Impossibile salvare il file \"" + (program / "Tigri.DAT").string() +
                                         "\": è un collegamento simbolico a \"" + (program / "Altrove.DAT").string() +
                                         "\", che non esiste. Il file non è stato scritto.")});
    EXPECT_TRUE(fs::is_symlink(program / "Tigri.DAT"));
    EXPECT_FALSE(fs::exists(program / "Altrove.DAT"));
}

} // namespace
} // namespace rivlo::editing
