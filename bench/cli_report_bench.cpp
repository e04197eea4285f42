// rivlo-dat over the largest inputs it reads (1 MiB each): an import whose CSV header holds a
// great many distinct unknown column names, and a check of a file made of empty lines. Both give
// a problem for nearly every name or line; the time is that of finding and counting them, with
// the report itself cut short after the first problems.

#include "rivlo/cli/commands.h"
#include "test_support.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rivlo::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kInputBytes = 1024 * 1024;

const rivlo::testing::TempDir& folder()
{
    static const rivlo::testing::TempDir instance;
    return instance;
}

std::string writeFile(const std::string& name, const std::string& bytes)
{
    const fs::path path = folder().path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// A CSV of one player whose header row is "Nome" and then distinct unknown names ("c0", "c1",
// … in base 36) up to just under 1 MiB.
std::pair<std::string, std::size_t> wideHeaderCsv()
{
    std::string header = "Nome";
    std::size_t names = 0;
    const std::string player = "\nRossi\n";
    for (;; ++names) {
        std::string name = "c";
        std::string digits;
        for (std::size_t n = names;; n /= 36) {
            digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]);
            if (n < 36) {
                break;
            }
        }
        name += digits;
        if (header.size() + 1 + name.size() + player.size() > kInputBytes) {
            break;
        }
        header += ',' + name;
    }
    return {header + player, names};
}

void BM_ImportWideHeader(benchmark::State& state)
{
    static const auto [csv, names] = wideHeaderCsv();
    static const std::string path = writeFile("largo.csv", csv);
    const std::vector<std::string> args{"import",  path,  "--name", "Tigri",
                                        "--abbr",  "TIG", "--id",   "1",
                                        "--intro", "",    "-o",     (folder().path() / "Tigri.DAT").string()};
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(cli::run(args, out, err, folder().path()));
        benchmark::DoNotOptimize(err.str().size());
    }
    state.counters["names"] = static_cast<double>(names);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(csv.size()));
}
BENCHMARK(BM_ImportWideHeader)->Unit(benchmark::kMillisecond);

void BM_CheckEmptyLines(benchmark::State& state)
{
    static const std::string bytes = [] {
        std::string text;
        while (text.size() + 2 <= kInputBytes) {
            text += "\r\n";
        }
        return text;
    }();
    static const std::string path = writeFile("vuote.DAT", bytes);
    const std::vector<std::string> args{"check", path};
    std::size_t reported = 0;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(cli::run(args, out, err, folder().path()));
        reported = out.str().size();
    }
    state.counters["report_bytes"] = static_cast<double>(reported);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CheckEmptyLines)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rivlo::bench
