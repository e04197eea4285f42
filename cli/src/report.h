#pragma once

// Reports of problems, capped as compilers cap theirs: the first kReportLimit problems of a file
// are written one a line, then one line says how many more there are. A file with a problem on
// every line would otherwise bury the terminal under thousands of lines.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace rivlo::cli {

inline constexpr std::size_t kReportLimit = 100;

class ProblemReport
{
public:
    // Problems of `file` (named as given on the command line, kept by the caller while the report
    // is written) go to `stream`, each line in one write as it comes.
    ProblemReport(std::ostream& stream, std::string_view file) : m_stream(&stream), m_file(file) {}

    // Problems of `file` are appended to `text`, which the caller writes with the rest of its output.
    ProblemReport(std::string& text, std::string_view file) : m_text(&text), m_file(file) {}

    // Writes one problem, a whole line without its end, while fewer than kReportLimit were
    // written; counts it in any case.
    void add(std::string_view line);

    // "FILE:LINE: message", or "FILE: message" for line 0 (the file as a whole).
    void add(std::size_t line, std::string_view message) { add(line, {}, message); }

    // "FILE:LINE: " followed by `label` and `message` ("avviso: " and the warning).
    void add(std::size_t line, std::string_view label, std::string_view message);

    // Writes the line that counts the problems held back, if there are any.
    void finish();

    std::size_t count() const { return m_count; }
    std::string_view file() const { return m_file; }

private:
    // Where the next line goes: the caller's text, or a text of its own for the stream.
    std::string& lineText();
    // Ends the line begun in lineText() and writes it to the stream, if there is one.
    void endLine();

    std::ostream* m_stream = nullptr;
    std::string* m_text = nullptr;
    std::string m_line; // the line on its way to m_stream
    std::string_view m_file;
    std::size_t m_count = 0;
};

// The line written after the first kReportLimit problems: "FILE: … e altri N problemi …".
std::string moreProblemsLine(std::string_view file, std::size_t more);

} // namespace rivlo::cli
