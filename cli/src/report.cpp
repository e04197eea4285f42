/*
 * Writes problems as text lines, up to kReportLimit of them, either to a stream or onto the end of
 * a caller's string. Both add() overloads count the problem first, then build its line in the text
 * lineText() gives and complete it with endLine(). finish() has to come last, because it works
 * from the total count.
 */
#include "report.h"

#include "rivlo/core/text.h"

#include <charconv>

namespace rivlo::cli {

ProblemReport::ProblemReport(std::ostream& stream, std::string_view file)
    : m_stream(&stream), m_file(core::withControlsNamed(file))
{
}

ProblemReport::ProblemReport(std::string& text, std::string_view file)
    : m_text(&text), m_file(core::withControlsNamed(file))
{
}

std::string& ProblemReport::lineText()
{
    if (m_text != nullptr) {
        return *m_text;
    }
    // The buffer is reused for every stream line; without this, endLine() would write the earlier
    // lines again.
    m_line.clear();
    return m_line;
}

void ProblemReport::endLine()
{
    std::string& text = m_text != nullptr ? *m_text : m_line;
    text += '\n';
    if (m_stream != nullptr) {
        m_stream->write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
    }
}

void ProblemReport::add(std::string_view line)
{
    // The test sees the count before this problem: the 100th finds 99 and is written, the 101st
    // finds 100 and is only counted.
    if (m_count++ < kReportLimit) {
        lineText() += line;
        endLine();
    }
}

void ProblemReport::add(std::size_t line, std::string_view label, std::string_view message)
{
    if (m_count++ >= kReportLimit) {
        return;
    }
    std::string& text = lineText();
    text += m_file;
    text += ':';
    if (line > 0) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, line).ptr;
        text.append(digits, end);
        text += ':';
    }
    text += ' ';
    text += label;
    text += message;
    endLine();
}

void ProblemReport::finish()
{
    if (m_count > kReportLimit) {
        lineText() += moreProblemsLine(m_file, m_count - kReportLimit);
        endLine();
    }
}

std::string moreProblemsLine(std::string_view file, std::size_t more)
{
    std::string line = core::withControlsNamed(file);
    line += more == 1 ? ": … e un altro problema" : ": … e altri " + std::to_string(more) + " problemi";
    line += " (se ne mostrano solo i primi " + std::to_string(kReportLimit) + ")";
    return line;
}

} // namespace rivlo::cli
