#pragma once

// The team file: Windows-1252 text, CR LF after every line (the last included), no BOM. Five
// header lines, then one player line per player; 28 lines make a complete team of 23 players.
// The format is written down in core/FORMAT.md.

#include "rivlo/core/result.h"

#include <array>
#include <cstddef>
#include <filesystem>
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
// and the character, when a line holds a character Windows-1252 cannot hold or a line break.
Result<std::string> encodeTeamFile(const std::vector<std::string>& lines);

// The lines of a team file's bytes. A line ends at CR LF, at CR alone or at LF alone; the ends are
// not kept; an empty line is an entry; a last line without an end is an entry too. Fails when
// the bytes are far larger than a team file or hold binary content (NUL or other control bytes
// but TAB, CR and LF).
Result<std::vector<std::string>> decodeTeamFile(std::string_view bytes);

// Writes the lines as a team file: a temporary file in the same folder, then renamed over
// `path`, so that a failed write leaves an earlier file as it was. The message says what failed.
Result<void> writeTeamFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Reads a team file's bytes as they are stored; reads no more than kMaxTeamFileBytes + 1 bytes and
// fails when the file is larger.
Result<std::string> readTeamFileBytes(const std::filesystem::path& path);

// Reads a team file's lines; reads no more than kMaxTeamFileBytes + 1 bytes.
Result<std::vector<std::string>> readTeamFile(const std::filesystem::path& path);

// Why a team name cannot be a file name in the program's folder, or an empty text when it can:
// empty, a path separator or a character a Windows file name cannot hold (\ / : * ? " < > | and
// control characters), "." or "..", or a reserved device name in any case (CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, COM0–9, LPT0–9, also before a dot). A name may end in a dot or a space:
// ".DAT" always follows it ("Inter F.C." is saved as "Inter F.C..DAT").
std::string teamNameProblem(std::string_view teamName);

// The team file's path: folder / (team name + ".DAT"). Fails with teamNameProblem()'s message.
Result<std::filesystem::path> teamFilePath(const std::filesystem::path& folder, std::string_view teamName);

} // namespace rivlo::core
