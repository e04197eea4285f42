#pragma once

// The command line and the standard streams, the same on every system: arguments arrive as UTF-8
// and bytes written to the standard streams reach them unchanged, CR LF included.

#include <string>
#include <vector>

namespace rivlo::core::console {

// The program's arguments after its name, in UTF-8. On Windows they are read again from the wide
// (UTF-16) command line, since `argv` holds them in the ANSI code page, which loses characters.
std::vector<std::string> arguments(int argc, char** argv);

// Prepares the standard streams: on Windows the console shows UTF-8, no "\n" is turned into
// "\r\n" on output, so a CSV row ends in exactly CR LF, and standard input is read byte for byte
// (CR LF and a Ctrl+Z byte come in as they are). Elsewhere nothing needs doing.
void prepareStandardStreams();

} // namespace rivlo::core::console
