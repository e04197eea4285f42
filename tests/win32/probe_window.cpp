// Reads back from the outside what rivlo.exe shows, for the tests that look at its window under
// Wine: where its controls lie on the screen, how wide a combo box's drop-down list opens, and the
// text of a message box. Controls are found by their names in the window's layout.
// Usage:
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
//   rivlo_probe message TITLE   the text of the message box with that title (UTF-8)
// Exit status 0, or 1 when the window, control or message box is not there.

#include "rivlo/ui/form/layout.h"
#include "rivlo/ui/win32/frm_rivlo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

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

} // namespace

int main(int argc, char* argv[])
{
    // Pixels as they are on the screen, whatever the system's DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc < 2) {
        return 2;
    }
    const std::string_view command = argv[1];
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
