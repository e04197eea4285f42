// rivlo_win32_open.exe: how long rivlo.exe's window takes to open a team file, under Wine or on
// Windows (bench/win32_open.sh makes the files and runs it). Each round creates the window with the
// file to open once it is on the screen, as `rivlo.exe FILE` does, and runs its messages until the
// roster list holds the expected number of lines, nothing is left in the queue and the window has
// been painted; a round without a file gives the start alone. Messages are answered at once.
//
// Usage: rivlo_win32_open.exe FILE LINES [ROUNDS]
// Prints, in milliseconds, each round's start alone and start with the file, then the medians and
// minimums and their difference: the opening.

#include "rivlo/ui/form/layout.h"
#include "rivlo/ui/win32/frm_rivlo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <windows.h>

namespace {

namespace form = rivlo::ui::form;
namespace win32 = rivlo::ui::win32;

class SilentDialogs final : public win32::Dialogs
{
public:
    void showMessage(HWND, std::string_view, std::string_view, rivlo::editing::MessageIcon) override {}
    std::optional<std::filesystem::path> chooseFileToOpen(HWND, const std::filesystem::path&, std::string_view) override
    {
        return std::nullopt;
    }
    UINT trackMenu(HWND, HMENU, POINT) override { return 0; }
    void runDialog(HWND, win32::ToolDialog& dialog) override { dialog.result = IDCANCEL; }
};

double now()
{
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int listDatId()
{
    const auto rows = form::windowLayout();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == "listDat") {
            return win32::kFirstControlId + static_cast<int>(i);
        }
    }
    return 0;
}

// One window's start, with the file when given, until its roster holds `lines` lines and it is idle.
double round(const std::optional<std::filesystem::path>& file, LRESULT lines)
{
    SilentDialogs dialogs;
    const double started = now();
    win32::Window window(GetModuleHandleW(nullptr), std::filesystem::temp_directory_path(), dialogs);
    if (!window.create(SW_SHOWNOACTIVATE, file)) {
        std::fprintf(stderr, "the window was not created\n");
        std::exit(1);
    }
    // The roster is the list with its identifier that holds the lines: a long one is shown by a
    // list of its own.
    const auto rosterLines = [&window] {
        LRESULT most = 0;
        for (HWND child = GetWindow(window.handle(), GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetDlgCtrlID(child) == listDatId()) {
                most = std::max(most, SendMessageW(child, LB_GETCOUNT, 0, 0));
            }
        }
        return most;
    };
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!window.preTranslate(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        if (rosterLines() == lines) {
            RedrawWindow(window.handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
            break;
        }
        if (now() - started > 600000) {
            std::fprintf(stderr, "the roster did not reach %ld lines\n", static_cast<long>(lines));
            std::exit(1);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    const double took = now() - started;
    DestroyWindow(window.handle());
    return took;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: rivlo_win32_open.exe FILE LINES [ROUNDS]\n");
        return 2;
    }
    const std::filesystem::path file = argv[1];
    const LRESULT lines = std::atol(argv[2]);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    std::vector<double> alone;
    std::vector<double> opened;
    for (int i = 0; i < rounds; ++i) {
        alone.push_back(round(std::nullopt, 0));
        opened.push_back(round(file, lines));
        std::printf("round %d: start %.1f ms, start and open %.1f ms\n", i + 1, alone.back(), opened.back());
    }
    std::printf("start alone:    median %.1f  min %.1f\n", median(alone),
                *std::min_element(alone.begin(), alone.end()));
    std::printf("start and open: median %.1f  min %.1f\n", median(opened),
                *std::min_element(opened.begin(), opened.end()));
    std::printf("opening:        median %.1f  min %.1f\n", median(opened) - median(alone),
                *std::min_element(opened.begin(), opened.end()) - *std::min_element(alone.begin(), alone.end()));
    return 0;
}
