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
    // Problems of `file` (named as given on the command line) go to `stream`.
    ProblemReport(std::ostream& stream, std::string file) : m_stream(stream), m_file(std::move(file)) {}

    // Writes one problem, a whole line without its end, while fewer than kReportLimit were
    // written; counts it in any case.
    void add(std::string_view line);

    // "FILE:LINE: message", or "FILE: message" for line 0 (the file as a whole).
    void add(std::size_t line, std::string_view message);

    // Writes the line that counts the problems held back, if there are any.
    void finish();

    std::size_t count() const { return m_count; }

private:
    std::ostream& m_stream;
    std::string m_file;
    std::size_t m_count = 0;
};

// The line written after the first kReportLimit problems: "FILE: … e altri N problemi …".
std::string moreProblemsLine(std::string_view file, std::size_t more);

} // namespace rivlo::cli
