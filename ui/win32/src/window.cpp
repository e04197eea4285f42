// The window class, where each message goes, and the message loop.

#include "resource_ids.h"
#include "rivlo/ui/win32/frm_rivlo.h"
#include "text.h"
#include "view.h"

#include <commctrl.h>
#include <shellapi.h>

namespace rivlo::ui::win32 {

namespace {

// Posted once the window is on the screen, to open the team file named on the command line.
constexpr UINT kOpenAtStartMessage = WM_APP + 3;

HICON icon(HINSTANCE instance, int width, int height)
{
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(RIVLO_ICON), IMAGE_ICON, GetSystemMetrics(width),
                                         GetSystemMetrics(height), 0));
}

} // namespace

FrmRivlo::FrmRivlo(HINSTANCE instance, std::filesystem::path teamFolder, Dialogs& dialogs)
    : m_instance(instance), m_dialogs(dialogs), m_controller(std::move(teamFolder), m_measure)
{
}

FrmRivlo::~FrmRivlo()
{
    forgetReadable();
}

bool FrmRivlo::create(int show, std::optional<std::filesystem::path> fileToOpen)
{
    m_fileToOpen = std::move(fileToOpen);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &FrmRivlo::windowProc;
    windowClass.hInstance = m_instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    windowClass.hIcon = icon(m_instance, SM_CXICON, SM_CYICON);
    windowClass.hIconSm = icon(m_instance, SM_CXSMICON, SM_CYSMICON);
    // Once a process: a test opens one window after another.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return false;
    }

    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    const std::wstring caption = toWide(form::kWindowCaption);
    m_window = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                               0, 0, nullptr, nullptr, m_instance, this);
    if (m_window == nullptr) {
        return false;
    }
    const UINT dpi = GetDpiForWindow(m_window);
    (void)m_look.setDpi(dpi);
    // The client area has a fixed size in twips: its pixels follow the monitor's DPI.
    RECT frame{0, 0, form::twipsToPixels(form::kClientWidthTwips, static_cast<int>(dpi)),
               form::twipsToPixels(form::kClientHeightTwips, static_cast<int>(dpi))};
    AdjustWindowRectExForDpi(&frame, style, FALSE, WS_EX_CONTROLPARENT, dpi);
    SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    buildControls();
    m_placing = true;
    applyFonts();
    m_placing = false;

    apply(m_controller.start());
    // Access keys underlined and the focus shown from the start, not only after Alt is pressed.
    SendMessageW(m_window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
    ShowWindow(m_window, show);
    UpdateWindow(m_window);
    // A team file dropped anywhere on the window comes here: no control takes dropped files.
    DragAcceptFiles(m_window, TRUE);
    if (m_fileToOpen) {
        PostMessageW(m_window, kOpenAtStartMessage, 0, 0);
    }
    return true;
}

LRESULT CALLBACK FrmRivlo::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<FrmRivlo*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_window = window;
    }
    auto* self = reinterpret_cast<FrmRivlo*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT FrmRivlo::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0) {
            command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (rowOf(reinterpret_cast<HWND>(lParam))) {
            return controlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        }
        break;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.hwndItem == m_longRosterList) {
            drawRosterLine(item);
        } else {
            drawImage(item);
        }
        return TRUE;
    }
    case kOpenAtStartMessage:
        if (m_fileToOpen) {
            apply(m_controller.openNamed(*std::exchange(m_fileToOpen, std::nullopt)));
        }
        return 0;
    case kReportFocusMessage:
        reportFocus();
        return 0;
    case kLineClickedAgainMessage:
        reportFocus();
        apply(m_controller.lineClicked(static_cast<int>(wParam)));
        return 0;
    case WM_DROPFILES:
        filesDropped(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            break;
        }
        [[fallthrough]];
    case WM_SETFOCUS: {
        // The window active again: the focus where the controller has it.
        if (m_rowWindows.empty()) {
            break;
        }
        const bool applying = std::exchange(m_applying, true);
        SetFocus(windowOf(m_controller.focus()));
        m_applying = applying;
        return 0;
    }
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        // The fonts of the old DPI go once the controls have the new ones.
        const auto old = m_look.setDpi(HIWORD(wParam));
        m_placing = true;
        placeControls();
        applyFonts();
        m_placing = false;
        return 0;
    }
    case WM_CLOSE:
        if (!m_ended) {
            apply(m_controller.closeRequested());
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

// The window hears a control's messages before the control does: controlProc takes the place of
// the control's window procedure, and passes every message on to it. By hand rather than with
// SetWindowSubclass, whose procedures look their chain up in a window property at every message:
// under Wine each look-up is a request to the Wine server, thousands of them before the window is
// first painted.
void FrmRivlo::listenTo(HWND control)
{
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const LONG_PTR previous =
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrmRivlo::controlProc));
    m_controlProcs.emplace(control, reinterpret_cast<WNDPROC>(previous));
}

LRESULT CALLBACK FrmRivlo::controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return reinterpret_cast<FrmRivlo*>(GetWindowLongPtrW(window, GWLP_USERDATA))
        ->handleControl(window, message, wParam, lParam);
}

LRESULT FrmRivlo::passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto it = m_controlProcs.find(window);
    if (it == m_controlProcs.end()) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const WNDPROC original = it->second;
    if (message == WM_NCDESTROY) {
        // The control's last message: its own procedure again, for whatever follows.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        m_controlProcs.erase(it);
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

LRESULT FrmRivlo::handleControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY) {
        return passOn(window, message, wParam, lParam);
    }
    if (const auto result = inputMessage(window, message, wParam, lParam)) {
        return *result;
    }
    if (const auto looked = lookMessage(window, message, wParam, lParam)) {
        return *looked;
    }
    return passOn(window, message, wParam, lParam);
}

Window::Window(HINSTANCE instance, const std::filesystem::path& teamFolder, Dialogs& dialogs)
    : m_view(std::make_unique<FrmRivlo>(instance, teamFolder, dialogs))
{
}

Window::~Window()
{
    if (IsWindow(m_view->handle()) != FALSE) {
        DestroyWindow(m_view->handle());
    }
}

bool Window::create(int show, const std::optional<std::filesystem::path>& fileToOpen)
{
    return m_view->create(show, fileToOpen);
}

HWND Window::handle() const
{
    return m_view->handle();
}

bool Window::preTranslate(const MSG& message)
{
    return m_view->preTranslate(message);
}

const form::TextMeasure& Window::textMeasure() const
{
    return m_view->textMeasure();
}

std::filesystem::path programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::filesystem::current_path();
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).parent_path();
}

int runFrmRivlo(HINSTANCE instance, const std::filesystem::path& teamFolder,
                const std::optional<std::filesystem::path>& fileToOpen, int show)
{
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    SystemDialogs dialogs;
    Window window(instance, teamFolder, dialogs);
    if (!window.create(show, fileToOpen)) {
        return 1;
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.preTranslate(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace rivlo::ui::win32
