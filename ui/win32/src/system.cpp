// The effect pump's surface through the system: message boxes, the file-open dialog and the
// clipboard, each answered back; and what a paste brings into a box that filters typing.

#include "rivlo/core/text.h"
#include "rivlo/editing/entry_rules.h"
#include "text.h"
#include "view.h"

#include <commdlg.h>
#include <cstring>

namespace rivlo::ui::win32 {

namespace {

// The text on the clipboard, open while it lives: its UTF-16 units, read in place.
class ClipboardText final : public form::Utf16Text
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
    ~ClipboardText() override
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

    // Read no further than asked: a huge text is never measured whole.
    std::u16string units(std::size_t from, std::size_t most) const override
    {
        if (m_units == nullptr || from >= m_capacity) {
            return {};
        }
        const wchar_t* start = m_units + from;
        return {start, start + wcsnlen(start, std::min(m_capacity - from, most))};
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

void putOnClipboard(HWND owner, std::string_view text)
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
    m_pump.apply(std::move(outputs));
}

void FrmRivlo::showMessage(const form::ShowMessage& message)
{
    m_dialogs.showMessage(m_window, message.title, message.text, message.icon);
    m_pump.messageClosed();
}

void FrmRivlo::chooseFile(const form::ChooseFile& request)
{
    m_pump.fileChosen(m_dialogs.chooseFileToOpen(m_window, request.folder, request.filter));
}

void FrmRivlo::readClipboard(const form::ReadClipboard& /*request*/)
{
    const ClipboardText clipboard(m_window);
    m_pump.clipboardRead(clipboard);
}

void FrmRivlo::writeClipboard(const std::string& text)
{
    putOnClipboard(m_window, text);
}

void FrmRivlo::quit()
{
    // Nothing is asked, nothing saved.
    m_ended = true;
    DestroyWindow(m_window);
}

// What a paste into the box keeps of the clipboard's text (form::pastedIntoBox) goes in where the
// box's selection is, as an edit the box can undo; nothing when nothing is kept.
void FrmRivlo::pasteInto(HWND box, editing::Control control)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring current = toWide(windowText(box));
    const std::size_t length = core::characterCount(toUtf8(current));
    const std::size_t selected =
        start < end && end <= current.size() ? core::characterCount(toUtf8(current.substr(start, end - start))) : 0;
    std::string text;
    {
        const ClipboardText clipboard(m_window);
        text = form::pastedIntoBox(control, clipboard, length, selected);
    }
    if (!text.empty()) {
        SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(toWide(text).c_str()));
    }
}

} // namespace rivlo::ui::win32
