// What check and export write reaches the streams in a few large writes, each error line whole,
// and in the order the files were named: a report, then the error line of a file that cannot be
// read, then the next report. The cells of export are quoted exactly as the rule of a CSV field says.

#include "cli_test_support.h"
#include "rivlo/cli/csv.h"
#include "rivlo/core/path_text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <streambuf>

namespace rivlo::cli::testing {
namespace {

using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// Every write a stream makes, in order, for two streams at once. The streams get no buffer of
// their own, so each write of the command is one call here, as each is one system call on a
// console or a pipe.
class WriteLog
{
public:
    struct Write
    {
        char stream; // 'o' standard output, 'e' standard error
        std::string text;
    };

    class Buffer : public std::streambuf
    {
    public:
        Buffer(WriteLog& log, char stream) : m_log(log), m_stream(stream) {}

    protected:
        std::streamsize xsputn(const char* text, std::streamsize count) override
        {
            m_log.m_writes.push_back({m_stream, std::string(text, static_cast<std::size_t>(count))});
            return count;
        }
        int_type overflow(int_type ch) override
        {
            if (!traits_type::eq_int_type(ch, traits_type::eof())) {
                m_log.m_writes.push_back({m_stream, std::string(1, traits_type::to_char_type(ch))});
            }
            return traits_type::not_eof(ch);
        }

    private:
        WriteLog& m_log;
        char m_stream;
    };

    Buffer outBuffer{*this, 'o'};
    Buffer errBuffer{*this, 'e'};
    std::ostream out{&outBuffer};
    std::ostream err{&errBuffer};

    const std::vector<Write>& writes() const { return m_writes; }

    std::size_t count(char stream) const
    {
        return static_cast<std::size_t>(
            std::count_if(m_writes.begin(), m_writes.end(), [&](const Write& w) { return w.stream == stream; }));
    }

    std::string text(char stream) const
    {
        std::string all;
        for (const auto& w : m_writes) {
            if (w.stream == stream) {
                all += w.text;
            }
        }
        return all;
    }

    // Both streams as a terminal that shows them together would show them.
    std::string both() const
    {
        std::string all;
        for (const auto& w : m_writes) {
            all += w.text;
        }
        return all;
    }

private:
    std::vector<Write> m_writes;
};

// What a large write is: standard output is written in pieces of this size or more.
constexpr std::size_t kLargeWrite = 64 * 1024;

int runLogged(WriteLog& log, const std::vector<std::string>& args)
{
    std::istringstream in;
    return run(args, in, log.out, log.err, {});
}

// A team of 23 sound players followed by `broken` lines that are no player lines, the players named
// after `name`: check reports about a hundred lines of it, export a hundred on standard error.
std::string teamWithBrokenLines(const std::string& name, std::size_t broken)
{
    std::string bytes(kExampleHeaderBytes);
    for (std::size_t k = 1; k <= 23; ++k) {
        bytes += "p" + std::to_string(k) + "=-2140143616,0,0," + name + "\r\n";
    }
    for (std::size_t k = 0; k < broken; ++k) {
        bytes += "rotta\r\n";
    }
    return bytes;
}

class OutputWrites : public ::testing::Test
{
protected:
    std::string file(const std::string& name, std::string_view bytes)
    {
        const auto path = m_dir / name;
        writeBytes(path, bytes);
        return core::utf8FromPath(path);
    }

    // Files whose check reports come to about 7 KB each.
    std::vector<std::string> brokenFiles(const std::string& stem, std::size_t count)
    {
        std::vector<std::string> files;
        for (std::size_t k = 0; k < count; ++k) {
            const std::string name = stem + std::to_string(k);
            files.push_back(file(name + ".DAT", ownTeam(teamWithBrokenLines("G" + std::to_string(k), 60), name)));
        }
        return files;
    }

    TempDir m_dir;
};

TEST_F(OutputWrites, CheckWritesItsReportsInLargePiecesAndAnErrorAfterTheReportsBeforeIt)
{
    // Reports of more than two pieces before the missing file, and some after it.
    const std::vector<std::string> before = brokenFiles("prima", 40);
    const std::vector<std::string> after = brokenFiles("dopo", 3);
    const std::string missing = core::utf8FromPath(m_dir / "manca.DAT");
    std::vector<std::string> args{"check"};
    std::string expected;
    for (const auto& f : before) {
        args.push_back(f);
        expected += runCli({"check", f}).out;
    }
    ASSERT_GT(expected.size(), 2 * kLargeWrite);
    args.push_back(missing);
    const std::string errorLine =
        "rivlo-dat: Impossibile aprire il file \"" + missing + "\": il file o la cartella non esiste.\n";
    expected += errorLine;
    for (const auto& f : after) {
        args.push_back(f);
        expected += runCli({"check", f}).out;
    }

    WriteLog log;
    EXPECT_EQ(runLogged(log, args), kExitError);
    EXPECT_EQ(log.both(), expected) << "each file's report whole, the error line after the files before it";
    EXPECT_EQ(log.text('e'), errorLine);
    EXPECT_EQ(log.count('e'), 1U) << "the error line in one write";
    // A piece when it is full, what is left before the error line, and the rest at the end.
    const auto& writes = log.writes();
    const std::size_t outBytes = log.text('o').size();
    EXPECT_LE(log.count('o'), outBytes / kLargeWrite + 2) << outBytes << " bytes";
    for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
        if (writes[i].stream == 'o' && writes[i + 1].stream == 'o') {
            EXPECT_GE(writes[i].text.size(), kLargeWrite) << "write " << i << ": only the last before an error "
                                                          << "line or the end is short";
        }
    }
}

TEST_F(OutputWrites, ExportWritesTheCsvInOneWriteAndTheProblemsInPieces)
{
    const std::vector<std::string> files = brokenFiles("rotte", 5);
    std::vector<std::string> args{"export"};
    args.insert(args.end(), files.begin(), files.end());
    const auto expected = runCli(args);
    ASSERT_EQ(expected.code, kExitProblems);

    WriteLog log;
    EXPECT_EQ(runLogged(log, args), kExitProblems);
    EXPECT_EQ(log.text('o'), expected.out);
    EXPECT_EQ(log.text('e'), expected.err);
    EXPECT_EQ(log.count('o'), 1U);
    EXPECT_EQ(log.count('e'), 1U) << expected.err.size() << " bytes of problems";
    EXPECT_EQ(log.writes().back().stream, 'o') << "the problems come before the CSV";
}

TEST_F(OutputWrites, ErrorLinesAndUsageErrorsAreEachOneWrite)
{
    const std::string missing = core::utf8FromPath(m_dir / "manca.DAT");
    const std::vector<std::pair<std::vector<std::string>, std::size_t>> cases{{{"check", missing, missing}, 2},
                                                                              {{"export", missing, missing}, 2},
                                                                              {{"check", "--nessuna"}, 1},
                                                                              {{"export"}, 1},
                                                                              {{"sconosciuto"}, 1},
                                                                              {{}, 1}};
    for (const auto& [args, messages] : cases) {
        const std::string what = args.empty() ? "" : args.front() + " " + args.back();
        const auto expected = runCli(args);
        WriteLog log;
        EXPECT_EQ(runLogged(log, args), expected.code) << what;
        EXPECT_EQ(log.text('e'), expected.err) << what;
        EXPECT_EQ(log.count('e'), messages) << what << ": " << expected.err;
        for (const auto& w : log.writes()) {
            EXPECT_TRUE(w.text.ends_with('\n')) << what << ": \"" << w.text << "\"";
        }
    }
}

// --- cells ---------------------------------------------------------------------------------------

// The rule of a CSV field as plainly as it can be written: in quotes, each quote doubled, when the
// text holds the separator, a quote or a line break, or begins or ends with a space.
std::string plainField(const std::string& text, char separator)
{
    const bool quote = text.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string::npos ||
                       text.starts_with(' ') || text.ends_with(' ');
    if (!quote) {
        return text;
    }
    std::string quoted = "\"";
    for (const char ch : text) {
        quoted += ch == '"' ? "\"\"" : std::string(1, ch);
    }
    return quoted + "\"";
}

TEST(CsvAppend, QuotesExactlyWhenTheRuleSaysForEveryAwkwardText)
{
    const std::vector<std::string> texts{
        "",     "Rossi",     "Rossi, A", "a;b",        "a\tb",   "a|b",    "D\"Amico",
        "\"",   "\"\"",      "x\"",      " Rossi",     "Rossi ", " ",      "a\rb",
        "a\nb", "a\r\nb",    "Pelè",     "B 60÷65 Kg", "=Somma", "= a b ", "+39",
        "-1",   "@x, \"y\"", "'=x",      "''+x ",      "'",      " =x",    std::string("\x80\xFF", 2)};
    for (const char separator : {',', ';', '\t', '|', ' '}) {
        for (const auto& text : texts) {
            std::string out = "prima";
            csv::writer(separator).appendField(out, text);
            EXPECT_EQ(out, "prima" + plainField(text, separator)) << '"' << text << "\" separator " << separator;
            out = "prima";
            csv::writer(separator).appendField(out, text, csv::formulaSafePrefix(text));
            EXPECT_EQ(out, "prima" + plainField(csv::writeFormulaSafe(text), separator))
                << '"' << text << "\" separator " << separator;
        }
    }
}

} // namespace
} // namespace rivlo::cli::testing
