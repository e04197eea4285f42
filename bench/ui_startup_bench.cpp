// The window's start-up beside its floor, an empty QWidget of the same size and toolkit.
//
// Process start-up: the probe program is started as a fresh process until its window has been
// painted once (QApplication, fonts, platform, the window, the first paint); the time is the
// process's whole life and the memory its peak resident set. Goal: frmRivlo within 1.3× of the
// floor in both. The Ratio benchmark alternates the two, so drift of the machine hits both alike.
// MinimalForm shows what any window with text boxes pays over the floor (fonts, text, styles).
//
// In-process: create, show and first paint of the window alone, inside a running application.

#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/frm_rivlo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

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

void BM_ProcessStartup_FloorBareWidget(benchmark::State& state)
{
    processStartup(state, "--bare");
}
// For reference: one label, one text box, one combo box in the same empty window.
void BM_ProcessStartup_MinimalForm(benchmark::State& state)
{
    processStartup(state, "--minimal-form");
}
void BM_ProcessStartup_FrmRivlo(benchmark::State& state)
{
    processStartup(state, "--window");
}

void BM_ProcessStartup_RatioToFloor(benchmark::State& state)
{
    double floorTime = 0;
    double windowTime = 0;
    double floorRss = 0;
    double windowRss = 0;
    double floorCpu = 0;
    double windowCpu = 0;
    for (auto _ : state) {
        const ProbeRun floor = runProbe("--bare");
        const ProbeRun window = runProbe("--window");
        if (!floor.ok || !window.ok) {
            state.SkipWithError("the start-up probe did not run");
            return;
        }
        state.SetIterationTime(window.seconds);
        floorTime += floor.seconds;
        windowTime += window.seconds;
        floorCpu += floor.cpuSeconds;
        windowCpu += window.cpuSeconds;
        floorRss = std::max(floorRss, floor.peakRssMiB);
        windowRss = std::max(windowRss, window.peakRssMiB);
    }
    state.counters["time_ratio"] = windowTime / floorTime;
    state.counters["cpu_ratio"] = windowCpu / floorCpu;
    state.counters["floor_ms"] = 1000.0 * floorTime / static_cast<double>(state.iterations());
    state.counters["rss_ratio"] = windowRss / floorRss;
    state.counters["floor_rss_MiB"] = floorRss;
    state.counters["window_rss_MiB"] = windowRss;
}

BENCHMARK(BM_ProcessStartup_FloorBareWidget)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartup_MinimalForm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartup_FrmRivlo)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartup_RatioToFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

class SilentDialogs final : public rivlo::ui::Dialogs
{
public:
    void showMessage(QWidget*, const QString&, const QString&, rivlo::editing::MessageIcon) override {}
    std::optional<QString> chooseFileToOpen(QWidget*, const QString&, const QString&) override { return {}; }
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

void BM_InProcessShow_FloorBareWidget(benchmark::State& state)
{
    showUntilPainted(state, [] {
        auto window = std::make_unique<QWidget>();
        window->setFixedSize(794, 575);
        return window;
    });
}

void BM_InProcessShow_FrmRivlo(benchmark::State& state)
{
    static SilentDialogs dialogs;
    const std::filesystem::path folder(QFile::encodeName(QDir::tempPath()).toStdString());
    showUntilPainted(state, [&folder]() -> std::unique_ptr<QWidget> {
        return std::make_unique<rivlo::ui::FrmRivlo>(dialogs, folder);
    });
}

BENCHMARK(BM_InProcessShow_FloorBareWidget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcessShow_FrmRivlo)->Unit(benchmark::kMillisecond);

} // namespace
