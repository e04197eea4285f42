// Fonts, brushes and colours, and how a box shows its text: in the font the scene gives it (a
// smaller one for a text that would not fit), centred from top to bottom in a combo box.

#include "text.h"
#include "view.h"

#include <algorithm>
#include <cmath>

namespace rivlo::ui::win32 {

namespace {

using form::ColourSource;
using form::ControlKind;
using form::ControlLayout;

COLORREF rgbOf(const form::Rgb& rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

int textWidth(HDC dc, std::string_view text)
{
    const std::wstring wide = toWide(text);
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    return static_cast<int>(extent.cx);
}

// A device context of a window with a font chosen into it, for measuring.
class MeasuringDc
{
public:
    MeasuringDc(HWND window, HFONT font) : m_window(window), m_dc(GetDC(window)), m_previous(SelectObject(m_dc, font))
    {
    }
    ~MeasuringDc()
    {
        SelectObject(m_dc, m_previous);
        ReleaseDC(m_window, m_dc);
    }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;

    HDC dc() const { return m_dc; }
    void choose(HFONT font) const { SelectObject(m_dc, font); }

private:
    HWND m_window;
    HDC m_dc;
    HGDIOBJ m_previous;
};

} // namespace

std::vector<Gdi<HFONT>> Look::setDpi(UINT dpi)
{
    m_dpi = dpi;
    std::vector<Gdi<HFONT>> old;
    for (MadeFont& font : m_fonts) {
        old.push_back(std::move(font.handle));
    }
    m_fonts.clear();
    return old;
}

int Look::pixelsOf(const form::Font& font) const
{
    return static_cast<int>(std::lround(font.points * m_dpi / 72.0));
}

HFONT Look::font(const form::Font& font)
{
    return this->font(font, pixelsOf(font));
}

HFONT Look::font(const form::Font& font, int pixels)
{
    for (const MadeFont& made : m_fonts) {
        if (made.look == font && made.pixels == pixels) {
            return made.handle.get();
        }
    }
    LOGFONTW logFont{};
    logFont.lfHeight = -pixels;
    logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = font.italic ? TRUE : FALSE;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = CLEARTYPE_QUALITY;
    toWide(form::kFontFamily).copy(logFont.lfFaceName, LF_FACESIZE - 1);
    m_fonts.push_back({font, pixels, Gdi<HFONT>(CreateFontIndirectW(&logFont))});
    return m_fonts.back().handle.get();
}

HBRUSH Look::brush(COLORREF colour)
{
    auto it = m_brushes.find(colour);
    if (it == m_brushes.end()) {
        it = m_brushes.emplace(colour, Gdi<HBRUSH>(CreateSolidBrush(colour))).first;
    }
    return it->second.get();
}

COLORREF Look::background(const ControlLayout& row)
{
    switch (row.look.background.source) {
    case ColourSource::Given:
        return rgbOf(row.look.background.rgb);
    case ColourSource::SystemWindow:
        return GetSysColor(COLOR_WINDOW);
    default:
        return row.kind == ControlKind::TextBox || row.kind == ControlKind::ComboBox || row.kind == ControlKind::ListBox
                   ? GetSysColor(COLOR_WINDOW)
                   : GetSysColor(COLOR_BTNFACE);
    }
}

COLORREF Look::textColour(const ControlLayout& row)
{
    return row.look.text.source == ColourSource::Given ? rgbOf(row.look.text.rgb) : GetSysColor(COLOR_WINDOWTEXT);
}

int Measure::widthInTwips(std::string_view text, const form::Font& font) const
{
    const MeasuringDc measuring(nullptr, m_look.font(font));
    return MulDiv(textWidth(measuring.dc(), text), form::kTwipsPerInch, static_cast<int>(m_look.dpi()));
}

// Every control in its font at the window's DPI.
void FrmRivlo::applyFonts()
{
    const auto layout = form::windowLayout();
    m_boxFonts.clear();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const ControlLayout& row = layout[i];
        HWND window = m_rowWindows[i];
        HFONT font = m_look.font(row.look.font);
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        if (row.kind == ControlKind::ComboBox && GetComboBoxInfo(window, &parts) != FALSE) {
            // A combo box draws no text of its own: its edit box and its list do, and take the font
            // straight. Told the font, the combo box would only place its edit box and list again
            // (its list is a window of the desktop's, which costs the most to move), as the item
            // height given below does once more.
            SendMessageW(parts.hwndItem, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            SendMessageW(parts.hwndList, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        } else {
            SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        if (row.kind == ControlKind::TextBox) {
            // No margins inside the border: narrow boxes (height, age) have room for their
            // digits. A new font brings the margins back, so they go after it.
            SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
            m_boxFonts[window] = font;
            if (!m_shown.controls.empty()) {
                showFont(window, m_shown.controls[i].font);
            }
        }
        if (row.kind == ControlKind::ComboBox) {
            // The box keeps the height its place gives it, whatever the font: the selection field
            // is the box less its border, three pixels above and below.
            const int boxHeight = form::twipsToPixels(row.place.height, static_cast<int>(m_look.dpi()));
            constexpr int frame = 6;
            if (boxHeight > frame) {
                SendMessageW(window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), boxHeight - frame);
            }
            if (const auto edit = m_comboEdits.find(window); edit != m_comboEdits.end()) {
                m_boxFonts[edit->second] = font;
                if (!m_shown.controls.empty()) {
                    showFont(edit->second, m_shown.controls[i].font);
                }
            }
            centreComboText(window);
        }
        if (row.kind == ControlKind::ListBox) {
            fitLines(i);
        }
    }
    // The look worked out again over the fonts and boxes of this DPI.
    m_measure.setChrome(measureChrome());
    if (!m_shown.controls.empty()) {
        apply(m_controller.measureChanged());
    }
    InvalidateRect(m_window, nullptr, TRUE);
}

// A frame with the lines of the frames beneath it that it lies over: the next frame starts on the
// line where the one above ends (Frame2 and Frame3 on Frame4's bottom, Frame1 on Frame2's), and the
// frame beneath cannot draw there. After its own line and caption (which the theme draws over the
// window's background, the whole frame's), each frame beneath is drawn into this frame's place as
// it draws itself, the lowest first, only along its edges: inside them lie this frame and what it
// holds.
void FrmRivlo::paintFrame(HWND frame)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(frame, &paint);
    passOn(frame, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RECT mine{};
    GetWindowRect(frame, &mine);
    std::vector<HWND> beneath;
    for (HWND below = GetWindow(frame, GW_HWNDNEXT); below != nullptr; below = GetWindow(below, GW_HWNDNEXT)) {
        const auto row = rowOf(below);
        RECT theirs{};
        RECT both{};
        if (row && form::windowLayout()[*row].kind == ControlKind::Frame && IsWindowVisible(below) != FALSE &&
            GetWindowRect(below, &theirs) != FALSE && IntersectRect(&both, &mine, &theirs) != FALSE) {
            beneath.push_back(below);
        }
    }
    for (auto lowest = beneath.rbegin(); lowest != beneath.rend(); ++lowest) {
        const ControlLayout& row = form::windowLayout()[*rowOf(*lowest)];
        RECT theirs{};
        GetWindowRect(*lowest, &theirs);
        OffsetRect(&theirs, -mine.left, -mine.top);
        // Its edges: a few pixels in from each side, from the top down past its caption.
        TEXTMETRICW caption{};
        HGDIOBJ was = SelectObject(dc, m_look.font(row.look.font));
        GetTextMetricsW(dc, &caption);
        SelectObject(dc, was);
        constexpr int edge = 3;
        HRGN edges = CreateRectRgnIndirect(&theirs);
        HRGN inside = CreateRectRgn(theirs.left + edge, theirs.top + caption.tmHeight + edge, theirs.right - edge,
                                    theirs.bottom - edge);
        CombineRgn(edges, edges, inside, RGN_DIFF);
        const int saved = SaveDC(dc);
        ExtSelectClipRgn(dc, edges, RGN_AND);
        OffsetViewportOrgEx(dc, theirs.left, theirs.top, nullptr);
        SendMessageW(*lowest, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        RestoreDC(dc, saved);
        DeleteObject(inside);
        DeleteObject(edges);
    }
    EndPaint(frame, &paint);
}

// A list box shows whole lines only: it is as tall as its place allows for a whole number of lines
// of its font, at the window's DPI. A list box as tall as its place would draw a part of a line at
// its bottom edge, and that line (the last one, once a line near the end was selected) would be
// shown cut.
void FrmRivlo::fitLines(std::size_t row)
{
    fitLines(m_rowWindows[row], placeOf(row));
    if (m_rowWindows[row] == m_rosterList && m_longRosterList != nullptr) {
        fitLines(m_longRosterList, placeOf(row));
    }
}

void FrmRivlo::fitLines(HWND list, const RECT& place)
{
    RECT whole{};
    RECT inside{};
    GetWindowRect(list, &whole);
    GetClientRect(list, &inside);
    const int border = static_cast<int>((whole.bottom - whole.top) - (inside.bottom - inside.top));
    const auto line = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const int room = static_cast<int>(place.bottom - place.top) - border;
    if (line <= 0 || room < line) {
        return;
    }
    SetWindowPos(list, nullptr, 0, 0, place.right - place.left, border + room - room % line,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// What the boxes and lists keep of their width for themselves, measured on the window's own: where
// a text box and a combo box's edit box draw their text, less room for the caret after the last
// character (or the box scrolls its text to show it), and a drop-down list's border and scroll bar.
form::ControlChrome FrmRivlo::measureChrome() const
{
    const int dpi = static_cast<int>(m_look.dpi());
    const auto twips = [dpi](int pixels) { return MulDiv(pixels, form::kTwipsPerInch, dpi); };
    DWORD caret = 1;
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &caret, 0);
    // What a box of `outer` keeps of its width, around the room its edit box `box` draws text in.
    const auto kept = [&](HWND outer, HWND box) {
        RECT whole{};
        RECT inside{};
        GetWindowRect(outer, &whole);
        SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&inside));
        return twips(static_cast<int>(whole.right - whole.left) -
                     (static_cast<int>(inside.right - inside.left) - static_cast<int>(caret)));
    };
    form::ControlChrome chrome;
    chrome.listBorder = twips(2 * GetSystemMetricsForDpi(SM_CXBORDER, m_look.dpi()));
    chrome.scrollBar = twips(GetSystemMetricsForDpi(SM_CXVSCROLL, m_look.dpi()));
    for (const auto& [combo, edit] : m_comboEdits) {
        chrome.comboBox = kept(combo, edit);
        break;
    }
    const auto layout = form::windowLayout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].kind == ControlKind::TextBox) {
            chrome.textBox = kept(m_rowWindows[i], m_rowWindows[i]);
            break;
        }
    }
    return chrome;
}

// A text box, or the edit box of a combo box, shows its text in `font`: its own, or the smaller
// one the scene gives a text that would not fit.
void FrmRivlo::showFont(HWND box, const form::Font& font)
{
    HFONT chosen = m_look.font(font);
    HFONT& current = m_boxFonts[box];
    if (current == chosen) {
        return;
    }
    current = chosen;
    const bool combo = isComboBox(GetParent(box));
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
    if (!combo) {
        SendMessageW(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    }
    // The box may have scrolled while the text was too wide: back to its start, then the
    // selection as it was, which now fits.
    SendMessageW(box, EM_SETSEL, 0, 0);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    SendMessageW(box, EM_SETSEL, start, static_cast<LPARAM>(end));
    if (combo) {
        // As tall as its new font, in the middle of the field.
        centreComboText(GetParent(box));
    }
}

// The edit box of a combo box sits in the middle of the selection field, as tall as its text,
// so the text is centred from top to bottom; the combo box would put it at the field's top.
void FrmRivlo::centreComboText(HWND combo)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(combo, &info) == FALSE || info.hwndItem == nullptr) {
        return;
    }
    const RECT& field = info.rcItem;
    TEXTMETRICW metrics{};
    {
        const MeasuringDc measuring(info.hwndItem,
                                    reinterpret_cast<HFONT>(SendMessageW(info.hwndItem, WM_GETFONT, 0, 0)));
        GetTextMetricsW(measuring.dc(), &metrics);
    }
    const int fieldHeight = static_cast<int>(field.bottom - field.top);
    const int height = std::min(fieldHeight, static_cast<int>(metrics.tmHeight));
    const int top = static_cast<int>(field.top) + (fieldHeight - height) / 2;
    RECT now{};
    GetWindowRect(info.hwndItem, &now);
    MapWindowPoints(nullptr, combo, reinterpret_cast<POINT*>(&now), 2);
    if (now.top != top || now.bottom - now.top != height) {
        SetWindowPos(info.hwndItem, nullptr, now.left, top, now.right - now.left, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(combo, nullptr, TRUE);
    }
}

// The selection field around the centred edit box takes the edit box's colour, so the whole field
// looks as one.
void FrmRivlo::paintComboField(HWND combo, const ControlLayout& row)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(combo, &info) == FALSE || info.hwndItem == nullptr) {
        return;
    }
    RECT edit{};
    GetWindowRect(info.hwndItem, &edit);
    MapWindowPoints(nullptr, combo, reinterpret_cast<POINT*>(&edit), 2);
    HDC dc = GetDC(combo);
    ExcludeClipRect(dc, edit.left, edit.top, edit.right, edit.bottom);
    FillRect(dc, &info.rcItem, m_look.brush(Look::background(row)));
    ReleaseDC(combo, dc);
}

LRESULT FrmRivlo::controlColours(HDC dc, HWND control)
{
    const ControlLayout& row = form::windowLayout()[*rowOf(control)];
    const COLORREF background = Look::background(row);
    SetTextColor(dc, Look::textColour(row));
    SetBkColor(dc, background);
    return reinterpret_cast<LRESULT>(m_look.brush(background));
}

// What a control's look needs of its own messages; nullopt leaves the message to the control.
std::optional<LRESULT> FrmRivlo::lookMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto row = rowOf(window);
    if (!row) {
        return std::nullopt;
    }
    const ControlLayout& layout = form::windowLayout()[*row];
    const bool comboBox = isComboBox(window);
    switch (message) {
    case WM_SIZE:
    case WM_SETFONT:
    case CB_SETITEMHEIGHT:
        if (comboBox && !m_placing) {
            // The combo box places its edit box again: back to the middle.
            const LRESULT result = passOn(window, message, wParam, lParam);
            centreComboText(window);
            return result;
        }
        break;
    case WM_SETTEXT:
        if (layout.kind == ControlKind::ComboBox && !comboBox) {
            // The combo box puts a text into its edit box: an item it shows while its list is open, a
            // chosen item, or the program's text. Its font follows at once, by the window's rule.
            const LRESULT result = passOn(window, message, wParam, lParam);
            showFont(window, form::fittedFont(layout, windowText(window), m_measure));
            return result;
        }
        break;
    case WM_PAINT:
        if (layout.kind == ControlKind::Frame && wParam == 0) {
            paintFrame(window);
            return 0;
        }
        if (comboBox) {
            const LRESULT result = passOn(window, message, wParam, lParam);
            paintComboField(window, layout);
            return result;
        }
        break;
    case WM_ERASEBKGND:
        if (layout.kind == ControlKind::Frame) {
            // A frame draws only its line and caption: the area inside it is the window's.
            RECT inside{};
            GetClientRect(window, &inside);
            FillRect(reinterpret_cast<HDC>(wParam), &inside, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace rivlo::ui::win32
