#pragma once

// What `rivlo --help` says, the same text for rivlo and rivlo.exe: the folder team files go to, how
// the command line is spelt and how the text is laid out are what tells the two apart.

#include "rivlo/app/command_line.h"

#include <string>
#include <string_view>

namespace rivlo::app {

enum class HelpLayout {
    Terminal,   // lines of at most 80 columns, the explanations in a column of their own
    Paragraphs, // one line a paragraph or an option, for a message box that wraps them itself
};

struct HelpFacts
{
    std::string folder;                 // the folder this copy saves team files into, as the system writes it
    Spelling spelling = Spelling::Unix; // on Windows "/?" asks for help too
    HelpLayout layout = HelpLayout::Terminal;
};

// The help, in UTF-8, ending in a line break.
std::string helpText(const HelpFacts& facts);

} // namespace rivlo::app
