#include "rivlo/core/team_file.h"

#include "platform.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <system_error>
#include <utility>

namespace rivlo::core {
namespace {

constexpr bool isBinaryByte(unsigned char b)
{
    return b < 0x20 && b != '\t' && b != '\r' && b != '\n';
}

// What reading a team file makes of each byte, one look-up a byte.
enum class ByteKind : std::uint8_t {
    Text,    // the same character in UTF-8
    High,    // above 0x7F: the line is decoded from Windows-1252
    LineEnd, // CR or LF
    Binary,  // a control character no text file has
};

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (unsigned b = 0; b < kinds.size(); ++b) {
        const auto byte = static_cast<unsigned char>(b);
        kinds[b] = byte == '\r' || byte == '\n' ? ByteKind::LineEnd
                   : isBinaryByte(byte)         ? ByteKind::Binary
                   : byte >= 0x80               ? ByteKind::High
                                                : ByteKind::Text;
    }
    return kinds;
}();

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string hexByte(unsigned char b)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

bool isReservedDeviceName(std::string_view name)
{
    // Windows reserves these names whatever their case, also with an extension after them
    // ("nul.txt") and with spaces before the dot ("CON .DAT").
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    for (char& ch : stem) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    static constexpr std::array<std::string_view, 6> kDevices{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (std::find(kDevices.begin(), kDevices.end(), stem) != kDevices.end()) {
        return true;
    }
    if (stem.size() >= 4 && (stem.starts_with("COM") || stem.starts_with("LPT"))) {
        // COM0–COM9 and LPT0–LPT9, and the superscript digits 1, 2 and 3 that Windows takes for them.
        const std::string_view tail = std::string_view(stem).substr(3);
        return (tail.size() == 1 && tail[0] >= '0' && tail[0] <= '9') || tail == "¹" || tail == "²" || tail == "³";
    }
    return false;
}

std::string temporaryName()
{
    static std::mt19937_64 generator{std::random_device{}()};
    char text[32];
    std::snprintf(text, sizeof text, "~rivlo-%08llx.tmp", static_cast<unsigned long long>(generator() & 0xFFFFFFFFULL));
    return text;
}

// Whether a file name is one temporaryName() makes: "~rivlo-", eight lower-case hex digits, ".tmp".
bool isTemporaryName(std::string_view name)
{
    constexpr std::string_view kStart = "~rivlo-";
    constexpr std::string_view kEnd = ".tmp";
    constexpr std::size_t kDigits = 8;
    if (name.size() != kStart.size() + kDigits + kEnd.size() || !name.starts_with(kStart) || !name.ends_with(kEnd)) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kStart.size()),
                       name.end() - static_cast<std::ptrdiff_t>(kEnd.size()),
                       [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
}

// Removes the temporary files that earlier saves into `folder` left when they were killed before
// their rename. Best effort: whatever cannot be listed or removed stays.
void removeStaleTemporaryFiles(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (!isTemporaryName(utf8FromPath(path.filename()))) {
            continue;
        }
        std::error_code fileEc;
        if (!fs::is_regular_file(fs::symlink_status(path, fileEc))) {
            continue;
        }
        const auto written = fs::last_write_time(path, fileEc);
        if (!fileEc && now - written > kStaleTemporaryFileAge) {
            platform::removeFile(path);
        }
    }
}

// Whether no save of this process has looked into `folder` for stale temporary files yet; from
// now on one has. Looking once is enough: what is left behind later is left by a save killed
// meanwhile, which the next process to save there removes.
bool firstLookInto(const std::filesystem::path& folder)
{
    static std::mutex mutex;
    static std::set<std::filesystem::path> looked;
    const std::lock_guard lock(mutex);
    return looked.insert(folder.lexically_normal()).second;
}

} // namespace

std::string headerLine(std::size_t index, const TeamHeader& header)
{
    switch (index) {
    case 1:
        return std::string(kKeyIntro) + header.txtIntro;
    case 2:
        return std::string(kKeyId) + header.txtID;
    case 3:
        return std::string(kKeyLongName) + header.txtSquadra;
    case 4:
        return std::string(kKeyShortName) + header.txtAbbr;
    default:
        return std::string(kHeaderData);
    }
}

std::array<std::string, kHeaderLineCount> headerLines(const TeamHeader& header)
{
    return {headerLine(0, header), headerLine(1, header), headerLine(2, header), headerLine(3, header),
            headerLine(4, header)};
}

Result<std::string> headerValue(std::size_t index, std::string_view line)
{
    const std::string_view key = kHeaderKeys[index < kHeaderKeys.size() ? index : 0];
    const auto value = dropCharacters(line, characterCount(key));
    if (!value) {
        return Result<std::string>::failure("la riga " + std::to_string(index + 1) + " " + core::quoted(line) +
                                            " è più corta della sua chiave " + core::quoted(key));
    }
    return Result<std::string>::success(std::string(*value));
}

Result<std::string> encodeTeamFile(const std::vector<std::string>& lines)
{
    std::string bytes;
    std::size_t total = 0;
    for (const auto& line : lines) {
        total += line.size() + 2;
    }
    bytes.reserve(total);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Most lines are plain ASCII without line breaks: their bytes are the same in Windows-1252.
        if (std::all_of(line.begin(), line.end(), [](char ch) {
                const auto b = static_cast<unsigned char>(ch);
                return b < 0x80 && b != '\r' && b != '\n';
            })) {
            bytes += line;
            bytes += "\r\n";
            continue;
        }
        const auto where = [&] { return "La riga " + std::to_string(i + 1) + " " + core::quoted(line) + " contiene "; };
        if (line.find_first_of("\r\n") != std::string::npos) {
            return Result<std::string>::failure(where() + "un a capo, che il file di squadra non può contenere");
        }
        const auto encoded = toWindows1252(line);
        if (!encoded) {
            return Result<std::string>::failure(where() + describeCharacter(firstUnmappable(line).value_or(0xFFFD)) +
                                                std::string(kNotInWindows1252));
        }
        bytes += *encoded;
        bytes += "\r\n";
    }
    // What is written must open again: reading refuses a larger file.
    if (bytes.size() > kMaxTeamFileBytes) {
        return Result<std::string>::failure("Il file sarebbe di " + std::to_string(bytes.size()) + " byte, più dei " +
                                            std::to_string(kMaxTeamFileBytes / 1024) +
                                            " KB che un file di squadra può avere per essere riaperto");
    }
    return Result<std::string>::success(std::move(bytes));
}

namespace {

std::string tooLargeMessage()
{
    return "non è un file di squadra: è più grande di " + std::to_string(kMaxTeamFileBytes / 1024) + " KB";
}

} // namespace

Result<std::vector<std::string>> decodeTeamFile(std::string_view bytes)
{
    using R = Result<std::vector<std::string>>;
    std::vector<std::string> lines;
    auto decoded = decodeTeamFile(bytes, lines);
    if (!decoded) {
        return R::failure(decoded.error());
    }
    return R::success(std::move(lines));
}

Result<void> decodeTeamFile(std::string_view bytes, std::vector<std::string>& lines)
{
    using R = Result<void>;
    if (bytes.size() > kMaxTeamFileBytes) {
        return R::failure(tooLargeMessage());
    }
    // A text editor's "UTF-8" puts these bytes first; in Windows-1252 they would read as "ï»¿".
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        return R::failure("non è un file di squadra: il file inizia con un BOM UTF-8 (i byte EF BB BF), mentre "
                          "l'editor del gioco vuole testo Windows-1252 senza BOM");
    }
    lines.reserve(kCompleteLineCount);
    std::size_t count = 0; // the lines read so far; the strings after them are used again
    // A line without bytes above 0x7F is the same text in UTF-8: it is taken as it stands.
    const auto add = [&lines, &count](std::string_view line, bool ascii) {
        if (count == lines.size()) {
            lines.emplace_back();
        }
        std::string& text = lines[count++];
        if (ascii) {
            text.assign(line);
        } else {
            text.clear();
            appendFromWindows1252(text, line);
        }
    };
    std::size_t start = 0;
    std::size_t i = 0;
    bool ascii = true;
    while (i < bytes.size()) {
        // Most bytes are text: they are passed over first, one look-up each.
        while (i < bytes.size() && kByteKinds[static_cast<unsigned char>(bytes[i])] == ByteKind::Text) {
            ++i;
        }
        if (i == bytes.size()) {
            break;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        const ByteKind kind = kByteKinds[b];
        if (kind == ByteKind::High) {
            ascii = false;
            ++i;
            continue;
        }
        if (kind == ByteKind::Binary) {
            return R::failure("non è un file di squadra: contiene dati binari (il byte " + hexByte(b) + " alla riga " +
                              std::to_string(count + 1) + ")");
        }
        add(bytes.substr(start, i - start), ascii);
        i += (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2U : 1U;
        start = i;
        ascii = true;
    }
    if (start < bytes.size()) {
        add(bytes.substr(start), ascii);
    }
    lines.resize(count);
    return R::success();
}

Result<std::string> readFileBytes(const std::filesystem::path& path, std::size_t limit)
{
    using R = Result<std::string>;
    auto bytes = platform::readRegularFile(path, limit);
    if (!bytes) {
        const platform::Error& error = bytes.error();
        const bool opened = error.kind == platform::ErrorKind::Folder ||
                            error.kind == platform::ErrorKind::NotRegular ||
                            error.kind == platform::ErrorKind::ReadFailed;
        return R::failure(std::string(opened ? "Impossibile leggere il file " : "Impossibile aprire il file ") +
                          quotedWhole(shownPath(path)) + ": " + error.reason + ".");
    }
    return R::success(std::move(bytes.value()));
}

Result<std::string> readTeamFileBytes(const std::filesystem::path& path)
{
    auto bytes = readFileBytes(path, kMaxTeamFileBytes);
    if (bytes && bytes->size() > kMaxTeamFileBytes) {
        return Result<std::string>::failure("Il file " + quotedWhole(shownPath(path)) + " " + tooLargeMessage() + ".");
    }
    return bytes;
}

Result<std::vector<std::string>> readTeamFile(const std::filesystem::path& path)
{
    using R = Result<std::vector<std::string>>;
    auto bytes = readTeamFileBytes(path);
    if (!bytes) {
        return R::failure(bytes.error());
    }
    auto lines = decodeTeamFile(bytes.value());
    if (!lines) {
        return R::failure("Il file " + quotedWhole(shownPath(path)) + " " + lines.error() + ".");
    }
    return lines;
}

Result<bool> saveTargetExists(const std::filesystem::path& path)
{
    const auto failure = [&](const std::string& reason, std::string_view unchanged) {
        return Result<bool>::failure("Impossibile salvare il file " + quotedWhole(shownPath(path)) + ": " + reason +
                                     std::string(unchanged));
    };
    const auto target = platform::resolveSaveTarget(path);
    if (!target) {
        return failure(target.error().reason, kMsgFileNotWritten);
    }
    if (target.value().exists) {
        // A file the user protected is refused here as the save refuses it.
        if (auto replaceable = platform::checkTargetReplaceable(target.value()); !replaceable) {
            return failure(replaceable.error().reason, kMsgEarlierFileKept);
        }
    }
    return Result<bool>::success(target.value().exists);
}

namespace {

// A temporary file beside the file it is to replace, removed when dropped unless it was renamed
// into place.
class TemporaryFile
{
public:
    TemporaryFile() = default;
    explicit TemporaryFile(std::filesystem::path path) : m_path(std::move(path)) {}
    ~TemporaryFile() { remove(); }
    TemporaryFile(TemporaryFile&& other) noexcept : m_path(std::exchange(other.m_path, {})) {}
    TemporaryFile& operator=(TemporaryFile&& other) noexcept
    {
        if (this != &other) {
            remove();
            m_path = std::exchange(other.m_path, {});
        }
        return *this;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    explicit operator bool() const { return !m_path.empty(); }

    // Renames it over `target` in one step; it is no longer this object's to remove then.
    platform::Outcome<void> renameOver(const std::filesystem::path& target)
    {
        auto replaced = platform::replaceFile(m_path, target);
        if (replaced) {
            m_path.clear();
        }
        return replaced;
    }

    // Leaves the file where it is.
    void release() { m_path.clear(); }

    void remove()
    {
        if (!m_path.empty()) {
            platform::removeFile(m_path);
            m_path.clear();
        }
    }

private:
    std::filesystem::path m_path;
};

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Why prepareFile() failed.
struct PrepareFailure
{
    platform::Error error;
};

// Writes `bytes` to a new file beside `target`, flushes it to the disk and closes it, so that all
// that is left is to rename it over `target`. The new file takes the permissions of `like` (the
// file it will replace) or, without it, those of a new file. On failure nothing is left.
std::optional<PrepareFailure> prepareFile(const std::filesystem::path& target, const platform::SaveTarget* like,
                                          std::string_view bytes, TemporaryFile& prepared)
{
    const std::filesystem::path folder = folderOf(target);
    platform::Error openError;
    TemporaryFile temporary; // declared first: the file is closed before it is removed
    std::optional<platform::WriteFile> file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        const std::filesystem::path name = folder / temporaryName();
        auto created = platform::createTemporaryFile(name, like);
        if (created) {
            file = std::move(created.value());
            temporary = TemporaryFile(name);
        } else {
            openError = created.error();
            if (openError.kind != platform::ErrorKind::Exists) {
                break;
            }
        }
    }
    if (!file) {
        return PrepareFailure{openError};
    }
    const auto fail = [&](const platform::Error& error) {
        file.reset();
        return PrepareFailure{error};
    };
    if (auto written = file->write(bytes); !written) {
        return fail(written.error());
    }
    if (auto flushed = file->flushToDisk(); !flushed) {
        return fail(flushed.error());
    }
    if (auto closed = file->close(); !closed) {
        return fail(closed.error());
    }
    prepared = std::move(temporary);
    return std::nullopt;
}

// The backup that was there before a save, kept under a temporary name while the new backup takes
// its place, so that a save failing after that puts it back as it was. It is a second link to the
// same file where the disk has links (nothing changes where a user looks); elsewhere the file
// itself is moved aside. When neither can be done the earlier backup is only replaced.
class EarlierBackup
{
public:
    EarlierBackup(const std::filesystem::path& backup, bool exists) : m_backup(backup), m_existed(exists)
    {
        if (!exists) {
            return;
        }
        const std::filesystem::path folder = folderOf(backup);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path name = folder / temporaryName();
            std::error_code ec;
            std::filesystem::create_hard_link(backup, name, ec);
            if (!ec) {
                m_kept = TemporaryFile(name);
                m_linked = true;
                return;
            }
            if (ec != std::errc::file_exists) {
                break;
            }
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path name = folder / temporaryName();
            std::error_code ec;
            if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) {
                continue;
            }
            if (platform::replaceFile(backup, name)) {
                m_kept = TemporaryFile(name);
            }
            return;
        }
    }

    // The new backup took its place.
    void replaced() { m_replaced = true; }

    // The save failed: the earlier backup goes back where it was (or, when there was none, the new
    // one goes). Best effort: what cannot be put back stays under its temporary name.
    void restore()
    {
        if (!m_existed) {
            if (m_replaced) {
                platform::removeFile(m_backup);
            }
            return;
        }
        if (!m_kept || (m_linked && !m_replaced)) {
            return; // nothing to put back, or a second link to a backup still in place
        }
        if (!m_kept.renameOver(m_backup)) {
            m_kept.release();
        }
    }

    // Whatever was kept and not put back is removed on destruction: after a successful save the
    // earlier backup is gone, as a backup of one level is.

private:
    std::filesystem::path m_backup;
    bool m_existed = false;
    bool m_linked = false;
    bool m_replaced = false;
    TemporaryFile m_kept;
};

// The backup's path: beside the file, its name followed by kBackupSuffix.
std::filesystem::path backupPath(const std::filesystem::path& file)
{
    std::filesystem::path backup = file;
    backup += std::filesystem::path(std::u8string(kBackupSuffix.begin(), kBackupSuffix.end()));
    return backup;
}

// What saveBytes() wrote.
struct Saved
{
    std::filesystem::path file; // the save target, links followed
    std::string bytes;
    bool backedUp = false; // whether the earlier file was copied to its backup
};

// Writes the lines' bytes over the save target of `path`; when `keepBackup` and the target exists,
// the earlier file goes to its backup. Everything that can be told beforehand is checked before a
// byte is written; then the backup's copy and the new file are written whole beside their places,
// and only then renamed into them, the backup first. A save failing on its last rename puts the
// earlier backup back, so a failed save leaves both the file and its backup as they were.
Result<Saved> saveBytes(const std::filesystem::path& path, const std::vector<std::string>& lines, bool keepBackup)
{
    using R = Result<Saved>;
    auto bytes = encodeTeamFile(lines);
    if (!bytes) {
        return R::failure(bytes.error() + std::string(kMsgFileNotWritten));
    }
    const auto failure = [&](const std::string& reason) {
        return R::failure("Impossibile salvare il file " + quotedWhole(shownPath(path)) + ": " + reason);
    };

    // A symbolic link is saved through: the file it finally names is the one replaced.
    auto resolved = platform::resolveSaveTarget(path);
    if (!resolved) {
        return failure(resolved.error().reason + std::string(kMsgFileNotWritten));
    }
    const platform::SaveTarget& target = resolved.value();
    // What a failure from here on leaves: the earlier file as it was, or no file at all.
    const std::string unchanged(target.exists ? kMsgEarlierFileKept : kMsgFileNotWritten);

    Saved saved{target.file, std::move(bytes.value()), false};
    const std::filesystem::path backup = backupPath(target.file);
    const std::string kept(kMsgEarlierFileKept);
    const auto backupFailure = [&](const std::string& reason) {
        return failure("la copia di sicurezza " + quotedWhole(shownPath(backup)) + " non si può scrivere: " + reason +
                       kept);
    };
    std::optional<std::string> earlier; // the bytes the backup gets
    bool backupExists = false;
    if (keepBackup && target.exists) {
        // A folder, a device or a FIFO in the backup's place is refused as it is in the file's.
        auto place = platform::checkReplaceable(backup);
        if (!place) {
            return backupFailure(place.error().reason);
        }
        backupExists = place.value();
        auto read = platform::readRegularFile(target.file, kMaxBackupBytes);
        if (!read) {
            return failure(
                "il file precedente non si può leggere per farne la copia di sicurezza: " + read.error().reason + kept);
        }
        if (read.value().size() > kMaxBackupBytes) {
            return failure("il file precedente è più grande di " + std::to_string(kMaxBackupBytes / (1024 * 1024)) +
                           " MB: non se ne fa la copia di sicurezza" + kept);
        }
        earlier = std::move(read.value());
    }
    if (target.exists) {
        if (auto replaceable = platform::checkTargetReplaceable(target); !replaceable) {
            return failure(replaceable.error().reason + unchanged);
        }
    }

    // Nothing was written so far. The backup's copy and the new file are written whole, each
    // beside its place, before either is renamed into it.
    TemporaryFile backupCopy;
    if (earlier) {
        if (const auto failed = prepareFile(backup, &target, *earlier, backupCopy)) {
            return backupFailure(failed->error.reason);
        }
        earlier.reset();
    }

    // Everything goes into a new file beside the target, which is then renamed over it: the target
    // is either the earlier file or the complete new one, never a half-written one.
    TemporaryFile newFile;
    if (const auto failed = prepareFile(target.file, target.exists ? &target : nullptr, saved.bytes, newFile)) {
        return failure(failed->error.reason + unchanged);
    }

    std::optional<EarlierBackup> earlierBackup;
    if (backupCopy) {
        earlierBackup.emplace(backup, backupExists);
        if (auto replaced = backupCopy.renameOver(backup); !replaced) {
            earlierBackup->restore();
            return backupFailure(replaced.error().reason);
        }
        earlierBackup->replaced();
        saved.backedUp = true;
    }
    if (auto replaced = newFile.renameOver(target.file); !replaced) {
        if (earlierBackup) {
            earlierBackup->restore();
        }
        return failure(replaced.error().reason + unchanged);
    }
    earlierBackup.reset();
    if (const std::filesystem::path folder = folderOf(target.file); firstLookInto(folder)) {
        removeStaleTemporaryFiles(folder);
    }
    return R::success(std::move(saved));
}

} // namespace

Result<void> writeTeamFile(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    const auto saved = saveBytes(path, lines, false);
    return saved ? Result<void>::success() : Result<void>::failure(saved.error());
}

Result<void> verifyWrittenFile(const std::filesystem::path& path, std::string_view expected,
                               const std::filesystem::path* backup)
{
    const auto read = platform::readRegularFile(path, expected.size());
    std::string difference;
    if (!read) {
        difference = "non si riesce a rileggerlo: " + read.error().reason;
    } else {
        const std::string_view found = read.value();
        const auto [at, unused] = std::mismatch(found.begin(), found.end(), expected.begin(), expected.end());
        const auto offset = static_cast<std::size_t>(at - found.begin());
        if (offset == found.size() && found.size() == expected.size()) {
            return Result<void>::success();
        }
        difference = offset < found.size() && offset < expected.size()
                         ? "riletto, differisce dal byte " + std::to_string(offset + 1)
                         : "riletto, è lungo " + std::string(found.size() > expected.size() ? "più" : "meno") +
                               " del previsto (" + std::to_string(found.size()) + " byte invece di " +
                               std::to_string(expected.size()) + ")";
    }
    std::string message = "Il file " + quotedWhole(shownPath(path)) +
                          " è stato scritto, ma non è uguale a quello che si voleva salvare (" + difference + ").";
    if (backup != nullptr) {
        message += " La versione precedente è in " + quotedWhole(shownPath(*backup)) + ".";
    }
    return Result<void>::failure(std::move(message));
}

Result<void> saveTeamFile(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    const auto saved = saveBytes(path, lines, true);
    if (!saved) {
        return Result<void>::failure(saved.error());
    }
    const std::filesystem::path backup = backupPath(saved->file);
    return verifyWrittenFile(saved->file, saved->bytes, saved->backedUp ? &backup : nullptr);
}

std::string teamNameProblem(std::string_view teamName)
{
    if (teamName.empty()) {
        return std::string(kMsgTeamNameMissing);
    }
    const std::string start =
        "Il nome della squadra " + core::quoted(teamName) + " non si può usare come nome di file: ";
    static constexpr std::string_view kForbidden = "\\/:*?\"<>|";
    for (std::size_t i = 0; i < teamName.size(); ++i) {
        std::optional<char32_t> bad = controlCharacterAt(teamName, i);
        if (!bad && kForbidden.find(teamName[i]) != std::string_view::npos) {
            bad = static_cast<unsigned char>(teamName[i]);
        }
        if (bad) {
            return start + "contiene " + describeCharacter(*bad) + ", che un nome di file non può contenere";
        }
    }
    if (teamName == "." || teamName == "..") {
        return start + "non può essere \".\" o \"..\"";
    }
    if (isReservedDeviceName(teamName)) {
        return start + "è un nome riservato di Windows";
    }
    return {};
}

Result<void> createTeamFolder(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error)) {
        return Result<void>::success(); // empty: the current folder
    }
    const auto failure = [&](const std::string& reason) {
        return Result<void>::failure("Impossibile creare la cartella " + quotedWhole(shownPath(folder)) + ": " +
                                     reason + std::string(kMsgFileNotWritten));
    };
    const std::string fileInTheWay = "al suo posto, o sul percorso, c'è un file che non è una cartella";
    const auto isFileInTheWay = [](const fs::path& path) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        return fs::exists(status) && !fs::is_directory(status);
    };

    // The folder and the folders above it that are missing, up to the first that is there (or
    // cannot be looked at: making the folder below it then says why).
    std::vector<fs::path> missing{folder};
    for (fs::path above = folder.parent_path(); !above.empty() && above != missing.back();
         above = above.parent_path()) {
        std::error_code ec;
        if (fs::status(above, ec).type() != fs::file_type::not_found) {
            break;
        }
        missing.push_back(above);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const auto made = platform::createFolder(*it);
        if (made) {
            continue;
        }
        const platform::Error& problem = made.error();
        if (problem.kind == platform::ErrorKind::Exists) {
            if (fs::is_directory(*it, error)) {
                continue; // made by another program meanwhile
            }
            return failure(fileInTheWay);
        }
        return failure(isFileInTheWay(it->parent_path()) ? fileInTheWay : problem.reason);
    }
    // Some names make no folder and fail no call (a device's, on Windows).
    if (!fs::is_directory(folder, error)) {
        return failure(fileInTheWay);
    }
    return Result<void>::success();
}

Result<std::filesystem::path> teamFilePath(const std::filesystem::path& folder, std::string_view teamName)
{
    const std::string problem = teamNameProblem(teamName);
    if (!problem.empty()) {
        return Result<std::filesystem::path>::failure(problem);
    }
    const std::string fileName = std::string(teamName) + std::string(kTeamFileExtension);
    const std::u8string u8(fileName.begin(), fileName.end());
    return Result<std::filesystem::path>::success(folder / std::filesystem::path(u8));
}

} // namespace rivlo::core
