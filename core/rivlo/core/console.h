#pragma once

// The command line and the standard streams, the same on every system: arguments arrive as UTF-8
// and bytes written to the standard streams reach them unchanged, CR LF included.

#include <string>
#include <vector>

namespace rivlo::core::console {

// The program's arguments after its name, in UTF-8. On Windows they are read again from the wide
// (UTF-16) command line, since `argv` holds them in the ANSI code page, which loses characters.
std::vector<std::string> arguments(int argc, char** argv);

// What a file named on the command line stands for.
struct FileArgument
{
    std::vector<std::string> names; // UTF-8; empty when a wildcard pattern matches nothing
    std::string problem;            // then why, as a missing file is told: "il file o la cartella non esiste"
};

// The files a word of the command line names. On Windows, where the program must expand wildcards
// itself, a word whose file name (after the last "\", "/" or drive ":") holds "*" or "?" stands
// for the names that match it, sorted as a shell sorts them under the C.UTF-8 locale (details in
// platform::expandWildcards); any other word, and every word elsewhere (the shell has expanded
// them already), stands for itself, exactly as given.
FileArgument fileArgument(const std::string& word);

// Prepares the standard streams: on Windows the console shows UTF-8, no "\n" is turned into
// "\r\n" on output, so a CSV row ends in exactly CR LF, and standard input is read byte for byte
// (CR LF and a Ctrl+Z byte come in as they are). Elsewhere nothing needs doing.
void prepareStandardStreams();

} // namespace rivlo::core::console
