// The reasons of system errors: every error a file operation meets is told in Italian, in the same
// words on Linux and on Windows; a number not known is told with its number. And folders that
// cannot be made say why, in those words.

#include "platform.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/team_file.h"
#include "test_support.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace rivlo::core {
namespace {

using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// One failure as each system numbers it, and the reason both give.
struct SameReason
{
    int posix;
    unsigned long windows;
    const char* reason;
};

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

TEST(ErrorReason, EachFailureIsToldInTheSameWordsOnEverySystem)
{
    const std::vector<SameReason> cases{
        {ENOENT, 2 /* ERROR_FILE_NOT_FOUND */, "il file o la cartella non esiste"},
        {ENOENT, 3 /* ERROR_PATH_NOT_FOUND */, "il file o la cartella non esiste"},
        {ENOSPC, 112 /* ERROR_DISK_FULL */, "il disco è pieno"},
        {ENOSPC, 39 /* ERROR_HANDLE_DISK_FULL */, "il disco è pieno"},
        {EEXIST, 80 /* ERROR_FILE_EXISTS */, "esiste già un file con questo nome"},
        {EEXIST, 183 /* ERROR_ALREADY_EXISTS */, "esiste già un file con questo nome"},
        {ENAMETOOLONG, 206 /* ERROR_FILENAME_EXCED_RANGE */, "il nome è troppo lungo"},
        {EIO, 29 /* ERROR_WRITE_FAULT */, "errore di lettura o scrittura sul disco"},
        {EIO, 30 /* ERROR_READ_FAULT */, "errore di lettura o scrittura sul disco"},
        {EFBIG, 223 /* ERROR_FILE_TOO_LARGE */, "il file è troppo grande"},
        {EMFILE, 4 /* ERROR_TOO_MANY_OPEN_FILES */, "troppi file aperti"},
        {ENOMEM, 8 /* ERROR_NOT_ENOUGH_MEMORY */, "memoria esaurita"},
        {EXDEV, 17 /* ERROR_NOT_SAME_DEVICE */, "il file e la sua copia temporanea stanno su dischi diversi"},
        {ENOTEMPTY, 145 /* ERROR_DIR_NOT_EMPTY */, "la cartella non è vuota"},
        {ENOTDIR, 267 /* ERROR_DIRECTORY */, "una parte del percorso non è una cartella"},
        {ELOOP, 1921 /* ERROR_CANT_RESOLVE_FILENAME */, "troppi collegamenti simbolici"},
        {EBUSY, 170 /* ERROR_BUSY */, "il file è in uso"},
        {EINVAL, 87 /* ERROR_INVALID_PARAMETER */, "operazione non valida per questo file"},
        {ENODEV, 55 /* ERROR_DEV_NOT_EXIST */, "il dispositivo non esiste o non è pronto"},
        {ETIMEDOUT, 121 /* ERROR_SEM_TIMEOUT */, "il disco o la rete non risponde"},
    };
    for (const SameReason& c : cases) {
        const int code = kWindows ? static_cast<int>(c.windows) : c.posix;
        EXPECT_EQ(platform::systemErrorReason(code), c.reason) << code;
    }
}

TEST(ErrorReason, AnUnknownNumberIsToldWithItsNumber)
{
    EXPECT_EQ(platform::systemErrorReason(54321), "errore di sistema 54321");
}

#ifdef _WIN32
// What Windows alone says, or says in its own words.
TEST(ErrorReason, WindowsFileErrorsAreToldInItalian)
{
    const std::vector<std::pair<DWORD, const char*>> cases{
        {ERROR_ACCESS_DENIED, "accesso negato"},
        {ERROR_SHARING_VIOLATION, "il file è in uso da un altro programma"},
        {ERROR_LOCK_VIOLATION, "il file è in uso da un altro programma"},
        {ERROR_INVALID_NAME, "il nome del file non è valido"},
        {ERROR_BAD_PATHNAME, "il nome del file non è valido"},
        {ERROR_INVALID_DRIVE, "l'unità non esiste"},
        {ERROR_NOT_READY, "il disco non è pronto"},
        {ERROR_WRITE_PROTECT, "il disco è protetto dalla scrittura"},
        {ERROR_DELETE_PENDING, "il file sta per essere cancellato da un altro programma"},
        {ERROR_BAD_NETPATH, "la cartella di rete non è raggiungibile"},
        {ERROR_CANNOT_MAKE, "il file o la cartella non si può creare"},
    };
    for (const auto& [code, reason] : cases) {
        EXPECT_EQ(platform::systemErrorReason(static_cast<int>(code)), reason) << code;
    }
}
#endif

// A folder whose name the system cannot hold, or on a drive that is not there: the reason is the
// system's error told in words, never its number.
TEST(ErrorReason, AFolderThatCannotBeMadeSaysWhyInWords)
{
    TempDir dir;
    std::vector<std::pair<std::filesystem::path, std::string>> cases;
#ifdef _WIN32
    cases = {{dir / "a<b", "il nome del file non è valido"}, {dir / "a<b" / "Rivlo", "il nome del file non è valido"}};
    // A drive letter that names no drive.
    for (char drive = 'Q'; drive <= 'Y'; ++drive) {
        const std::string root = std::string(1, drive) + ":\\";
        if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) {
            cases.emplace_back(pathFromUtf8(root + "Rivlo"), "");
            break;
        }
    }
#else
    writeBytes(dir / "Tigri.DAT", "x");
    cases = {{dir / "Tigri.DAT" / "Rivlo", "al suo posto, o sul percorso, c'è un file che non è una cartella"}};
#ifdef __linux__
    // Linux keeps a name to 255 bytes; the browser's in-memory file system has no such limit.
    cases.emplace_back(dir / std::string(300, 'a'), "il nome è troppo lungo");
#endif
#endif
    for (const auto& [folder, reason] : cases) {
        const auto made = createTeamFolder(folder);
        ASSERT_FALSE(made.ok()) << utf8FromPath(folder);
        const std::string start = "Impossibile creare la cartella \"" + shownPath(folder) + "\": ";
        EXPECT_TRUE(made.error().starts_with(start)) << made.error();
        EXPECT_TRUE(made.error().ends_with(". Il file non è stato scritto.")) << made.error();
        EXPECT_EQ(made.error().find("errore di sistema"), std::string::npos) << made.error();
        if (!reason.empty()) {
            EXPECT_EQ(made.error(), start + reason + ". Il file non è stato scritto.");
        }
    }
}

} // namespace
} // namespace rivlo::core
