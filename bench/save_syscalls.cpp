// save_syscalls FOLDER COUNT [backup]: saves a complete team file into FOLDER and reads it back,
// COUNT times, through the program's own saving and reading code: writeTeamFile then readTeamFile,
// or with "backup" saveTeamFile, the window's Save, which keeps a backup and reads back itself. Before
// each save and after the last read it makes one marker call, a write of a text beginning with
// "rivlo-mark " to no file, which a system call trace shows among the calls: the calls between two
// markers are those of one save and read-back, and everything before the first marker is the
// process starting. bench/save_syscalls.sh traces it and counts.

#include "core_players.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace rivlo::core;

void mark(const std::string& what)
{
    const std::string text = "rivlo-mark " + what;
    // A write to no file: it fails at once, and the trace shows its text.
    (void)!::write(-1, text.data(), text.size());
}

} // namespace

int main(int argc, char** argv)
{
    const bool backup = argc == 4 && std::string(argv[3]) == "backup";
    if (argc != 3 && !backup) {
        std::fprintf(stderr, "usage: %s FOLDER COUNT [backup]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    const int count = std::atoi(argv[2]);
    if (count < 1) {
        std::fprintf(stderr, "%s: COUNT must be a number from 1 up\n", argv[0]);
        return 2;
    }

    const TeamHeader header{"Squadra di prova, città di Forlì", "42", "Tigri", "TIG"};
    std::vector<std::string> lines;
    for (const auto& line : headerLines(header)) {
        lines.push_back(line);
    }
    const auto players = rivlo::bench::variedPlayers(kTeamPlayers);
    for (std::size_t k = 0; k < players.size(); ++k) {
        lines.push_back(EncodePlayer(std::to_string(k + 1), players[k]).line);
    }
    const std::filesystem::path path = folder / "Tigri.DAT";

    for (int i = 0; i < count; ++i) {
        mark("save " + std::to_string(i + 1));
        if (backup) {
            if (const auto saved = saveTeamFile(path, lines); !saved) {
                std::fprintf(stderr, "%s\n", saved.error().c_str());
                return 1;
            }
            continue;
        }
        if (const auto saved = writeTeamFile(path, lines); !saved) {
            std::fprintf(stderr, "%s\n", saved.error().c_str());
            return 1;
        }
        const auto read = readTeamFile(path);
        if (!read || read.value() != lines) {
            std::fprintf(stderr, "%s: the file read back differs from the lines saved\n", argv[0]);
            return 1;
        }
    }
    mark("end");
    return 0;
}
