// rivlo_league_tools: what bench/league_vs_python.sh needs besides rivlo-dat itself.
//   fields                      the player fields' table as JSON (place, codes, number rules), which
//                               the Python scripts read instead of a copy of their own
//   teams FOLDER COUNT          writes COUNT complete team files into FOLDER, all players varied
//   adjust CAPTION DELTA FILE...
//                               a stand-in for "rivlo-dat adjust CAPTION+DELTA FILE... --force":
//                               every player's rating changed by DELTA, held to 12-19, and the
//                               files saved at once as import --teams saves them (the earlier file
//                               kept as .bak), through core::saveTeamFiles()

#include "core_players.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace rivlo::core;

// Wraps the text in quotes and puts a backslash before each quote or backslash in it, so a"b
// becomes "a\"b". Other characters are copied as they are, so the text must hold no control
// characters, which JSON wants escaped.
std::string json(std::string_view text)
{
    std::string quoted = "\"";
    for (const char ch : text) {
        if (ch == '"' || ch == '\\') {
            quoted += '\\';
        }
        quoted += ch;
    }
    return quoted + "\"";
}

int printFields()
{
    std::string out = "[\n";
    for (const auto& info : playerFieldTable()) {
        // The opening "[" and line break make two characters, so a longer text means an entry is
        // already there and a comma must come first.
        if (out.size() > 2) {
            out += ",\n";
        }
        // Both lists and the number rules are written for every field, whatever its coding, so a
        // reader finds the same keys in each entry; a list without elements comes out as [].
        out += "{\"caption\": " + json(info.caption) + ", \"number\": " + std::to_string(info.place.number) +
               ", \"shift\": " + std::to_string(info.place.shift) + ", \"width\": " + std::to_string(info.place.width) +
               ", \"default\": " + json(info.defaultText) + ", \"coding\": " +
               json(info.coding == Coding::Name   ? "name"
                    : info.coding == Coding::List ? "list"
                                                  : "number");
        out += ", \"items\": [";
        for (std::size_t i = 0; i < info.items.size(); ++i) {
            out += (i > 0 ? ", " : "") + json(info.items[i]);
        }
        out += "], \"codes\": [";
        for (std::size_t i = 0; i < info.list.codes.size(); ++i) {
            out += (i > 0 ? ", " : "") + std::to_string(info.list.codes[i]);
        }
        out += "], \"otherCode\": " + std::to_string(info.list.otherCode) +
               ", \"base\": " + std::to_string(info.number.base) + ", \"low\": " + std::to_string(info.number.low) +
               ", \"lenience\": " +
               json(info.number.lenience == Lenience::Zero    ? "zero"
                    : info.number.lenience == Lenience::Below ? "below"
                                                              : "any") +
               "}";
    }
    std::cout << out << "\n]\n";
    return 0;
}

// Gives the same files for the same count as long as variedPlayers does, since names, numbers and
// players all follow from t. It stops at the first file that cannot be written, leaving the
// earlier ones in place; a count of zero or less writes nothing and returns 0.
int teams(const std::filesystem::path& folder, int count)
{
    const auto players = rivlo::bench::variedPlayers(kTeamPlayers * 7);
    for (int t = 0; t < count; ++t) {
        const std::string name = "Squadra " + std::to_string(t + 1);
        std::vector<std::string> lines;
        // For t = 5 the header reads girone 2, number 6, "Squadra 6" and "S5". The short name
        // repeats after 100 teams, while the number and the long name, which is also the file
        // name, do not.
        for (const auto& line : headerLines({"Campionato di prova, girone " + std::to_string(t % 4 + 1),
                                             std::to_string(t + 1), name, "S" + std::to_string(t % 100)})) {
            lines.push_back(line);
        }
        for (std::size_t k = 0; k < kTeamPlayers; ++k) {
            // Each team starts five players further into the pool than the one before and wraps at
            // its end: with t = 3 and k = 2 the index is 17, modulo the pool's size.
            lines.push_back(
                EncodePlayer(std::to_string(k + 1), players[(static_cast<std::size_t>(t) * 5 + k) % players.size()])
                    .line);
        }
        if (const auto written = writeTeamFile(folder / pathFromUtf8(name + ".DAT"), lines); !written) {
            std::cerr << written.error() << '\n';
            return 1;
        }
    }
    return 0;
}

// Works in two passes: every file is read and changed in memory, then all are saved together. An
// unreadable file or line returns before the save, so no file is touched. It returns 2 for an
// unknown caption or unreadable file, 1 for a bad player line or a failed save.
int adjust(std::string_view caption, int delta, const std::vector<std::string>& files)
{
    const PlayerFieldInfo* rating = fieldByCaption(caption);
    if (rating == nullptr) {
        std::cerr << "no rating " << caption << '\n';
        return 2;
    }
    std::vector<TeamFileSave> saves;
    for (const std::string& file : files) {
        auto lines = readTeamFile(pathFromUtf8(file));
        if (!lines) {
            std::cerr << lines.error() << '\n';
            return 2;
        }
        for (std::size_t i = kHeaderLineCount; i < lines->size(); ++i) {
            auto parsed = parsePlayerLine(lines.value()[i]);
            if (!parsed) {
                std::cerr << file << ':' << i + 1 << ": " << parsed.error() << '\n';
                return 1;
            }
            PlayerNumbers numbers = parsed->numbers;
            // The limits apply to the stored code, not the rating shown: 0 to 7 stands for 12 to
            // 19. Code 6 with a delta of 3 gives 9, held to 7. The sum is made in int so that a
            // negative delta can go below 0 before it is clamped.
            const int code = std::clamp(static_cast<int>(fieldCode(numbers, *rating)) + delta, 0, 7);
            std::int32_t* const target = rating->place.number == 1   ? &numbers.first
                                         : rating->place.number == 2 ? &numbers.second
                                                                     : &numbers.third;
            // Clears the rating's own bits, then puts the new code there, leaving the other fields
            // packed in the same number unchanged. With shift 3 and width 3, code 5 goes in as 40.
            // The work is done unsigned to keep the sign bit out of the shifting.
            const std::uint32_t bits = (static_cast<std::uint32_t>(*target) & ~rating->place.mask()) |
                                       (static_cast<std::uint32_t>(code) << rating->place.shift);
            *target = static_cast<std::int32_t>(bits);
            lines.value()[i] = formatPlayerLine(parsed->number, numbers, parsed->name);
        }
        // One entry per file, in the order of files, which lets problem.file below serve as an
        // index into files.
        saves.push_back({pathFromUtf8(file), std::move(lines.value())});
    }
    const TeamFilesSaved saved = saveTeamFiles(saves, ExistingTeamFile::ReplaceWithBackup);
    for (const auto& problem : saved.problems) {
        std::cerr << files[problem.file] << ": " << problem.message << '\n';
    }
    return saved.problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "fields") {
        return printFields();
    }
    if (args.size() == 3 && args[0] == "teams") {
        return teams(args[1], std::atoi(args[2].c_str()));
    }
    // Three arguments are the least for which begin() + 3 is valid; with exactly three the file
    // list is empty.
    if (args.size() >= 3 && args[0] == "adjust") {
        return adjust(args[1], std::atoi(args[2].c_str()), std::vector<std::string>(args.begin() + 3, args.end()));
    }
    std::cerr << "usage: rivlo_league_tools fields | teams FOLDER COUNT | adjust CAPTION DELTA FILE...\n";
    return 2;
}
