// The controller's effects through the system: message boxes, the file-open dialog and the
// clipboard, each answered back; and what a paste brings into a box that filters typing.

#include "rivlo/core/text.h"
#include "rivlo/editing/entry_rules.h"
#include "text.h"
#include "view.h"

#include <commdlg.h>
#include <cstring>
#include <exception>
#include <variant>

namespace rivlo::ui::win32 {

namespace {

// The text on the clipboard, open while it lives: its UTF-16 units, read in place.
class ClipboardText
{
public:
    explicit ClipboardText(HWND owner)
    {
        if (IsClipboardFormatAvailable(CF_UNICODETEXT) == FALSE || OpenClipboard(owner) == FALSE) {
            return;
        }
        m_open = true;
        m_data = GetClipboardData(CF_UNICODETEXT);
        if (m_data == nullptr) {
            return;
        }
        m_units = static_cast<const wchar_t*>(GlobalLock(m_data));
        if (m_units != nullptr) {
            m_capacity = GlobalSize(m_data) / sizeof(wchar_t);
        }
    }
    ~ClipboardText()
    {
        if (m_units != nullptr) {
            GlobalUnlock(m_data);
        }
        if (m_open) {
            CloseClipboard();
        }
    }
    ClipboardText(const ClipboardText&) = delete;
    ClipboardText& operator=(const ClipboardText&) = delete;

    // Up to `most` units of the text from unit `from` on, fewer where the text ends. Read no
    // further: a huge text is never measured whole.
    std::wstring_view units(std::size_t from, std::size_t most) const
    {
        if (m_units == nullptr || from >= m_capacity) {
            return {};
        }
        return {m_units + from, wcsnlen(m_units + from, std::min(m_capacity - from, most))};
    }

private:
    bool m_open = false;
    HANDLE m_data = nullptr;
    const wchar_t* m_units = nullptr;
    std::size_t m_capacity = 0;
};

UINT iconOf(editing::MessageIcon icon)
{
    switch (icon) {
    case editing::MessageIcon::Information:
        return MB_ICONINFORMATION;
    case editing::MessageIcon::Warning:
        return MB_ICONWARNING;
    case editing::MessageIcon::None:
        break;
    }
    return 0;
}

} // namespace

void SystemDialogs::showMessage(HWND owner, std::string_view title, std::string_view text, editing::MessageIcon icon)
{
    MessageBoxW(owner, toWide(text).c_str(), toWide(title).c_str(), MB_OK | iconOf(icon));
}

std::optional<std::filesystem::path> SystemDialogs::chooseFileToOpen(HWND owner, const std::filesystem::path& folder,
                                                                     std::string_view filter)
{
    // "*.DAT\0*.DAT\0\0": the filter shown and the filter applied.
    const std::wstring shown = toWide(filter);
    const std::wstring filters = shown + L'\0' + shown + L'\0' + L'\0';
    const std::wstring start = folder.wstring();
    std::wstring chosen(32768, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = start.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (GetOpenFileNameW(&dialog) == FALSE) {
        return std::nullopt;
    }
    chosen.resize(chosen.find(L'\0'));
    return std::filesystem::path(chosen);
}

namespace {

std::optional<std::string> readClipboard(HWND owner, std::size_t limit)
{
    const ClipboardText clipboard(owner);
    // UTF-8 takes at least one byte for every UTF-16 unit: a text of more units is too long before
    // it is converted, and is not read past the limit.
    const std::wstring_view units = clipboard.units(0, limit + 1);
    if (units.size() > limit) {
        return std::nullopt;
    }
    std::string text = toUtf8(units);
    if (text.size() > limit) {
        return std::nullopt;
    }
    return text;
}

void writeClipboard(HWND owner, std::string_view text)
{
    const std::wstring units = toWide(text);
    if (OpenClipboard(owner) == FALSE) {
        return;
    }
    EmptyClipboard();
    const std::size_t bytes = (units.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes); data != nullptr) {
        void* target = GlobalLock(data);
        if (target != nullptr) {
            std::memcpy(target, units.c_str(), bytes);
            GlobalUnlock(data);
        }
        // The clipboard owns the memory once it took it.
        if (target == nullptr || SetClipboardData(CF_UNICODETEXT, data) == nullptr) {
            GlobalFree(data);
        }
    }
    CloseClipboard();
}

} // namespace

void FrmRivlo::apply(form::Outputs outputs)
{
    for (const form::Output& output : outputs) {
        if (const auto* scene = std::get_if<form::Scene>(&output)) {
            showScene(*scene);
        } else {
            applyEffect(std::get<form::Effect>(output));
        }
    }
}

void FrmRivlo::applyEffect(const form::Effect& effect)
{
    if (const auto* message = std::get_if<form::ShowMessage>(&effect)) {
        m_dialogs.showMessage(m_window, message->title, message->text, message->icon);
        apply(m_controller.messageClosed());
    } else if (const auto* choose = std::get_if<form::ChooseFile>(&effect)) {
        std::optional<std::filesystem::path> chosen;
        try {
            chosen = m_dialogs.chooseFileToOpen(m_window, choose->folder, choose->filter);
        } catch (...) {
            apply(m_controller.answerFailed(std::current_exception()));
            return;
        }
        apply(m_controller.fileChosen(chosen));
    } else if (const auto* read = std::get_if<form::ReadClipboard>(&effect)) {
        std::optional<std::string> text;
        try {
            text = readClipboard(m_window, read->limit);
        } catch (...) {
            apply(m_controller.answerFailed(std::current_exception()));
            return;
        }
        apply(m_controller.clipboardRead(text));
    } else if (const auto* menu = std::get_if<form::ShowMenu>(&effect)) {
        showMenu(*menu);
    } else if (const auto* ask = std::get_if<form::AskNumber>(&effect)) {
        ToolDialog dialog;
        std::optional<std::string> typed;
        if (makeNumberDialog(m_instance, m_window, *ask, dialog)) {
            m_dialogs.runDialog(m_window, dialog);
            if (dialog.result == IDOK) {
                typed = windowText(GetDlgItem(dialog.window, kToolBoxId));
            }
            DestroyWindow(dialog.window);
        }
        apply(m_controller.numberGiven(typed));
    } else if (const auto* list = std::get_if<form::ShowList>(&effect)) {
        ToolDialog dialog;
        if (makeListDialog(m_instance, m_window, *list, dialog)) {
            m_dialogs.runDialog(m_window, dialog);
            DestroyWindow(dialog.window);
        }
        apply(m_controller.listClosed());
    } else if (const auto* write = std::get_if<form::WriteClipboard>(&effect)) {
        writeClipboard(m_window, write->text);
    } else if (std::holds_alternative<form::Quit>(effect)) {
        // Nothing is asked, nothing saved.
        m_ended = true;
        DestroyWindow(m_window);
    }
}

void FrmRivlo::showMenu(const form::ShowMenu& shown)
{
    // At the pointer, or under the line selected (the list's top without one).
    POINT at{};
    GetCursorPos(&at);
    if (!shown.atPointer) {
        HWND list = windowOf(editing::Control::listDat);
        RECT line{};
        const auto selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
        RECT inside{};
        GetClientRect(list, &inside);
        RECT seen{};
        if (selected == LB_ERR ||
            SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&line)) ==
                LB_ERR ||
            IntersectRect(&seen, &line, &inside) == FALSE) {
            line = {};
        }
        at = {line.left, line.bottom};
        ClientToScreen(list, &at);
    }
    HMENU menu = makeRosterMenu(shown.items);
    const UINT chosen = m_dialogs.trackMenu(m_window, menu, at);
    DestroyMenu(menu);
    apply(m_controller.menuChosen(
        chosen >= 1 && chosen <= shown.items.size() ? std::optional{shown.items[chosen - 1].command} : std::nullopt));
}

// What the controller keeps of the clipboard's text goes in where the box's selection is, as an
// edit the box can undo; nothing when nothing is kept. A huge text is read in pieces, and no further
// than the box has room.
void FrmRivlo::pasteInto(HWND box, editing::Control control)
{
    constexpr std::size_t kPiece = 4096;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring current = toWide(windowText(box));
    const std::size_t length = core::characterCount(toUtf8(current));
    const std::size_t selected =
        start < end && end <= current.size() ? core::characterCount(toUtf8(current.substr(start, end - start))) : 0;
    const std::size_t limit = editing::typingLimit(control).value_or(length + kPiece);
    std::string text;
    {
        const ClipboardText clipboard(m_window);
        std::size_t keptCharacters = 0;
        std::size_t at = 0;
        while (length - selected + keptCharacters < limit) {
            // One unit more than a piece, to keep a character of two units whole.
            std::wstring_view piece = clipboard.units(at, kPiece + 1);
            if (piece.empty()) {
                break;
            }
            if (piece.size() > kPiece) {
                piece = piece.substr(0, IS_HIGH_SURROGATE(piece[kPiece - 1]) ? kPiece + 1 : kPiece);
            }
            const std::string kept =
                form::Controller::pastedText(control, toUtf8(piece), length + keptCharacters, selected);
            text += kept;
            keptCharacters += core::characterCount(kept);
            at += piece.size();
        }
    }
    if (!text.empty()) {
        SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(toWide(text).c_str()));
    }
}

} // namespace rivlo::ui::win32
