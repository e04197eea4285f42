// rivlo_one_edit_box.exe: the least a window of the Windows API costs to show, the floor rivlo.exe's
// start is measured against (bench/win32_startup.sh): a top-level window holding one text box, in
// the window class and styles of rivlo.exe's main window.
//
// The benchmark sees its first paint from outside (rivlo_probe painted) and then ends it, as it does
// rivlo.exe.
//
// With --combo-boxes N it holds N drop-down combo boxes too, each given a list, a font and a box
// height as rivlo.exe's are: what that many of the system's combo boxes cost on their own.

#include <cstdlib>
#include <cstring>
#include <windows.h>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR commandLine, int show)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"RivloOneEditBox";
    if (RegisterClassExW(&windowClass) == 0) {
        return 1;
    }
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, windowClass.lpszClassName, L"Create File .DAT Team WE2K2", style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 810, 614, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 8,
                                30, 145, 19, window, nullptr, instance, nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    const char* comboBoxes = commandLine != nullptr ? std::strstr(commandLine, "--combo-boxes ") : nullptr;
    const int count = comboBoxes != nullptr ? std::atoi(comboBoxes + std::strlen("--combo-boxes ")) : 0;
    for (int i = 0; i < count; ++i) {
        // Seven to a row below the text box, as tall as their box and a list of ten items.
        HWND combo = CreateWindowExW(0, L"COMBOBOX", L"",
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                     8 + (i % 7) * 110, 60 + (i / 7) * 40, 100, 160, window,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(0x100 + i)), instance, nullptr);
        for (int item = 0; item < 10; ++item) {
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Voce"));
        }
        SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 14);
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    SetFocus(edit);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message) == FALSE) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
