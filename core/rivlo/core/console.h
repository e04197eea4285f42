#pragma once

// The command line and the standard streams, the same on every system: arguments arrive as UTF-8
// and bytes written to the standard streams reach them unchanged, CR LF included.

#include <string>
#include <vector>

namespace rivlo::core::console {

// The program's arguments after its name, in UTF-8. On Windows they are read again from the wide
// (UTF-16) command line, since `argv` holds them in the ANSI code page, which loses characters.
std::vector<std::string> arguments(int argc, char** argv);

// Prepares the standard output and error: on Windows the console shows UTF-8 and no "\n" is
// turned into "\r\n", so a CSV row ends in exactly CR LF. Elsewhere nothing needs doing.
void prepareStandardStreams();

} // namespace rivlo::core::console
