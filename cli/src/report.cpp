#include "report.h"

namespace rivlo::cli {

void ProblemReport::add(std::string_view line)
{
    if (m_count++ < kReportLimit) {
        m_stream << line << '\n';
    }
}

void ProblemReport::add(std::size_t line, std::string_view message)
{
    if (m_count >= kReportLimit) {
        ++m_count;
        return;
    }
    std::string text = m_file + ':';
    if (line > 0) {
        text += std::to_string(line) + ':';
    }
    text += ' ';
    text += message;
    add(text);
}

void ProblemReport::finish()
{
    if (m_count > kReportLimit) {
        m_stream << moreProblemsLine(m_file, m_count - kReportLimit) << '\n';
    }
}

std::string moreProblemsLine(std::string_view file, std::size_t more)
{
    std::string line(file);
    line += more == 1 ? ": … e un altro problema" : ": … e altri " + std::to_string(more) + " problemi";
    line += " (se ne mostrano solo i primi " + std::to_string(kReportLimit) + ")";
    return line;
}

} // namespace rivlo::cli
