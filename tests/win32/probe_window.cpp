// Reads back from the outside what rivlo.exe shows, for the tests that look at its window under
// Wine: where its controls lie on the screen, how wide a combo box's drop-down list opens, and a
// message box's text and icon; and puts a text on the clipboard, from inside Wine. Controls are found by their names in
// the window's layout. Usage:
//   rivlo_probe client          the client area on the screen and the window's DPI: X Y W H DPI
//   rivlo_probe rect NAME       a control on the screen, whole and inside its border:
//                               X Y W H INNER_X INNER_Y INNER_W INNER_H
//   rivlo_probe list NAME       a combo box's drop-down list, opened and closed again: the widths
//                               of the box, of the list and of the list's items' column (less its
//                               border and scroll bar), then the widest item and the letter "M" in
//                               the combo box's font at the window's DPI:
//                               BOX LIST COLUMN WIDEST M
//   rivlo_probe text NAME       where a text box (or a combo box's edit box) draws its text: the
//                               left edge of its first and of its last character, and the width of
//                               the box's inside, in pixels from the inside's left edge (a text
//                               scrolled out at the left starts below 0): FIRST LAST WIDTH
//   rivlo_probe shown NAME      what a control shows: a list's number of lines, then its lines; the
//                               text of any other control
//   rivlo_probe message TITLE   the text of the message box with that title (UTF-8)
//   rivlo_probe message         the message box titled "Rivlo" that is shown: a first line
//                               "icon: none", "icon: information" or "icon: warning" (told by the
//                               colours drawn on the screen where the icon is), then its text
//   rivlo_probe read NAME       what a screen reader reads of a control, from this process through
//                               oleacc as a screen reader does: three lines, its role's number, its
//                               name and its value
//   rivlo_probe clipboard HEX…  puts the text on the clipboard, one character's code in
//                               hexadecimal per argument (20 for a space)
//   rivlo_probe painted CLASS   prints "ready", then waits (a minute at most) for a top-level
//                               window of that class to be on the screen with itself and every
//                               control shown in it painted; prints the id of the window's thread
//                               in hexadecimal (as a trace of the Wine server names threads) and the
//                               moment the paint was seen, in microseconds since 1970 (UTC): TID US.
//                               The end of a program's start, seen from outside it
//                               (bench/win32_startup.sh)
// Exit status 0, or 1 when the window, control or message box is not there.

#include "rivlo/ui/form/layout.h"
#include "rivlo/ui/win32/frm_rivlo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <windows.h>
// After windows.h:
#include <oleacc.h>

namespace {

namespace form = rivlo::ui::form;
namespace win32 = rivlo::ui::win32;

std::wstring toWide(std::string_view text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string toUtf8(std::wstring_view text)
{
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

HWND mainWindow()
{
    return FindWindowW(win32::kWindowClass, nullptr);
}

// The control's window: the window numbers its controls in layout order.
HWND controlWindow(HWND window, std::string_view name)
{
    const auto layout = form::windowLayout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].name == name) {
            return GetDlgItem(window, static_cast<int>(win32::kFirstControlId + i));
        }
    }
    return nullptr;
}

RECT clientOnScreen(HWND window)
{
    RECT inner{};
    GetClientRect(window, &inner);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&inner), 2);
    return inner;
}

int textWidth(HDC dc, std::string_view text)
{
    const std::wstring wide = toWide(text);
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    return static_cast<int>(extent.cx);
}

// The widest item of a combo box's list and the letter "M", in pixels, in the font the window asks
// for the combo box (Verdana, or whatever takes its place here) at `dpi`.
std::pair<int, int> widestItem(const form::ControlLayout& row, int dpi)
{
    LOGFONTW look{};
    look.lfHeight = -static_cast<LONG>(std::lround(row.look.font.points * dpi / 72.0));
    look.lfWeight = row.look.font.bold ? FW_BOLD : FW_NORMAL;
    look.lfItalic = row.look.font.italic ? TRUE : FALSE;
    look.lfCharSet = DEFAULT_CHARSET;
    toWide(form::kFontFamily).copy(look.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&look);
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    int widest = 0;
    for (const std::string_view item : row.items) {
        widest = std::max(widest, textWidth(dc, item));
    }
    const int letter = textWidth(dc, form::kListItemRoom);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return {widest, letter};
}

// The message box's text: its longest static text (the others are the icon's).
std::wstring messageText(HWND box)
{
    std::wstring longest;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t type[32]{};
        GetClassNameW(child, type, 32);
        if (lstrcmpiW(type, L"Static") != 0) {
            continue;
        }
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
        if (text.size() > longest.size()) {
            longest = text;
        }
    }
    return longest;
}

struct Found
{
    HWND box = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM data)
{
    wchar_t title[16]{};
    wchar_t kind[16]{};
    GetWindowTextW(window, title, 16);
    GetClassNameW(window, kind, 16);
    if (IsWindowVisible(window) != FALSE && std::wstring(title) == L"Rivlo" && std::wstring(kind) == L"#32770") {
        reinterpret_cast<Found*>(data)->box = window;
        return FALSE;
    }
    return TRUE;
}

struct Parts
{
    HWND icon = nullptr;
    std::wstring text;
};

BOOL CALLBACK findParts(HWND child, LPARAM data)
{
    auto* parts = reinterpret_cast<Parts*>(data);
    wchar_t kind[16]{};
    GetClassNameW(child, kind, 16);
    if (_wcsicmp(kind, L"Static") != 0) {
        return TRUE;
    }
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        parts->icon = child;
        return TRUE;
    }
    const int length = GetWindowTextLengthW(child);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), length + 1)));
    if (text.size() > parts->text.size()) {
        parts->text = text;
    }
    return TRUE;
}

// The icon by its colours on the screen: the warning sign is yellow, the information sign blue.
const char* iconOf(HWND icon)
{
    if (icon == nullptr || IsWindowVisible(icon) == FALSE || SendMessageW(icon, STM_GETICON, 0, 0) == 0) {
        return "none";
    }
    RECT place{};
    GetWindowRect(icon, &place);
    HDC screen = GetDC(nullptr);
    int yellow = 0;
    int blue = 0;
    for (int y = place.top; y < place.bottom; ++y) {
        for (int x = place.left; x < place.right; ++x) {
            const COLORREF c = GetPixel(screen, x, y);
            const int r = GetRValue(c);
            const int g = GetGValue(c);
            const int b = GetBValue(c);
            if (r > 180 && g > 140 && b < 110) {
                ++yellow;
            } else if (b > 150 && r < 120 && b > g) {
                ++blue;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    if (yellow > 20 && yellow > blue) {
        return "warning";
    }
    if (blue > 20 && blue > yellow) {
        return "information";
    }
    return "other";
}

int shownMessage()
{
    Found found;
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&found));
    if (found.box == nullptr) {
        return 1;
    }
    Parts parts;
    EnumChildWindows(found.box, findParts, reinterpret_cast<LPARAM>(&parts));
    std::string out = "icon: " + std::string(iconOf(parts.icon)) + "\n" + toUtf8(parts.text) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int clipboard(int count, char* codes[])
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        const unsigned long code = std::strtoul(codes[i], &end, 16);
        if (end == codes[i] || *end != '\0' || code == 0 || code > 0xFFFF) {
            return 2;
        }
        text.push_back(static_cast<wchar_t>(code));
    }
    if (OpenClipboard(nullptr) == FALSE) {
        return 1;
    }
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool put = false;
    if (data != nullptr) {
        if (void* target = GlobalLock(data); target != nullptr) {
            std::memcpy(target, text.c_str(), bytes);
            GlobalUnlock(data);
            put = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
        }
        if (!put) {
            GlobalFree(data);
        }
    }
    CloseClipboard();
    return put ? 0 : 1;
}

// The controls shown in a window.
BOOL CALLBACK collectShown(HWND child, LPARAM data)
{
    if (IsWindowVisible(child) != FALSE) {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
    }
    return TRUE;
}

// Now, in microseconds since 1970 (UTC): under Wine the host's clock, as `date +%s%N` reads it.
long long unixMicroseconds()
{
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32U) | now.dwLowDateTime;
    // 100 ns ticks since 1601.
    return static_cast<long long>(ticks / 10) - 11'644'473'600'000'000LL;
}

// Waits for a window of the class to be on the screen and painted, itself and every control shown
// in it: none with an update region left. A control once seen painted is not asked again, and each
// look stops at the first control still waiting for its paint, so that the looking costs the Wine
// server (which the program's painting needs too) about one request a millisecond.
HWND waitForFirstPaint(const std::wstring& windowClass, ULONGLONG deadline)
{
    HWND window = nullptr;
    std::vector<HWND> waiting;
    bool shown = false;
    for (; GetTickCount64() < deadline; Sleep(1)) {
        if (!shown) {
            window = FindWindowW(windowClass.c_str(), nullptr);
            if (window == nullptr || IsWindowVisible(window) == FALSE) {
                continue;
            }
            // Its controls get their update regions as it is shown.
            shown = true;
            EnumChildWindows(window, collectShown, reinterpret_cast<LPARAM>(&waiting));
        }
        if (GetUpdateRect(window, nullptr, FALSE) != FALSE) {
            continue;
        }
        const auto unpainted = std::find_if(waiting.begin(), waiting.end(), [](HWND control) {
            return GetUpdateRect(control, nullptr, FALSE) != FALSE;
        });
        waiting.erase(waiting.begin(), unpainted);
        if (waiting.empty()) {
            return window;
        }
    }
    return nullptr;
}

int reportFirstPaint(const std::wstring& windowClass)
{
    // Connected to the desktop before it says it is ready: the program's start is not to wait for that.
    FindWindowW(windowClass.c_str(), nullptr);
    std::puts("ready");
    std::fflush(stdout);
    HWND window = waitForFirstPaint(windowClass, GetTickCount64() + 60'000);
    if (window == nullptr) {
        return 1;
    }
    const long long paintedAt = unixMicroseconds();
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    std::printf("%04lx %lld\n", static_cast<unsigned long>(thread), paintedAt);
    return 0;
}

} // namespace

std::string taken(BSTR text)
{
    std::string out = text != nullptr ? toUtf8(std::wstring_view(text, SysStringLen(text))) : std::string();
    SysFreeString(text);
    return out;
}

// The control's accessible object as a screen reader gets it, handed over from the program's process.
int readAloud(HWND control)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr) {
        return 1;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    BSTR name = nullptr;
    BSTR value = nullptr;
    object->get_accRole(self, &role);
    object->get_accName(self, &name);
    object->get_accValue(self, &value);
    std::printf("%ld\n%s\n%s\n", role.vt == VT_I4 ? role.lVal : 0L, taken(name).c_str(), taken(value).c_str());
    object->Release();
    return 0;
}

int main(int argc, char* argv[])
{
    // Pixels as they are on the screen, whatever the system's DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc < 2) {
        return 2;
    }
    const std::string_view command = argv[1];
    if (command == "message" && argc == 2) {
        return shownMessage();
    }
    if (command == "clipboard") {
        return clipboard(argc - 2, argv + 2);
    }
    if (command == "painted" && argc == 3) {
        return reportFirstPaint(toWide(argv[2]));
    }
    if (command == "message" && argc == 3) {
        const std::wstring title = toWide(argv[2]);
        HWND box = FindWindowW(L"#32770", title.c_str());
        if (box == nullptr) {
            return 1;
        }
        std::fputs(toUtf8(messageText(box)).c_str(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    HWND window = mainWindow();
    if (window == nullptr) {
        return 1;
    }
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    if (command == "client") {
        const RECT inner = clientOnScreen(window);
        std::printf("%ld %ld %ld %ld %d\n", inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top,
                    dpi);
        return 0;
    }
    if (argc != 3) {
        return 2;
    }
    const std::string_view name = argv[2];
    HWND control = controlWindow(window, name);
    const form::ControlLayout* row = form::layoutOf(name);
    if (control == nullptr || row == nullptr) {
        return 1;
    }
    if (command == "shown") {
        if (row->kind == form::ControlKind::ListBox) {
            const auto count = SendMessageW(control, LB_GETCOUNT, 0, 0);
            std::printf("%ld\n", static_cast<long>(count));
            for (WPARAM line = 0; line < static_cast<WPARAM>(count); ++line) {
                std::wstring text(static_cast<std::size_t>(SendMessageW(control, LB_GETTEXTLEN, line, 0)) + 1, L'\0');
                text.resize(static_cast<std::size_t>(
                    SendMessageW(control, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data()))));
                std::printf("%s\n", toUtf8(text).c_str());
            }
            return 0;
        }
        // Asked of the control itself: from another process GetWindowText reads only the window's own
        // caption, which a combo box never changes (its text lives in its edit box).
        DWORD_PTR length = 0;
        if (SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length) == 0) {
            return 1;
        }
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        DWORD_PTR copied = 0;
        if (SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                                SMTO_ABORTIFHUNG, 5000, &copied) == 0) {
            return 1;
        }
        text.resize(static_cast<std::size_t>(copied));
        std::printf("%s\n", toUtf8(text).c_str());
        return 0;
    }
    if (command == "read") {
        return readAloud(control);
    }
    if (command == "rect") {
        RECT whole{};
        GetWindowRect(control, &whole);
        const RECT inner = clientOnScreen(control);
        std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", whole.left, whole.top, whole.right - whole.left,
                    whole.bottom - whole.top, inner.left, inner.top, inner.right - inner.left,
                    inner.bottom - inner.top);
        return 0;
    }
    if (command == "text" && (row->kind == form::ControlKind::TextBox || row->kind == form::ControlKind::ComboBox)) {
        HWND edit =
            row->kind == form::ControlKind::TextBox ? control : FindWindowExW(control, nullptr, L"Edit", nullptr);
        const auto length = static_cast<WPARAM>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
        if (edit == nullptr || length == 0) {
            return 1;
        }
        RECT inside{};
        GetClientRect(edit, &inside);
        const auto first = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
        const auto last = SendMessageW(edit, EM_POSFROMCHAR, length - 1, 0);
        std::printf("%d %d %ld\n", static_cast<short>(LOWORD(first)), static_cast<short>(LOWORD(last)),
                    inside.right - inside.left);
        return 0;
    }
    if (command == "list" && row->kind == form::ControlKind::ComboBox) {
        RECT box{};
        GetWindowRect(control, &box);
        // The list as it opens: the one drop-down list on the screen.
        SendMessageW(control, CB_SHOWDROPDOWN, TRUE, 0);
        HWND list = nullptr;
        for (int attempt = 0; attempt < 50 && list == nullptr; ++attempt) {
            for (HWND top = FindWindowW(L"ComboLBox", nullptr); top != nullptr;
                 top = FindWindowExW(nullptr, top, L"ComboLBox", nullptr)) {
                if (IsWindowVisible(top) != FALSE) {
                    list = top;
                }
            }
            if (list == nullptr) {
                Sleep(20);
            }
        }
        RECT whole{};
        RECT column{};
        if (list != nullptr) {
            GetWindowRect(list, &whole);
            GetClientRect(list, &column);
        }
        SendMessageW(control, CB_SHOWDROPDOWN, FALSE, 0);
        const auto [widest, letter] = widestItem(*row, dpi);
        std::printf("%ld %ld %ld %d %d\n", box.right - box.left, whole.right - whole.left, column.right - column.left,
                    widest, letter);
        return list != nullptr ? 0 : 1;
    }
    return 2;
}
