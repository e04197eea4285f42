/*
 * Checks the way a team takes from text lines to Windows-1252 bytes on disk and back, and what is
 * refused on that way. The encoding and decoding tests work on bytes in memory; the file tests
 * then save and read inside a temporary folder, using one example team whose exact bytes are
 * known. Failure tests set up an obstacle, save, remove the obstacle and only then assert, so that
 * an early exit leaves no limit or permission changed. They then check that the earlier file is
 * intact. The last tests cover header values and which team names may become file names.
 */
#include "examples.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "test_support.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rivlo::core {
namespace {

using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// The example team: description "Squadra di prova", number 12, "Tigri", "TIG", a first player
// with every field empty named "Rossi", and the worked example as the second player.
std::vector<std::string> tigriLines()
{
    // The fields are description, number, name and short name, the order in which the header lines
    // follow "[data]".
    const TeamHeader header{"Squadra di prova", "12", "Tigri", "TIG"};
    const auto head = headerLines(header);
    std::vector<std::string> lines(head.begin(), head.end());
    // Only the name is set. The other fields at their defaults encode to the numbers
    // -2140143616,0,0 expected in kTigriBytes.
    PlayerFields rossi;
    rossi.txtName = "Rossi";
    lines.push_back(EncodePlayer("1", rossi).line);
    lines.push_back(EncodePlayer("2", examples::ugoTenni()).line);
    return lines;
}

// The exact file content for tigriLines(). CRLF follows the last line too. Tests that make a save
// fail compare the file with these bytes to show that it was not touched.
constexpr std::string_view kTigriBytes = "[data]\r\n"
                                         "intro=Squadra di prova\r\n"
                                         "id=n12\r\n"
                                         "longname=Tigri\r\n"
                                         "shortname=TIG\r\n"
                                         "p1=-2140143616,0,0,Rossi\r\n"
                                         "p2=31860084,1792252205,1223215576,Ugo Tenni\r\n";

TEST(TeamFile, ExampleTeamBytes)
{
    const auto bytes = encodeTeamFile(tigriLines());
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(bytes.value(), kTigriBytes);
}

TEST(TeamFile, EmptyHeaderValuesKeepTheirKeys)
{
    // The "n" of "id=n" belongs to the key, so it is written even when the number is empty.
    const auto lines = headerLines({});
    EXPECT_EQ(lines, (std::array<std::string, 5>{"[data]", "intro=", "id=n", "longname=", "shortname="}));
    // The index counts "[data]" as 0, so 2 is the number's line. The value is written as given,
    // comma and space included.
    EXPECT_EQ(headerLine(2, {"", "a, b", "", ""}), "id=na, b");
}

TEST(TeamFile, WritesWindows1252SingleBytes)
{
    const auto bytes = encodeTeamFile({"p1=0,0,0,è", "÷€Ÿ"});
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes.value(), "p1=0,0,0,\xE8\r\n\xF7\x80\x9F\r\n");
    // "p1=0,0,0," takes indexes 0 to 8, so index 9 is the "è", 0xE8 or 232. Without the cast a
    // signed char would compare as -24.
    EXPECT_EQ(static_cast<unsigned char>(bytes.value()[9]), 232);
}

TEST(TeamFile, RefusesWhatTheFileCannotHoldNamingLineAndCharacter)
{
    const auto unmappable = encodeTeamFile({"[data]", "intro=Zürich ✓"});
    ASSERT_FALSE(unmappable.ok());
    // The message counts lines from 1 and quotes the whole line as well as the character, so the
    // user can find it in the team.
    EXPECT_EQ(unmappable.error(), "La riga 2 \"intro=Zürich ✓\" contiene “✓”, un carattere che il file di squadra "
                                  "(Windows-1252) non può contenere");
    // A line feed inside a line would come back as two lines when the file is read, so encoding
    // refuses it.
    const auto lineBreak = encodeTeamFile({"a\nb"});
    ASSERT_FALSE(lineBreak.ok());
    EXPECT_NE(lineBreak.error().find("a capo"), std::string::npos);
}

// One decoding case. The name in what becomes part of the test's name, so it may hold only
// letters, digits and underscores. bytes is a view and needs storage that outlives the test, which
// string literals have.
struct Reading
{
    const char* what;
    std::string_view bytes;
    std::vector<std::string> lines;
};

class ReadingBytes : public ::testing::TestWithParam<Reading>
{
};

TEST_P(ReadingBytes, GivesTheLines)
{
    const auto lines = decodeTeamFile(GetParam().bytes);
    ASSERT_TRUE(lines.ok()) << lines.error();
    EXPECT_EQ(lines.value(), GetParam().lines);
}

// CRLF counts as one line end, and CR or LF alone as one each, even mixed in one file. An end
// closes its line without opening another: "\r\n" is one empty line and an empty file has none.
// Text after the last end still counts, as "d" does. The five bytes that Windows-1252 leaves
// undefined become the code points of the same value.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ReadingBytes,
    ::testing::Values(Reading{"CRLF", "a\r\nb\r\n", {"a", "b"}}, Reading{"CR", "a\rb\r", {"a", "b"}},
                      Reading{"LF", "a\nb\n", {"a", "b"}}, Reading{"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
                      Reading{"emptyLines", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}}, Reading{"emptyFile", "", {}},
                      Reading{"onlyEnd", "\r\n", {""}},
                      Reading{"latinBytes", "p1=0,0,0,\xE8\xF7\x80\r\n", {"p1=0,0,0,è÷€"}},
                      Reading{"undefinedBytes", "\x81\x8D\x8F\x90\x9D", {"\u0081\u008D\u008F\u0090\u009D"}},
                      Reading{"tab", "a\tb", {"a\tb"}}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// Files read one after the other into the same lines give each file's lines as a fresh read does:
// longer and shorter files, Windows-1252 lines over ASCII ones and back, a file that fails between.
TEST(TeamFile, ReadingIntoTheSameLinesGivesEachFileItsOwn)
{
    const std::string longLine(40, 'x');
    // The order matters, since each file is read over the lines left by the one before. The length
    // 10 is given for the file with a NUL because a plain literal would end there; that file is
    // the one that fails, and the "\r\n" after it must still read correctly.
    const std::vector<std::string> files = {
        "[data]\r\n" + longLine + "\r\n" + longLine + "\xE8\r\nc\r\n",
        "a\r\nb",
        "",
        "\xE8\xF7\x80" + longLine + "\r\n\r\n" + longLine,
        std::string("ok\r\nab\0c\r\n", 10),
        "\r\n",
        longLine + "\n" + longLine + "\r" + longLine,
    };
    std::vector<std::string> lines;
    for (const std::string& bytes : files) {
        const auto fresh = decodeTeamFile(bytes);
        // This form fills the caller's lines and returns only success or an error. After a failure
        // just the error is compared, so the test promises nothing about what lines then holds.
        const auto reused = decodeTeamFile(bytes, lines);
        ASSERT_EQ(reused.ok(), fresh.ok()) << bytes;
        if (fresh.ok()) {
            EXPECT_EQ(lines, fresh.value()) << bytes;
        } else {
            EXPECT_EQ(reused.error(), fresh.error());
        }
    }
}

TEST(TeamFile, EveryByteReadsAndWritesBackUnchanged)
{
    std::string bytes;
    // Starts at 0x20 because CR and LF below it would split the text into lines. The counter is an
    // int: an unsigned char could not pass 0xFF, and the loop would not end.
    for (int b = 0x20; b <= 0xFF; ++b) {
        bytes += static_cast<char>(b);
    }
    bytes += "\r\n";
    const auto lines = decodeTeamFile(bytes);
    ASSERT_TRUE(lines.ok());
    // The bytes undefined in Windows-1252 are among these, so encoding must accept the code points
    // that decoding gave them.
    const auto back = encodeTeamFile(lines.value());
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), bytes);
}

TEST(TeamFile, RefusesBytesThatAreNotATeamFile)
{
    const auto binary = decodeTeamFile(std::string_view("[data]\r\nab\0c\r\n", 13));
    ASSERT_FALSE(binary.ok());
    EXPECT_EQ(binary.error(), "non è un file di squadra: contiene dati binari (il byte 0x00 alla riga 2)");
    // One byte over the limit of 1024 KB, the smallest size that must be refused.
    const auto huge = decodeTeamFile(std::string(kMaxTeamFileBytes + 1, 'a'));
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error(), "non è un file di squadra: è più grande di 1024 KB");
}

// A UTF-8 byte-order mark opens the file only: the same bytes further on are the Windows-1252
// letters they stand for.
TEST(TeamFile, RefusesAUtf8ByteOrderMarkNamingIt)
{
    const std::string bom = "\xEF\xBB\xBF";
    const auto marked = decodeTeamFile(bom + "[data]\r\nintro=\r\n");
    ASSERT_FALSE(marked.ok());
    EXPECT_EQ(marked.error(), "non è un file di squadra: il file inizia con un BOM UTF-8 (i byte EF BB BF), mentre "
                              "l'editor del gioco vuole testo Windows-1252 senza BOM");
    // A file holding nothing but the mark is refused too, not read as an empty team.
    EXPECT_FALSE(decodeTeamFile(bom).ok());

    const auto inside = decodeTeamFile("[data]\r\nintro=" + bom + "\r\n");
    ASSERT_TRUE(inside.ok()) << inside.error();
    EXPECT_EQ(inside.value(), (std::vector<std::string>{"[data]", "intro=ï»¿"}));
    // Two of the three bytes are no mark, so they are read as the letters "ï»".
    const auto twoOfThree = decodeTeamFile("\xEF\xBB[data]");
    ASSERT_TRUE(twoOfThree.ok()) << twoOfThree.error();
    EXPECT_EQ(twoOfThree.value(), std::vector<std::string>{"ï»[data]"});

    TempDir dir;
    writeBytes(dir / "Tigri.DAT", bom + std::string(kTigriBytes));
    const auto read = readTeamFile(dir / "Tigri.DAT");
    ASSERT_FALSE(read.ok());
    // The error from decoding is a fragment without a capital or full stop; readTeamFile puts the
    // file's path before it and ends the sentence.
    EXPECT_EQ(read.error(), "Il file \"" + shownPath(dir / "Tigri.DAT") + "\" " + marked.error() + ".");
}

TEST(TeamFile, WriteThenReadGivesTheLines)
{
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, tigriLines()).ok());
    EXPECT_EQ(readBytes(path), kTigriBytes);
    const auto lines = readTeamFile(path);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines.value(), tigriLines());
}

TEST(TeamFile, SavingTwiceLeavesOneFileWithTheSecondContent)
{
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, {"first"}).ok());
    ASSERT_TRUE(writeTeamFile(path, {"second"}).ok());
    EXPECT_EQ(readBytes(path), "second\r\n");
    // A default-constructed directory_iterator is the end, so the distance counts the folder's
    // entries. One entry means that writeTeamFile left neither a temporary file nor a backup.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TeamFile, ReadingFailuresSayWhatFailed)
{
    TempDir dir;
    const auto missing = readTeamFile(dir / "Nessuno.DAT");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Impossibile aprire il file \"" + shownPath(dir / "Nessuno.DAT") +
                                   "\": il file o la cartella non esiste.");
    // The path of a folder must give an error like a missing file does, not an empty team.
    EXPECT_FALSE(readTeamFile(dir.path()).ok());
    writeBytes(dir / "big.DAT", std::string(kMaxTeamFileBytes + 10, 'x'));
    const auto big = readTeamFile(dir / "big.DAT");
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.error().find("è più grande di"), std::string::npos);
}

// A name outside every ANSI code page, in a folder of the same kind, is saved and read back under
// exactly that name.
TEST(TeamFile, NamesOutsideTheAnsiCodePage)
{
    TempDir dir;
    const auto folder = dir / "Łódź";
    std::filesystem::create_directory(folder);
    // teamFilePath adds ".DAT" to the name and can refuse it, so its result is checked before use.
    const auto path = teamFilePath(folder, "Ærø");
    ASSERT_TRUE(path.ok()) << path.error();
    ASSERT_TRUE(writeTeamFile(*path, tigriLines()).ok());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // On Windows path::string() converts to the active code page, which may lack these
        // letters, so the names are compared as UTF-8.
        names.push_back(utf8FromPath(entry.path().filename()));
    }
    EXPECT_EQ(names, std::vector<std::string>{"Ærø.DAT"});
    EXPECT_EQ(readBytes(*path), kTigriBytes);
    const auto lines = readTeamFile(*path);
    ASSERT_TRUE(lines.ok()) << lines.error();
    EXPECT_EQ(lines.value(), tigriLines());

    const auto missing = readTeamFile(folder / pathFromUtf8("Øresund.DAT"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Impossibile aprire il file \"" + shownPath(folder / pathFromUtf8("Øresund.DAT")) +
                                   "\": il file o la cartella non esiste.");
}

#ifdef _WIN32
// Another program holds the file open, as an editor or the game may, without letting others in.
class HeldWithoutSharing
{
public:
    // A share mode of 0 makes other attempts to open the file fail, for reading, writing or
    // deleting, until the handle is closed. The constructor does not report a failure itself, so
    // callers check held().
    explicit HeldWithoutSharing(const std::filesystem::path& path)
        : m_handle(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldWithoutSharing()
    {
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
    }
    // The object owns its handle; a copy would close the same handle a second time.
    HeldWithoutSharing(const HeldWithoutSharing&) = delete;
    HeldWithoutSharing& operator=(const HeldWithoutSharing&) = delete;
    bool held() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// One way to block the replace. readOnly chooses between removing write permission and holding the
// file open, and reason is the text the error must contain for it.
struct BlockedReplace
{
    const char* what;
    const char* reason;
    bool readOnly;
};

class BlockedReplaceCase : public ::testing::TestWithParam<BlockedReplace>
{
};

// The replace fails: the earlier file stays exactly as it was and no temporary file is left.
TEST_P(BlockedReplaceCase, LeavesTheEarlierFileIntact)
{
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, tigriLines()).ok());
    // Optional, so that the handle exists only in the case that needs it and can be closed before
    // the test ends.
    std::optional<HeldWithoutSharing> holder;
    if (GetParam().readOnly) {
        // On Windows, removing the owner's write permission sets the file's read-only attribute.
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    } else {
        holder.emplace(path);
        ASSERT_TRUE(holder->held());
    }
    const auto failed = writeTeamFile(path, {"after"});
    // The handle must be closed before readBytes below, which could not open the file while
    // sharing is denied. Both obstacles go before the assertions because a failed ASSERT leaves
    // the test at once.
    holder.reset();
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "Impossibile salvare il file \"" + shownPath(path) + "\": " + GetParam().reason +
                                  ". Il file precedente è rimasto com'era.");
    EXPECT_EQ(readBytes(path), kTigriBytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, BlockedReplaceCase,
                         ::testing::Values(BlockedReplace{"openElsewhere", "il file è in uso da un altro programma",
                                                          false},
                                           BlockedReplace{"readOnly", "il file è di sola lettura", true}),
                         [](const auto& testCase) { return std::string(testCase.param.what); });

// A save keeps what the user set on the earlier file: hidden stays hidden.
TEST(TeamFile, SaveKeepsTheEarlierFilesAttributes)
{
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, {"before"}).ok());
    // SetFileAttributesW returns 0 on failure. Without this check a failed setup would look like a
    // save that lost the attribute.
    ASSERT_NE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE), 0);
    ASSERT_TRUE(writeTeamFile(path, tigriLines()).ok());
    EXPECT_EQ(readBytes(path), kTigriBytes);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0U) << attributes;
    // The save must not add an attribute that would block the next one.
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_READONLY, 0U) << attributes;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A reserved device name names the device in every folder: it is neither read nor replaced, and
// nothing is written beside it.
TEST(TeamFile, DeviceNamesAreNeitherReadNorReplaced)
{
    TempDir dir;
    for (const char* device : {"NUL", "CON"}) {
        const auto written = writeTeamFile(dir / device, {"x"});
        ASSERT_FALSE(written.ok()) << device;
        // For both devices only the start of the save error is checked here; the reason is checked
        // for NUL alone, below the loop.
        EXPECT_TRUE(written.error().starts_with("Impossibile salvare il file \"" + shownPath(dir / device) + "\": "))
            << written.error();
        const auto read = readTeamFile(dir / device);
        ASSERT_FALSE(read.ok()) << device;
        EXPECT_NE(read.error().find("non è un file normale ma un dispositivo"), std::string::npos) << read.error();
    }
    const auto nul = writeTeamFile(dir / "NUL", {"x"});
    EXPECT_NE(nul.error().find("non è un file normale ma un dispositivo"), std::string::npos) << nul.error();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}
#else
#ifdef __linux__
// A write that fails half way (here: the file size limit, as a full disk would) keeps the earlier
// file exactly as it was and leaves no temporary file behind.
TEST(TeamFile, FailedSaveLeavesTheEarlierFileIntact)
{
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, tigriLines()).ok());

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error that writeTeamFile can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, but could not restore a lowered hard limit.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 28 lines of 100 characters plus CRLF make 2856 bytes, far past the 64 allowed, so the write
    // fails part of the way through.
    const auto failed = writeTeamFile(path, std::vector<std::string>(28, std::string(100, 'x')));
    // The limit and the signal handler belong to the whole process and would affect later tests,
    // so both are restored before anything can leave this one.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("Impossibile salvare il file"), std::string::npos) << failed.error();
    EXPECT_NE(failed.error().find("Il file precedente è rimasto com'era."), std::string::npos) << failed.error();
    EXPECT_EQ(readBytes(path), kTigriBytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
#endif

TEST(TeamFile, SaveIntoAFolderWithoutWritePermissionFails)
{
    // Root passes permission checks, so the save would succeed and the test would prove nothing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere";
    }
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, {"before"}).ok());
    // Without write permission on the folder no entry can be created or renamed in it, while the
    // file itself stays writable. The expected failure therefore depends on the save working
    // through the folder, not by overwriting the file in place.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const auto failed = writeTeamFile(path, {"after"});
    // Given back before the assertions, so that the folder's content can be removed even when one
    // of them fails.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("permesso negato"), std::string::npos) << failed.error();
    EXPECT_EQ(readBytes(path), "before\r\n");
}
#endif

#ifdef __EMSCRIPTEN__
// In the browser the process's file mask reads 0777: a folder and a file saved there still get
// their full modes, so the second save reads the first back and keeps it as the backup.
TEST(TeamFile, SavesInTheBrowserIgnoreTheFileMask)
{
    TempDir dir;
    const auto folder = dir / "Rivlo";
    const auto path = folder / "Tigri.DAT";
    // This mask strips all permission bits from what is created. It applies to the whole process,
    // so it is put back before the first ASSERT.
    const mode_t mask = ::umask(0777);
    const bool made = createTeamFolder(folder).ok();
    const auto first = saveTeamFile(path, tigriLines());
    auto lines = tigriLines();
    // Without its last player the second team differs from the first, so the checks can tell the
    // backup from the new file.
    lines.pop_back();
    const auto second = saveTeamFile(path, lines);
    ::umask(mask);

    ASSERT_TRUE(made);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok()) << second.error();
    struct stat facts
    {
    };
    ASSERT_EQ(::stat(folder.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0777U);
    ASSERT_EQ(::stat(path.c_str(), &facts), 0);
    // Only the read and write bits are compared; whether the file is executable does not matter
    // here.
    EXPECT_EQ(facts.st_mode & 0666, 0666U);
    // saveTeamFile keeps the earlier content under the same name with ".bak" added, which
    // writeTeamFile alone does not do.
    EXPECT_EQ(readBytes(folder / "Tigri.DAT.bak"), kTigriBytes);
    const auto read = readTeamFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), lines);
}
#endif

TEST(TeamFile, RefusesACharacterBeforeWritingAnything)
{
    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    ASSERT_TRUE(writeTeamFile(path, {"before"}).ok());
    // The lines are encoded before the file is touched, so a character outside Windows-1252 costs
    // nothing of the earlier content.
    const auto refused = writeTeamFile(path, {"after ✓"});
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("Il file non è stato scritto."), std::string::npos);
    EXPECT_EQ(readBytes(path), "before\r\n");
}

// Nothing is written that reading would refuse: the limit counts the bytes on disk (an "è" is one
// byte there, two in memory), and a save past it leaves the earlier file, and no backup, as it was.
TEST(TeamFile, WritesOnlyWhatCanBeReadBack)
{
    // Two bytes are left for the CRLF, so the file has exactly the largest size allowed, 1048576
    // bytes.
    const std::string fullLine(kMaxTeamFileBytes - 2, 'x');
    const auto full = encodeTeamFile({fullLine});
    ASSERT_TRUE(full.ok()) << full.error();
    EXPECT_EQ(full->size(), kMaxTeamFileBytes);
    EXPECT_TRUE(decodeTeamFile(*full).ok());

    // About 2 MB in memory but 1048574 bytes once encoded. Measuring the UTF-8 text instead would
    // wrongly refuse it.
    std::string accents;
    for (std::size_t i = 0; i < kMaxTeamFileBytes - 2; ++i) {
        accents += "è";
    }
    const auto fullOfAccents = encodeTeamFile({accents});
    ASSERT_TRUE(fullOfAccents.ok()) << fullOfAccents.error();
    EXPECT_EQ(fullOfAccents->size(), kMaxTeamFileBytes);

    const std::string message = "Il file sarebbe di 1048577 byte, più dei 1024 KB che un file di squadra può avere per "
                                "essere riaperto";
    const auto oneMore = encodeTeamFile({fullLine + "x"});
    ASSERT_FALSE(oneMore.ok());
    EXPECT_EQ(oneMore.error(), message);
    // The line ends count as well: 1048573 characters and two CRLFs make 1048577 bytes, one too
    // many, although the second line is empty.
    const auto oneMoreLine = encodeTeamFile({std::string(kMaxTeamFileBytes - 3, 'x'), ""});
    ASSERT_FALSE(oneMoreLine.ok());
    EXPECT_EQ(oneMoreLine.error(), message);

    TempDir dir;
    const auto path = dir / "Tigri.DAT";
    writeBytes(path, kTigriBytes);
    const auto saved = saveTeamFile(path, {fullLine + "x"});
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), message + ". Il file non è stato scritto.");
    EXPECT_EQ(readBytes(path), kTigriBytes);
    // A single entry shows that the size was checked before any backup was made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(HeaderValue, DropsAsManyCharactersAsTheKeyHas)
{
    EXPECT_EQ(headerValue(1, "intro=Squadra di prova").value(), "Squadra di prova");
    EXPECT_EQ(headerValue(2, "id=n12").value(), "12");
    // The four characters of "id=n" are dropped by count without being compared, so a key in
    // capitals gives the same value.
    EXPECT_EQ(headerValue(2, "ID=N12").value(), "12");
    EXPECT_EQ(headerValue(3, "longname=").value(), "");
    EXPECT_EQ(headerValue(4, "shortname=ÈÀÙ").value(), "ÈÀÙ");
    const auto shortLine = headerValue(3, "long");
    ASSERT_FALSE(shortLine.ok());
    EXPECT_EQ(shortLine.error(), "la riga 4 \"long\" è più corta della sua chiave \"longname=\"");
}

struct TeamName
{
    const char* name;
    bool accepted;
};

class TeamNameCase : public ::testing::TestWithParam<TeamName>
{
};

// teamNameProblem and teamFilePath must agree on each name: an empty problem means that a path is
// given. The parent folder is checked too, since a separator in the name could lead out of it.
TEST_P(TeamNameCase, IsAcceptedOnlyWhenItStaysInTheFolder)
{
    const std::string problem = teamNameProblem(GetParam().name);
    EXPECT_EQ(problem.empty(), GetParam().accepted) << problem;
    const auto path = teamFilePath("/programma", GetParam().name);
    EXPECT_EQ(path.ok(), GetParam().accepted);
    if (path.ok()) {
        EXPECT_EQ(path->parent_path(), "/programma");
        EXPECT_EQ(utf8FromPath(path->filename()), std::string(GetParam().name) + ".DAT");
    }
}

// A device name counts up to the first dot and without trailing spaces, so "NUL.txt" and "nul "
// are refused. COM and LPT are reserved with a single digit, 0 and the superscript "²" included,
// which leaves "COM10" free. U+0085 is a control character and is refused; U+00A0 begins with the
// same byte, C2, but is accepted.
INSTANTIATE_TEST_SUITE_P(
    Names, TeamNameCase,
    ::testing::Values(TeamName{"Tigri", true}, TeamName{"A.C. Milano", true}, TeamName{"Àèìòù €", true},
                      // ".DAT" follows the name, so a last dot or space stays inside the file name.
                      TeamName{"Inter F.C.", true}, TeamName{"Lazio ", true}, TeamName{"Tigri.", true},
                      TeamName{"...", true}, TeamName{" ", true},
                      // Path separators, the other characters Windows forbids, control characters.
                      TeamName{"", false}, TeamName{"../Tigri", false}, TeamName{"a/b", false}, TeamName{"a\\b", false},
                      TeamName{"C:Tigri", false}, TeamName{"Tig*", false}, TeamName{"Tig?", false},
                      TeamName{"\"T\"", false}, TeamName{"<T>", false}, TeamName{"T|G", false},
                      TeamName{"Tab\tX", false}, TeamName{"Fine\x7F", false}, TeamName{"C1\xC2\x85X", false},
                      TeamName{"C1\xC2\x9F", false}, TeamName{"Nbsp\xC2\xA0X", true}, TeamName{"..", false},
                      TeamName{".", false},
                      // Reserved device names, in any case, also before a dot or spaces.
                      TeamName{"CON", false}, TeamName{"con", false}, TeamName{"Con.X", false},
                      TeamName{"NUL.txt", false}, TeamName{"nul ", false}, TeamName{"AUX", false},
                      TeamName{"PRN.", false}, TeamName{"COM1", false}, TeamName{"LPT9", false},
                      TeamName{"COM0", false}, TeamName{"lpt0", false}, TeamName{"Com0.DAT", false},
                      TeamName{"COM²", false}, TeamName{"CONIN$", false}, TeamName{"conout$", false},
                      TeamName{"CONIN$.txt", false}, TeamName{"ConOut$ ", false},
                      // Near the reserved names but not one of them.
                      TeamName{"CONTE", true}, TeamName{"COM10", true}, TeamName{"COM", true}, TeamName{"LPT", true},
                      TeamName{"CONIN", true}, TeamName{"CONOUT", true}, TeamName{"CONIN$X", true},
                      TeamName{"COMA", true}, TeamName{"Nulla", true}));

TEST(TeamName, EmptyNameAsksForOne)
{
    // An empty name gets a request to enter one, because there is no character to name as the
    // cause. Other refusals quote the name and, as below, the character at fault.
    EXPECT_EQ(teamNameProblem(""), "Inserisci il nome della squadra");
    EXPECT_EQ(teamNameProblem("a/b"), "Il nome della squadra \"a/b\" non si può usare come nome di file: contiene "
                                      "“/”, che un nome di file non può contenere");
}

} // namespace
} // namespace rivlo::core
