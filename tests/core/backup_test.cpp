// A save over an existing file keeps the earlier version beside it as .bak and reads the new file
// back: the bytes on disk of both, a backup that cannot be written, the comparison.

#include "rivlo/core/path_text.h"
#include "rivlo/core/team_file.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace rivlo::core {
namespace {

namespace fs = std::filesystem;
using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

const std::vector<std::string> kFirst{"[data]", "intro=", "id=n1", "longname=Tigri", "shortname=TIG"};
// The è tells the two encodings apart: UTF-8 text in the lines handed to a save, the single byte
// E8 in the file, as kSecondBytes spells out.
const std::vector<std::string> kSecond{"[data]", "intro=Pelè", "id=n2", "longname=Tigri", "shortname=TIG"};
// Each line ends in \r\n, the last one too.
constexpr std::string_view kFirstBytes = "[data]\r\nintro=\r\nid=n1\r\nlongname=Tigri\r\nshortname=TIG\r\n";
constexpr std::string_view kSecondBytes = "[data]\r\nintro=Pel\xE8\r\nid=n2\r\nlongname=Tigri\r\nshortname=TIG\r\n";

// The names are sorted because directory_iterator promises no order. Comparing the whole list, and
// not just asking for one file, also catches a backup or a temporary file that should not be
// there.
std::vector<std::string> folderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(utf8FromPath(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Backup, ANewFileGetsNoBackup)
{
    TempDir dir;
    ASSERT_TRUE(saveTeamFile(dir / "Tigri.DAT", kFirst).ok());
    EXPECT_EQ(readBytes(dir / "Tigri.DAT"), kFirstBytes);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"Tigri.DAT"});
}

TEST(Backup, EachSaveKeepsTheFileItReplacesAndOnlyThatOne)
{
    TempDir dir;
    const fs::path path = dir / "Tigri.DAT";
    // These bytes are no team file and end in a bare '\n', so the check on the backup shows that
    // the earlier file is kept byte for byte and not read and written anew as a team.
    writeBytes(path, "earlier bytes, not a team file\n");
    ASSERT_TRUE(saveTeamFile(path, kFirst).ok());
    EXPECT_EQ(readBytes(path), kFirstBytes);
    EXPECT_EQ(readBytes(dir / "Tigri.DAT.bak"), "earlier bytes, not a team file\n");

    // The second save has to move the first save's bytes into the backup, over the ones that were
    // there.
    ASSERT_TRUE(saveTeamFile(path, kSecond).ok());
    EXPECT_EQ(readBytes(path), kSecondBytes);
    EXPECT_EQ(readBytes(dir / "Tigri.DAT.bak"), kFirstBytes) << "one level: the older backup is replaced";
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"Tigri.DAT", "Tigri.DAT.bak"}));
}

TEST(Backup, WriteTeamFileAloneKeepsNoBackup)
{
    TempDir dir;
    writeBytes(dir / "Tigri.DAT", "earlier");
    // The backup belongs to saveTeamFile; a caller of writeTeamFile replaces the earlier content
    // without a copy.
    ASSERT_TRUE(writeTeamFile(dir / "Tigri.DAT", kFirst).ok());
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"Tigri.DAT"});
}

// A folder where the backup should go: its rename fails on every system, and as root too.
TEST(Backup, ABackupThatCannotBeWrittenRefusesTheSaveAndKeepsTheEarlierFile)
{
    TempDir dir;
    const fs::path path = dir / "Tigri.DAT";
    writeBytes(path, "earlier");
    // The folder takes the very name the backup needs.
    fs::create_directory(dir / "Tigri.DAT.bak");
    const auto saved = saveTeamFile(path, kFirst);
    ASSERT_FALSE(saved.ok());
    // The reason between this start and the fixed ending comes from the system and differs from
    // one to another, so the test checks both ends and, by the length, that something stands
    // between them.
    const std::string start = "Impossibile salvare il file \"" + shownPath(path) + "\": la copia di sicurezza \"" +
                              shownPath(dir / "Tigri.DAT.bak") + "\" non si può scrivere: ";
    EXPECT_TRUE(saved.error().starts_with(start)) << saved.error();
    EXPECT_TRUE(saved.error().ends_with(". Il file precedente è rimasto com'era.")) << saved.error();
    EXPECT_GT(saved.error().size(), start.size() + std::string_view(". Il file precedente è rimasto com'era.").size())
        << "the reason is named";
    // The backup comes before the new content, so when it fails the team file has not been
    // touched.
    EXPECT_EQ(readBytes(path), "earlier");
    EXPECT_TRUE(fs::is_directory(dir / "Tigri.DAT.bak"));
    // An empty folder shows that the copy was not moved inside it under some other name.
    EXPECT_TRUE(fs::is_empty(dir / "Tigri.DAT.bak"));
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"Tigri.DAT", "Tigri.DAT.bak"})) << "no temporary left";
}

TEST(Backup, ALineTheFileCannotHoldRefusesTheSaveBeforeAnyBackup)
{
    TempDir dir;
    writeBytes(dir / "Tigri.DAT", "earlier");
    // The character ☺ has no single byte in the file's encoding. The refusal has to come before
    // the backup step: the list below would otherwise hold a .bak or a temporary file although
    // nothing was saved.
    ASSERT_FALSE(saveTeamFile(dir / "Tigri.DAT", {"intro=☺"}).ok());
    EXPECT_EQ(readBytes(dir / "Tigri.DAT"), "earlier");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"Tigri.DAT"});
}

#ifdef _WIN32
// Another program holds the file open, as an editor or the game may, without letting others in.
class HeldWithoutSharing
{
public:
    // The third argument, 0, is the share mode: while this handle is open, other attempts to open
    // the file for reading, writing or deleting fail with a sharing violation.
    explicit HeldWithoutSharing(const fs::path& path)
        : m_handle(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    // Closing the handle lets the others in again; a handle that was never opened must not be
    // closed.
    ~HeldWithoutSharing()
    {
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
    }
    // A copy would hold the same handle and close it a second time, so the class cannot be copied.
    HeldWithoutSharing(const HeldWithoutSharing&) = delete;
    HeldWithoutSharing& operator=(const HeldWithoutSharing&) = delete;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE and not with a null handle. The test
    // asks this first, since a file that is not really held would make the save succeed for the
    // wrong reason.
    bool held() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};
#endif

// What a save must not replace is found before anything is written: a save over a read-only team
// file (on Linux chmod 0444, which holds for root too), one whose backup is read-only or, on
// Windows, one another program holds fails with the same message on every system and leaves the
// file and its backup from an earlier save exactly as they were.
TEST(Backup, AFileTheUserProtectedOrAnotherProgramHoldsLeavesTheFileAndItsBackupAsTheyWere)
{
    struct Case
    {
        const char* what;
        const char* blocked; // "Tigri.DAT" or "Tigri.DAT.bak"
        // False is used by the Windows cases alone, as the branch that holds the file exists just
        // there.
        bool readOnly;       // or held by another program
        const char* message; // "FILE" and "BAK" stand for the paths
    };
    std::vector<Case> cases{
        {"read-only file", "Tigri.DAT", true,
         "Impossibile salvare il file \"FILE\": il file è di sola lettura. Il file precedente è rimasto com'era."},
        {"read-only backup", "Tigri.DAT.bak", true,
         "Impossibile salvare il file \"FILE\": la copia di sicurezza \"BAK\" non si può scrivere: il file è di sola "
         "lettura. Il file precedente è rimasto com'era."},
    };
#ifdef _WIN32
    // Held without sharing, the file cannot even be read for its backup.
    cases.push_back({"file held by another program", "Tigri.DAT", false,
                     "Impossibile salvare il file \"FILE\": il file precedente non si può leggere per farne la copia "
                     "di sicurezza: il file è in uso da un altro programma. Il file precedente è rimasto com'era."});
    // Here the team file itself can be read, so the message is about writing the backup and not
    // about reading the earlier file.
    cases.push_back({"backup held by another program", "Tigri.DAT.bak", false,
                     "Impossibile salvare il file \"FILE\": la copia di sicurezza \"BAK\" non si può scrivere: il "
                     "file è in uso da un altro programma. Il file precedente è rimasto com'era."});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that neither the files nor their permissions carry over to
        // the next one.
        TempDir dir;
        const fs::path path = dir / "Tigri.DAT";
        const fs::path backup = dir / "Tigri.DAT.bak";
        writeBytes(path, kFirstBytes);
        writeBytes(backup, "older backup");
        const fs::path blocked = dir / c.blocked;
        // Kept so that the file gets back exactly the permissions it had.
        const auto before = fs::status(blocked).permissions();
#ifdef _WIN32
        // Declared after dir, so it is destroyed first: if a check ends the test early, the file
        // is let go before the folder's own clean-up. It is optional because the read-only cases
        // hold nothing.
        std::optional<HeldWithoutSharing> holder;
#endif
        if (c.readOnly) {
            // Takes the write bits from owner, group and others and leaves the remaining ones as
            // they are.
            fs::permissions(blocked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        } else {
#ifdef _WIN32
            // Built in place, as the class can be neither copied nor moved.
            holder.emplace(blocked);
            ASSERT_TRUE(holder->held());
#endif
        }
        const auto saved = saveTeamFile(path, kSecond);
#ifdef _WIN32
        // Must come before the bytes are read below: this process, too, cannot open the file a
        // second time while the handle is held.
        holder.reset();
#endif
        // Put back before the first check that can leave the test, because Windows does not delete
        // a read-only file and the folder could then stay behind.
        fs::permissions(blocked, before);

        ASSERT_FALSE(saved.ok());
        std::string expected = c.message;
        // The search tells capitals from small letters, so the "file" in the sentence stays and
        // the placeholder is what gets replaced.
        expected.replace(expected.find("FILE"), 4, shownPath(path));
        // Some messages do not name the backup; replacing at npos would throw std::out_of_range.
        if (const auto at = expected.find("BAK"); at != std::string::npos) {
            expected.replace(at, 3, shownPath(backup));
        }
        // The whole message is compared, since its wording is meant to be the same on each system,
        // unlike the one for a folder in the backup's place.
        EXPECT_EQ(saved.error(), expected);
        EXPECT_EQ(readBytes(path), kFirstBytes);
        EXPECT_EQ(readBytes(backup), "older backup");
        EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"Tigri.DAT", "Tigri.DAT.bak"}));
    }
}

struct ReadBackCase
{
    const char* what;
    // What the file holds and what it was meant to hold are given apart, so a case can stage a
    // difference that a successful save would not leave.
    std::string_view onDisk;
    std::string_view meant;
    // The words expected between the brackets of the message.
    const char* difference; // empty when the file is as meant
};

class ReadBack : public ::testing::TestWithParam<ReadBackCase>
{
};

TEST_P(ReadBack, SaysWhereTheFileDiffersAndWhereTheEarlierVersionIs)
{
    TempDir dir;
    const fs::path path = dir / "Tigri.DAT";
    // Written directly and not through a save, so the content can differ from what was meant.
    writeBytes(path, GetParam().onDisk);
    // No file is created at this path: the message is expected to name the backup from the path it
    // is given.
    const fs::path backup = dir / "Tigri.DAT.bak";
    const auto verified = verifyWrittenFile(path, GetParam().meant, &backup);
    if (std::string_view(GetParam().difference).empty()) {
        EXPECT_TRUE(verified.ok()) << verified.error();
        return;
    }
    ASSERT_FALSE(verified.ok());
    EXPECT_EQ(verified.error(),
              "Il file \"" + shownPath(path) + "\" è stato scritto, ma non è uguale a quello che si voleva salvare (" +
                  GetParam().difference + "). La versione precedente è in \"" + shownPath(backup) + "\".");
    // Without a backup path the message ends at the closing bracket, with no sentence about an
    // earlier version.
    const auto withoutBackup = verifyWrittenFile(path, GetParam().meant, nullptr);
    EXPECT_TRUE(withoutBackup.error().ends_with("(" + std::string(GetParam().difference) + ")."))
        << withoutBackup.error();
}

// Bytes are counted from 1: in "p1=1,2,3,B" the B is byte 10. The shorter and the longer file
// agree with the meant one as far as both go, so the lengths are reported: 6 or 13 bytes against
// 12, where \r\n counts as two. The names become part of the test names, hence no spaces in them.
INSTANTIATE_TEST_SUITE_P(Cases, ReadBack,
                         ::testing::Values(ReadBackCase{"same", "p1=1,2,3,A\r\n", "p1=1,2,3,A\r\n", ""},
                                           ReadBackCase{"empty", "", "", ""},
                                           ReadBackCase{"oneByteChanged", "p1=1,2,3,B\r\n", "p1=1,2,3,A\r\n",
                                                        "riletto, differisce dal byte 10"},
                                           ReadBackCase{"shorter", "p1=1,2", "p1=1,2,3,A\r\n",
                                                        "riletto, è lungo meno del previsto (6 byte invece di 12)"},
                                           ReadBackCase{"longer", "p1=1,2,3,A\r\nx", "p1=1,2,3,A\r\n",
                                                        "riletto, è lungo più del previsto (13 byte invece di 12)"}),
                         [](const auto& testCase) { return std::string(testCase.param.what); });

TEST(ReadBack, AFileThatCannotBeReadBackSaysWhy)
{
    TempDir dir;
    // The file was never written, so reading it back fails. The system's reason follows the colon
    // and is left out of the comparison.
    const auto verified = verifyWrittenFile(dir / "Tigri.DAT", "x", nullptr);
    ASSERT_FALSE(verified.ok());
    EXPECT_TRUE(verified.error().starts_with("Il file \"" + shownPath(dir / "Tigri.DAT") +
                                             "\" è stato scritto, ma non è uguale a quello che si voleva salvare "
                                             "(non si riesce a rileggerlo: "))
        << verified.error();
}

} // namespace
} // namespace rivlo::core
