// A scene drawn into the controls: only the rows that changed, the focus last.

#include "resource_ids.h"
#include "text.h"
#include "view.h"

#include <algorithm>
#include <commctrl.h>

namespace rivlo::ui::win32 {

namespace {

using form::ControlKind;
using form::ControlLayout;

void setText(HWND window, const std::string& text)
{
    // Setting a text, even an equal one, puts an edit box's caret back at its start and drops its
    // undo, so a box that already shows the text is left alone.
    if (windowText(window) != text) {
        SetWindowTextW(window, toWide(text).c_str());
    }
}

std::string lineText(HWND list, std::size_t line)
{
    // LB_GETTEXTLEN answers LB_ERR, which is -1, for a line that does not exist; it counts as an
    // empty line here.
    const auto length = std::max<LRESULT>(SendMessageW(list, LB_GETTEXTLEN, line, 0), 0);
    // One unit more than the length, for the null that LB_GETTEXT writes after the text.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return toUtf8(text);
}

} // namespace

void FrmRivlo::showScene(const form::Scene& scene)
{
    // The earlier value is put back at the end, so a call made inside another leaves the flag set
    // for the outer one.
    const bool applying = std::exchange(m_applying, true);
    const bool first = m_shown.controls.empty();
    bool visibilityChanged = first;
    for (const std::size_t row : scene.changedSince(m_shown)) {
        const form::ControlScene* before = first ? nullptr : &m_shown.controls[row];
        // On the first scene visibilityChanged is already true, so the null `before` is not read
        // here.
        visibilityChanged = visibilityChanged || before->visible != scene.controls[row].visible;
        showRow(row, scene.controls[row], before);
    }
    // Stored before showVisibility, which reads the visibility of the controls from m_shown.
    m_shown = scene;
    if (visibilityChanged) {
        showVisibility();
    }
    // Last, once the control can take it; on the screen only.
    HWND focus = windowOf(scene.focus);
    if (IsWindowVisible(m_window) != FALSE && controlOf(GetFocus()) != scene.focus) {
        SetFocus(focus);
        if (scene.focusCause == form::FocusCause::Keyboard) {
            // As the system's dialogs do for a box reached by Tab: what is typed next replaces the text.
            if (isComboBox(focus)) {
                // CB_SETEDITSEL packs both ends into one parameter, where EM_SETSEL takes them
                // apart; in both, 0 to -1 selects the whole text.
                SendMessageW(focus, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
            } else if (form::layoutOf(scene.focus).kind == ControlKind::TextBox) {
                SendMessageW(focus, EM_SETSEL, 0, -1);
            }
        }
    }
    m_applying = applying;
}

void FrmRivlo::showRow(std::size_t row, const form::ControlScene& now, const form::ControlScene* before)
{
    const ControlLayout& layout = form::windowLayout()[row];
    HWND window = m_rowWindows[row];
    if (now.place != (before != nullptr ? before->place : layout.place)) {
        // Its new place first, drawn whole, then what it shows there.
        const RECT place = pixelsOf(row, now.place);
        SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        InvalidateRect(window, nullptr, TRUE);
    }
    switch (layout.kind) {
    case ControlKind::Frame:
    case ControlKind::Button:
        break;
    case ControlKind::Label:
        setText(window, now.text);
        break;
    case ControlKind::TextBox:
        setText(window, now.text);
        showFont(window, now.font);
        break;
    case ControlKind::ComboBox:
        showChoice(window, now);
        if (const auto edit = m_comboEdits.find(window); edit != m_comboEdits.end()) {
            showFont(edit->second, now.font);
        }
        if (before == nullptr || before->itemsShown != now.itemsShown) {
            SendMessageW(window, CB_SETMINVISIBLE, static_cast<WPARAM>(now.itemsShown), 0);
        }
        if (before == nullptr || before->listWidth != now.listWidth) {
            SendMessageW(window, CB_SETDROPPEDWIDTH,
                         static_cast<WPARAM>(form::twipsToPixels(now.listWidth, static_cast<int>(m_look.dpi()))), 0);
        }
        break;
    case ControlKind::ListBox:
        window = showLines(window, now);
        break;
    case ControlKind::ImageBox:
        // The picture's name is the box's text, and the box is drawn again.
        if (before == nullptr || before->picture != now.picture) {
            SetWindowTextW(window, toWide(now.picture).c_str());
            InvalidateRect(window, nullptr, FALSE);
        }
        break;
    case ControlKind::ProgressBar:
        // Its range first: the value stands in it.
        if (before == nullptr || before->minimum != now.minimum || before->maximum != now.maximum) {
            SendMessageW(window, PBM_SETRANGE32, static_cast<WPARAM>(now.minimum), now.maximum);
        }
        if (SendMessageW(window, PBM_GETPOS, 0, 0) != now.value) {
            SendMessageW(window, PBM_SETPOS, static_cast<WPARAM>(now.value), 0);
        }
        break;
    }
    announceReading(row, now.read, before != nullptr ? &before->read : nullptr);
    if ((IsWindowEnabled(window) != FALSE) != now.enabled) {
        EnableWindow(window, now.enabled ? TRUE : FALSE);
    }
}

// A combo box's text and the item equal to it. A text the box holds already is the user's, typed
// there: the item is marked in the list alone, for the combo box would otherwise put the item's
// text into its edit box, and select it whole when it has the focus, under the user's typing.
void FrmRivlo::showChoice(HWND combo, const form::ControlScene& now)
{
    if (windowText(combo) == now.text) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(combo, &info) != FALSE &&
            SendMessageW(info.hwndList, LB_GETCURSEL, 0, 0) != now.selection) {
            SendMessageW(info.hwndList, LB_SETCURSEL, static_cast<WPARAM>(now.selection), 0);
        }
        return;
    }
    if (SendMessageW(combo, CB_GETCURSEL, 0, 0) != now.selection) {
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(now.selection), 0);
    }
    setText(combo, now.text);
}

// The roster's lines: those that differ from the first that differs on, then the selection. A
// roster longer than any team file goes into the twin that only counts its lines; the list that
// shows the roster is returned.
HWND FrmRivlo::showLines(HWND list, const form::ControlScene& now)
{
    const bool longRoster = now.items.size() > kWholeRosterLines;
    if (longRoster != (list == m_longRosterList)) {
        list = useRoster(list, longRoster ? m_longRosterList : m_rosterList);
    }
    if (list == m_longRosterList) {
        if (static_cast<std::size_t>(SendMessageW(list, LB_GETCOUNT, 0, 0)) != now.items.size()) {
            SendMessageW(list, LB_SETCOUNT, now.items.size(), 0);
        }
        // Its lines are drawn from the scene, once it is the one shown.
        InvalidateRect(list, nullptr, TRUE);
        if (SendMessageW(list, LB_GETCURSEL, 0, 0) != now.selection) {
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(now.selection), 0);
        }
        return list;
    }
    const auto count = [list] { return static_cast<std::size_t>(SendMessageW(list, LB_GETCOUNT, 0, 0)); };
    std::size_t same = 0;
    while (same < std::min(count(), now.items.size()) && lineText(list, same) == now.items[same]) {
        ++same;
    }
    if (same < count() || same < now.items.size()) {
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        // From the end, so that no line is moved up; all at once when none stays.
        if (same == 0) {
            SendMessageW(list, LB_RESETCONTENT, 0, 0);
        }
        while (count() > same) {
            SendMessageW(list, LB_DELETESTRING, count() - 1, 0);
        }
        // Room for every line added, made once: a file may hold a million of them.
        std::size_t characters = 0;
        for (std::size_t line = same; line < now.items.size(); ++line) {
            characters += now.items[line].size() + 1;
        }
        SendMessageW(list, LB_INITSTORAGE, now.items.size() - same, static_cast<LPARAM>(characters * sizeof(wchar_t)));
        for (std::size_t line = same; line < now.items.size(); ++line) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(now.items[line]).c_str()));
        }
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }
    if (SendMessageW(list, LB_GETCURSEL, 0, 0) != now.selection) {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(now.selection), 0);
    }
    return list;
}

// Shows the roster in `to` in place of `from`: the same place, font, line height, state and focus.
HWND FrmRivlo::useRoster(HWND from, HWND to)
{
    const std::size_t row = *rowOf(from);
    RECT place{};
    GetWindowRect(from, &place);
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&place), 2);
    SetWindowPos(to, from, place.left, place.top, place.right - place.left, place.bottom - place.top, SWP_NOACTIVATE);
    SendMessageW(to, WM_SETFONT, static_cast<WPARAM>(SendMessageW(from, WM_GETFONT, 0, 0)), FALSE);
    SendMessageW(to, LB_SETITEMHEIGHT, 0, SendMessageW(from, LB_GETITEMHEIGHT, 0, 0));
    EnableWindow(to, IsWindowEnabled(from));
    const bool focused = GetFocus() == from;
    m_rowWindows[row] = to;
    m_controls.at(static_cast<std::size_t>(*form::windowLayout()[row].control)) = to;
    if ((GetWindowLongW(from, GWL_STYLE) & WS_VISIBLE) != 0) {
        ShowWindow(to, SW_SHOWNA);
    }
    ShowWindow(from, SW_HIDE);
    if (focused) {
        SetFocus(to);
    }
    // The list left behind holds nothing.
    SendMessageW(from, from == m_longRosterList ? LB_SETCOUNT : LB_RESETCONTENT, 0, 0);
    return to;
}

// A line of the long roster, drawn as the roster list draws its own.
void FrmRivlo::drawRosterLine(const DRAWITEMSTRUCT& item)
{
    if (item.itemID == static_cast<UINT>(-1)) {
        return;
    }
    const auto& lines = m_shown.controls[*rowOf(item.hwndItem)].items;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const auto brush = reinterpret_cast<HBRUSH>(controlColours(item.hDC, item.hwndItem));
    if ((item.itemState & ODS_DISABLED) != 0) {
        SetTextColor(item.hDC, GetSysColor(COLOR_GRAYTEXT));
    } else if (selected) {
        SetTextColor(item.hDC, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    RECT box = item.rcItem;
    FillRect(item.hDC, &box, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : brush);
    if (item.itemID < lines.size()) {
        const std::wstring text = toWide(lines[item.itemID]);
        SetBkMode(item.hDC, TRANSPARENT);
        box.left += 2;
        DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_EXPANDTABS);
    }
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(item.hDC, &item.rcItem);
    }
}

// A control is drawn when it is shown and so is every frame around it: the controls are all the
// window's own children, a frame's included.
void FrmRivlo::showVisibility()
{
    const auto layout = form::windowLayout();
    std::vector<bool> shown(layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        shown[i] = m_shown.controls[i].visible;
        // A frame must stand before its children in the layout, so that its own entry, with its
        // outer frames counted in, is settled when a child reads it. A child marked visible in a
        // hidden frame comes out hidden, and so does what that child holds.
        if (!layout[i].parent.empty()) {
            const auto parent = std::ranges::find(layout, layout[i].parent, &ControlLayout::name) - layout.begin();
            shown[i] = shown[i] && shown[static_cast<std::size_t>(parent)];
        }
        // The control's own style bit is read, since IsWindowVisible would also answer no whenever
        // the main window is hidden.
        if (((GetWindowLongW(m_rowWindows[i], GWL_STYLE) & WS_VISIBLE) != 0) != shown[i]) {
            ShowWindow(m_rowWindows[i], shown[i] ? SW_SHOWNA : SW_HIDE);
        }
    }
}

void FrmRivlo::drawImage(const DRAWITEMSTRUCT& item)
{
    const RECT& box = item.rcItem;
    FillRect(item.hDC, &box, GetSysColorBrush(COLOR_BTNFACE));
    const std::string name = windowText(item.hwndItem);
    if (name.empty()) {
        return;
    }
    auto it = m_pictures.find(name);
    if (it == m_pictures.end()) {
        const std::wstring resource = toWide(RIVLO_PICTURE_PREFIX + name);
        // A failed load is kept too, as a null handle, so a missing picture is not looked up again
        // at each drawing.
        it = m_pictures
                 .emplace(name, Gdi<HBITMAP>(static_cast<HBITMAP>(
                                    LoadImageW(m_instance, resource.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))))
                 .first;
    }
    if (!it->second) {
        return;
    }
    BITMAP info{};
    GetObjectW(it->second.get(), sizeof info, &info);
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ previous = SelectObject(source, it->second.get());
    // Stretched to fill the box.
    SetStretchBltMode(item.hDC, HALFTONE);
    // HALFTONE stretching needs the brush origin set after the mode, or the brush can be
    // misaligned.
    SetBrushOrgEx(item.hDC, 0, 0, nullptr);
    StretchBlt(item.hDC, box.left, box.top, box.right - box.left, box.bottom - box.top, source, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
    // The bitmap stays in m_pictures for later drawings, so it is taken out of the context before
    // that is deleted.
    SelectObject(source, previous);
    DeleteDC(source);
}

} // namespace rivlo::ui::win32
