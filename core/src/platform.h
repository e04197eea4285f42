#pragma once

// What differs between the systems Rivlo runs on, for the few file operations core needs. This is
// the only part of the program that includes the system's own headers for files; everything
// above it (reading and saving team files, the commands, the window) is written once against
// this interface.
//
// One implementation per system: platform_posix.cpp (Linux) and platform_win32.cpp (Windows).
// Rules every implementation follows:
// - Paths are std::filesystem::path (wide on Windows); no path is ever narrowed to a code page.
// - No call throws; a failure comes back as an Error whose `reason` is Italian, in lower case,
//   without a full stop, ready to follow "Impossibile salvare il file \"…\": ". Every system
//   error has a text; one the implementation does not know names its number
//   ("errore di sistema 123").
// - No call blocks on a special file (a FIFO, a terminal, a device).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rivlo::core::platform {

// What kind of failure, where a caller words its message by it. Everything else is Other; the
// reason always says what happened.
enum class ErrorKind {
    Other,
    NotFound,   // the file, or a folder on its path, does not exist
    Exists,     // createTemporaryFile: the name is taken (the caller tries another)
    Folder,     // the path is a folder
    NotRegular, // a device, FIFO, socket or another special file
    ReadFailed, // readRegularFile: the file opened but reading it failed
};

struct Error
{
    ErrorKind kind = ErrorKind::Other;
    std::string reason; // "permesso negato", "il disco è pieno", …
};

// A value, or the Error that kept it from being made.
template <class T> class Outcome
{
public:
    Outcome(T value) : m_value(std::move(value)) {}
    Outcome(Error error) : m_error(std::move(error)) {}

    explicit operator bool() const { return m_value.has_value(); }
    T& value() { return *m_value; }
    const T& value() const { return *m_value; }
    const Error& error() const { return m_error; }

private:
    std::optional<T> m_value;
    Error m_error;
};

template <> class Outcome<void>
{
public:
    Outcome() = default;
    Outcome(Error error) : m_error(std::move(error)), m_failed(true) {}

    explicit operator bool() const { return !m_failed; }
    const Error& error() const { return m_error; }

private:
    Error m_error;
    bool m_failed = false;
};

// The bytes of a regular file, until the end or until more than `limit` are in (so a caller can
// tell a file larger than `limit`): at most `limit` + 16 KiB of them. The file's size is asked
// before reading, and the first read asks for one byte more than that size, so that a file which
// has not changed is read, end included, in one read; beyond that it reads in 16 KiB pieces. A
// folder fails with ErrorKind::Folder, anything else that is not a regular file (a FIFO, a device,
// a socket) with ErrorKind::NotRegular and a reason naming what it is ("non è un file normale ma
// una pipe con nome (FIFO)"); neither is waited on. Symbolic links are followed.
Outcome<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit);

// What a new file takes over from the file it replaces, as resolveSaveTarget() found it: on POSIX
// systems the permission bits (07777), the owner and the group; on Windows the file's attributes.
struct FileFacts
{
    std::uint32_t permissions = 0; // POSIX: the mode's permission bits; Windows: the attributes
    std::uint32_t owner = 0;       // POSIX only
    std::uint32_t group = 0;       // POSIX only
};

// Where a save to `path` puts its bytes.
struct SaveTarget
{
    std::filesystem::path file; // `path`, or the file its chain of symbolic links ends at
    bool exists = false;        // whether `file` exists now (always a regular file then)
    FileFacts facts;            // `file`'s, when it exists
};

// Follows `path` through symbolic links (each one relative to its own folder) to the file a save
// replaces. `path` itself need not exist; a link to nothing fails (ErrorKind::NotFound, the reason
// naming the missing target), and so do a folder (ErrorKind::Folder), a device, FIFO or socket
// (ErrorKind::NotRegular) and a chain of links too long or circular. It looks at each path once.
Outcome<SaveTarget> resolveSaveTarget(const std::filesystem::path& path);

// Whether a rename can put a new file in the place of `target`, a save target that exists, told
// before anything is written, as checkReplaceable() tells it for a path. What resolveSaveTarget()
// found answers all a POSIX system can tell; on Windows a read-only file ("il file è di sola
// lettura") and one that another program holds open without sharing fail.
Outcome<void> checkTargetReplaceable(const SaveTarget& target);

// Whether a rename can put a new file in the place of `path`, told before anything is written:
// true when something is there to be replaced, false when nothing is. `path` itself is looked at:
// a symbolic link there is not followed, since a rename replaces the link. A folder fails
// (ErrorKind::Folder), and so do a device, FIFO or socket (ErrorKind::NotRegular, with the reason
// readRegularFile() gives) and what the system tells without trying that it will not let go: on
// Windows a read-only file ("il file è di sola lettura") or one that another program holds open
// without sharing, with the reasons replaceFile() gives.
Outcome<bool> checkReplaceable(const std::filesystem::path& path);

// A file open for writing. Closed, never removed, when destroyed.
class WriteFile
{
public:
    WriteFile() = default;
    ~WriteFile();
    WriteFile(WriteFile&& other) noexcept : m_handle(std::exchange(other.m_handle, kNoHandle)) {}
    WriteFile& operator=(WriteFile&& other) noexcept;
    WriteFile(const WriteFile&) = delete;
    WriteFile& operator=(const WriteFile&) = delete;

    bool isOpen() const { return m_handle != kNoHandle; }

    // Writes all the bytes. Hitting a file-size limit is an error ("il file è troppo grande"),
    // never the end of the program.
    Outcome<void> write(std::string_view bytes);
    // Puts what was written on the disk itself, not only in the system's cache.
    Outcome<void> flushToDisk();
    // Closes the file, reporting what closing found (some systems report write errors only then).
    Outcome<void> close();

private:
    friend Outcome<WriteFile> createTemporaryFile(const std::filesystem::path&, const SaveTarget*);
    static constexpr std::intptr_t kNoHandle = -1;
    explicit WriteFile(std::intptr_t handle) : m_handle(handle) {}

    std::intptr_t m_handle = kNoHandle; // a file descriptor, or a Windows HANDLE
};

// Creates `path` exclusively (ErrorKind::Exists when the name is taken) and opens it for writing.
// Given `like` (the save target it will replace, one that exists), it is made readable and
// writable by the owner only and, before anything is written, takes `like`'s permissions as
// resolveSaveTarget() found them; where the system has owners and the program may set them
// (root), first `like`'s owner and group too. Without `like` it is made with the permissions of
// any new file. On failure nothing is left at `path`.
Outcome<WriteFile> createTemporaryFile(const std::filesystem::path& path, const SaveTarget* like);

// Renames `from` over `to` in one step (a reader sees either the earlier file or the new one),
// then makes the rename itself durable (flushes the folder where the system needs it). `to`'s
// folder holds `from`.
Outcome<void> replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// The same rename, but where the system makes a rename durable only by a flush of its folder
// (POSIX), that flush is left to flushFolder(), so that several renames into one folder share one
// flush. On Windows each rename is written through, as replaceFile()'s is.
Outcome<void> renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts the folder's entries, the renames into it included, on the disk (POSIX); nothing to do on
// Windows. Best effort: the files are in place already, so a folder that cannot be flushed fails
// nothing.
void flushFolder(const std::filesystem::path& folder);

// Whether `path` is a regular file (not followed through a symbolic link) with no other name that
// has not been written for longer than `age`. A file with a second name (a hard link, as a save
// makes for a backup, with the earlier file's time) is still in use: it is never taken for old.
bool unchangedFor(const std::filesystem::path& path, std::chrono::seconds age);

// Gives the regular file `existing` a second name `link` in the same folder (a hard link): the
// same bytes, permissions and owner, with nothing copied or written. ErrorKind::Exists when the name
// is taken; any other failure (a disk without links) means the caller copies instead.
Outcome<void> linkFile(const std::filesystem::path& existing, const std::filesystem::path& link);

// Creates the folder `path`; the folder above it must exist. ErrorKind::Exists when something is
// there already (a folder or not), ErrorKind::NotFound when a folder above it is missing.
Outcome<void> createFolder(const std::filesystem::path& path);

// The reason a system error number gives in the Errors above: an errno value on POSIX systems, a
// Windows error code on Windows; a number the implementation does not know gives
// "errore di sistema " and the number.
std::string systemErrorReason(int code);

// Removes a file (a symbolic link itself, not its target). Best effort: false when it could not.
bool removeFile(const std::filesystem::path& path);

#ifdef _WIN32
// Windows hands the words of a command line over as they were typed, wildcards included, and
// leaves their expansion to the program. This expands `word` as a Unix shell would: when its file
// name (what follows the last "\", "/" or the ":" of a drive) holds "*" (any run of characters) or
// "?" (any one character), the word stands for the names in its folder that the file name matches,
// each written as the word's folder part, as typed, followed by the name. Letters match in either
// case, as Windows compares file names; only the full (long) name counts, never the short 8.3 one;
// "." and ".." never match, nor does a name starting with "." unless the file name does too. The
// names come sorted by their characters' code points, the order of a shell under the C or C.UTF-8
// locale. A word without wildcards in its file name stands for itself. A pattern that matches
// nothing fails with ErrorKind::NotFound, as a missing file does.
Outcome<std::vector<std::filesystem::path>> expandWildcards(const std::filesystem::path& word);
#endif

} // namespace rivlo::core::platform
