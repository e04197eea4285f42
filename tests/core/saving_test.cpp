// Reading and saving team files where the path is not a plain file: symbolic links, FIFOs,
// devices, sockets, folders; what a save keeps of the file it replaces; the temporary files; faults
// while a save runs (a file-size limit, a rename that fails). Linux only: the cases are built with
// the system's own calls.

#include "platform.h"
#include "rivlo/core/team_file.h"
#include "test_support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <ostream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rivlo::core {
namespace {

namespace fs = std::filesystem;
using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

const std::vector<std::string> kNewLines{"[data]", "intro=", "id=n1", "longname=Tigri", "shortname=TIG"};
constexpr std::string_view kNewBytes = "[data]\r\nintro=\r\nid=n1\r\nlongname=Tigri\r\nshortname=TIG\r\n";
constexpr std::string_view kEarlier = "earlier bytes\r\n";

// A test that would wait for ever on a FIFO ends with SIGALRM instead, which fails it.
class HangGuard
{
public:
    HangGuard() { ::alarm(20); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

void makeFifo(const fs::path& path)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
}

void makeSocket(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    path.native().copy(address.sun_path, path.native().size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// A character device of our own (the same as /dev/null), so that no test can harm the system's.
bool makeDevice(const fs::path& path)
{
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

bool isCharDevice(const fs::path& path)
{
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

std::vector<std::string> temporaryFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("~rivlo-")) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// --- Where a save goes ------------------------------------------------------------------------

struct SaveCase
{
    const char* what;
    // Builds the case in the folder and gives the path the save is told (empty: cannot be built here).
    std::function<fs::path(const TempDir&)> build;
    // Empty: the save succeeds. Otherwise the whole message, "FILE" standing for the path told and
    // "DIR" for the folder.
    std::string message;
    // What must hold afterwards.
    std::function<void(const TempDir&)> after;
};

// `text` with "FILE" replaced by the path told and "DIR" by the test's folder.
std::string withPath(std::string text, const fs::path& path, const fs::path& dir)
{
    for (const auto& [word, value] : {std::pair{"FILE", path.string()}, std::pair{"DIR", dir.string()}}) {
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size())) {
            text.replace(at, std::string_view(word).size(), value);
        }
    }
    return text;
}

void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.what;
}

class SavingTo : public ::testing::TestWithParam<SaveCase>
{
};

TEST_P(SavingTo, WritesThroughOrRefusesLeavingEverythingElseAsItWas)
{
    TempDir dir;
    const fs::path path = GetParam().build(dir);
    ASSERT_FALSE(HasFatalFailure());
    if (path.empty()) {
        GTEST_SKIP() << "device nodes can be made only as root";
    }
    HangGuard guard;
    const auto saved = writeTeamFile(path, kNewLines);
    if (GetParam().message.empty()) {
        EXPECT_TRUE(saved.ok()) << saved.error();
    } else {
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error(), withPath(GetParam().message, path, dir.path()));
    }
    GetParam().after(dir);
    EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{});
}

const char* const kRefused = ". Il file non è stato scritto.";

INSTANTIATE_TEST_SUITE_P(
    Targets, SavingTo,
    ::testing::Values(
        SaveCase{"LinkToAFile",
                 [](const TempDir& d) {
                     writeBytes(d / "real.DAT", kEarlier);
                     fs::create_symlink("real.DAT", d / "link.DAT");
                     return d / "link.DAT";
                 },
                 "",
                 [](const TempDir& d) {
                     EXPECT_TRUE(fs::is_symlink(d / "link.DAT"));
                     EXPECT_EQ(fs::read_symlink(d / "link.DAT"), "real.DAT");
                     EXPECT_EQ(readBytes(d / "real.DAT"), kNewBytes);
                 }},
        SaveCase{"ChainOfLinksIntoAnotherFolder",
                 [](const TempDir& d) {
                     fs::create_directory(d / "sub");
                     writeBytes(d / "sub" / "real.DAT", kEarlier);
                     fs::create_symlink("real.DAT", d / "sub" / "middle.DAT");
                     fs::create_symlink(d / "sub" / "middle.DAT", d / "link.DAT");
                     return d / "link.DAT";
                 },
                 "",
                 [](const TempDir& d) {
                     EXPECT_TRUE(fs::is_symlink(d / "link.DAT"));
                     EXPECT_TRUE(fs::is_symlink(d / "sub" / "middle.DAT"));
                     EXPECT_EQ(readBytes(d / "sub" / "real.DAT"), kNewBytes);
                 }},
        SaveCase{"LinkToAFileThatDoesNotExist",
                 [](const TempDir& d) {
                     fs::create_symlink(d / "missing.DAT", d / "link.DAT");
                     return d / "link.DAT";
                 },
                 std::string("Impossibile salvare il file \"FILE\": è un collegamento simbolico a \"DIR/missing.DAT\", "
                             "che non esiste") +
                     kRefused,
                 [](const TempDir& d) {
                     EXPECT_TRUE(fs::is_symlink(d / "link.DAT"));
                     EXPECT_FALSE(fs::exists(fs::symlink_status(d / "missing.DAT")));
                 }},
        SaveCase{"CircularLinks",
                 [](const TempDir& d) {
                     fs::create_symlink("b.DAT", d / "a.DAT");
                     fs::create_symlink("a.DAT", d / "b.DAT");
                     return d / "a.DAT";
                 },
                 std::string("Impossibile salvare il file \"FILE\": troppi collegamenti simbolici") + kRefused,
                 [](const TempDir& d) {
                     EXPECT_EQ(fs::read_symlink(d / "a.DAT"), "b.DAT");
                     EXPECT_EQ(fs::read_symlink(d / "b.DAT"), "a.DAT");
                 }},
        SaveCase{
            "Fifo",
            [](const TempDir& d) {
                makeFifo(d / "pipe.DAT");
                return d / "pipe.DAT";
            },
            std::string("Impossibile salvare il file \"FILE\": non è un file normale ma una pipe con nome (FIFO)") +
                kRefused,
            [](const TempDir& d) { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(d / "pipe.DAT"))); }},
        SaveCase{"LinkToDevNull",
                 [](const TempDir& d) {
                     fs::create_symlink("/dev/null", d / "null.DAT");
                     return d / "null.DAT";
                 },
                 std::string("Impossibile salvare il file \"FILE\": non è un file normale ma un dispositivo") +
                     kRefused,
                 [](const TempDir& d) {
                     EXPECT_TRUE(fs::is_symlink(d / "null.DAT"));
                     EXPECT_TRUE(isCharDevice("/dev/null"));
                 }},
        SaveCase{
            "DeviceNode", [](const TempDir& d) { return makeDevice(d / "device.DAT") ? d / "device.DAT" : fs::path(); },
            std::string("Impossibile salvare il file \"FILE\": non è un file normale ma un dispositivo") + kRefused,
            [](const TempDir& d) { EXPECT_TRUE(isCharDevice(d / "device.DAT")); }},
        SaveCase{"Socket",
                 [](const TempDir& d) {
                     makeSocket(d / "s.DAT");
                     return d / "s.DAT";
                 },
                 std::string("Impossibile salvare il file \"FILE\": non è un file normale ma un socket") + kRefused,
                 [](const TempDir& d) { EXPECT_TRUE(fs::is_socket(fs::symlink_status(d / "s.DAT"))); }},
        SaveCase{"Folder",
                 [](const TempDir& d) {
                     fs::create_directory(d / "Tigri.DAT");
                     return d / "Tigri.DAT";
                 },
                 std::string("Impossibile salvare il file \"FILE\": è una cartella, non un file") + kRefused,
                 [](const TempDir& d) { EXPECT_TRUE(fs::is_empty(d / "Tigri.DAT")); }},
        SaveCase{"FolderWithATrailingSlash",
                 [](const TempDir& d) {
                     fs::create_directory(d / "out");
                     return d / "out" / "";
                 },
                 std::string("Impossibile salvare il file \"FILE\": è una cartella, non un file") + kRefused,
                 [](const TempDir& d) { EXPECT_TRUE(fs::is_empty(d / "out")); }},
        SaveCase{"InsideAFile",
                 [](const TempDir& d) {
                     writeBytes(d / "plain", kEarlier);
                     return d / "plain" / "Tigri.DAT";
                 },
                 std::string("Impossibile salvare il file \"FILE\": una parte del percorso non è una cartella") +
                     kRefused,
                 [](const TempDir& d) { EXPECT_EQ(readBytes(d / "plain"), kEarlier); }}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// --- What a save keeps of the file it replaces ----------------------------------------------------

struct FileInfo
{
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

FileInfo infoOf(const fs::path& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {static_cast<mode_t>(info.st_mode & 07777), info.st_uid, info.st_gid};
}

// Another user's file, made as root (as CI runs) by giving it to uid 12345; as anyone else, one's
// own file with an unusual mode.
void makeOthersFile(const fs::path& path)
{
    writeBytes(path, kEarlier);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
    }
}

TEST(Saving, KeepsTheEarlierFilesModeOwnerAndGroup)
{
    TempDir dir;
    const fs::path path = dir / "Tigri.DAT";
    makeOthersFile(path);
    const FileInfo before = infoOf(path);
    ASSERT_TRUE(writeTeamFile(path, kNewLines).ok());
    EXPECT_EQ(readBytes(path), kNewBytes);
    const FileInfo after = infoOf(path);
    EXPECT_EQ(after.mode, 0640U);
    EXPECT_EQ(after.owner, before.owner);
    EXPECT_EQ(after.group, before.group);
}

TEST(Saving, TheBackupHasTheEarlierFilesBytesModeOwnerAndGroup)
{
    TempDir dir;
    const fs::path path = dir / "Tigri.DAT";
    makeOthersFile(path);
    const FileInfo before = infoOf(path);
    ASSERT_TRUE(saveTeamFile(path, kNewLines).ok());
    EXPECT_EQ(readBytes(path), kNewBytes);
    EXPECT_EQ(readBytes(dir / "Tigri.DAT.bak"), kEarlier);
    const FileInfo backup = infoOf(dir / "Tigri.DAT.bak");
    EXPECT_EQ(backup.mode, 0640U);
    EXPECT_EQ(backup.owner, before.owner);
    EXPECT_EQ(backup.group, before.group);
    EXPECT_TRUE(temporaryFiles(dir.path()).empty());
}

// A link is saved through, and the backup goes beside the file it names, after that file's name;
// a link in the backup's place is replaced itself, never followed.
TEST(Saving, TheBackupOfALinkedFileGoesBesideTheTarget)
{
    TempDir dir;
    fs::create_directory(dir / "sub");
    writeBytes(dir / "sub" / "real.DAT", kEarlier);
    fs::create_symlink("sub/real.DAT", dir / "link.DAT");
    writeBytes(dir / "elsewhere", "untouched");
    fs::create_symlink("../elsewhere", dir / "sub" / "real.DAT.bak");
    ASSERT_TRUE(saveTeamFile(dir / "link.DAT", kNewLines).ok());
    EXPECT_EQ(readBytes(dir / "sub" / "real.DAT"), kNewBytes);
    EXPECT_FALSE(fs::is_symlink(dir / "sub" / "real.DAT.bak"));
    EXPECT_EQ(readBytes(dir / "sub" / "real.DAT.bak"), kEarlier);
    EXPECT_EQ(readBytes(dir / "elsewhere"), "untouched");
    EXPECT_FALSE(fs::exists(dir / "link.DAT.bak"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.DAT"));
}

TEST(Saving, ANewFileGetsTheModeOfAnyNewFile)
{
    TempDir dir;
    const mode_t mask = ::umask(027);
    const auto saved = writeTeamFile(dir / "Tigri.DAT", kNewLines);
    ::umask(mask);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(infoOf(dir / "Tigri.DAT").mode, 0640U);
}

// The temporary file has the earlier file's mode and owner before a byte is written, and until
// then it is readable by its owner alone: nobody else can open it and read the new contents.
TEST(Saving, TheTemporaryFileIsTheEarlierFilesBeforeAnythingIsWritten)
{
    TempDir dir;
    makeOthersFile(dir / "Tigri.DAT");
    const FileInfo earlier = infoOf(dir / "Tigri.DAT");
    const auto like = platform::resolveSaveTarget(dir / "Tigri.DAT");
    ASSERT_TRUE(like) << like.error().reason;
    auto file = platform::createTemporaryFile(dir / "~rivlo-00000001.tmp", &like.value());
    ASSERT_TRUE(file) << file.error().reason;
    const FileInfo temporary = infoOf(dir / "~rivlo-00000001.tmp");
    EXPECT_EQ(temporary.mode, earlier.mode);
    EXPECT_EQ(temporary.owner, earlier.owner);
    EXPECT_EQ(temporary.group, earlier.group);
    EXPECT_EQ(fs::file_size(dir / "~rivlo-00000001.tmp"), 0U);

    const auto taken = platform::createTemporaryFile(dir / "~rivlo-00000001.tmp", &like.value());
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().kind, platform::ErrorKind::Exists);
}

// A save of a file takes the temporary names of that file in turn: one left by a killed save is
// removed and used once it is old enough that no running save can still own it; a younger one (a
// save running now) and everything else in the folder stay as they are.
TEST(Saving, RemovesWhatAKilledSaveOfTheSameFileLeftAndNothingElse)
{
    TempDir temp;
    const fs::path dir = temp.path();
    const auto old = fs::file_time_type::clock::now() - kStaleTemporaryFileAge - std::chrono::minutes(1);
    const fs::path first = temporaryFileName("Tigri.DAT", 0);
    const fs::path second = temporaryFileName("Tigri.DAT", 1);
    const std::vector<fs::path> kept{temporaryFileName("Leoni.DAT", 0), "~rivlo-0123abcd.tmp", "rivlo-0123abcd.tmp",
                                     fs::path(first.string() + ".bak")};
    for (const auto& name : kept) {
        writeBytes(dir / name, "x");
        fs::last_write_time(dir / name, old);
    }
    writeBytes(dir / first, "left by a killed save");
    fs::last_write_time(dir / first, old);

    ASSERT_TRUE(writeTeamFile(dir / "Tigri.DAT", kNewLines).ok());
    EXPECT_FALSE(fs::exists(dir / first));
    EXPECT_EQ(readBytes(dir / "Tigri.DAT"), kNewBytes);

    // A young one belongs to a save running now: the next name is taken, and it stays.
    writeBytes(dir / first, "a save running now");
    writeBytes(dir / second, "left by a killed save");
    fs::last_write_time(dir / second, old);
    ASSERT_TRUE(saveTeamFile(dir / "Tigri.DAT", kNewLines).ok());
    EXPECT_EQ(readBytes(dir / first), "a save running now");
    EXPECT_FALSE(fs::exists(dir / second));
    // A folder, or a file with a second name (a backup being made), is never taken for a leftover.
    fs::remove(dir / first);
    fs::create_directory(dir / first);
    fs::last_write_time(dir / first, old);
    fs::create_hard_link(dir / "Tigri.DAT", dir / second);
    fs::last_write_time(dir / second, old);
    ASSERT_TRUE(writeTeamFile(dir / "Tigri.DAT", kNewLines).ok());
    EXPECT_TRUE(fs::is_directory(dir / first));
    EXPECT_TRUE(fs::exists(dir / second));
    for (const auto& name : kept) {
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
}

// The names come from the file's name alone: the same for every save of it, different for others.
TEST(Saving, TemporaryNamesFollowTheirPattern)
{
    const std::string name = temporaryFileName("Tigri.DAT", 0).string();
    EXPECT_EQ(name.size(), std::string("~rivlo-01234567.tmp").size());
    EXPECT_TRUE(name.starts_with("~rivlo-") && name.ends_with(".tmp")) << name;
    EXPECT_EQ(name, temporaryFileName("Tigri.DAT", 0).string());
    EXPECT_NE(name, temporaryFileName("Tigri.DAT", 1).string());
    EXPECT_NE(name, temporaryFileName("Tigri.DAT.bak", 0).string());
}

// --- Faults while a save runs ----------------------------------------------------------------------

// Makes every call of this process to one of `calls` fail with `error` from now on, whatever the
// user (root included): a seccomp filter answers the calls before the file system sees them.
bool refuseCalls(const std::vector<long>& calls, int error)
{
#if defined(__x86_64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    const std::uint32_t answer = SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA);
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(offsetof(seccomp_data, arch))),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(offsetof(seccomp_data, nr))),
    };
    for (const long call : calls) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, answer));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Every rename fails with `error`.
bool refuseRenames(int error)
{
    return refuseCalls(
        {
#ifdef SYS_rename
            static_cast<long>(SYS_rename),
#endif
#ifdef SYS_renameat2
            static_cast<long>(SYS_renameat2),
#endif
            static_cast<long>(SYS_renameat)},
        error);
}

// No second link to a file can be made, as on a disk without links (FAT).
bool refuseLinks()
{
    return refuseCalls(
        {
#ifdef SYS_link
            static_cast<long>(SYS_link),
#endif
            static_cast<long>(SYS_linkat)},
        EPERM);
}

// A file may grow to 16 bytes, and the signal of going past that is at its default (it ends the
// process) until the save sets it.
bool limitFileSizeWithTheSignalAtItsDefault()
{
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 16;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

struct FaultCase
{
    const char* what;
    // Sets the fault up in the process that saves; false when it cannot be set up here.
    std::function<bool()> inject;
    std::string reason;       // the message's reason
    bool savedBefore = false; // whether the process saved once before it made the child
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.what;
}

class SavingThrough : public ::testing::TestWithParam<FaultCase>
{
};

// The save runs in a child process, where the fault stays (and where a signal the fault raises
// would end the child, not the tests). It fails with its reason, leaves the earlier file as it was
// and removes its temporary file.
TEST_P(SavingThrough, AFaultFailsTheSaveLeavingTheEarlierFileAndNoTemporaryFile)
{
    TempDir dir;
    const fs::path path = dir / "Tigri.DAT";
    writeBytes(path, kEarlier);
    const std::string expected = "Impossibile salvare il file \"" + path.string() + "\": " + GetParam().reason +
                                 ". Il file precedente, se c'era, è rimasto com'era.";
    if (GetParam().savedBefore) {
        ASSERT_TRUE(writeTeamFile(dir / "Leoni.DAT", kNewLines).ok());
    }
    constexpr int kCannotInject = 77;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!GetParam().inject()) {
            ::_exit(kCannotInject);
        }
        const auto saved = writeTeamFile(path, kNewLines);
        const bool asExpected = !saved.ok() && saved.error() == expected;
        if (!asExpected) {
            std::fprintf(stderr, "%s\n", saved.ok() ? "saved" : saved.error().c_str());
        }
        ::_exit(asExpected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WEXITSTATUS(status) == kCannotInject) {
        GTEST_SKIP() << "the fault cannot be set up on this system";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail with the expected message";
    EXPECT_EQ(readBytes(path), kEarlier);
    EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, SavingThrough,
                         ::testing::Values(
                             // With the limit's signal left at its default, a save past the limit is an error the
                             // program reports, not its end.
                             FaultCase{"AFileSizeLimit", limitFileSizeWithTheSignalAtItsDefault,
                                       "il file è troppo grande"},
                             // The same in a child of a process that saved before, whose signal was already set.
                             FaultCase{"AFileSizeLimitAfterASaveOfTheParent", limitFileSizeWithTheSignalAtItsDefault,
                                       "il file è troppo grande", true},
                             // The whole file is written and closed, and then it cannot take the earlier one's place.
                             FaultCase{"ARenameThatFails", [] { return refuseRenames(EBUSY); }, "il file è in uso"}),
                         [](const auto& testCase) { return std::string(testCase.param.what); });

// --- A failed save keeps the earlier backup too ------------------------------------------------

constexpr std::string_view kOlderBackup = "older backup\r\n";

struct BackupFaultCase
{
    const char* what;
    // Sets the fault up in the process that saves, given the test's folder; false when it cannot
    // be set up here.
    std::function<bool(const fs::path&)> inject;
    std::string message; // the whole message, "FILE" standing for the team file
};

void PrintTo(const BackupFaultCase& c, std::ostream* os)
{
    *os << c.what;
}

class SavingWithABackupThrough : public ::testing::TestWithParam<BackupFaultCase>
{
};

// As SavingThrough, over a file that has a backup from an earlier save: when the save fails, the
// team file and its backup are both as they were, byte for byte, wherever it failed.
TEST_P(SavingWithABackupThrough, AFaultLeavesTheFileAndItsBackupAsTheyWere)
{
    TempDir dir;
    const fs::path path = dir / "Tigri.DAT";
    writeBytes(path, kEarlier);
    writeBytes(dir / "Tigri.DAT.bak", kOlderBackup);
    const std::string expected = withPath(GetParam().message, path, dir.path());
    constexpr int kCannotInject = 77;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!GetParam().inject(dir.path())) {
            ::_exit(kCannotInject);
        }
        const auto saved = saveTeamFile(path, kNewLines);
        const bool asExpected = !saved.ok() && saved.error() == expected;
        if (!asExpected) {
            std::fprintf(stderr, "%s\n", saved.ok() ? "saved" : saved.error().c_str());
        }
        ::_exit(asExpected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WEXITSTATUS(status) == kCannotInject) {
        GTEST_SKIP() << "the fault cannot be set up on this system";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail with the expected message";
    EXPECT_EQ(readBytes(path), kEarlier);
    EXPECT_EQ(readBytes(dir / "Tigri.DAT.bak"), kOlderBackup);
    EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{});
}

// The folder becomes a shared one, as /tmp is (anyone may add files, only a file's owner may
// replace it), and the save runs as another user who owns the backup but not the team file: its
// files are written and the backup could be replaced, but the team file cannot. Only root can
// make the other user's files.
bool saveAsAUserWhoCannotReplaceTheFile(const fs::path& dir)
{
    constexpr uid_t kUser = 12345;
    constexpr gid_t kGroup = 23456;
    return ::geteuid() == 0 && ::chmod(dir.c_str(), 01777) == 0 && ::chmod((dir / "Tigri.DAT").c_str(), 0644) == 0 &&
           ::chown((dir / "Tigri.DAT.bak").c_str(), kUser, kGroup) == 0 && ::setgid(kGroup) == 0 &&
           ::setuid(kUser) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SavingWithABackupThrough,
    ::testing::Values(
        // The earlier file (15 bytes) fits under the limit, the new one does not: the backup's copy
        // is written whole, and then the new file fails.
        BackupFaultCase{"ANewFilePastTheFileSizeLimit",
                        [](const fs::path&) {
                            std::signal(SIGXFSZ, SIG_DFL);
                            rlimit limit{};
                            ::getrlimit(RLIMIT_FSIZE, &limit);
                            limit.rlim_cur = 16;
                            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
                        },
                        "Impossibile salvare il file \"FILE\": il file è troppo grande. Il file precedente, se c'era, "
                        "è rimasto com'era."},
        // Both files are ready, the new backup is in place, and then the team file's rename fails.
        BackupFaultCase{"ATeamFileThatCannotBeReplaced", saveAsAUserWhoCannotReplaceTheFile,
                        "Impossibile salvare il file \"FILE\": permesso negato. Il file precedente, se c'era, è "
                        "rimasto com'era."},
        // The same where the earlier backup cannot get a second link while the new one takes its place.
        BackupFaultCase{"ATeamFileThatCannotBeReplacedOnADiskWithoutLinks",
                        [](const fs::path& dir) { return saveAsAUserWhoCannotReplaceTheFile(dir) && refuseLinks(); },
                        "Impossibile salvare il file \"FILE\": permesso negato. Il file precedente, se c'era, è "
                        "rimasto com'era."},
        BackupFaultCase{"ARenameThatFails", [](const fs::path&) { return refuseRenames(EBUSY); },
                        "Impossibile salvare il file \"FILE\": la copia di sicurezza \"FILE.bak\" non si può "
                        "scrivere: il file è in uso. Il file precedente è rimasto com'era."}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// A FIFO, a device or a socket where the backup goes is refused as it is where the file goes:
// without opening it or waiting on it, naming what it is, with nothing written.
TEST(Saving, ASpecialFileInTheBackupsPlaceRefusesTheSave)
{
    struct Case
    {
        const char* what;
        std::function<bool(const fs::path&)> make; // false: cannot be made here
        std::function<bool(const fs::path&)> stillThere;
        const char* reason;
    };
    const auto isType = [](mode_t type) {
        return [type](const fs::path& p) {
            struct stat info
            {
            };
            return ::lstat(p.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
        };
    };
    const std::vector<Case> cases{
        {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, isType(S_IFIFO),
         "non è un file normale ma una pipe con nome (FIFO)"},
        {"device", makeDevice, isType(S_IFCHR), "non è un file normale ma un dispositivo"},
        {"socket",
         [](const fs::path& p) {
             makeSocket(p);
             return fs::is_socket(fs::symlink_status(p));
         },
         isType(S_IFSOCK), "non è un file normale ma un socket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path path = dir / "Tigri.DAT";
        const fs::path backup = dir / "Tigri.DAT.bak";
        writeBytes(path, kEarlier);
        if (!c.make(backup)) {
            continue; // device nodes can be made only as root
        }
        HangGuard guard;
        const auto saved = saveTeamFile(path, kNewLines);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error(), "Impossibile salvare il file \"" + path.string() + "\": la copia di sicurezza \"" +
                                     backup.string() + "\" non si può scrivere: " + c.reason +
                                     ". Il file precedente è rimasto com'era.");
        EXPECT_EQ(readBytes(path), kEarlier);
        EXPECT_TRUE(c.stillThere(backup));
        EXPECT_EQ(temporaryFiles(dir.path()), std::vector<std::string>{});
    }
}

// --- What reading refuses -----------------------------------------------------------------------

struct ReadCase
{
    const char* what;
    std::function<fs::path(const TempDir&)> build;
    std::string message; // "FILE" stands for the path
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.what;
}

class ReadingFrom : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadingFrom, RefusesWithoutWaitingAndNamesWhatItIs)
{
    TempDir dir;
    const fs::path path = GetParam().build(dir);
    ASSERT_FALSE(HasFatalFailure());
    HangGuard guard;
    const auto read = readTeamFile(path);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), withPath(GetParam().message, path, dir.path()));
    const auto bytes = readFileBytes(path, 100);
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error(), withPath(GetParam().message, path, dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    SpecialFiles, ReadingFrom,
    ::testing::Values(
        ReadCase{"Fifo",
                 [](const TempDir& d) {
                     makeFifo(d / "pipe.DAT");
                     return d / "pipe.DAT";
                 },
                 "Impossibile leggere il file \"FILE\": non è un file normale ma una pipe con nome (FIFO)"},
        ReadCase{"LinkToAFifo",
                 [](const TempDir& d) {
                     makeFifo(d / "pipe");
                     fs::create_symlink("pipe", d / "link.DAT");
                     return d / "link.DAT";
                 },
                 "Impossibile leggere il file \"FILE\": non è un file normale ma una pipe con nome (FIFO)"},
        ReadCase{"DevNull", [](const TempDir&) { return fs::path("/dev/null"); },
                 "Impossibile leggere il file \"FILE\": non è un file normale ma un dispositivo"},
        ReadCase{"Socket",
                 [](const TempDir& d) {
                     makeSocket(d / "s.DAT");
                     return d / "s.DAT";
                 },
                 "Impossibile leggere il file \"FILE\": non è un file normale ma un socket"},
        ReadCase{"Folder", [](const TempDir& d) { return d.path(); },
                 "Impossibile leggere il file \"FILE\": è una cartella, non un file"},
        ReadCase{"CircularLinks",
                 [](const TempDir& d) {
                     fs::create_symlink("b.DAT", d / "a.DAT");
                     fs::create_symlink("a.DAT", d / "b.DAT");
                     return d / "a.DAT";
                 },
                 "Impossibile aprire il file \"FILE\": troppi collegamenti simbolici"}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

} // namespace
} // namespace rivlo::core
