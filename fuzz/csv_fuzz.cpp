// Fuzz target: arbitrary bytes as a CSV file to import, and as the rows of a CSV file to write.
//
// As a file: one larger than import takes is refused before anything of it is read. The text of
// any other is UTF-8 (UTF-8 kept as it is, anything else one character per byte); reading it gives
// records numbered 1, 2, 3…, each with a cell, that the writer writes back to a text that reads to
// the same records; a text without quotes reads to exactly its lines cut at the separator.
//
// As rows: the bytes cut into rows at 0x1E and into cells at 0x1F, written below a row of column
// names as export writes a file, read back to the same rows with either separator, and from the
// file's bytes too, with or without a byte order mark, in UTF-8 or not.
//
// As a league: "import --teams" of the bytes on standard input, into a folder that cannot be made
// (a file stands where it would go), so that nothing is ever written. Whatever the sheet holds,
// the command ends with a problem (1) or a failed write (2), prints nothing on standard output,
// and reports one line each, FILE:ROW… or "rivlo-dat: …"; problems end with "nessun file scritto".
//
// As rows pasted from a spreadsheet: tab-separated, a quote never closed taken as text. Every byte
// goes into some row, a text without quotes reads to exactly its lines cut at the tabs, and the
// rows written as the window copies them read back the same.

#include "fuzz_check.h"
#include "rivlo/cli/commands.h"
#include "rivlo/cli/csv.h"
#include "rivlo/core/delimited.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace rivlo::cli::csv;
using Rows = std::vector<std::vector<std::string>>;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

Rows cellsOf(const Table& table)
{
    Rows rows;
    for (const Record& record : table.records) {
        rows.push_back(record.cells);
    }
    return rows;
}

std::string write(const Rows& rows, char separator)
{
    std::string text;
    for (const auto& row : rows) {
        writer(separator).appendRecord(text, row);
    }
    return text;
}

std::vector<std::string> cut(std::string_view text, char at)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end = text.find(at); end != std::string_view::npos; end = text.find(at, start)) {
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// The text as its lines: every line end made LF, and one line end at the very end dropped.
std::string asLines(std::string_view text)
{
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines += '\n';
        } else {
            lines += text[i];
        }
    }
    if (lines.ends_with('\n')) {
        lines.pop_back();
    }
    return lines;
}

// Whatever text is read: the records, their rows and problems are consistent, and what is read
// writes back to a text that reads the same.
void checkReading(std::string_view text)
{
    const Table table = read(text);
    RIVLO_FUZZ_REQUIRE(table.separator == detectSeparator(text));
    RIVLO_FUZZ_REQUIRE(table.separator == ',' || table.separator == ';');
    std::size_t cellBytes = 0;
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        const Record& record = table.records[i];
        RIVLO_FUZZ_REQUIRE(record.row == i + 1);
        RIVLO_FUZZ_REQUIRE(!record.cells.empty());
        for (const std::string& cell : record.cells) {
            cellBytes += cell.size();
        }
    }
    RIVLO_FUZZ_REQUIRE(cellBytes <= text.size());
    for (const SyntaxProblem& problem : table.problems) {
        RIVLO_FUZZ_REQUIRE(problem.row >= 1 && problem.row <= table.records.size() + 1);
        RIVLO_FUZZ_REQUIRE(problem.column >= 1);
        RIVLO_FUZZ_REQUIRE(!problem.message.empty());
    }

    if (text.find('"') == std::string_view::npos) {
        RIVLO_FUZZ_REQUIRE(table.problems.empty());
        std::string joined;
        for (std::size_t i = 0; i < table.records.size(); ++i) {
            if (i > 0) {
                joined += '\n';
            }
            const auto& cells = table.records[i].cells;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (c > 0) {
                    joined += table.separator;
                }
                joined += cells[c];
            }
        }
        RIVLO_FUZZ_REQUIRE(joined == asLines(text));
    }

    // Written again, the records read the same whenever the written text gives the separator
    // away, as it must when the first record has two cells and no cell that would suggest the other.
    const std::string written = write(cellsOf(table), table.separator);
    const Table again = read(written);
    if (!table.records.empty()) {
        const auto& first = table.records.front().cells;
        const bool clear = table.separator == ';'
                               ? first.size() >= 2
                               : std::none_of(first.begin(), first.end(), [](const std::string& cell) {
                                     return cell.find(';') != std::string::npos;
                                 });
        RIVLO_FUZZ_REQUIRE(!clear || again.separator == table.separator);
    }
    if (again.separator == table.separator) {
        RIVLO_FUZZ_REQUIRE(again.problems.empty());
        RIVLO_FUZZ_REQUIRE(again.records == table.records);
    }
}

// The bytes as the rows of a file written by export: a row of column names, then the rows.
void checkWriting(std::string_view input)
{
    Rows rows{{"Giocatore", "Nome", "Ruolo"}};
    for (const std::string& row : cut(input, '\x1E')) {
        rows.push_back(cut(row, '\x1F'));
    }
    for (const char separator : {',', ';'}) {
        const std::string written = write(rows, separator);
        const Table table = read(written);
        RIVLO_FUZZ_REQUIRE(table.separator == separator);
        RIVLO_FUZZ_REQUIRE(table.problems.empty());
        RIVLO_FUZZ_REQUIRE(cellsOf(table) == rows);
        for (std::size_t i = 0; i < table.records.size(); ++i) {
            RIVLO_FUZZ_REQUIRE(table.records[i].row == i + 1);
        }

        // From the file's bytes: UTF-8 stays as it is; anything else is read as Windows-1252, which
        // changes no separator, quote or line end, so the rows are the same cells each decoded alone.
        const DecodedText decoded = decodeBytes(written);
        const DecodedText withBom = decodeBytes(std::string(kBom) + written);
        RIVLO_FUZZ_REQUIRE(withBom.text == decoded.text && withBom.fromWindows1252 == decoded.fromWindows1252);
        if (!decoded.fromWindows1252) {
            RIVLO_FUZZ_REQUIRE(decoded.text == written);
            continue;
        }
        Rows expected = rows;
        for (auto& row : expected) {
            for (auto& cell : row) {
                cell = rivlo::core::fromWindows1252(cell);
            }
        }
        const Table fromBytes = read(decoded.text);
        RIVLO_FUZZ_REQUIRE(fromBytes.separator == separator);
        RIVLO_FUZZ_REQUIRE(cellsOf(fromBytes) == expected);
    }
}

// The bytes as rows pasted from a spreadsheet.
void checkPastedRows(std::string_view text)
{
    using namespace rivlo::core;
    const DelimitedReading reading{'\t', UnclosedQuote::IsText};
    Rows rows;
    DelimitedReader reader(text, reading);
    while (auto row = reader.next()) {
        RIVLO_FUZZ_REQUIRE(row->row == rows.size() + 1);
        RIVLO_FUZZ_REQUIRE(!row->cells.empty());
        RIVLO_FUZZ_REQUIRE(row->unclosedQuote == 0 && row->textBeyond == 0);
        rows.push_back(std::move(row->cells));
    }
    RIVLO_FUZZ_REQUIRE(rows.empty() == text.empty());
    if (text.find('"') == std::string_view::npos) {
        std::string joined;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (std::size_t c = 0; c < rows[i].size(); ++c) {
                joined += (c > 0 ? "\t" : "") + rows[i][c];
            }
            joined += i + 1 < rows.size() ? "\n" : "";
        }
        RIVLO_FUZZ_REQUIRE(joined == asLines(text));
    }

    const DelimitedWriter writer('\t', EdgeSpaces::AsTheyStand);
    std::string written;
    for (const auto& row : rows) {
        writer.appendRecord(written, row);
    }
    DelimitedReader again(written, reading);
    for (const auto& row : rows) {
        const auto read = again.next();
        RIVLO_FUZZ_REQUIRE(read && read->cells == row && read->textAfterQuote.empty());
    }
    RIVLO_FUZZ_REQUIRE(!again.next());
}

// A file in the temporary folder, removed when the run ends; the folder import is sent to lies
// below it, so it can never be made.
class BlockedFolder
{
public:
    BlockedFolder()
        : m_file(std::filesystem::temp_directory_path() /
                 ("rivlo-fuzz-league-" + std::to_string(reinterpret_cast<std::uintptr_t>(this))))
    {
        std::ofstream(m_file) << "not a folder";
    }
    ~BlockedFolder()
    {
        std::error_code ec;
        std::filesystem::remove(m_file, ec);
    }
    BlockedFolder(const BlockedFolder&) = delete;
    BlockedFolder& operator=(const BlockedFolder&) = delete;

    std::filesystem::path folder() const { return m_file / "squadre"; }

private:
    std::filesystem::path m_file;
};

void checkLeagueImport(std::string_view bytes)
{
    static const BlockedFolder blocked;
    const std::string folder = rivlo::core::utf8FromPath(blocked.folder());
    const std::vector<std::string> args{"import", "--teams", "-", "--folder", folder};
    std::istringstream in{std::string(bytes)};
    std::ostringstream out;
    std::ostringstream err;
    const int code = rivlo::cli::run(args, in, out, err, blocked.folder());
    RIVLO_FUZZ_REQUIRE(code == rivlo::cli::kExitProblems || code == rivlo::cli::kExitError);
    RIVLO_FUZZ_REQUIRE(out.str().empty());
    const std::string text = err.str();
    RIVLO_FUZZ_REQUIRE(!text.empty() && text.back() == '\n');
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = std::string_view(text).substr(start, end - start);
        RIVLO_FUZZ_REQUIRE(line.starts_with("-:") || line.starts_with("rivlo-dat: "));
        start = end + 1;
    }
    if (code == rivlo::cli::kExitProblems) {
        RIVLO_FUZZ_REQUIRE(text.ends_with(": nessun file scritto\n"));
    }
    RIVLO_FUZZ_REQUIRE(!std::filesystem::exists(blocked.folder()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkWriting(bytes);
    checkPastedRows(bytes);

    if (bytes.size() > kMaxFileBytes) {
        return 0; // import refuses the file before reading it
    }
    const DecodedText decoded = decodeBytes(bytes);
    const std::string_view body = bytes.starts_with(kBom) ? bytes.substr(kBom.size()) : bytes;
    if (decoded.fromWindows1252) {
        RIVLO_FUZZ_REQUIRE(rivlo::core::characterCount(decoded.text) == body.size());
    } else {
        RIVLO_FUZZ_REQUIRE(decoded.text == body);
    }
    // The text is UTF-8: taken as a file's bytes again, it stays as it is (but for a second mark).
    const DecodedText again = decodeBytes(decoded.text);
    RIVLO_FUZZ_REQUIRE(!again.fromWindows1252);
    RIVLO_FUZZ_REQUIRE(again.text == decoded.text || std::string(kBom) + again.text == decoded.text);

    checkReading(decoded.text);
    if (decoded.text != bytes) {
        checkReading(bytes); // the reader takes any bytes, UTF-8 or not
    }
    checkLeagueImport(bytes);
    return 0;
}
