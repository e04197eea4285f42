// rivlo-dat over the largest inputs it reads (1 MiB each): an import whose CSV header holds a
// great many distinct unknown column names, and a check of a file made of empty lines. Both give
// a problem for nearly every name or line; the time is that of finding and counting them, with
// the report itself cut short after the first problems.
// And rivlo-dat over many ordinary team files, in the program itself (bench/cli_vs_cat.sh times
// the whole program against cat): check and export of 200 complete teams, their players' names
// such that some cells need quotes and some a mark against formulas.

#include "rivlo/cli/commands.h"
#include "test_support.h"

#include <array>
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

// The three numbers of 23 players as the window writes them: every field of every player differs.
constexpr std::array<std::string_view, 23> kPlayerNumbers{"-2134900736,96,0",
                                                          "82357360,701209734,1708922085",
                                                          "-1996330784,1392842920,-2103957118",
                                                          "220865872,2026804430,659831911",
                                                          "-1857764928,-2113400592,1141915908",
                                                          "359435312,-1413247722,-1580444191",
                                                          "-1719252832,-787674824,109602950",
                                                          "497026320,-87653026,1665432931",
                                                          "-1580686976,352,-2147483648",
                                                          "635596272,701209990,635180261",
                                                          "-1442174880,1392843176,1117268354",
                                                          "774161616,2026804686,-1487651737",
                                                          "-1303609024,-2113400336,68174084",
                                                          "912674224,-1413247466,1640781281",
                                                          "-1166014432,-787674568,-2037880698",
                                                          "1051239568,-87652770,591691107",
                                                          "-1027448576,608,1073741824",
                                                          "1189752176,701210246,-1512303387",
                                                          "-888878624,1392843432,43526530",
                                                          "1328317520,2026804942,1733573735",
                                                          "-750370624,-2113400080,-2079309564",
                                                          "1465912624,-1413247210,567039457",
                                                          "-611800672,-787674312,1183344774"};

// 200 sound complete team files, each player named from a list that holds names CSV quotes,
// accented letters and names --safe marks: check finds nothing, export writes 4600 rows.
const std::vector<std::string>& teamFiles()
{
    static const std::vector<std::string> files = [] {
        const std::vector<std::string> names{"Ugo Tenni", "Nicol\xF2", "Rossi, A.", "O\"Neil",  " Gialli", "=Somma",
                                             "Ferr\xE0",  "Verdi",     "Gallo ",    "@Mancini", "Colombo"};
        std::vector<std::string> paths;
        for (std::size_t f = 0; f < 200; ++f) {
            std::string bytes = "[data]\r\nintro=Squadra di prova\r\nid=n" + std::to_string(f) +
                                "\r\nlongname=Squadra " + std::to_string(f) + "\r\nshortname=SQ\r\n";
            for (std::size_t p = 1; p <= kPlayerNumbers.size(); ++p) {
                bytes += "p" + std::to_string(p) + "=" + std::string(kPlayerNumbers[(f + p) % kPlayerNumbers.size()]) +
                         "," + names[(f + p) % names.size()] + "\r\n";
            }
            paths.push_back(writeFile("Squadra" + std::to_string(f) + ".DAT", bytes));
        }
        return paths;
    }();
    return files;
}

void runOverTeams(benchmark::State& state, const std::vector<std::string>& options)
{
    std::vector<std::string> args = options;
    args.insert(args.end(), teamFiles().begin(), teamFiles().end());
    std::size_t written = 0;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(cli::run(args, out, err, folder().path()));
        written = out.str().size() + err.str().size();
    }
    state.counters["output_bytes"] = static_cast<double>(written);
    state.counters["files"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(teamFiles().size()), benchmark::Counter::kIsRate);
}

void BM_CheckTeams(benchmark::State& state)
{
    runOverTeams(state, {"check"});
}
BENCHMARK(BM_CheckTeams)->Unit(benchmark::kMillisecond);

void BM_ExportTeams(benchmark::State& state)
{
    runOverTeams(state, {"export"});
}
BENCHMARK(BM_ExportTeams)->Unit(benchmark::kMillisecond);

void BM_ExportTeamsSafe(benchmark::State& state)
{
    runOverTeams(state, {"export", "--safe", "--semicolon"});
}
BENCHMARK(BM_ExportTeamsSafe)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rivlo::bench
