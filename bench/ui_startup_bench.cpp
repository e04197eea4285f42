// The window's start-up beside its floor, a minimal form of the same toolkit: one label, one text
// box and one editable combo box in an empty window of the same size (what any form pays for
// fonts, text layout and styles).
//
// Process start-up: the probe program is started as a fresh process until its window has been
// painted once (QApplication, fonts, platform, the window, the first paint); the wall time is the
// process's whole life, the processor time its user and system time, the memory its peak resident
// set. RatioToMinimalForm alternates the two round after round (and which goes first), so that a
// drift of the machine hits both alike, and reports the ratio of the medians and of the minimums.
// Goal: frmRivlo within 1.4x of the minimal form in processor and in wall time to its first paint.
// RatioToPlainForm shows the same beside every control of the window's layout built by Qt the plain
// way (ui_plain_form.h): what the window's own code adds to the controls it has to have. Proposed
// as the floor in place of the minimal form: goal 1.0. RatioToBareWidget shows the same beside an
// empty QWidget, for reference.
// A run with enough rounds, in a Release build:
//     rivlo_ui_bench --benchmark_filter=RatioTo --benchmark_min_time=30
//
// In-process: create, show and first paint of the window alone, inside a running application.

#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/frm_rivlo.h"
#include "ui_minimal_form.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct ProbeRun
{
    double seconds = 0;    // wall time, start to exit
    double cpuSeconds = 0; // user and system time: less disturbed by a busy machine
    double peakRssMiB = 0;
    bool ok = false;
};

double seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

std::filesystem::path probePath()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "rivlo_ui_startup_probe";
}

ProbeRun runProbe(const char* mode)
{
    static const std::string path = probePath().string();
    std::string program = path;
    std::string argument = mode;
    char* arguments[] = {program.data(), argument.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        return {};
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return {};
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss) / 1024.0, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

void processStartup(benchmark::State& state, const char* mode)
{
    double peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const ProbeRun run = runProbe(mode);
        if (!run.ok) {
            state.SkipWithError("the start-up probe did not run");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakRssMiB);
        cpu += run.cpuSeconds;
    }
    state.counters["peak_rss_MiB"] = peak;
    state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(state.iterations());
}

// For reference: the empty window.
void BM_ProcessStartup_BareWidget(benchmark::State& state)
{
    processStartup(state, "--bare");
}
// The floor: one label, one text box, one combo box in the same empty window.
void BM_ProcessStartup_MinimalForm(benchmark::State& state)
{
    processStartup(state, "--minimal-form");
}
void BM_ProcessStartup_FrmRivlo(benchmark::State& state)
{
    processStartup(state, "--window");
}

double minimumOf(std::vector<double> values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double medianOf(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0) {
        return *middle;
    }
    return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

// The window's runs and its floor's, interleaved: round after round one of each, the floor first
// in every other round.
void ratioToFloor(benchmark::State& state, const char* floorMode, const char* goal)
{
    std::vector<double> floorWall;
    std::vector<double> windowWall;
    std::vector<double> floorCpu;
    std::vector<double> windowCpu;
    double floorRss = 0;
    double windowRss = 0;
    for (auto _ : state) {
        const bool floorFirst = floorWall.size() % 2 == 0;
        const ProbeRun first = runProbe(floorFirst ? floorMode : "--window");
        const ProbeRun second = runProbe(floorFirst ? "--window" : floorMode);
        const ProbeRun& floor = floorFirst ? first : second;
        const ProbeRun& window = floorFirst ? second : first;
        if (!floor.ok || !window.ok) {
            state.SkipWithError("the start-up probe did not run");
            return;
        }
        state.SetIterationTime(window.seconds);
        floorWall.push_back(1000.0 * floor.seconds);
        windowWall.push_back(1000.0 * window.seconds);
        floorCpu.push_back(1000.0 * floor.cpuSeconds);
        windowCpu.push_back(1000.0 * window.cpuSeconds);
        floorRss = std::max(floorRss, floor.peakRssMiB);
        windowRss = std::max(windowRss, window.peakRssMiB);
    }
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    state.counters["runs"] = static_cast<double>(floorWall.size());
    state.counters["cpu_ratio"] = ratio(medianOf(windowCpu), medianOf(floorCpu));
    state.counters["wall_ratio"] = ratio(medianOf(windowWall), medianOf(floorWall));
    state.counters["cpu_ratio_min"] = ratio(minimumOf(windowCpu), minimumOf(floorCpu));
    state.counters["wall_ratio_min"] = ratio(minimumOf(windowWall), minimumOf(floorWall));
    state.counters["floor_cpu_ms_min"] = minimumOf(floorCpu);
    state.counters["floor_cpu_ms_median"] = medianOf(floorCpu);
    state.counters["window_cpu_ms_min"] = minimumOf(windowCpu);
    state.counters["window_cpu_ms_median"] = medianOf(windowCpu);
    state.counters["floor_wall_ms_min"] = minimumOf(floorWall);
    state.counters["floor_wall_ms_median"] = medianOf(floorWall);
    state.counters["window_wall_ms_min"] = minimumOf(windowWall);
    state.counters["window_wall_ms_median"] = medianOf(windowWall);
    state.counters["rss_ratio"] = ratio(windowRss, floorRss);
    state.counters["window_rss_MiB"] = windowRss;
    state.SetLabel(goal);
}

void BM_ProcessStartup_RatioToMinimalForm(benchmark::State& state)
{
    ratioToFloor(state, "--minimal-form", "goal: cpu_ratio and wall_ratio <= 1.4");
}

void BM_ProcessStartup_RatioToPlainForm(benchmark::State& state)
{
    ratioToFloor(state, "--plain-form", "proposed floor: cpu_ratio and wall_ratio <= 1.0");
}

void BM_ProcessStartup_RatioToBareWidget(benchmark::State& state)
{
    ratioToFloor(state, "--bare", "for reference: beside an empty QWidget, no goal");
}

BENCHMARK(BM_ProcessStartup_BareWidget)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartup_MinimalForm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartup_FrmRivlo)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartup_RatioToMinimalForm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartup_RatioToPlainForm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartup_RatioToBareWidget)->UseManualTime()->Unit(benchmark::kMillisecond);

class SilentDialogs final : public rivlo::ui::Dialogs
{
public:
    void showMessage(QWidget*, const QString&, const QString&, rivlo::editing::MessageIcon) override {}
    std::optional<QString> chooseFileToOpen(QWidget*, const QString&, const QString&) override { return {}; }
    QAction* execMenu(QMenu&, const QPoint&) override { return nullptr; }
    int execDialog(QDialog&) override { return QDialog::Rejected; }
};

class PaintSeen final : public QObject
{
public:
    bool seen = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

template <class MakeWindow> void showUntilPainted(benchmark::State& state, MakeWindow makeWindow)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = makeWindow();
        PaintSeen paint;
        window->installEventFilter(&paint);
        window->show();
        while (!paint.seen) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        window.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void BM_InProcessShow_BareWidget(benchmark::State& state)
{
    showUntilPainted(state, [] { return rivlo::bench::makeMinimalForm(false); });
}

void BM_InProcessShow_MinimalForm(benchmark::State& state)
{
    showUntilPainted(state, [] { return rivlo::bench::makeMinimalForm(); });
}

void BM_InProcessShow_FrmRivlo(benchmark::State& state)
{
    static SilentDialogs dialogs;
    const std::filesystem::path folder(QFile::encodeName(QDir::tempPath()).toStdString());
    showUntilPainted(state, [&folder]() -> std::unique_ptr<QWidget> {
        return std::make_unique<rivlo::ui::FrmRivlo>(dialogs, folder);
    });
}

BENCHMARK(BM_InProcessShow_BareWidget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcessShow_MinimalForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcessShow_FrmRivlo)->Unit(benchmark::kMillisecond);

} // namespace
