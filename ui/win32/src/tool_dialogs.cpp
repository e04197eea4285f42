// The roster list's menu and the tools' dialogs as the Windows API shows them: a popup menu, and
// two small dialogs made from templates in memory, in the system's dialog font.

#include "rivlo/ui/win32/frm_rivlo.h"
#include "text.h"
#include "view.h"

#include <commctrl.h>
#include <oleacc.h>

namespace rivlo::ui::win32 {

namespace {

// Dialog controls by their class atoms.
constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;
constexpr WORD kListBox = 0x0083;

// A dialog template in memory: DLGTEMPLATE and its items, each on a DWORD boundary.
class DialogTemplate
{
public:
    DialogTemplate(short width, short height, std::wstring_view title)
    {
        dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
        dword(0);
        word(0); // items, counted as they are added
        word(0);
        word(0);
        word(static_cast<WORD>(width));
        word(static_cast<WORD>(height));
        word(0); // no menu
        word(0); // the dialog class
        text(title);
        // The dialog font of the system since Vista, which draws the arrows of the differences.
        word(9);
        text(L"Segoe UI");
    }

    void item(WORD atom, DWORD style, short x, short y, short width, short height, int id, std::wstring_view caption)
    {
        if (m_words.size() % 2 != 0) {
            word(0);
        }
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        for (const short value : {x, y, width, height}) {
            word(static_cast<WORD>(value));
        }
        word(static_cast<WORD>(id));
        word(0xFFFF);
        word(atom);
        text(caption);
        word(0); // no creation data
        ++m_words[4];
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void word(WORD value) { m_words.push_back(value); }
    void dword(DWORD value)
    {
        word(LOWORD(value));
        word(HIWORD(value));
    }
    void text(std::wstring_view value)
    {
        m_words.insert(m_words.end(), value.begin(), value.end());
        word(0);
    }

    std::vector<WORD> m_words;
};

INT_PTR CALLBACK toolProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            auto* dialog = reinterpret_cast<ToolDialog*>(GetWindowLongPtrW(window, DWLP_USER));
            dialog->result = LOWORD(wParam);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        reinterpret_cast<ToolDialog*>(GetWindowLongPtrW(window, DWLP_USER))->result = IDCANCEL;
        return TRUE;
    default:
        return FALSE;
    }
}

bool create(HINSTANCE instance, HWND owner, const DialogTemplate& shape, ToolDialog& dialog)
{
    dialog.result = 0;
    dialog.window =
        CreateDialogIndirectParamW(instance, shape.get(), owner, toolProc, reinterpret_cast<LPARAM>(&dialog));
    return dialog.window != nullptr;
}

} // namespace

HMENU makeRosterMenu(const std::vector<form::MenuItem>& items)
{
    HMENU menu = CreatePopupMenu();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const form::MenuItem& item = items[i];
        if (item.separatorBefore && i > 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        }
        // The key after a tab: the system draws it at the item's right.
        const std::wstring text = toWide(item.text) + (item.keys.empty() ? L"" : L"\t" + toWide(item.keys));
        const UINT state = item.enabled ? MF_ENABLED : MF_GRAYED;
        AppendMenuW(menu, MF_STRING | state, i + 1, text.c_str());
    }
    return menu;
}

bool makeNumberDialog(HINSTANCE instance, HWND owner, const form::AskNumber& ask, ToolDialog& dialog)
{
    DialogTemplate shape(190, 62, toWide(ask.title));
    shape.item(kStatic, SS_LEFT, 7, 7, 176, 10, kToolCaptionId, toWide(ask.prompt));
    shape.item(kEdit, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 40, 14, kToolBoxId, toWide(ask.text));
    shape.item(kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 79, 41, 50, 14, IDOK, L"OK");
    shape.item(kButton, BS_PUSHBUTTON | WS_TABSTOP, 133, 41, 50, 14, IDCANCEL, L"Annulla");
    if (!create(instance, owner, shape, dialog)) {
        return false;
    }
    HWND box = GetDlgItem(dialog.window, kToolBoxId);
    nameForReaders(box, ask.read, ROLE_SYSTEM_TEXT);
    SendMessageW(box, EM_LIMITTEXT, ask.maxLength, 0);
    SendMessageW(box, EM_SETSEL, 0, -1);
    return true;
}

bool makeListDialog(HINSTANCE instance, HWND owner, const form::ShowList& list, ToolDialog& dialog)
{
    DialogTemplate shape(320, 190, toWide(list.title));
    shape.item(kStatic, SS_LEFT | SS_NOPREFIX, 7, 7, 306, 10, kToolCaptionId, toWide(list.heading));
    shape.item(kListBox, LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 306, 143,
               kToolListId, L"");
    shape.item(kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 263, 169, 50, 14, IDOK, L"OK");
    if (!create(instance, owner, shape, dialog)) {
        return false;
    }
    HWND rows = GetDlgItem(dialog.window, kToolListId);
    nameForReaders(rows, list.read, ROLE_SYSTEM_LIST);
    HDC dc = GetDC(rows);
    const auto old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(rows, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (const std::string& row : list.rows) {
        const std::wstring text = toWide(row);
        SendMessageW(rows, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(rows, dc);
    // Rows wider than the list scroll sideways.
    SendMessageW(rows, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
    return true;
}

UINT SystemDialogs::trackMenu(HWND owner, HMENU menu, POINT at)
{
    return static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x,
                                            at.y, 0, owner, nullptr));
}

void SystemDialogs::runDialog(HWND owner, ToolDialog& dialog)
{
    // Modal as a message box is: the window takes nothing until the dialog ends.
    EnableWindow(owner, FALSE);
    ShowWindow(dialog.window, SW_SHOW);
    MSG message{};
    while (!dialog.ended() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(dialog.window, &message) == FALSE) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
    }
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
}

} // namespace rivlo::ui::win32
