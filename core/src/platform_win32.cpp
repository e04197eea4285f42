// The platform layer on Windows: the wide (UTF-16) file API throughout, so that every path reaches
// the system whole, whatever characters it holds.

#include "platform.h"
#include "platform_reading.h"
#include "rivlo/core/path_text.h"

// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <aclapi.h>
// clang-format on

#include <algorithm>
#include <string>

namespace rivlo::core::platform {
namespace {

// Error numbers the MinGW-w64 headers leave out.
constexpr DWORD kErrorVirusInfected = 225;
constexpr DWORD kErrorVirusDeleted = 226;
constexpr DWORD kErrorDiskQuotaExceeded = 1295;
constexpr DWORD kErrorFileReadOnly = 6009;
constexpr DWORD kErrorElevationRequired = 740;

// What went wrong, in the words a user understands.
std::string reason(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_CANT_ACCESS_FILE:
        return "accesso negato";
    case kErrorElevationRequired:
        return "accesso negato: servono i permessi di amministratore";
    case kErrorFileReadOnly:
        return "il file è di sola lettura";
    case ERROR_BUSY:
    case ERROR_PATH_BUSY:
    case ERROR_DRIVE_LOCKED:
        return "il file è in uso";
    case ERROR_DELETE_PENDING:
        return "il file sta per essere cancellato da un altro programma";
    case ERROR_CURRENT_DIRECTORY:
        return "la cartella è in uso";
    case ERROR_CANNOT_MAKE:
        return "il file o la cartella non si può creare";
    case ERROR_BAD_UNIT:
    case ERROR_GEN_FAILURE:
        return "il dispositivo non esiste o non è pronto";
    case ERROR_WRONG_DISK:
    case ERROR_NOT_DOS_DISK:
    case ERROR_DISK_CORRUPT:
    case ERROR_FILE_CORRUPT:
        return "errore di lettura o scrittura sul disco";
    case ERROR_FILE_INVALID:
        return "il file non è più valido";
    case ERROR_HANDLE_EOF:
        return "il file finisce prima del previsto";
    case ERROR_BUFFER_OVERFLOW:
        return "il nome è troppo lungo";
    case ERROR_OPEN_FAILED:
        return "il file non si può aprire";
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_NOT_ENOUGH_QUOTA:
        return "memoria esaurita";
    case ERROR_PIPE_BUSY:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_BAD_PIPE:
        return "la pipe con nome non è pronta";
    case ERROR_NETWORK_BUSY:
    case ERROR_BAD_NET_RESP:
    case ERROR_REQ_NOT_ACCEP:
        return "la cartella di rete non risponde";
    case ERROR_LOGON_FAILURE:
        return "la cartella di rete chiede un nome utente e una password";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return "il file è in uso da un altro programma";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "il disco è pieno";
    case kErrorDiskQuotaExceeded:
        return "lo spazio concesso sul disco è esaurito";
    case ERROR_WRITE_PROTECT:
        return "il disco è protetto dalla scrittura";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "il file o la cartella non esiste";
    case ERROR_INVALID_DRIVE:
        return "l'unità non esiste";
    case ERROR_NOT_READY:
        return "il disco non è pronto";
    case ERROR_DIRECTORY:
        return "una parte del percorso non è una cartella";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return "il nome del file non è valido";
    case ERROR_FILENAME_EXCED_RANGE:
        return "il nome è troppo lungo";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "esiste già un file con questo nome";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
    case ERROR_SECTOR_NOT_FOUND:
        return "errore di lettura o scrittura sul disco";
    case ERROR_FILE_TOO_LARGE:
        return "il file è troppo grande";
    case ERROR_CANT_RESOLVE_FILENAME:
        return "troppi collegamenti simbolici";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "troppi file aperti";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "memoria esaurita";
    case ERROR_NOT_SAME_DEVICE:
        return "il file e la sua copia temporanea stanno su dischi diversi";
    case ERROR_DIR_NOT_EMPTY:
        return "la cartella non è vuota";
    case ERROR_NOT_SUPPORTED:
        return "operazione non supportata da questo disco";
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_FUNCTION:
        return "operazione non valida per questo file";
    case ERROR_INVALID_HANDLE:
        return "il file non è aperto";
    case ERROR_DEV_NOT_EXIST:
        return "il dispositivo non esiste o non è pronto";
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_UNREACHABLE:
        return "la cartella di rete non è raggiungibile";
    case ERROR_SEM_TIMEOUT:
        return "il disco o la rete non risponde";
    case kErrorVirusInfected:
    case kErrorVirusDeleted:
        return "l'antivirus ha bloccato il file";
    default:
        return "errore di sistema " + std::to_string(error);
    }
}

Error failure(DWORD error, ErrorKind kind = ErrorKind::Other)
{
    if (kind == ErrorKind::Other) {
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            kind = ErrorKind::NotFound;
        } else if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            kind = ErrorKind::Exists;
        }
    }
    return {kind, reason(error)};
}

Error lastFailure(ErrorKind kind = ErrorKind::Other)
{
    return failure(GetLastError(), kind);
}

// Why opening failed. Opening a console device ("CON", "CONIN$") without a console fails with an
// invalid handle: that path names a device, not a file.
Error openFailure(DWORD error)
{
    if (error == ERROR_INVALID_HANDLE) {
        return {ErrorKind::NotRegular, "non è un file normale ma un dispositivo"};
    }
    return failure(error);
}

struct Handle
{
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    explicit operator bool() const { return h != INVALID_HANDLE_VALUE; }
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

constexpr const char* kFolderReason = "è una cartella, non un file";

// Why what the handle names is not a file on a disk; an empty reason when it is one (a folder too).
Error deviceProblem(HANDLE handle)
{
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
        return {};
    case FILE_TYPE_PIPE:
        return {ErrorKind::NotRegular, "non è un file normale ma una pipe con nome"};
    case FILE_TYPE_CHAR:
        return {ErrorKind::NotRegular, "non è un file normale ma un dispositivo"};
    default:
        return {ErrorKind::NotRegular, "non è un file normale"};
    }
}

// Why what the handle names is not read or replaced; an empty reason for a regular file, whose
// attributes then go to `attributes` when it is given.
Error typeProblem(HANDLE handle, DWORD* attributes = nullptr)
{
    if (Error problem = deviceProblem(handle); !problem.reason.empty()) {
        return problem;
    }
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) == 0) {
        return lastFailure();
    }
    if ((basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {ErrorKind::Folder, kFolderReason};
    }
    if (attributes != nullptr) {
        *attributes = basic.FileAttributes;
    }
    return {};
}

// Opens what `path` names, following links, only to look at it: no data is read or written, so
// neither a device nor a file another program holds without sharing is disturbed.
HANDLE openToLookAt(const std::filesystem::path& path)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so that it can be told from a file.
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The path the system has for an open file, in the form the user knows ("C:\…", "\\server\…").
std::filesystem::path finalPath(HANDLE handle)
{
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(handle, text.data(), static_cast<DWORD>(text.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            return {};
        }
        if (n < text.size()) {
            text.resize(n);
            break;
        }
        text.resize(n + 1);
    }
    constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
    constexpr std::wstring_view kLong = L"\\\\?\\";
    if (text.starts_with(kUnc)) {
        text.replace(0, kUnc.size(), L"\\\\");
    } else if (text.starts_with(kLong)) {
        text.erase(0, kLong.size());
    }
    return text;
}

constexpr const char* kReadOnlyReason = "il file è di sola lettura";

// A file the program cannot replace because of its read-only attribute.
bool isReadOnly(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Whether another program holds the file open without letting it be replaced.
bool isHeldByAnotherProgram(const std::filesystem::path& path)
{
    Handle probe(
        CreateFileW(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return !probe && GetLastError() == ERROR_SHARING_VIOLATION;
}

// Gives the new file what the earlier one had: its attributes (hidden, archive…, but not
// read-only, which would stop the replace) and, when it had permissions of its own rather than
// its folder's, those permissions. Best effort: the save does not fail over them.
void takeOver(HANDLE file, const std::filesystem::path& path, const SaveTarget& like)
{
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = like.facts.permissions;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = (attributes & kKept) != 0 ? (attributes & kKept) : FILE_ATTRIBUTE_NORMAL;
    (void)SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);

    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(like.file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS) {
        return;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (dacl != nullptr && GetSecurityDescriptorControl(descriptor, &control, &revision) != 0 &&
        (control & SE_DACL_PROTECTED) != 0) {
        std::wstring name = path.native();
        (void)SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    dacl, nullptr);
    }
    LocalFree(descriptor);
}

bool isWildcard(wchar_t c)
{
    return c == L'*' || c == L'?';
}

// How many UTF-16 units the character at `at` takes: 2 for a surrogate pair.
std::size_t characterLength(std::wstring_view text, std::size_t at)
{
    return at + 1 < text.size() && IS_HIGH_SURROGATE(text[at]) && IS_LOW_SURROGATE(text[at + 1]) ? 2 : 1;
}

// Whether two characters are the same for a file name: letters alike in either case.
bool sameCharacter(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Whether `name` matches `pattern`, "*" standing for any run of characters and "?" for any one.
bool matchesPattern(std::wstring_view pattern, std::wstring_view name)
{
    constexpr std::size_t kNone = std::wstring_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t afterStar = kNone; // where the pattern goes on after the last "*" met
    std::size_t starEnd = 0;       // where the name goes on after what that "*" takes
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            afterStar = ++p;
            starEnd = n;
            continue;
        }
        if (p < pattern.size()) {
            const std::size_t nameLength = characterLength(name, n);
            if (pattern[p] == L'?') {
                ++p;
                n += nameLength;
                continue;
            }
            const std::size_t patternLength = characterLength(pattern, p);
            if (sameCharacter(pattern.substr(p, patternLength), name.substr(n, nameLength))) {
                p += patternLength;
                n += nameLength;
                continue;
            }
        }
        if (afterStar == kNone) {
            return false;
        }
        // The last "*" takes one more character, and the rest of the pattern tries again.
        starEnd += characterLength(name, starEnd);
        n = starEnd;
        p = afterStar;
    }
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

Outcome<std::vector<std::filesystem::path>> expandWildcards(const std::filesystem::path& word)
{
    const std::wstring& text = word.native();
    const std::size_t cut = text.find_last_of(L"\\/:");
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : text.substr(0, cut + 1);
    const std::wstring_view pattern = std::wstring_view(text).substr(folder.size());
    if (std::none_of(pattern.begin(), pattern.end(), isWildcard)) {
        return std::vector<std::filesystem::path>{word};
    }

    // Every name in the folder, matched here rather than by the system, which would also match
    // short 8.3 names and give "*.*" and a final "?" their old MS-DOS meanings.
    const std::wstring everything = folder + L"*";
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(everything.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return failure(error == ERROR_NO_MORE_FILES ? ERROR_FILE_NOT_FOUND : error);
    }
    const bool dotNames = pattern.starts_with(L'.');
    std::vector<std::pair<std::u8string, std::filesystem::path>> names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L".." || (name.starts_with(L'.') && !dotNames) || !matchesPattern(pattern, name)) {
            continue;
        }
        std::filesystem::path path(folder + std::wstring(name));
        names.emplace_back(path.u8string(), std::move(path));
    } while (FindNextFileW(search, &found) != 0);
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) {
        return failure(error);
    }
    if (names.empty()) {
        return failure(ERROR_FILE_NOT_FOUND);
    }
    // UTF-8 bytes sort as the code points they encode.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::filesystem::path> paths;
    paths.reserve(names.size());
    for (auto& name : names) {
        paths.push_back(std::move(name.second));
    }
    return paths;
}

Outcome<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit)
{
    // Opening never waits: a pipe without a free end fails at once, a device opens and is refused.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        return openFailure(GetLastError());
    }
    if (Error problem = deviceProblem(file.h); !problem.reason.empty()) {
        return problem;
    }
    // One question tells both whether it is a folder and where the file ends.
    FILE_STANDARD_INFO standard{};
    if (GetFileInformationByHandleEx(file.h, FileStandardInfo, &standard, sizeof standard) == 0) {
        return lastFailure();
    }
    if (standard.Directory) {
        return Error{ErrorKind::Folder, kFolderReason};
    }
    std::string bytes;
    const auto size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart > 0 ? standard.EndOfFile.QuadPart : 0);
    const bool read = detail::readToEnd(size, limit, bytes, [&](char* into, std::size_t count) -> long long {
        DWORD n = 0;
        const auto asked = static_cast<DWORD>(std::min<std::size_t>(count, 1U << 30));
        return ReadFile(file.h, into, asked, &n, nullptr) != 0 ? static_cast<long long>(n) : -1;
    });
    if (!read) {
        return lastFailure(ErrorKind::ReadFailed);
    }
    return bytes;
}

Outcome<SaveTarget> resolveSaveTarget(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    Handle file(openToLookAt(path));
    if (!file) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return openFailure(error);
        }
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return Error{ErrorKind::NotFound, "è un collegamento simbolico a un file che non esiste"};
        }
        return SaveTarget{path, false, {}};
    }
    DWORD fileAttributes = 0;
    if (Error problem = typeProblem(file.h, &fileAttributes); !problem.reason.empty()) {
        return problem;
    }
    const FileFacts facts{static_cast<std::uint32_t>(fileAttributes), 0, 0};
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // A symbolic link: the save replaces the file it ends at and leaves the link as it is.
        std::filesystem::path target = finalPath(file.h);
        if (target.empty()) {
            return lastFailure();
        }
        return SaveTarget{std::move(target), true, facts};
    }
    return SaveTarget{path, true, facts};
}

Outcome<bool> checkReplaceable(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        // Not a link: what is there, looked at as readRegularFile() looks at it.
        Handle file(openToLookAt(path));
        if (!file) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
                return false;
            }
            return openFailure(error);
        }
        if (Error problem = typeProblem(file.h); !problem.reason.empty()) {
            return problem;
        }
    }
    if (isReadOnly(path)) {
        return Error{ErrorKind::Other, kReadOnlyReason};
    }
    if (isHeldByAnotherProgram(path)) {
        return failure(ERROR_SHARING_VIOLATION);
    }
    return true;
}

Outcome<void> checkTargetReplaceable(const SaveTarget& target)
{
    // resolveSaveTarget() opened the file, links followed, found a regular file and kept its
    // attributes; only whether another program holds it needs asking again.
    if ((target.facts.permissions & FILE_ATTRIBUTE_READONLY) != 0) {
        return Error{ErrorKind::Other, kReadOnlyReason};
    }
    if (isHeldByAnotherProgram(target.file)) {
        return failure(ERROR_SHARING_VIOLATION);
    }
    return {};
}

WriteFile::~WriteFile()
{
    if (isOpen()) {
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    }
}

WriteFile& WriteFile::operator=(WriteFile&& other) noexcept
{
    if (this != &other) {
        if (isOpen()) {
            CloseHandle(reinterpret_cast<HANDLE>(m_handle));
        }
        m_handle = std::exchange(other.m_handle, kNoHandle);
    }
    return *this;
}

Outcome<void> WriteFile::write(std::string_view bytes)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(m_handle);
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        DWORD n = 0;
        if (::WriteFile(handle, bytes.data(), chunk, &n, nullptr) == 0) {
            return lastFailure();
        }
        if (n == 0) {
            return failure(ERROR_DISK_FULL);
        }
        bytes.remove_prefix(n);
    }
    return {};
}

Outcome<void> WriteFile::flushToDisk()
{
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(m_handle)) == 0) {
        const DWORD error = GetLastError();
        // A file on a disk that has nothing to flush (some network and virtual ones) is already there.
        if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED) {
            return failure(error);
        }
    }
    return {};
}

Outcome<void> WriteFile::close()
{
    const HANDLE handle = reinterpret_cast<HANDLE>(std::exchange(m_handle, kNoHandle));
    if (CloseHandle(handle) == 0) {
        return lastFailure();
    }
    return {};
}

Outcome<WriteFile> createTemporaryFile(const std::filesystem::path& path, const SaveTarget* like)
{
    // CREATE_NEW: a name already taken fails, whatever it is. While the file is written, other
    // programs may read it but not change it.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return lastFailure();
    }
    WriteFile file(reinterpret_cast<std::intptr_t>(handle));
    if (like != nullptr && like->exists) {
        takeOver(handle, path, *like);
    }
    return file;
}

Outcome<void> replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // One rename that takes the place of the earlier file; MOVEFILE_WRITE_THROUGH returns only
    // once the rename is on the disk, so the folder needs no flush of its own.
    constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    // A virus scanner or an indexer may hold the earlier file for a moment: try a few times.
    constexpr int kAttempts = 5;
    // Windows refuses to replace a read-only file; asked first, the answer is the same wherever
    // the program runs, Wine included.
    if (isReadOnly(to)) {
        return Error{ErrorKind::Other, kReadOnlyReason};
    }
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), kFlags) != 0) {
            return {};
        }
        error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
            break;
        }
        if (isReadOnly(to)) {
            return Error{ErrorKind::Other, kReadOnlyReason};
        }
        if (attempt + 1 < kAttempts) {
            Sleep(50);
        }
    }
    if (error == ERROR_ACCESS_DENIED && isHeldByAnotherProgram(to)) {
        error = ERROR_SHARING_VIOLATION;
    }
    return failure(error);
}

Outcome<void> renameFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return replaceFile(from, to);
}

void flushFolder(const std::filesystem::path&)
{
    // Every rename was written through.
}

bool unchangedFor(const std::filesystem::path& path, std::chrono::seconds age)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) {
        return false;
    }
    if (std::filesystem::hard_link_count(path, ec) != 1 || ec) {
        return false;
    }
    const auto written = std::filesystem::last_write_time(path, ec);
    return !ec && std::filesystem::file_time_type::clock::now() - written > age;
}

Outcome<void> linkFile(const std::filesystem::path& existing, const std::filesystem::path& link)
{
    if (CreateHardLinkW(link.c_str(), existing.c_str(), nullptr) == 0) {
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            return Error{ErrorKind::Exists, reason(error)};
        }
        return failure(error);
    }
    return {};
}

Outcome<void> createFolder(const std::filesystem::path& path)
{
    if (CreateDirectoryW(path.c_str(), nullptr) == 0) {
        return lastFailure();
    }
    return {};
}

std::string systemErrorReason(int code)
{
    return reason(static_cast<DWORD>(code));
}

bool removeFile(const std::filesystem::path& path)
{
    return DeleteFileW(path.c_str()) != 0;
}

} // namespace rivlo::core::platform

namespace rivlo::core {

std::string shownPath(const std::filesystem::path& path)
{
    return utf8FromPath(path);
}

} // namespace rivlo::core
