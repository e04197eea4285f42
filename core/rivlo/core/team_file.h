#pragma once

// The team file: Windows-1252 text, CR LF after every line (the last included), no BOM. Five
// header lines, then one player line per player; 28 lines make a complete team of 23 players.
// The format is written down in core/FORMAT.md.

#include "rivlo/core/result.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::core {

inline constexpr std::string_view kHeaderData = "[data]";
inline constexpr std::string_view kKeyIntro = "intro=";
inline constexpr std::string_view kKeyId = "id=n";
inline constexpr std::string_view kKeyLongName = "longname=";
inline constexpr std::string_view kKeyShortName = "shortname=";
// Line i of the file begins with kHeaderKeys[i]; line 0 is the key alone.
inline constexpr std::array<std::string_view, 5> kHeaderKeys{kHeaderData, kKeyIntro, kKeyId, kKeyLongName,
                                                             kKeyShortName};

inline constexpr std::size_t kHeaderLineCount = 5;
inline constexpr std::size_t kTeamPlayers = 23;
inline constexpr std::size_t kCompleteLineCount = kHeaderLineCount + kTeamPlayers; // 28
inline constexpr std::string_view kTeamFileExtension = ".DAT";

// No team file comes near this size; a larger file is not read.
inline constexpr std::size_t kMaxTeamFileBytes = 1024 * 1024;

// The four values of the header lines, named after the boxes they come from.
struct TeamHeader
{
    std::string txtIntro;   // description
    std::string txtID;      // team number (any text)
    std::string txtSquadra; // team name
    std::string txtAbbr;    // abbreviation

    bool operator==(const TeamHeader&) const = default;
};

// Header line 1 to 4 from its box's text; line 0 is always "[data]".
std::string headerLine(std::size_t index, const TeamHeader& header);

// The five header lines, in file order.
std::array<std::string, kHeaderLineCount> headerLines(const TeamHeader& header);

// The value of header line `index` (1 to 4): the line without as many characters as its key has,
// whatever they are. Fails when the line is shorter than its key.
Result<std::string> headerValue(std::size_t index, std::string_view line);

// The bytes of a team file: every line in Windows-1252 followed by CR LF. Fails, naming the line
// and the character, when a line holds a character Windows-1252 cannot hold or a line break, and
// naming the size and the limit when the bytes are more than kMaxTeamFileBytes, which reading
// would refuse: every writer goes through here, so nothing is written that cannot be read back.
Result<std::string> encodeTeamFile(const std::vector<std::string>& lines);

// The lines of a team file's bytes. A line ends at CR LF, at CR alone or at LF alone; the ends are
// not kept; an empty line is an entry; a last line without an end is an entry too. Fails when
// the bytes are far larger than a team file, begin with a UTF-8 byte-order mark (the game's
// editor reads Windows-1252 text without one) or hold binary content (NUL or other control bytes
// but TAB, CR and LF).
Result<std::vector<std::string>> decodeTeamFile(std::string_view bytes);

// The same, into `lines`, whose strings are used again: a tool that reads many files one after the
// other makes no new string for a line once it has read a file that long. On failure what `lines`
// holds is of no use.
Result<void> decodeTeamFile(std::string_view bytes, std::vector<std::string>& lines);

// A save writes its bytes to a temporary file beside its target, "~rivlo-" + 8 hex digits + ".tmp",
// which is then renamed into place; only a save killed before its rename leaves it behind. The
// digits come from the target's name and the attempt (0, 1, 2…): every save of a file takes the
// same names in the same order, so it meets whatever a killed save of that file left. A name that
// is taken by a file older than this is such a leftover, and is removed and used; a younger one
// may belong to a save running at this moment in another program, and the next name is tried. No
// save looks at anything else in the folder, so its cost does not grow with the folder.
inline constexpr std::chrono::minutes kStaleTemporaryFileAge{10};

// The temporary name a save of the file named `fileName` (in its folder) takes at attempt
// `attempt`: "~rivlo-", the FNV-1a hash of the name's bytes, a NUL byte and the attempt's two bytes
// (low first) in eight lower-case hex digits, ".tmp". A backup's temporary name is that of its own
// name ("Tigri.DAT.bak").
std::filesystem::path temporaryFileName(std::string_view fileName, unsigned attempt);

// Writes the lines as a team file: a temporary file in the same folder, then renamed over
// `path`, so that a failed write leaves an earlier file as it was. The message says what failed.
// - A symbolic link is saved through: the file its chain of links ends at is replaced, the link
//   stays. A link to nothing, a folder, a device, a FIFO or a socket is refused, nothing written.
// - The temporary file is readable by its owner alone until it has the earlier file's
//   permissions (and, when run as root, its owner and group), before a byte is written; the new
//   file keeps them. Where there was no file, it has a new file's permissions from the start.
// - The bytes and then the folder are flushed to the disk; a file-size limit is an error.
Result<void> writeTeamFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// What a save with a backup adds to the name of the file it replaces: "Tigri.DAT.bak".
inline constexpr std::string_view kBackupSuffix = ".bak";
// A file to be replaced that must be copied for its backup (on a disk without links, and on
// Windows) and is larger than this gets no backup, and the save is refused.
inline constexpr std::size_t kMaxBackupBytes = 64 * 1024 * 1024;

// Saves the lines as writeTeamFile() does, keeping the file it replaces and checking what it wrote:
// - When the target exists (through symbolic links, the file they end at), it is kept beside
//   itself, under its name followed by kBackupSuffix. One level: an earlier backup is replaced.
//   Where the disk has links, the backup is a second name of the earlier file itself, made under
//   a temporary name and renamed over the backup: the same bytes, permissions and owner, with
//   nothing copied and nothing to flush, since those bytes are on the disk already. Elsewhere (and
//   on Windows) the bytes are copied to a temporary file, flushed and renamed over the backup, so
//   the backup is never half-written; it takes the earlier file's permissions. A backup that
//   cannot be made refuses the save, naming the reason; so does a folder, a device, a FIFO or a
//   socket in the backup's place (a symbolic link there is replaced itself). The earlier file
//   stays as it was.
// - Whatever can be told beforehand (what is in both places, on Windows a read-only file or one
//   another program holds) is checked before anything is written. The backup and the new file are
//   then made whole, and only then renamed into their places, the backup first; one flush of the
//   folder after both renames puts both on the disk. A save that fails at any step leaves the file
//   and its earlier backup exactly as they were: a failed last rename puts the earlier backup back.
// - The new file is read back and compared with the bytes meant: a difference fails with
//   verifyWrittenFile()'s message, the backup kept.
Result<void> saveTeamFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// One file of a batch save: where it goes and its lines.
struct TeamFileSave
{
    std::filesystem::path path;
    std::vector<std::string> lines;
};

// What a batch save does with a file that exists: refuse it, or replace it as saveTeamFile()
// does, keeping the earlier file as its backup.
enum class ExistingTeamFile {
    Refuse,
    ReplaceWithBackup,
};

// What went wrong with one file of a batch save; `file` is its index in the batch.
struct TeamFileProblem
{
    enum Kind : std::uint8_t {
        Other,
        Exists,   // the file exists, and ExistingTeamFile::Refuse was asked; `message` is empty
        SameFile, // an earlier file of the batch goes to the same place; `other` is its index
    } kind = Other;
    std::size_t file = 0;
    std::size_t other = 0;
    std::string message; // as saveTeamFile() words it
};

struct TeamFilesSaved
{
    std::vector<TeamFileProblem> problems; // empty when every file was saved
    std::size_t saved = 0;                 // the files put in their places: the first `saved` of the batch
};

// Saves many team files at once, each as saveTeamFile() saves one (or refusing one that exists),
// as one step as far as a disk allows:
// - Everything that can be told beforehand is checked for every file before anything is written:
//   the lines, each place, an existing file where it is refused, two files going to the same place.
//   Every problem found is given, and nothing is written.
// - Then every file and every backup is written whole under its temporary name, each flushed to the
//   disk; the flushes run side by side, so the disk takes them together. A failure there (a full
//   disk) removes every temporary file: nothing is written, and the problem says which file failed.
// - Only then is each renamed into its place, in order, and each folder flushed once after the last
//   rename into it: every rename comes after its file's bytes are on the disk, and the one flush of
//   the folder puts all the renames there. A rename that fails (rare: it was checked beforehand)
//   leaves that file and its backup as they were; the files before it are saved (`saved` says how
//   many), the ones after it are not written.
// - Each saved file is read back and compared with what was meant, as saveTeamFile() does.
TeamFilesSaved saveTeamFiles(std::span<const TeamFileSave> files, ExistingTeamFile existing);
// Whether the file at `path` holds exactly `expected`. Fails with a message saying that the file
// was written but differs (where, or why it could not be read back) and, when `backup` is given,
// where the earlier version is.
Result<void> verifyWrittenFile(const std::filesystem::path& path, std::string_view expected,
                               const std::filesystem::path* backup);

// Whether a save to `path` would replace a file that exists (through symbolic links, the file the
// links end at). Fails with writeTeamFile()'s message when a save there is refused.
Result<bool> saveTargetExists(const std::filesystem::path& path);

// The bytes of a regular file as they are stored. Reading stops once more than `limit` bytes are
// in, so a caller tells a larger file by the size; it holds at most `limit` + 16 KiB. Never waits
// on a special file: a FIFO, a device or a socket is refused with a message naming the file and
// what it is, as is a folder.
Result<std::string> readFileBytes(const std::filesystem::path& path, std::size_t limit);

// Reads a team file's bytes as they are stored; stops, and fails, once more than kMaxTeamFileBytes
// are read (at most kMaxTeamFileBytes + 16 KiB, see readFileBytes()). Refuses what readFileBytes() refuses.
Result<std::string> readTeamFileBytes(const std::filesystem::path& path);

// Reads a team file's lines; a file larger than kMaxTeamFileBytes fails as in readTeamFileBytes().
Result<std::vector<std::string>> readTeamFile(const std::filesystem::path& path);

// Why a team name cannot be a file name in the program's folder, or an empty text when it can:
// empty, a path separator or a character a Windows file name cannot hold (\ / : * ? " < > | and
// control characters), "." or "..", or a reserved device name in any case (CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, COM0–9, LPT0–9, also before a dot). A name may end in a dot or a space:
// ".DAT" always follows it ("Inter F.C." is saved as "Inter F.C..DAT").
std::string teamNameProblem(std::string_view teamName);

// Why `name` cannot be a plain file name in a folder, by the same rules (the reason alone: "è
// vuoto", "contiene «/», che un nome di file non può contenere", "non può essere \".\" o \"..\"",
// "è un nome riservato di Windows"); empty when it can.
std::string fileNameProblem(std::string_view name);

// Makes sure the folder that team files are saved in exists: creates it, and any folder above it
// that is missing. A folder that exists already is left as it is. Fails with a message naming the
// folder and the reason ("Impossibile creare la cartella \"…\": permesso negato. …").
Result<void> createTeamFolder(const std::filesystem::path& folder);

// The team file's path: folder / (team name + ".DAT"). Fails with teamNameProblem()'s message.
Result<std::filesystem::path> teamFilePath(const std::filesystem::path& folder, std::string_view teamName);

} // namespace rivlo::core
