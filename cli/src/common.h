#pragma once

// What the commands share: reading the command line, reading files, the CSV columns.

#include "report.h"
#include "rivlo/cli/commands.h"
#include "rivlo/core/player.h"
#include "rivlo/core/player_columns.h"
#include "rivlo/core/result.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/team_texts.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::cli {

inline constexpr std::string_view kProgram = "rivlo-dat";
// The width of the help texts.
inline constexpr std::size_t kHelpWidth = 92;

// An option a command accepts: "--name VALUE" (also "--name=VALUE") or a flag like "--force".
struct Option
{
    std::string_view name;      // "--output"
    std::string_view shortName; // "-o", or empty
    bool takesValue = false;
};

struct ParsedArgs
{
    std::map<std::string, std::string, std::less<>> values; // by the option's long name
    std::set<std::string, std::less<>> flags;
    std::vector<std::string> operands; // everything that is not an option, in order
    bool help = false;

    bool has(std::string_view name) const { return flags.contains(name) || values.contains(name); }
    const std::string* value(std::string_view name) const
    {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    }
};

// Reads the words of a command. "-h" and "--help" are always accepted; "--" ends the options, and
// every word after it is an operand. Fails, saying why in Italian, on an unknown option, an option
// given twice or a missing value. A value is the word after its option or, for a long option, what
// follows "=" ("--output=FILE"). The word after an option is not taken as its value when it looks
// like an option itself ("--force", "-o", "--"): "-o --force" is refused rather than writing a file
// named "--force"; such a value is given as "--output=--force".
core::Result<ParsedArgs> parseArgs(Args args, std::span<const Option> options);

// Writes an error line, "rivlo-dat: message", in one write. Every error the commands write on their
// own (not tied to a line of a file, which is written as FILE:LINE: message) goes through here.
void errorLine(std::ostream& err, std::string_view message);

// What a command writes to a stream, kept and written in pieces of kPiece bytes or more: each write
// to a console or a pipe is a system call (under Wine, several), and a command writes many short
// lines. Whatever is kept when it is dropped is written then.
class OutputBuffer
{
public:
    static constexpr std::size_t kPiece = 64 * 1024;

    explicit OutputBuffer(std::ostream& stream) : m_stream(stream) {}
    ~OutputBuffer() { write(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // The text kept so far, to append to; writeIfFull() after appending.
    std::string& text() { return m_text; }

    // Writes what is kept once it makes a piece.
    void writeIfFull()
    {
        if (m_text.size() >= kPiece) {
            write();
        }
    }

    // Writes what is kept and flushes the stream: at the end, and before anything goes to another
    // stream that may show on the same terminal, so that the two come out in the order written.
    void flush();

private:
    void write();

    std::ostream& m_stream;
    std::string m_text;
};

// The operand that names standard input (where a file is read) or standard output (where one is
// written).
inline constexpr std::string_view kStandardStream = "-";

// A file operand as a command reads it.
struct FileOperand
{
    std::string name;    // as given ("-" too), or one of the names a wildcard pattern stands for
    std::string problem; // when not empty, the error line for a pattern that names no file
};

// The file operands, each wildcard pattern replaced by the names it stands for where the program
// expands them itself (on Windows: see core::console::fileArgument). A pattern that matches
// nothing stays in its place, with the message a missing file of that name gets.
std::vector<FileOperand> fileOperands(const std::vector<std::string>& operands);

// The bytes a file operand names: standard input for "-", a regular file otherwise (as
// readFileBytes() reads it). No more than `limit` + 1 bytes are read; more fails.
core::Result<std::string> readInputBytes(const std::string& operand, std::istream& in, std::size_t limit);

// A team file's lines from a file operand ("-" for standard input), with the message
// core::readTeamFile() gives when it cannot be read or is not a team file.
core::Result<std::vector<std::string>> readTeamInput(const std::string& operand, std::istream& in);

// The bytes of a team file operand ("-" for standard input), as core::readTeamFileBytes() reads them.
core::Result<std::string> readTeamInputBytes(const std::string& operand, std::istream& in);

// A team file as read: its bytes and its lines.
struct TeamInput
{
    std::string bytes;
    std::vector<std::string> lines;
};

// The bytes and the lines of a team file operand ("-" for standard input) into `team`, whose
// strings are used again from one file to the next; fails with the same message as
// readTeamInput().
core::Result<void> readTeamInputWithBytes(const std::string& operand, std::istream& in, TeamInput& team);

// A file operand read into `team` as readTeamInputWithBytes() reads it; false, once the error line
// is written (a pattern that names no file, a file that cannot be read), when there is nothing to
// read. What `pending` keeps for another stream is written out before the error line.
bool readTeamOperand(const FileOperand& operand, std::istream& in, std::ostream& err, TeamInput& team,
                     OutputBuffer* pending = nullptr);

// Whether the lines begin as every team file does: "[data]", then the lines that begin with
// "intro=", "id=n", "longname=" and "shortname=".
bool startsAsTeamFile(const std::vector<std::string>& lines);

// What `check` finds in a team file: the problems of its line ends and of its lines, in the order
// of the lines.
std::vector<core::Problem> teamProblems(const TeamInput& team);

// Writes the problems as `check` writes them: FILE:LINE: message, or FILE:LINE: avviso: message
// for a warning.
void reportTeamProblems(ProblemReport& report, const std::vector<core::Problem>& problems);

// A message as one line: control characters that a cell may hold (a line break inside quotes, a
// tab) are named instead of printed.
std::string oneLine(std::string_view text);

// Writes a usage error and the hint to the command's help; returns kExitError.
int usageError(std::ostream& err, std::string_view command, std::string_view message);

// The bytes of a regular file, reading no more than `limit` + 1 bytes; fails, naming the file as
// given, when it cannot be read, is not a regular file (never waiting on a FIFO) or is larger
// than `limit`.
core::Result<std::string> readFileBytes(const std::string& path, std::size_t limit);

// The CSV columns, in the order export writes them (the window's copy uses the same).
using core::kColumnFile;
using core::kColumnPlayer;

// The columns of a team's header that "export --teams" writes after kColumnFile, in the window's
// order, and the header line each value comes from (core::headerValue()).
inline constexpr std::array<std::string_view, 4> kTeamColumns{core::kCaptionTeamName, core::kCaptionAbbr,
                                                              core::kCaptionTeamNumber, core::kCaptionIntro};
inline constexpr std::array<std::size_t, 4> kTeamColumnLines{3, 4, 2, 1};

// "Nome" first, then the other 29 fields in player-line order.
inline const std::vector<const core::PlayerFieldInfo*>& csvFields()
{
    return core::playerColumns();
}

// "Giocatore" followed by the captions of csvFields().
inline std::vector<std::string> csvHeader()
{
    return core::playerColumnNames();
}

// The words joined by `separator` and broken into lines of at most `width` characters, every
// line after the first starting with `indent` spaces; the first line starts at column `indent`.
std::string wrapList(const std::vector<std::string>& words, std::string_view separator, std::size_t indent,
                     std::size_t width);

// A text padded with spaces to `width` characters (not bytes), on the left or on the right.
std::string padRight(std::string_view text, std::size_t width);
std::string padLeft(std::string_view text, std::size_t width);

} // namespace rivlo::cli
