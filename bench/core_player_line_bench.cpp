// Encoding and decoding one player line, each beside its baseline and its floor. The baseline is
// the hand-written encoder and decoder that came before the field table (hand_written_player_line.cpp),
// run over the same players; the floor is the least work any implementation of the same interface
// must do (printing three numbers into a line; reading three numbers and filling 30 texts).
//
// The goals, in a Release build, each side measured in the same run:
// - BM_EncodePlayer at most 1.0x BM_HandWrittenEncodePlayer, in time and in instructions;
// - BM_CutAndDecodePlayer at most 1.0x BM_HandWrittenCutAndDecodePlayer, in time and in instructions;
// - BM_EncodePlayer at most 1.6x BM_EncodeFloor, BM_CutAndDecodePlayer at most 0.65x BM_DecodeFloor;
// - each at least 5 M players a second on one core (items_per_second).
// When they were set, the field table's code took 1,270 instructions per player to encode against
// the hand-written 1,364 (0.93x), and 1,292 to cut and decode against 1,498 (0.86x); before, 2,173
// and 2,121 (1.59x, 1.42x).
//
// Timings on a busy machine wander; the instruction counts per player do not, and
// bench/player_line_instructions.sh gives them for both sides and their ratios. For timings, run
// pinned to one core on a quiet machine, the sides interleaved, e.g.
//   taskset -c 1 rivlo_core_bench --benchmark_filter='EncodePlayer$|CutAndDecodePlayer$|(Encode|Decode)Floor'
//       --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "core_players.h"
#include "hand_written_player_line.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rivlo::bench {
namespace {

using namespace rivlo::core;

// A power of two, large enough to defeat the branch predictor, small enough to stay in cache.
constexpr std::size_t kPlayerCount = 1024;
// Players whose records are copied outside the measured time, then given their defaults: few
// enough that the copies are still in the cache.
constexpr std::size_t kBatch = 256;

using Clock = std::chrono::steady_clock;

struct Set
{
    std::vector<std::string> counters;
    std::vector<PlayerFields> players;
    std::vector<EncodeResult> encoded;
    std::vector<PlayerFields> shown; // the players' texts with the defaults filled in
};

// The baseline must do the same work as the core for these players: the same line, numbers and
// defaults, the same cut, the same decoded texts and pictures.
void checkBaseline(const std::string& counter, const PlayerFields& player, const EncodeResult& encoded)
{
    const EncodeResult baseline = hand_written::EncodePlayer(counter, player);
    const auto parsed = parsePlayerLine(encoded.line);
    const auto baselineParsed = hand_written::parsePlayerLine(encoded.line);
    const DecodedPlayer decoded = DecodePlayer(encoded.numbers);
    const DecodedPlayer baselineDecoded = hand_written::DecodePlayer(encoded.numbers);
    const auto pieces = [](const ParsedPlayerLine& p) {
        return std::array<std::string_view, 5>{p.number, p.text1, p.text2, p.text3, p.name};
    };
    if (baseline.error || baseline.line != encoded.line || baseline.numbers != encoded.numbers ||
        baseline.defaulted != encoded.defaulted || !parsed || !baselineParsed ||
        parsed->numbers != baselineParsed->numbers || pieces(*parsed) != pieces(*baselineParsed) ||
        decoded.fields != baselineDecoded.fields || decoded.pictures != baselineDecoded.pictures) {
        throw std::logic_error("the hand-written baseline differs from the core on " + encoded.line);
    }
}

const Set& playerSet()
{
    static const Set set = [] {
        Set s;
        s.players = variedPlayers(kPlayerCount);
        for (std::size_t k = 0; k < kPlayerCount; ++k) {
            s.counters.push_back(counterText(k));
            s.encoded.push_back(EncodePlayer(s.counters.back(), s.players[k]));
            if (s.encoded.back().error) {
                throw std::logic_error("benchmark player " + std::to_string(k) + ": " +
                                       s.encoded.back().error->message);
            }
            s.shown.push_back(s.players[k]);
            applyDefaults(s.shown.back(), s.encoded.back().defaulted);
            checkBaseline(s.counters.back(), s.players[k], s.encoded.back());
        }
        return s;
    }();
    return set;
}

// The window hands over the record it holds; the encoder reads it in place.
void BM_EncodePlayer(benchmark::State& state)
{
    const Set& s = playerSet();
    std::size_t k = 0;
    for (auto _ : state) {
        EncodeResult r = EncodePlayer(s.counters[k], s.players[k]);
        benchmark::DoNotOptimize(r);
        k = (k + 1) % kPlayerCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodePlayer);

// The baseline of BM_EncodePlayer: the same players through the hand-written encoder.
void BM_HandWrittenEncodePlayer(benchmark::State& state)
{
    const Set& s = playerSet();
    std::size_t k = 0;
    for (auto _ : state) {
        EncodeResult r = hand_written::EncodePlayer(s.counters[k], s.players[k]);
        benchmark::DoNotOptimize(r);
        k = (k + 1) % kPlayerCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandWrittenEncodePlayer);

// What adding a player to the roster takes: encode, then write the defaults into the window's
// record. The records are copied a batch at a time, outside the measured time (the Time column;
// CPU includes them).
void BM_EncodePlayerApplyingDefaults(benchmark::State& state)
{
    const Set& s = playerSet();
    std::vector<PlayerFields> batch(kBatch);
    std::size_t first = 0;
    for (auto _ : state) {
        std::copy_n(s.players.begin() + static_cast<std::ptrdiff_t>(first), kBatch, batch.begin());
        const auto start = Clock::now();
        for (std::size_t i = 0; i < kBatch; ++i) {
            const std::size_t k = first + i;
            EncodeResult r = EncodePlayer(s.counters[k], batch[i]);
            applyDefaults(batch[i], r.defaulted);
            benchmark::DoNotOptimize(r);
            benchmark::DoNotOptimize(batch[i]);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        first = (first + kBatch) % kPlayerCount;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBatch));
}
BENCHMARK(BM_EncodePlayerApplyingDefaults)->UseManualTime();

void BM_FormatPlayerLine(benchmark::State& state)
{
    const Set& s = playerSet();
    std::size_t k = 0;
    for (auto _ : state) {
        std::string line = formatPlayerLine(s.counters[k], s.encoded[k].numbers, s.players[k].txtName);
        benchmark::DoNotOptimize(line);
        k = (k + 1) % kPlayerCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatPlayerLine);

// Floor of encoding: print three numbers known in advance into a line, without reading a single
// field.
void BM_EncodeFloor(benchmark::State& state)
{
    const Set& s = playerSet();
    std::size_t k = 0;
    for (auto _ : state) {
        EncodeResult r{{}, s.encoded[k].numbers, s.encoded[k].defaulted, std::nullopt};
        const PlayerNumbers n = r.numbers;
        char buffer[48];
        char* end = std::to_chars(buffer, buffer + 12, n.first).ptr;
        *end++ = ',';
        end = std::to_chars(end, end + 12, n.second).ptr;
        *end++ = ',';
        end = std::to_chars(end, end + 12, n.third).ptr;
        *end++ = ',';
        r.line = "p" + s.counters[k] + "=";
        r.line.append(buffer, end);
        r.line += s.players[k].txtName;
        benchmark::DoNotOptimize(r);
        k = (k + 1) % kPlayerCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeFloor);

void BM_CutPlayerLine(benchmark::State& state)
{
    const Set& s = playerSet();
    std::size_t k = 0;
    for (auto _ : state) {
        auto cut = cutPlayerLine(s.encoded[k].line);
        benchmark::DoNotOptimize(cut);
        k = (k + 1) % kPlayerCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CutPlayerLine);

// What showing a selected line takes: cut it, read its numbers, decode them, keep 10 characters of
// the name.
void BM_CutAndDecodePlayer(benchmark::State& state)
{
    const Set& s = playerSet();
    std::size_t k = 0;
    for (auto _ : state) {
        const auto parsed = parsePlayerLine(s.encoded[k].line);
        DecodedPlayer d = DecodePlayer(parsed->numbers);
        d.fields.txtName = firstCharacters(parsed->name, kNameLength);
        benchmark::DoNotOptimize(d);
        k = (k + 1) % kPlayerCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CutAndDecodePlayer);

// The baseline of BM_CutAndDecodePlayer: the same lines through the hand-written reader and decoder.
void BM_HandWrittenCutAndDecodePlayer(benchmark::State& state)
{
    const Set& s = playerSet();
    std::size_t k = 0;
    for (auto _ : state) {
        const auto parsed = hand_written::parsePlayerLine(s.encoded[k].line);
        DecodedPlayer d = hand_written::DecodePlayer(parsed->numbers);
        d.fields.txtName = firstCharacters(parsed->name, kNameLength);
        benchmark::DoNotOptimize(d);
        k = (k + 1) % kPlayerCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandWrittenCutAndDecodePlayer);

// Floor of decoding: find the three numbers, read them with std::from_chars and fill a record of
// 30 texts with texts known in advance.
void BM_DecodeFloor(benchmark::State& state)
{
    const Set& s = playerSet();
    std::size_t k = 0;
    for (auto _ : state) {
        const std::string_view line = s.encoded[k].line;
        std::size_t at = line.find('=') + 1;
        std::int32_t n[3]{};
        for (auto& value : n) {
            const std::size_t comma = line.find(',', at);
            std::from_chars(line.data() + at, line.data() + comma, value);
            at = comma + 1;
        }
        benchmark::DoNotOptimize(n);
        PlayerFields fields = s.shown[(k + 1) % kPlayerCount];
        fields.txtName = line.substr(at, kNameLength);
        benchmark::DoNotOptimize(fields);
        k = (k + 1) % kPlayerCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeFloor);

} // namespace
} // namespace rivlo::bench
