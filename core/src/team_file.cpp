#include "rivlo/core/team_file.h"

#include "platform.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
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
                          quotedWhole(shownPath(path)) + ": " + error.reason);
    }
    return R::success(std::move(bytes.value()));
}

Result<std::string> readTeamFileBytes(const std::filesystem::path& path)
{
    auto bytes = readFileBytes(path, kMaxTeamFileBytes);
    if (bytes && bytes->size() > kMaxTeamFileBytes) {
        return Result<std::string>::failure("Il file " + quotedWhole(shownPath(path)) + " " + tooLargeMessage());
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
        return R::failure("Il file " + quotedWhole(shownPath(path)) + " " + lines.error());
    }
    return lines;
}

Result<bool> saveTargetExists(const std::filesystem::path& path)
{
    const auto target = platform::resolveSaveTarget(path);
    if (!target) {
        return Result<bool>::failure("Impossibile salvare il file " + quotedWhole(shownPath(path)) + ": " +
                                     target.error().reason + ". Il file non è stato scritto.");
    }
    return Result<bool>::success(target.value().exists);
}

namespace {

namespace fs = std::filesystem;

// The attempts at a free temporary name for one file: far more than saves of one file ever run
// at once, or killed saves leave within kStaleTemporaryFileAge.
constexpr unsigned kTemporaryNameAttempts = 100;

// Makes a temporary file for `key` in `folder` with `make` (a call that fails with
// ErrorKind::Exists when the name is taken), at the first of its names that is free or taken by
// a leftover of a killed save, which is removed first. Gives the path made.
template <class Make> platform::Outcome<fs::path> makeTemporary(const fs::path& folder, std::string_view key, Make make)
{
    platform::Error error{platform::ErrorKind::Exists, "troppi file temporanei di salvataggi in corso"};
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const fs::path path = folder / temporaryFileName(key, attempt);
        for (int pass = 0; pass < 2; ++pass) {
            platform::Outcome<void> made = make(path);
            if (made) {
                return path;
            }
            if (made.error().kind != platform::ErrorKind::Exists) {
                return made.error();
            }
            // Older than any running save: left by a killed one, and of no use to anybody.
            if (pass > 0 || !platform::unchangedFor(path, kStaleTemporaryFileAge) || !platform::removeFile(path)) {
                break;
            }
        }
    }
    return error;
}

std::string nameKey(const fs::path& file, std::string_view purpose)
{
    return utf8FromPath(file.filename()) + std::string(purpose);
}

// A temporary file beside the file it is to replace, removed when dropped unless it was renamed
// into place.
class TemporaryFile
{
public:
    TemporaryFile() = default;
    explicit TemporaryFile(fs::path path) : m_path(std::move(path)) {}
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

    // Renames it over `target` in one step; it is no longer this object's to remove then. The
    // rename is made durable by a flush of the folder afterwards (platform::flushFolder()).
    platform::Outcome<void> renameOver(const fs::path& target)
    {
        auto renamed = platform::renameFile(m_path, target);
        if (renamed) {
            m_path.clear();
        }
        return renamed;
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
    fs::path m_path;
};

fs::path folderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Why prepareFile() failed.
struct PrepareFailure
{
    platform::Error error;
    bool fileMade = false; // whether it failed after the new file was made (and then removed)
};

// Writes `bytes` to a new file beside `target`, flushes it to the disk and closes it, so that all
// that is left is to rename it over `target`. The new file takes the permissions of `like` (the
// file it will replace) or, without it, those of a new file. On failure nothing is left.
std::optional<PrepareFailure> prepareFile(const fs::path& target, const platform::SaveTarget* like,
                                          std::string_view bytes, TemporaryFile& prepared)
{
    std::optional<platform::WriteFile> file;
    auto made = makeTemporary(folderOf(target), nameKey(target, ""), [&](const fs::path& path) {
        auto created = platform::createTemporaryFile(path, like);
        if (!created) {
            return platform::Outcome<void>(created.error());
        }
        file = std::move(created.value());
        return platform::Outcome<void>();
    });
    if (!made) {
        return PrepareFailure{made.error(), false};
    }
    TemporaryFile temporary(made.value()); // declared first: the file is closed before it is removed
    const auto fail = [&](const platform::Error& error) {
        file.reset();
        return PrepareFailure{error, true};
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
    EarlierBackup(const fs::path& backup, bool exists) : m_backup(backup), m_existed(exists)
    {
        if (!exists) {
            return;
        }
        const fs::path folder = folderOf(backup);
        const std::string key = nameKey(backup, "\x01");
        auto linked =
            makeTemporary(folder, key, [&](const fs::path& name) { return platform::linkFile(backup, name); });
        if (linked) {
            m_kept = TemporaryFile(linked.value());
            m_linked = true;
            return;
        }
        auto moved = makeTemporary(folder, key, [&](const fs::path& name) {
            std::error_code ec;
            if (fs::exists(fs::symlink_status(name, ec))) {
                return platform::Outcome<void>(platform::Error{platform::ErrorKind::Exists, {}});
            }
            return platform::renameFile(backup, name);
        });
        if (moved) {
            m_kept = TemporaryFile(moved.value());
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
    fs::path m_backup;
    bool m_existed = false;
    bool m_linked = false;
    bool m_replaced = false;
    TemporaryFile m_kept;
};

// The backup's path: beside the file, its name followed by kBackupSuffix.
fs::path backupPath(const fs::path& file)
{
    fs::path backup = file;
    backup += fs::path(std::u8string(kBackupSuffix.begin(), kBackupSuffix.end()));
    return backup;
}

// Where the disk has links, a backup is a second name of the earlier file; Windows copies it, so
// that a file another program holds is refused before anything is written, as it always was.
#ifdef _WIN32
constexpr bool kBackupByLink = false;
#else
constexpr bool kBackupByLink = true;
#endif

const std::string kUnchanged = ". Il file precedente, se c'era, è rimasto com'era.";
const std::string kKept = ". Il file precedente è rimasto com'era.";

// A save worked out before anything is written.
struct PlannedSave
{
    fs::path path;               // as given, for the messages
    platform::SaveTarget target; // `path` with its links followed
    std::string bytes;
    fs::path backup;                    // empty: no backup
    bool backupExists = false;          // whether there is a backup to be replaced
    std::optional<std::string> earlier; // the earlier file's bytes, where the backup is a copy
    bool backedUp = false;              // whether the backup was put in its place

    std::string failure(const std::string& reason) const
    {
        return "Impossibile salvare il file " + quotedWhole(shownPath(path)) + ": " + reason;
    }
    std::string backupFailure(const std::string& reason) const
    {
        return failure("la copia di sicurezza " + quotedWhole(shownPath(backup)) + " non si può scrivere: " + reason +
                       kKept);
    }
};

// The earlier file's bytes for a backup that is a copy; fails with the message of the save.
Result<void> readEarlier(PlannedSave& plan)
{
    auto read = platform::readRegularFile(plan.target.file, kMaxBackupBytes);
    if (!read) {
        return Result<void>::failure(plan.failure(
            "il file precedente non si può leggere per farne la copia di sicurezza: " + read.error().reason + kKept));
    }
    if (read.value().size() > kMaxBackupBytes) {
        return Result<void>::failure(plan.failure("il file precedente è più grande di " +
                                                  std::to_string(kMaxBackupBytes / (1024 * 1024)) +
                                                  " MB: non se ne fa la copia di sicurezza" + kKept));
    }
    plan.earlier = std::move(read.value());
    return Result<void>::success();
}

// Everything about saving the lines to `path` that can be told before writing: the bytes, the
// target, and with `keepBackup` whether the backup's place can take it.
Result<PlannedSave> planSave(const fs::path& path, const std::vector<std::string>& lines, bool keepBackup)
{
    using R = Result<PlannedSave>;
    PlannedSave plan;
    plan.path = path;
    auto bytes = encodeTeamFile(lines);
    if (!bytes) {
        return R::failure(bytes.error() + ". Il file non è stato scritto.");
    }
    plan.bytes = std::move(bytes.value());

    // A symbolic link is saved through: the file it finally names is the one replaced.
    auto resolved = platform::resolveSaveTarget(path);
    if (!resolved) {
        return R::failure(plan.failure(resolved.error().reason + ". Il file non è stato scritto."));
    }
    plan.target = std::move(resolved.value());
    if (keepBackup && plan.target.exists) {
        plan.backup = backupPath(plan.target.file);
        // A folder, a device or a FIFO in the backup's place is refused as it is in the file's.
        auto place = platform::checkReplaceable(plan.backup);
        if (!place) {
            return R::failure(plan.backupFailure(place.error().reason));
        }
        plan.backupExists = place.value();
        if (!kBackupByLink) {
            if (auto read = readEarlier(plan); !read) {
                return R::failure(read.error());
            }
        }
    }
    if (plan.target.exists) {
        if (auto replaceable = platform::checkTargetReplaceable(plan.target); !replaceable) {
            return R::failure(plan.failure(replaceable.error().reason + kUnchanged));
        }
    }
    return R::success(std::move(plan));
}

// The files of a save, whole and on the disk under their temporary names.
struct PreparedSave
{
    TemporaryFile backup;
    TemporaryFile file;
};

// Makes the backup (a second name of the earlier file, or a copy) and writes the new file, each
// beside its place, before either is renamed into it. On failure nothing is left.
Result<void> prepareSave(PlannedSave& plan, PreparedSave& prepared)
{
    if (!plan.backup.empty() && !plan.earlier) {
        auto linked = makeTemporary(folderOf(plan.backup), nameKey(plan.backup, ""),
                                    [&](const fs::path& name) { return platform::linkFile(plan.target.file, name); });
        if (linked) {
            prepared.backup = TemporaryFile(linked.value());
        } else if (linked.error().kind == platform::ErrorKind::Exists) {
            return Result<void>::failure(plan.backupFailure(linked.error().reason));
        } else if (auto read = readEarlier(plan); !read) {
            return read; // a disk without links: the backup is a copy
        }
    }
    if (plan.earlier) {
        if (const auto failed = prepareFile(plan.backup, &plan.target, *plan.earlier, prepared.backup)) {
            return Result<void>::failure(plan.backupFailure(failed->error.reason));
        }
        plan.earlier.reset();
    }
    // Everything goes into a new file beside the target, which is then renamed over it: the target
    // is either the earlier file or the complete new one, never a half-written one.
    if (const auto failed =
            prepareFile(plan.target.file, plan.target.exists ? &plan.target : nullptr, plan.bytes, prepared.file)) {
        return Result<void>::failure(plan.failure(failed->error.reason + (failed->fileMade ? kUnchanged : "")));
    }
    return Result<void>::success();
}

// Renames the prepared files into their places, the backup first. A failed last rename puts the
// earlier backup back. The renames are made durable by a flush of the folder afterwards.
Result<void> commitSave(PlannedSave& plan, PreparedSave& prepared)
{
    std::optional<EarlierBackup> earlierBackup;
    if (prepared.backup) {
        earlierBackup.emplace(plan.backup, plan.backupExists);
        if (auto replaced = prepared.backup.renameOver(plan.backup); !replaced) {
            earlierBackup->restore();
            return Result<void>::failure(plan.backupFailure(replaced.error().reason));
        }
        earlierBackup->replaced();
        plan.backedUp = true;
    }
    if (auto replaced = prepared.file.renameOver(plan.target.file); !replaced) {
        if (earlierBackup) {
            earlierBackup->restore();
        }
        plan.backedUp = false;
        return Result<void>::failure(plan.failure(replaced.error().reason + kUnchanged));
    }
    return Result<void>::success();
}

Result<void> verifySaved(const PlannedSave& plan)
{
    return verifyWrittenFile(plan.target.file, plan.bytes, plan.backedUp ? &plan.backup : nullptr);
}

// Writes the lines' bytes over the save target of `path`; when `keepBackup` and the target exists,
// the earlier file is kept as its backup.
Result<PlannedSave> saveBytes(const fs::path& path, const std::vector<std::string>& lines, bool keepBackup)
{
    using R = Result<PlannedSave>;
    auto plan = planSave(path, lines, keepBackup);
    if (!plan) {
        return plan;
    }
    PreparedSave prepared;
    if (auto made = prepareSave(plan.value(), prepared); !made) {
        return R::failure(made.error());
    }
    if (auto committed = commitSave(plan.value(), prepared); !committed) {
        return R::failure(committed.error());
    }
    platform::flushFolder(folderOf(plan->target.file));
    return plan;
}

// Runs `work(i)` for every i below `count` on a few threads side by side; each stops taking more
// once `work` returned false on any of them.
template <class Work> void runSideBySide(std::size_t count, Work work)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto worker = [&] {
        for (std::size_t i = next++; i < count && !failed.load(); i = next++) {
            if (!work(i)) {
                failed.store(true);
            }
        }
    };
#ifdef __EMSCRIPTEN__
    worker(); // the browser's files are in memory: nothing to wait for
#else
    // The threads that write the files side by side: enough for the disk to take their flushes
    // together, few enough to leave the machine to others.
    constexpr std::size_t kBatchWriters = 16;
    std::vector<std::thread> threads;
    const std::size_t extra = std::min(count, kBatchWriters) - (count > 0 ? 1 : 0);
    for (std::size_t t = 0; t < extra; ++t) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // no more threads to be had: fewer do the work
        }
    }
    worker();
    for (auto& thread : threads) {
        thread.join();
    }
#endif
}

// How two paths to be saved to compare as places: the same text, on Windows in either case.
std::string placeKey(const fs::path& file)
{
    std::string key = utf8FromPath(fs::absolute(file).lexically_normal());
#ifdef _WIN32
    for (char& ch : key) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
#endif
    return key;
}

} // namespace

std::filesystem::path temporaryFileName(std::string_view fileName, unsigned attempt)
{
    std::uint32_t hash = 2166136261U; // FNV-1a
    const auto mix = [&hash](unsigned char b) {
        hash ^= b;
        hash *= 16777619U;
    };
    for (const char ch : fileName) {
        mix(static_cast<unsigned char>(ch));
    }
    mix(0);
    mix(static_cast<unsigned char>(attempt & 0xFFU));
    mix(static_cast<unsigned char>((attempt >> 8) & 0xFFU));
    char text[32];
    std::snprintf(text, sizeof text, "~rivlo-%08lx.tmp", static_cast<unsigned long>(hash));
    return fs::path(text);
}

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
    return verifySaved(*saved);
}

TeamFilesSaved saveTeamFiles(std::span<const TeamFileSave> files, ExistingTeamFile existing)
{
    TeamFilesSaved outcome;
    const auto problem = [&outcome](std::size_t file, std::string message) {
        outcome.problems.push_back({TeamFileProblem::Other, file, 0, std::move(message)});
    };
    const bool replace = existing == ExistingTeamFile::ReplaceWithBackup;

    // Every file is looked at before any is written.
    std::vector<PlannedSave> plans(files.size());
    std::map<std::string, std::size_t> places;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto plan = planSave(files[i].path, files[i].lines, replace);
        if (!plan) {
            problem(i, plan.error());
            continue;
        }
        plans[i] = std::move(plan.value());
        if (plans[i].target.exists && !replace) {
            outcome.problems.push_back({TeamFileProblem::Exists, i, 0, {}});
            continue;
        }
        const auto [first, isFirst] = places.try_emplace(placeKey(plans[i].target.file), i);
        if (!isFirst) {
            outcome.problems.push_back(
                {TeamFileProblem::SameFile, i, first->second,
                 plans[i].failure("è lo stesso file di " + quotedWhole(shownPath(files[first->second].path)) +
                                  ". Il file non è stato scritto.")});
        }
    }
    if (!outcome.problems.empty()) {
        return outcome;
    }

    // Every file whole and on the disk under its temporary name, the flushes side by side.
    std::vector<PreparedSave> prepared(files.size());
    std::vector<std::optional<std::string>> failures(files.size());
    runSideBySide(files.size(), [&](std::size_t i) {
        if (auto made = prepareSave(plans[i], prepared[i]); !made) {
            failures[i] = made.error();
            return false;
        }
        return true;
    });
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (failures[i]) {
            problem(i, *failures[i]);
        }
    }
    if (!outcome.problems.empty()) {
        return outcome; // every temporary file goes with `prepared`
    }

    // The renames, in order; then each folder's one flush.
    std::set<fs::path> folders;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (auto committed = commitSave(plans[i], prepared[i]); !committed) {
            problem(i, committed.error());
            break;
        }
        folders.insert(folderOf(plans[i].target.file));
        outcome.saved = i + 1;
    }
    for (const fs::path& folder : folders) {
        platform::flushFolder(folder);
    }
    for (std::size_t i = 0; i < outcome.saved; ++i) {
        if (auto verified = verifySaved(plans[i]); !verified) {
            problem(i, verified.error());
        }
    }
    return outcome;
}

std::string fileNameProblem(std::string_view name)
{
    if (name.empty()) {
        return "è vuoto";
    }
    static constexpr std::string_view kForbidden = "\\/:*?\"<>|";
    for (const char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F || kForbidden.find(ch) != std::string_view::npos) {
            return "contiene " + describeCharacter(b) + ", che un nome di file non può contenere";
        }
    }
    if (name == "." || name == "..") {
        return "non può essere \".\" o \"..\"";
    }
    if (isReservedDeviceName(name)) {
        return "è un nome riservato di Windows";
    }
    return {};
}

std::string teamNameProblem(std::string_view teamName)
{
    if (teamName.empty()) {
        return std::string(kMsgTeamNameMissing);
    }
    const std::string problem = fileNameProblem(teamName);
    if (problem.empty()) {
        return {};
    }
    return "Il nome della squadra " + core::quoted(teamName) + " non si può usare come nome di file: " + problem;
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
                                     reason + ". Il file non è stato scritto.");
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
