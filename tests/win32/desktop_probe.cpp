// What the end-to-end test of rivlo.exe cannot do from outside Wine:
//   rivlo_desktop_probe message        prints the message box titled "Rivlo" that is shown: a first
//                                      line "icon: none", "icon: information" or "icon: warning"
//                                      (told by the colours drawn on the screen where the icon is),
//                                      then its text as it reads. Exit code 1 when none is shown.
//   rivlo_desktop_probe clipboard HEX  puts the text on the clipboard, one character's code in
//                                      hexadecimal per argument (20 for a space).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace {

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

std::string utf8(const std::wstring& text)
{
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), length, nullptr, nullptr);
    return out;
}

int message()
{
    Found found;
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&found));
    if (found.box == nullptr) {
        return 1;
    }
    Parts parts;
    EnumChildWindows(found.box, findParts, reinterpret_cast<LPARAM>(&parts));
    std::string out = "icon: " + std::string(iconOf(parts.icon)) + "\n" + utf8(parts.text) + "\n";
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

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::string(argv[1]) == "message") {
        return message();
    }
    if (argc >= 2 && std::string(argv[1]) == "clipboard") {
        return clipboard(argc - 2, argv + 2);
    }
    return 2;
}
