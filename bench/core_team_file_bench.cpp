// Writing and reading a complete team file (28 lines), beside its floor: the same bytes written
// and read with nothing but the standard library's streams, in the same folder.

#include "core_players.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "test_support.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace rivlo::bench {
namespace {

using namespace rivlo::core;
namespace fs = std::filesystem;

constexpr auto kPlayers = static_cast<std::int64_t>(kTeamPlayers);

// A complete team: five header lines and 23 varied players.
struct Team
{
    Team()
    {
        const TeamHeader header{"Squadra di prova, città di Forlì", "42", "Tigri", "TIG"};
        for (const auto& line : headerLines(header)) {
            lines.push_back(line);
        }
        const auto players = variedPlayers(kTeamPlayers);
        for (std::size_t k = 0; k < players.size(); ++k) {
            lines.push_back(EncodePlayer(std::to_string(k + 1), players[k]).line);
        }
        auto encoded = encodeTeamFile(lines);
        if (!encoded) {
            throw std::logic_error(encoded.error());
        }
        bytes = std::move(encoded).value();
    }

    rivlo::testing::TempDir folder;
    std::vector<std::string> lines;
    std::string bytes; // the lines as the file holds them
};

const Team& team()
{
    static const Team t;
    return t;
}

void count(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kPlayers);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(team().bytes.size()));
}

void writeOrThrow(const fs::path& path, const std::vector<std::string>& lines)
{
    if (const auto r = writeTeamFile(path, lines); !r) {
        throw std::runtime_error(r.error());
    }
}

void floorWrite(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string floorRead(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(team().bytes.size() + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void BM_WriteTeamFile(benchmark::State& state)
{
    const Team& t = team();
    const fs::path path = t.folder.path() / "Tigri.DAT";
    for (auto _ : state) {
        writeOrThrow(path, t.lines);
    }
    count(state);
}
BENCHMARK(BM_WriteTeamFile);

void BM_WriteFloor(benchmark::State& state)
{
    const Team& t = team();
    const fs::path path = t.folder.path() / "Floor.DAT";
    for (auto _ : state) {
        floorWrite(path, t.bytes);
    }
    count(state);
}
BENCHMARK(BM_WriteFloor);

void BM_ReadTeamFile(benchmark::State& state)
{
    const Team& t = team();
    const fs::path path = t.folder.path() / "Tigri.DAT";
    writeOrThrow(path, t.lines);
    for (auto _ : state) {
        auto lines = readTeamFile(path);
        benchmark::DoNotOptimize(lines);
    }
    count(state);
}
BENCHMARK(BM_ReadTeamFile);

void BM_ReadFloor(benchmark::State& state)
{
    const Team& t = team();
    const fs::path path = t.folder.path() / "Floor.DAT";
    floorWrite(path, t.bytes);
    for (auto _ : state) {
        std::string bytes = floorRead(path);
        benchmark::DoNotOptimize(bytes);
    }
    count(state);
}
BENCHMARK(BM_ReadFloor);

void BM_TeamFileRoundTrip(benchmark::State& state)
{
    const Team& t = team();
    const fs::path path = t.folder.path() / "Tigri.DAT";
    for (auto _ : state) {
        writeOrThrow(path, t.lines);
        auto lines = readTeamFile(path);
        benchmark::DoNotOptimize(lines);
    }
    count(state);
}
BENCHMARK(BM_TeamFileRoundTrip);

void BM_RoundTripFloor(benchmark::State& state)
{
    const Team& t = team();
    const fs::path path = t.folder.path() / "Floor.DAT";
    for (auto _ : state) {
        floorWrite(path, t.bytes);
        std::string bytes = floorRead(path);
        benchmark::DoNotOptimize(bytes);
    }
    count(state);
}
BENCHMARK(BM_RoundTripFloor);

// Context for the floor: the atomic replace alone (a new file beside the target, then renamed over
// it) with the bare standard library, and its round trip. writeTeamFile also flushes the new file to
// the disk before the rename, which only the last floor below does too.
void BM_AtomicReplaceFloor(benchmark::State& state)
{
    const Team& t = team();
    const fs::path path = t.folder.path() / "Atomic.DAT";
    const fs::path temporary = t.folder.path() / "Atomic.tmp";
    for (auto _ : state) {
        floorWrite(temporary, t.bytes);
        fs::rename(temporary, path);
    }
    count(state);
}
BENCHMARK(BM_AtomicReplaceFloor);

void BM_AtomicRoundTripFloor(benchmark::State& state)
{
    const Team& t = team();
    const fs::path path = t.folder.path() / "Atomic.DAT";
    const fs::path temporary = t.folder.path() / "Atomic.tmp";
    for (auto _ : state) {
        floorWrite(temporary, t.bytes);
        fs::rename(temporary, path);
        std::string bytes = floorRead(path);
        benchmark::DoNotOptimize(bytes);
    }
    count(state);
}
BENCHMARK(BM_AtomicRoundTripFloor);

#if defined(__unix__) || defined(__APPLE__)
// The same guarantee as writeTeamFile with the least code: a new file beside the target, flushed to
// the disk, then renamed over the target; then read back.
void BM_DurableRoundTripFloor(benchmark::State& state)
{
    const Team& t = team();
    const fs::path path = t.folder.path() / "Durable.DAT";
    const fs::path temporary = t.folder.path() / "Durable.tmp";
    for (auto _ : state) {
        std::FILE* file = std::fopen(temporary.c_str(), "wb");
        std::fwrite(t.bytes.data(), 1, t.bytes.size(), file);
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
        fs::rename(temporary, path);
        std::string bytes = floorRead(path);
        benchmark::DoNotOptimize(bytes);
    }
    count(state);
}
BENCHMARK(BM_DurableRoundTripFloor);
#endif

} // namespace
} // namespace rivlo::bench
