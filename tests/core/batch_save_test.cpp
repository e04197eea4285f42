// Saving many team files at once: everything checked before anything is written, every file
// whole, an earlier file kept as its backup, nothing left behind.

#include "rivlo/core/path_text.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"
#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifdef __linux__
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace rivlo::core {
namespace {

namespace fs = std::filesystem;
using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// Lines carry no line ends of their own, since saving adds them. The player line comes last and
// ends in the name, so a file mixed up with another shows at once when its bytes are compared.
std::vector<std::string> teamLines(const std::string& name)
{
    return {"[data]", "intro=", "id=n1", "longname=" + name, "shortname=TIG", "p1=0,0,0," + name};
}

// Spells out what teamLines() must become on disk: the same six lines, each ended by CR LF, the
// last one too. A change to one of the two functions needs the same change here or every
// comparison of bytes fails.
std::string teamBytes(const std::string& name)
{
    return "[data]\r\nintro=\r\nid=n1\r\nlongname=" + name + "\r\nshortname=TIG\r\np1=0,0,0," + name + "\r\n";
}

// Only builds the request and touches no disk. File i gets the name SquadraN.DAT with N = i, so
// the index a problem reports can be read straight off the file name.
std::vector<TeamFileSave> league(const fs::path& folder, int count)
{
    std::vector<TeamFileSave> files;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Squadra" + std::to_string(i);
        files.push_back({folder / (name + ".DAT"), teamLines(name)});
    }
    return files;
}

// Sorts because directory_iterator gives entries in no set order; without that, two lists of an
// unchanged folder could differ. Subfolders are listed as well as files.
std::vector<std::string> folderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(utf8FromPath(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BatchSave, WritesEveryFileWholeAndLeavesNothingElse)
{
    TempDir dir;
    const auto files = league(dir.path(), 40);
    const TeamFilesSaved saved = saveTeamFiles(files, ExistingTeamFile::Refuse);
    EXPECT_TRUE(saved.problems.empty());
    EXPECT_EQ(saved.saved, files.size());
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Squadra" + std::to_string(i);
        EXPECT_EQ(readBytes(dir / (name + ".DAT")), teamBytes(name));
    }
    // The 40 names were already read one by one, so the count alone is enough: a leftover
    // temporary or backup file would make it 41.
    EXPECT_EQ(folderNames(dir.path()).size(), files.size());
}

// One problem anywhere writes nothing, and every problem is told with its file.
TEST(BatchSave, AnyProblemFoundBeforehandWritesNothing)
{
    TempDir dir;
    writeBytes(dir / "Squadra1.DAT", "earlier");
    // A folder that bears the name of a file to be saved; it must be told as a folder, not as an
    // existing file.
    fs::create_directory(dir / "Squadra3.DAT");
    auto files = league(dir.path(), 5);
    // teamLines() gives six lines, so this one is the seventh, and the message checked below
    // begins with "La riga 7".
    files[4].lines.push_back("line\nbreak");
    // The same file as index 0 under another spelling of its path. Neither is on disk yet, so the
    // clash has to be found from the paths.
    files.push_back({dir / "." / "Squadra0.DAT", teamLines("Squadra0")});
    // Taken after the setup, so that it holds the earlier file and the folder and differs only if
    // the save adds or removes something.
    const std::vector<std::string> before = folderNames(dir.path());

    const TeamFilesSaved refused = saveTeamFiles(files, ExistingTeamFile::Refuse);
    EXPECT_EQ(refused.saved, 0U);
    // Stops the test here if the count is wrong, as the checks below index into the list. They
    // also fix its order, by file: 1, 3, 4, 5.
    ASSERT_EQ(refused.problems.size(), 4U);
    EXPECT_EQ(refused.problems[0].file, 1U);
    EXPECT_EQ(refused.problems[0].kind, TeamFileProblem::Exists);
    EXPECT_EQ(refused.problems[1].file, 3U);
    EXPECT_EQ(refused.problems[1].message, "Impossibile salvare il file " +
                                               quotedWhole(shownPath(dir / "Squadra3.DAT")) +
                                               ": è una cartella, non un file. Il file non è stato scritto.");
    EXPECT_EQ(refused.problems[2].file, 4U);
    EXPECT_EQ(refused.problems[2].message.find("La riga 7"), 0U) << refused.problems[2].message;
    EXPECT_EQ(refused.problems[3].file, 5U);
    EXPECT_EQ(refused.problems[3].kind, TeamFileProblem::SameFile);
    // The later of the two entries carries the problem, and this points back to the earlier one.
    EXPECT_EQ(refused.problems[3].other, 0U);
    EXPECT_EQ(folderNames(dir.path()), before);
    EXPECT_EQ(readBytes(dir / "Squadra1.DAT"), "earlier");
}

// The three files cover the cases: 0 exists without a backup, 1 does not exist, 2 exists and has
// an older backup.
TEST(BatchSave, ReplacesExistingFilesKeepingEachAsItsBackup)
{
    TempDir dir;
    writeBytes(dir / "Squadra0.DAT", "earlier 0");
    writeBytes(dir / "Squadra2.DAT", "earlier 2");
    writeBytes(dir / "Squadra2.DAT.bak", "older 2");
    const auto files = league(dir.path(), 3);
    const TeamFilesSaved saved = saveTeamFiles(files, ExistingTeamFile::ReplaceWithBackup);
    EXPECT_TRUE(saved.problems.empty());
    EXPECT_EQ(saved.saved, 3U);
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Squadra" + std::to_string(i);
        EXPECT_EQ(readBytes(dir / (name + ".DAT")), teamBytes(name));
    }
    EXPECT_EQ(readBytes(dir / "Squadra0.DAT.bak"), "earlier 0");
    // The older backup is overwritten: only one generation is kept.
    EXPECT_EQ(readBytes(dir / "Squadra2.DAT.bak"), "earlier 2");
    // Squadra1.DAT had nothing to back up, so no .bak may appear for it.
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"Squadra0.DAT", "Squadra0.DAT.bak", "Squadra1.DAT",
                                                                 "Squadra2.DAT", "Squadra2.DAT.bak"}));
    // A backup shares nothing with the file that replaced it.
    writeBytes(dir / "Squadra0.DAT", "changed");
    EXPECT_EQ(readBytes(dir / "Squadra0.DAT.bak"), "earlier 0");
}

#ifdef __linux__
// A file that cannot be written whole (here: past a file-size limit) fails the batch while the
// files are written: nothing is put in place, and no temporary file is left.
TEST(BatchSave, AFailureWhileWritingWritesNothing)
{
    TempDir dir;
    writeBytes(dir / "Squadra0.DAT", "earlier 0");
    auto files = league(dir.path(), 30);
    // Only file 17 passes the 1024-byte limit set below; the others stay well under it. With 17
    // files ahead of it, a save that put each one in place as it went would already have replaced
    // Squadra0.DAT.
    files[17].lines.push_back(std::string(4000, 'x'));
    const std::vector<std::string> before = folderNames(dir.path());
    // The limit holds for a whole process, so it is lowered in a child and the test runner keeps
    // its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
        // the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1024;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(77);
        }
        const TeamFilesSaved saved = saveTeamFiles(files, ExistingTeamFile::ReplaceWithBackup);
        const bool asExpected =
            saved.saved == 0 && saved.problems.size() == 1 && saved.problems[0].file == 17 &&
            saved.problems[0].message == "Impossibile salvare il file " + quotedWhole(shownPath(files[17].path)) +
                                             ": il file è troppo grande. Il file precedente, se c'era, è rimasto "
                                             "com'era.";
        // A failed EXPECT in the child would be recorded only in the child's copy of memory, so
        // the details go to stderr and the verdict to the exit code. Leaving by _exit runs no
        // destructors, such as that of the copied TempDir.
        if (!asExpected) {
            for (const auto& p : saved.problems) {
                std::fprintf(stderr, "%zu: %s\n", p.file, p.message.c_str());
            }
        }
        ::_exit(asExpected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code to read, so this comes before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no file-size limit here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Checked in the parent, as the folder on disk is shared with the child.
    EXPECT_EQ(folderNames(dir.path()), before);
    EXPECT_EQ(readBytes(dir / "Squadra0.DAT"), "earlier 0");
}
#endif

} // namespace
} // namespace rivlo::core
