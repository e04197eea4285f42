// The native controls of the window's layout: which window class each kind is, and where each lies
// in pixels at the window's DPI.

#include "rivlo/ui/win32/frm_rivlo.h"
#include "text.h"
#include "view.h"

#include <algorithm>
#include <commctrl.h>

namespace rivlo::ui::win32 {

namespace {

using form::ControlKind;
using form::ControlLayout;

struct NativeKind
{
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};

NativeKind nativeKindOf(const ControlLayout& row)
{
    const bool centred = row.look.align == form::Align::Centre;
    switch (row.kind) {
    case ControlKind::Frame:
        return {WC_BUTTONW, BS_GROUPBOX, 0};
    case ControlKind::Label:
        return {WC_STATICW, static_cast<DWORD>((centred ? SS_CENTER : SS_LEFT) | SS_NOPREFIX), 0};
    case ControlKind::TextBox:
        return {WC_EDITW, static_cast<DWORD>(WS_TABSTOP | ES_AUTOHSCROLL | (centred ? ES_CENTER : ES_LEFT)),
                WS_EX_CLIENTEDGE};
    case ControlKind::ComboBox:
        return {WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0};
    case ControlKind::ListBox:
        return {WC_LISTBOXW, WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
    case ControlKind::ImageBox:
        // Drawn by the window: the picture's name is the box's text.
        return {WC_STATICW, SS_OWNERDRAW, 0};
    case ControlKind::Button:
        // A caption wider than the button breaks into lines.
        return {WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY | BS_MULTILINE, 0};
    case ControlKind::ProgressBar:
        return {PROGRESS_CLASSW, PBS_SMOOTH, 0};
    }
    return {WC_STATICW, 0, 0};
}

} // namespace

void FrmRivlo::buildControls()
{
    const auto layout = form::windowLayout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const ControlLayout& row = layout[i];
        const NativeKind native = nativeKindOf(row);
        const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | native.style | (row.everShown ? WS_VISIBLE : 0);
        // A child's identifier goes where a top-level window's menu would.
        auto* id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i));
        // Made at its place and size: under Wine every later move of a child costs requests to the
        // Wine server, and a combo box moved places its edit box and list again.
        const RECT place = placeOf(i);
        HWND control = CreateWindowExW(native.exStyle, native.windowClass, toWide(row.caption).c_str(), style,
                                       place.left, place.top, place.right - place.left, place.bottom - place.top,
                                       m_window, id, m_instance, nullptr);
        m_rowWindows.push_back(control);
        m_rows.emplace(control, i);
        if (row.control) {
            m_controls.at(static_cast<std::size_t>(*row.control)) = control;
        }
        if (row.kind == ControlKind::ComboBox) {
            for (const std::string_view item : row.items) {
                SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(item).c_str()));
            }
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (GetComboBoxInfo(control, &info) != FALSE) {
                m_rows.emplace(info.hwndItem, i);
                m_rows.emplace(info.hwndList, i);
                m_comboEdits.emplace(control, info.hwndItem);
                // Keys and the focus are seen in the edit box, which holds the focus.
                listenTo(info.hwndItem);
            }
        }
        if (row.typingLimit) {
            SendMessageW(control, row.kind == ControlKind::ComboBox ? CB_LIMITTEXT : EM_SETLIMITTEXT, *row.typingLimit,
                         0);
        }
        if (row.kind != ControlKind::Label && row.kind != ControlKind::ImageBox &&
            row.kind != ControlKind::ProgressBar) {
            listenTo(control);
        }
    }
    // The long roster's twin, made last and hidden, with the roster's identifier and listened to as
    // the roster is: it holds only a count of lines, and the window draws each line it shows.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].kind != ControlKind::ListBox) {
            continue;
        }
        const NativeKind native = nativeKindOf(layout[i]);
        const RECT place = placeOf(i);
        m_rosterList = m_rowWindows[i];
        m_longRosterList = CreateWindowExW(
            native.exStyle, native.windowClass, L"",
            WS_CHILD | WS_CLIPSIBLINGS | native.style | LBS_NODATA | LBS_OWNERDRAWFIXED, place.left, place.top,
            place.right - place.left, place.bottom - place.top, m_window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetDlgCtrlID(m_rosterList))), m_instance, nullptr);
        m_rows.emplace(m_longRosterList, i);
        listenTo(m_longRosterList);
    }
    for (const auto& [window, row] : m_rows) {
        makeReadable(window);
    }
    // Frames lie beneath the controls they hold, and a frame inside another above the outer one,
    // or the outer frame would paint over it: each goes to the bottom in turn from the last built,
    // so the first built, an outer frame, ends lowest.
    for (std::size_t i = layout.size(); i-- > 0;) {
        if (layout[i].kind == ControlKind::Frame) {
            SetWindowPos(m_rowWindows[i], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

// A place of a row in pixels of the window's client area: a child's place is measured from its
// frame's corner, each converted on its own as the Qt view does, so both land on the same pixels.
RECT FrmRivlo::pixelsOf(std::size_t row, const form::Twips& place) const
{
    const auto layout = form::windowLayout();
    const int dpi = static_cast<int>(m_look.dpi());
    int left = form::twipsToPixels(place.left, dpi);
    int top = form::twipsToPixels(place.top, dpi);
    for (const ControlLayout* parent = form::layoutOf(layout[row].parent); parent != nullptr;
         parent = form::layoutOf(parent->parent)) {
        left += form::twipsToPixels(parent->place.left, dpi);
        top += form::twipsToPixels(parent->place.top, dpi);
    }
    return {left, top, left + form::twipsToPixels(place.width, dpi), top + form::twipsToPixels(place.height, dpi)};
}

// The window a row is placed in: where the row is now, or its layout's place before the first
// scene; a combo box's window is as tall as its box and its drop-down list below it.
RECT FrmRivlo::placeOf(std::size_t row) const
{
    const ControlLayout& layout = form::windowLayout()[row];
    RECT place = pixelsOf(row, m_shown.controls.empty() ? layout.place : m_shown.controls[row].place);
    if (layout.kind == ControlKind::ComboBox) {
        const int dpi = static_cast<int>(m_look.dpi());
        const int items = m_shown.controls.empty() ? form::itemsShown(layout) : m_shown.controls[row].itemsShown;
        place.bottom += std::max(items, 1) * MulDiv(14, dpi, USER_DEFAULT_SCREEN_DPI) + 2;
    }
    return place;
}

void FrmRivlo::placeControls()
{
    for (std::size_t i = 0; i < m_rowWindows.size(); ++i) {
        const RECT place = placeOf(i);
        SetWindowPos(m_rowWindows[i], nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

std::optional<std::size_t> FrmRivlo::rowOf(HWND window) const
{
    const auto it = m_rows.find(window);
    if (it == m_rows.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<editing::Control> FrmRivlo::controlOf(HWND window) const
{
    const auto row = rowOf(window);
    return row ? form::windowLayout()[*row].control : std::nullopt;
}

bool FrmRivlo::isComboBox(HWND window) const
{
    return m_comboEdits.contains(window);
}

} // namespace rivlo::ui::win32
