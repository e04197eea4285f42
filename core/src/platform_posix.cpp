// The platform layer on Linux and other POSIX systems.

#include "platform.h"
#include "platform_reading.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/text.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace rivlo::core::platform {
namespace {

// What went wrong, in the words a user understands.
std::string reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "permesso negato";
    case ENOSPC:
        return "il disco è pieno";
#ifdef EDQUOT
    case EDQUOT:
        return "lo spazio concesso sul disco è esaurito";
#endif
    case EROFS:
        return "il disco è di sola lettura";
    case ENOENT:
        return "il file o la cartella non esiste";
    case ENOTDIR:
        return "una parte del percorso non è una cartella";
    case EISDIR:
        return "è una cartella, non un file";
    case ENAMETOOLONG:
        return "il nome è troppo lungo";
    case EIO:
        return "errore di lettura o scrittura sul disco";
    case ELOOP:
        return "troppi collegamenti simbolici";
    case EFBIG:
        return "il file è troppo grande";
    case EOVERFLOW:
        return "il file è troppo grande";
    case EEXIST:
        return "esiste già un file con questo nome";
    case EMFILE:
    case ENFILE:
        return "troppi file aperti";
    case ENOMEM:
        return "memoria esaurita";
    case EBUSY:
        return "il file è in uso";
    case ETXTBSY:
        return "il file è in uso da un programma in esecuzione";
    case EAGAIN:
        return "il file è occupato da un altro programma";
    case EINTR:
        return "operazione interrotta";
    case ENXIO:
    case ENODEV:
        return "il dispositivo non esiste o non è pronto";
    case EXDEV:
        return "il file e la sua copia temporanea stanno su dischi diversi";
    case ENOTEMPTY:
        return "la cartella non è vuota";
    case EMLINK:
        return "troppi collegamenti al file";
    case EINVAL:
        return "operazione non valida per questo file";
    case ENOTSUP:
        return "operazione non supportata da questo disco";
    case EBADF:
        return "il file non è aperto";
#ifdef ESTALE
    case ESTALE:
        return "il file su una cartella di rete non è più valido";
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
        return "il disco o la rete non risponde";
#endif
#ifdef ENOLCK
    case ENOLCK:
        return "il file non si può bloccare";
#endif
#ifdef ENOTCONN
    case ENOTCONN:
        return "la cartella di rete non è collegata";
#endif
    default:
        return "errore di sistema " + std::to_string(error);
    }
}

Error failure(int error, ErrorKind kind = ErrorKind::Other)
{
    if (kind == ErrorKind::Other) {
        if (error == ENOENT) {
            kind = ErrorKind::NotFound;
        } else if (error == EISDIR) {
            kind = ErrorKind::Folder;
        }
    }
    return {kind, reason(error)};
}

// Why a file of this type is not read or replaced; empty for a regular file.
Error typeProblem(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return {ErrorKind::Folder, reason(EISDIR)};
    }
    const char* what = "";
    if (S_ISFIFO(mode)) {
        what = " ma una pipe con nome (FIFO)";
    } else if (S_ISCHR(mode)) {
        what = " ma un dispositivo";
    } else if (S_ISBLK(mode)) {
        what = " ma un dispositivo a blocchi";
    } else if (S_ISSOCK(mode)) {
        what = " ma un socket";
    }
    return {ErrorKind::NotRegular, std::string("non è un file normale") + what};
}

int openFile(const std::filesystem::path& path, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Whether reportFileSizeLimitAsError() has looked at the signal in this process. A child made by
// fork() looks again: it may have set the signal otherwise before saving.
std::atomic<bool> fileSizeLimitSignalSet{false};

// A write beyond the file-size limit (ulimit -f) raises SIGXFSZ, which ends the program; ignored,
// the write fails with EFBIG and the save reports it. A handler the program set stays. Once per
// process: the signal stays ignored, and the saves after the first need no call for it.
void reportFileSizeLimitAsError()
{
    static const bool lookAgainAfterFork =
        ::pthread_atfork(nullptr, nullptr, [] { fileSizeLimitSignalSet.store(false); }) == 0;
    (void)lookAgainAfterFork;
    if (fileSizeLimitSignalSet.load(std::memory_order_acquire)) {
        return;
    }
    struct sigaction current
    {
    };
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
    fileSizeLimitSignalSet.store(true, std::memory_order_release);
}

} // namespace

Outcome<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit)
{
    // Look before opening: opening a FIFO waits for a writer, opening a device may act on it. The
    // look also tells the size, which is where reading expects the end.
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0) {
        return failure(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return typeProblem(info.st_mode);
    }
    // Without blocking all the same: should the path name a FIFO or a device by now, reading it
    // ends or fails at once (a folder fails with EISDIR) instead of waiting.
    const int fd = openFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return failure(errno);
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    int error = 0;
    std::string bytes;
    const bool read = detail::readToEnd(static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0), limit, bytes,
                                        [&](char* into, std::size_t count) -> long long {
                                            for (;;) {
                                                const ssize_t n = ::read(fd, into, count);
                                                if (n >= 0 || errno != EINTR) {
                                                    error = errno;
                                                    return n;
                                                }
                                            }
                                        });
    if (!read) {
        return failure(error, error == EISDIR ? ErrorKind::Folder : ErrorKind::ReadFailed);
    }
    return bytes;
}

Outcome<SaveTarget> resolveSaveTarget(const std::filesystem::path& path)
{
    // Linux gives up after 40 links in one path; so does this.
    constexpr int kMaxLinks = 40;
    std::filesystem::path file = path;
    for (int links = 0;; ++links) {
        struct stat info
        {
        };
        if (::lstat(file.c_str(), &info) != 0) {
            const int error = errno;
            if (error == ENOENT && links == 0) {
                return SaveTarget{file, false, {}};
            }
            if (error == ENOENT) {
                return Error{ErrorKind::NotFound,
                             "è un collegamento simbolico a " + quotedWhole(shownPath(file)) + ", che non esiste"};
            }
            return failure(error);
        }
        if (S_ISLNK(info.st_mode)) {
            if (links == kMaxLinks) {
                return failure(ELOOP);
            }
            std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
            ssize_t n = 0;
            while ((n = ::readlink(file.c_str(), target.data(), target.size())) >=
                   static_cast<ssize_t>(target.size())) {
                target.resize(target.size() * 2);
            }
            if (n < 0) {
                return failure(errno);
            }
            target.resize(static_cast<std::size_t>(n));
            const std::filesystem::path next(target);
            file = next.is_absolute() ? next : file.parent_path() / next;
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            return typeProblem(info.st_mode);
        }
        return SaveTarget{file, true,
                          FileFacts{static_cast<std::uint32_t>(info.st_mode & 07777),
                                    static_cast<std::uint32_t>(info.st_uid), static_cast<std::uint32_t>(info.st_gid)}};
    }
}

Outcome<bool> checkReplaceable(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            return false;
        }
        return failure(error);
    }
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
        return true;
    }
    return typeProblem(info.st_mode);
}

Outcome<void> checkTargetReplaceable(const SaveTarget&)
{
    // resolveSaveTarget() looked at the file itself, links followed, and found a regular file: all
    // that can be told here before trying.
    return {};
}

WriteFile::~WriteFile()
{
    if (isOpen()) {
        ::close(static_cast<int>(m_handle));
    }
}

WriteFile& WriteFile::operator=(WriteFile&& other) noexcept
{
    if (this != &other) {
        if (isOpen()) {
            ::close(static_cast<int>(m_handle));
        }
        m_handle = std::exchange(other.m_handle, kNoHandle);
    }
    return *this;
}

Outcome<void> WriteFile::write(std::string_view bytes)
{
    const int fd = static_cast<int>(m_handle);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(errno);
        }
        if (n == 0) {
            return failure(ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

Outcome<void> WriteFile::flushToDisk()
{
    if (::fsync(static_cast<int>(m_handle)) != 0 && errno != EINVAL && errno != EROFS) {
        // EINVAL and EROFS: a file system that has nothing to flush (a pipe-like or virtual one).
        return failure(errno);
    }
    return {};
}

Outcome<void> WriteFile::close()
{
    const int fd = static_cast<int>(std::exchange(m_handle, kNoHandle));
    // On Linux the descriptor is gone even when close is interrupted.
    if (::close(fd) != 0 && errno != EINTR) {
        return failure(errno);
    }
    return {};
}

Outcome<WriteFile> createTemporaryFile(const std::filesystem::path& path, const SaveTarget* like)
{
    reportFileSizeLimitAsError();
    const bool replaces = like != nullptr && like->exists;
    // A new file gets what any new file gets (0666 less the umask, or the folder's default ACL)
    // from the system itself; one that replaces another is its owner's alone until it is like it.
    const mode_t created = replaces ? S_IRUSR | S_IWUSR : S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    const int fd = openFile(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, created);
    if (fd < 0) {
        const int error = errno;
        return failure(error, error == EEXIST ? ErrorKind::Exists : ErrorKind::Other);
    }
    WriteFile file(fd);
    if (!replaces) {
#ifdef __EMSCRIPTEN__
        // The browser's in-memory file system has no user whose mask a new file should follow,
        // and emscripten's process starts with a mask of 0777: the mode is set in full, so the
        // file can be read back, replaced and kept as a backup.
        (void)::fchmod(fd, created);
#endif
        return file;
    }
    const auto fail = [&](Error error) {
        file = WriteFile();
        ::unlink(path.c_str());
        return error;
    };

    const FileFacts& earlier = like->facts;
    const auto earlierOwner = static_cast<uid_t>(earlier.owner);
    const auto earlierGroup = static_cast<gid_t>(earlier.group);
    struct stat mine
    {
    };
    if (::fstat(fd, &mine) != 0) {
        return fail(failure(errno));
    }
    // Owner first: changing it clears the set-user-ID and set-group-ID bits.
    bool ownerChanged = false;
    if (mine.st_uid != earlierOwner || mine.st_gid != earlierGroup) {
        if (::geteuid() == 0) {
            if (::fchown(fd, earlierOwner, earlierGroup) != 0) {
                const int error = errno;
                return fail(Error{ErrorKind::Other,
                                  "non si possono tenere il proprietario e il gruppo del file: " + reason(error)});
            }
            ownerChanged = true;
        } else if (mine.st_gid != earlierGroup) {
            // A user may give a file to any group of theirs; when the earlier group is not one,
            // the new file keeps the user's own, as any newly written file would.
            ownerChanged = ::fchown(fd, static_cast<uid_t>(-1), earlierGroup) == 0;
        }
    }
    const auto mode = static_cast<mode_t>(earlier.permissions & 07777);
    // Some file systems (FAT) cannot keep every mode; the file is then as private as they allow.
    if (ownerChanged || (mine.st_mode & 07777) != mode) {
        (void)::fchmod(fd, mode);
    }
    return file;
}

Outcome<void> renameFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return failure(errno);
    }
    return {};
}

void flushFolder(const std::filesystem::path& folder)
{
    const int fd = openFile(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

Outcome<void> replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (auto renamed = renameFile(from, to); !renamed) {
        return renamed;
    }
    // The rename is an entry in the folder: flush the folder too, so it survives a power cut. The
    // file is already in place, so a folder that cannot be flushed does not fail the save.
    flushFolder(to.has_parent_path() ? to.parent_path() : std::filesystem::path("."));
    return {};
}

bool unchangedFor(const std::filesystem::path& path, std::chrono::seconds age)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        return false;
    }
    return ::time(nullptr) - info.st_mtime > static_cast<time_t>(age.count());
}

Outcome<void> linkFile(const std::filesystem::path& existing, const std::filesystem::path& link)
{
    if (::link(existing.c_str(), link.c_str()) != 0) {
        const int error = errno;
        return failure(error, error == EEXIST ? ErrorKind::Exists : ErrorKind::Other);
    }
    return {};
}

Outcome<void> createFolder(const std::filesystem::path& path)
{
    if (::mkdir(path.c_str(), 0777) != 0) {
        const int error = errno;
        return failure(error, error == EEXIST ? ErrorKind::Exists : ErrorKind::Other);
    }
#ifdef __EMSCRIPTEN__
    // As for a new file: the full mode, whatever mask emscripten reports.
    (void)::chmod(path.c_str(), 0777);
#endif
    return {};
}

std::string systemErrorReason(int code)
{
    return reason(code);
}

bool removeFile(const std::filesystem::path& path)
{
    return ::unlink(path.c_str()) == 0;
}

} // namespace rivlo::core::platform

namespace rivlo::core {

std::string shownPath(const std::filesystem::path& path)
{
#ifdef __EMSCRIPTEN__
    // The page's folders in the module's memory ("/team", "/team-open") mean nothing to the user:
    // a file is named by its own name. A folder written with a separator at its end is named by
    // its own name too; the root, or a path with no name at all, as it is.
    std::filesystem::path named = path;
    while (!named.has_filename() && named.has_relative_path()) {
        named = named.parent_path();
    }
    return utf8FromPath(named.has_filename() ? named.filename() : path);
#else
    return utf8FromPath(path);
#endif
}

} // namespace rivlo::core
