/*
 * Gives the subcommands their common ground: parsing options, expanding file operands, reading
 * files or standard input within a size limit, and writing messages and wrapped lists. A command
 * usually calls parseArgs, passes the operands to fileOperands and hands each result to
 * readTeamOperand, which fills a TeamInput with the raw bytes and the decoded lines.
 * startsAsTeamFile and teamProblems then judge that pair. Failures travel as Result values with
 * finished Italian messages, and the exit code is left to the caller.
 */
#include "common.h"

#include "rivlo/core/console.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <filesystem>
#include <istream>
#include <ostream>

namespace rivlo::cli {

namespace {

// Whether a word is taken for an option rather than an operand.
bool isOptionWord(std::string_view word)
{
    // A lone "-" stands for standard input and is an operand.
    return word.starts_with('-') && word != kStandardStream;
}

// Whether the word after an option that takes a value looks like another option ("--force", "-o",
// "--"), so that the value was most likely left out. A text that merely starts with "-" ("-5",
// "- Squadra di prova") is a value.
bool looksLikeAnOption(std::string_view word)
{
    const auto letter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    return word.starts_with("--") || (word.size() > 1 && word[0] == '-' && letter(word[1]));
}

} // namespace

// Stops at the first mistake and returns only its message. Operands keep their order and may stand
// before, between or after options.
core::Result<ParsedArgs> parseArgs(Args args, std::span<const Option> options)
{
    using R = core::Result<ParsedArgs>;
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // After "--" even a word such as "-x.DAT" is an operand.
        if (optionsEnded || !isOptionWord(word)) {
            parsed.operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Parsing goes on after a help request, so an unknown option later on the line is still an
        // error.
        if (word == "-h" || word == "--help") {
            parsed.help = true;
            continue;
        }
        // Only long options are split at "=": "--output=x" is looked up as "--output", while
        // "-o=x" is looked up whole and found unknown. Without "=" the position is npos and substr
        // keeps the whole word.
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
        const std::string_view name = std::string_view(word).substr(0, equals);
        const Option* option = nullptr;
        for (const auto& candidate : options) {
            if (candidate.name == name || (!candidate.shortName.empty() && candidate.shortName == name)) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            return R::failure("opzione sconosciuta " + core::quoted(name));
        }
        // The long name is the key for both spellings, so "-o a --output b" is caught as a repeat.
        const std::string key(option->name);
        if (parsed.has(key)) {
            return R::failure("l'opzione " + key + " è data due volte");
        }
        if (!option->takesValue) {
            // Even "--force=" with nothing after the sign is refused.
            if (equals != std::string::npos) {
                return R::failure("l'opzione " + key + " non prende un valore");
            }
            parsed.flags.insert(key);
            continue;
        }
        if (equals != std::string::npos) {
            // Joined to its option, a value is taken as it is, whatever it starts with.
            parsed.values[key] = word.substr(equals + 1);
        } else if (i + 1 == args.size()) {
            return R::failure("manca il valore dell'opzione " + key);
        } else if (looksLikeAnOption(args[i + 1])) {
            // "-o --force" would otherwise write a file named "--force".
            return R::failure("manca il valore dell'opzione " + key + ": " + core::quoted(args[i + 1]) +
                              " è preso per un'opzione (un valore che comincia con \"-\" si scrive " + key +
                              "=VALORE)");
        } else {
            // Steps past the value, which would otherwise be parsed again as an operand.
            parsed.values[key] = args[++i];
        }
    }
    return R::success(std::move(parsed));
}

// A failed operand stays in the list, in its place, with its message in problem. The caller meets
// it in turn, after the files before it, instead of losing the whole run.
std::vector<FileOperand> fileOperands(const std::vector<std::string>& operands)
{
    std::vector<FileOperand> files;
    for (const std::string& operand : operands) {
        // Kept away from the pattern expansion, which deals in file names.
        if (operand == kStandardStream) {
            files.push_back({operand, {}});
            continue;
        }
        auto argument = core::console::fileArgument(operand);
        if (argument.names.empty()) {
            // The words a missing file gets, so that a pattern that matches nothing reads the same
            // here as where the shell hands it over unexpanded.
            files.push_back(
                {operand, "Impossibile aprire il file " + core::quotedWhole(operand) + ": " + argument.problem});
            continue;
        }
        for (auto& name : argument.names) {
            files.push_back({std::move(name), {}});
        }
    }
    return files;
}

namespace {

// Writes the bytes as they are, with no regard for the stream's width or fill settings.
void writeText(std::ostream& stream, std::string_view text)
{
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace

void errorLine(std::ostream& err, std::string_view message)
{
    // Put together first and sent in one write, so that the parts of a line are not sent
    // separately.
    std::string line(kProgram);
    line += ": ";
    line += message;
    line += '\n';
    writeText(err, line);
}

void OutputBuffer::write()
{
    // Hands the text to the stream and empties the buffer, but does not flush the stream; flush
    // does both.
    if (!m_text.empty()) {
        writeText(m_stream, m_text);
        m_text.clear();
    }
}

void OutputBuffer::flush()
{
    write();
    m_stream.flush();
}

std::string oneLine(std::string_view text)
{
    std::string line;
    for (const char ch : text) {
        // Without the cast, a plain char that is signed would make bytes from 0x80 up negative,
        // and accented letters would pass for control characters.
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F) {
            line += core::describeCharacter(b);
        } else {
            line += ch;
        }
    }
    return line;
}

// Returns the exit code so that a caller can report and leave in one statement. An empty command
// points to the general help.
int usageError(std::ostream& err, std::string_view command, std::string_view message)
{
    std::string text(kProgram);
    text += ": ";
    if (!command.empty()) {
        text += command;
        text += ": ";
    }
    text += message;
    text += "\nPer l'aiuto: ";
    text += kProgram;
    if (!command.empty()) {
        text += ' ';
        text += command;
    }
    text += " --help\n";
    writeText(err, text);
    return kExitError;
}

core::Result<std::string> readFileBytes(const std::string& path, std::size_t limit)
{
    using R = core::Result<std::string>;
    auto bytes = core::readFileBytes(core::pathFromUtf8(path), limit);
    // A result longer than limit is the sign of a file that is too large. The size in the message
    // is rounded down to whole KB.
    if (bytes && bytes->size() > limit) {
        return R::failure("Il file " + core::quotedWhole(path) + " è troppo grande: più di " +
                          std::to_string(limit / 1024) + " KB");
    }
    return bytes;
}

namespace {

// Reads standard input to its end, or to `limit` + 1 bytes.
core::Result<std::string> readStandardInput(std::istream& in, std::size_t limit)
{
    std::string bytes;
    char buffer[64 * 1024];
    // The last block is usually short and makes read fail, so the loop tests gcount rather than
    // the stream, or that block would be dropped.
    while (bytes.size() <= limit && in.read(buffer, sizeof buffer).gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end also puts the stream in a failed state; only bad() tells of a real read
    // error.
    if (in.bad()) {
        return core::Result<std::string>::failure("Impossibile leggere lo standard input");
    }
    // The last block can overshoot by far: with a limit of 100, a first block of 65536 bytes is
    // cut to 101. The one extra byte is what tells the callers that the input was too large.
    if (bytes.size() > limit + 1) {
        bytes.resize(limit + 1);
    }
    return core::Result<std::string>::success(std::move(bytes));
}

} // namespace

core::Result<std::string> readInputBytes(const std::string& operand, std::istream& in, std::size_t limit)
{
    if (operand != kStandardStream) {
        return readFileBytes(operand, limit);
    }
    auto bytes = readStandardInput(in, limit);
    if (bytes && bytes->size() > limit) {
        return core::Result<std::string>::failure("Lo standard input è troppo grande: più di " +
                                                  std::to_string(limit / 1024) + " KB");
    }
    return bytes;
}

core::Result<std::string> readTeamInputBytes(const std::string& operand, std::istream& in)
{
    if (operand != kStandardStream) {
        return core::readTeamFileBytes(core::pathFromUtf8(operand));
    }
    auto bytes = readStandardInput(in, core::kMaxTeamFileBytes);
    if (bytes && bytes->size() > core::kMaxTeamFileBytes) {
        // Decoding is called here only for the wording of its error, which is taken without a
        // test. It relies on decodeTeamFile refusing anything over kMaxTeamFileBytes.
        return core::Result<std::string>::failure("Lo standard input " + core::decodeTeamFile(bytes.value()).error());
    }
    return bytes;
}

core::Result<std::vector<std::string>> readTeamInput(const std::string& operand, std::istream& in)
{
    using R = core::Result<std::vector<std::string>>;
    if (operand != kStandardStream) {
        return core::readTeamFile(core::pathFromUtf8(operand));
    }
    const auto bytes = readTeamInputBytes(operand, in);
    if (!bytes) {
        return R::failure(bytes.error());
    }
    auto lines = core::decodeTeamFile(bytes.value());
    if (!lines) {
        // The decoder's message does not say where the bytes came from, so the source is put in
        // front.
        return R::failure("Lo standard input " + lines.error());
    }
    return lines;
}

// Reports a failure itself and returns false, so a caller can go on to the next file. After false
// the contents of team must not be used.
bool readTeamOperand(const FileOperand& operand, std::istream& in, std::ostream& err, TeamInput& team,
                     OutputBuffer* pending)
{
    const auto fail = [&](std::string_view message) {
        // Reports still waiting in the buffer belong to earlier files, so they go out before this
        // error.
        if (pending != nullptr) {
            pending->flush();
        }
        errorLine(err, message);
        return false;
    };
    if (!operand.problem.empty()) {
        return fail(operand.problem);
    }
    const auto read = readTeamInputWithBytes(operand.name, in, team);
    if (!read) {
        return fail(read.error());
    }
    return true;
}

core::Result<void> readTeamInputWithBytes(const std::string& operand, std::istream& in, TeamInput& team)
{
    using R = core::Result<void>;
    auto bytes = readTeamInputBytes(operand, in);
    if (!bytes) {
        return R::failure(bytes.error());
    }
    // The bytes are replaced before decoding is tried, so a decoding failure leaves team holding
    // the new bytes without valid lines for them.
    team.bytes = std::move(bytes.value());
    const auto decoded = core::decodeTeamFile(team.bytes, team.lines);
    if (!decoded) {
        const std::string named = operand == kStandardStream ? std::string("Lo standard input ")
                                                             : "Il file " + core::quotedWhole(operand) + " ";
        return R::failure(named + decoded.error());
    }
    return R::success();
}

bool startsAsTeamFile(const std::vector<std::string>& lines)
{
    // The size is tested first because lines[0] and the loop below index without checks. Callers
    // lean on a true result in the same way when they reach for header lines.
    if (lines.size() < core::kHeaderLineCount || lines[0] != core::kHeaderData) {
        return false;
    }
    for (std::size_t i = 1; i < core::kHeaderLineCount; ++i) {
        if (!lines[i].starts_with(core::kHeaderKeys[i])) {
            return false;
        }
    }
    return true;
}

std::vector<core::Problem> teamProblems(const TeamInput& team)
{
    // Line ends are checked on the raw bytes and the rest on the decoded lines. The stable sort
    // then merges both by line, with the line-end problem first where they meet.
    auto problems = core::checkLineEnds(team.bytes);
    for (auto& problem : core::checkTeamLines(team.lines)) {
        problems.push_back(std::move(problem));
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const core::Problem& a, const core::Problem& b) { return a.line < b.line; });
    return problems;
}

void reportTeamProblems(ProblemReport& report, const std::vector<core::Problem>& problems)
{
    for (const auto& problem : problems) {
        report.add(problem.line, problem.severity == core::Severity::Warning ? "avviso: " : "", problem.message);
    }
}

// Adds no indent to the first line, which the caller has already begun; later lines start with
// indent blanks, and those count towards width.
std::string wrapList(const std::vector<std::string>& words, std::string_view separator, std::size_t indent,
                     std::size_t width)
{
    std::string text;
    std::size_t column = indent;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The separator belongs to the word before it, so a line breaks after a comma and never
        // begins with one.
        std::string piece = words[i] + (i + 1 < words.size() ? std::string(separator) : std::string{});
        while (!piece.empty() && i + 1 == words.size() && piece.back() == ' ') {
            piece.pop_back();
        }
        const std::size_t length = core::characterCount(piece);
        // With indent 2, width 20 and three words of eight letters joined by ", ", the first piece
        // brings column to 12. The second would reach 22 and moves down; the third ends exactly at
        // 20 and stays. A piece that opens a line is not moved, so a word wider than the line
        // stands alone instead of leaving a blank line.
        if (column > indent && column + length > width) {
            while (!text.empty() && text.back() == ' ') {
                text.pop_back();
            }
            text += '\n' + std::string(indent, ' ');
            column = indent;
        }
        text += piece;
        column += length;
    }
    return text;
}

std::string padRight(std::string_view text, std::size_t width)
{
    const std::size_t count = core::characterCount(text);
    // Text already at or over the width is returned whole. The comparison also keeps the unsigned
    // subtraction from wrapping round to a huge count.
    return std::string(text) + std::string(count < width ? width - count : 0, ' ');
}

std::string padLeft(std::string_view text, std::size_t width)
{
    const std::size_t count = core::characterCount(text);
    return std::string(count < width ? width - count : 0, ' ') + std::string(text);
}

} // namespace rivlo::cli
