// Native input into the controller's events: keys, typed characters, a box's edits, presses,
// choices from a list, the focus, the wheel and dropped files.

#include "text.h"
#include "view.h"

#include <shellapi.h>

namespace rivlo::ui::win32 {

namespace {

using editing::Control;
using form::ControlKind;

bool keyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

form::Modifiers heldModifiers()
{
    return {keyDown(VK_CONTROL), keyDown(VK_SHIFT), keyDown(VK_MENU)};
}

std::optional<form::Key> formKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case 'A':
        return form::Key::A;
    case 'C':
        return form::Key::C;
    case 'V':
        return form::Key::V;
    case 'X':
        return form::Key::X;
    case 'Y':
        return form::Key::Y;
    case 'Z':
        return form::Key::Z;
    case VK_INSERT:
        return form::Key::Insert;
    case VK_DELETE:
        return form::Key::Delete;
    case VK_UP:
        return form::Key::Up;
    case VK_DOWN:
        return form::Key::Down;
    case VK_TAB:
        return form::Key::Tab;
    case VK_RETURN:
        return form::Key::Enter;
    case VK_ESCAPE:
        return form::Key::Escape;
    case VK_LEFT:
        return form::Key::Left;
    case VK_RIGHT:
        return form::Key::Right;
    case VK_HOME:
        return form::Key::Home;
    case VK_END:
        return form::Key::End;
    case VK_PRIOR:
        return form::Key::PageUp;
    case VK_NEXT:
        return form::Key::PageDown;
    default:
        return std::nullopt;
    }
}

// Whether a character that reaches a text box is one an editing key sends (Ctrl+C is 3, Ctrl+V 22,
// Ctrl+X 24, Ctrl+Z 26, Ctrl+A 1): the box acts on it, it types nothing.
bool isEditingKeyCharacter(WPARAM character)
{
    if (character < 1 || character > 26 || !keyDown(VK_CONTROL) || keyDown(VK_MENU)) {
        return false;
    }
    const auto key = formKey('A' + character - 1);
    return key && form::editKeyOf(*key, {true, keyDown(VK_SHIFT), false});
}

// The files a drop carries.
std::vector<std::filesystem::path> droppedFiles(HDROP drop)
{
    std::vector<std::filesystem::path> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
        files.emplace_back(name);
    }
    return files;
}

} // namespace

bool FrmRivlo::preTranslate(const MSG& message)
{
    if (message.hwnd != m_window && IsChild(m_window, message.hwnd) == FALSE) {
        return false;
    }
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return keyPressed(message);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // The release of Alt after an access key opens no menu.
        return message.wParam == VK_MENU && std::exchange(m_accessKeyUsed, false);
    default:
        return false;
    }
}

bool FrmRivlo::keyPressed(const MSG& message)
{
    reportFocus();
    const form::Modifiers modifiers = heldModifiers();
    const WPARAM key = message.wParam;
    if (keyDown(VK_LWIN) || keyDown(VK_RWIN)) {
        return false;
    }
    if (message.message == WM_SYSKEYDOWN && modifiers.alt && !modifiers.ctrl &&
        ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
        // Seen by the system too, so the release of Alt does not open the window's menu.
        DefWindowProcW(message.hwnd, message.message, message.wParam, message.lParam);
        form::KeyResult result = m_controller.accessKey(static_cast<char32_t>(key));
        if (result.usedUp) {
            m_accessKeyUsed = true;
            apply(std::move(result.outputs));
            return true;
        }
    }
    const auto formKeyPressed = formKey(key);
    const auto focused = controlOf(GetFocus());
    if (!formKeyPressed || !focused) {
        return false;
    }
    HWND native = windowOf(*focused);
    const ControlKind kind = form::layoutOf(*focused).kind;
    if (kind == ControlKind::ComboBox && SendMessageW(native, CB_GETDROPPEDSTATE, 0, 0) != FALSE &&
        (*formKeyPressed == form::Key::Enter || *formKeyPressed == form::Key::Up ||
         *formKeyPressed == form::Key::Down)) {
        // The open list's own: they choose from it.
        return false;
    }
    form::BoxEdits edits;
    if (kind == ControlKind::TextBox) {
        // A text box undoes its last edit (and an undo again); it has no redo.
        edits = {SendMessageW(native, EM_CANUNDO, 0, 0) != FALSE, false};
    }
    form::KeyResult result = m_controller.key(*formKeyPressed, modifiers, edits);
    if (!result.usedUp) {
        return false;
    }
    if (modifiers.alt) {
        m_accessKeyUsed = true;
    }
    apply(std::move(result.outputs));
    return true;
}

// A control's input messages; nullopt leaves the message to the control.
std::optional<LRESULT> FrmRivlo::inputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto control = controlOf(window);
    if (!control) {
        return std::nullopt;
    }
    const ControlKind kind = form::layoutOf(*control).kind;
    switch (message) {
    case WM_CHAR:
        // A character the control's typing rule turns away never reaches the box. The editing keys
        // type no character: the box acts on them (a paste comes back as WM_PASTE).
        if (!isEditingKeyCharacter(wParam) &&
            !form::Controller::characterPasses(*control, static_cast<char32_t>(wParam))) {
            return 0;
        }
        break;
    case WM_PASTE:
        // Every paste (Ctrl+V, the context menu's Paste) into a box that filters typing brings in
        // only what typing would have.
        if (form::Controller::filtersTyping(*control)) {
            pasteInto(window, *control);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        // Shift+Insert pastes inside the box without a WM_PASTE.
        if (wParam == VK_INSERT && form::Controller::filtersTyping(*control) &&
            form::editKeyOf(form::Key::Insert, heldModifiers()) == form::EditKey::Paste) {
            pasteInto(window, *control);
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        const LRESULT result = passOn(window, message, wParam, lParam);
        focusArrived(window);
        return result;
    }
    case WM_MOUSEWHEEL: {
        reportFocus();
        form::KeyResult result = m_controller.wheel(*control, GET_WHEEL_DELTA_WPARAM(wParam));
        if (result.usedUp) {
            apply(std::move(result.outputs));
            return 0;
        }
        if (kind == ControlKind::ComboBox) {
            // A combo box would choose on its own.
            return 0;
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        reportFocus();
        const bool pressing = std::exchange(m_mousePress, true);
        if (kind == ControlKind::Button && GetFocus() != window) {
            // The focus first, and what leaving the field does, as the press's.
            SetFocus(window);
            reportFocus();
        }
        m_mousePress = pressing;
        if (kind == ControlKind::Button && m_controller.takePress(*control)) {
            // Answered already, after the message the field's rule showed.
            return 0;
        }
        if (kind != ControlKind::ListBox) {
            m_mousePress = true;
            const LRESULT result = passOn(window, message, wParam, lParam);
            m_mousePress = pressing;
            return result;
        }
        const auto before = SendMessageW(window, LB_GETCURSEL, 0, 0);
        m_mousePress = true;
        const LRESULT result = passOn(window, message, wParam, lParam);
        m_mousePress = pressing;
        const auto after = SendMessageW(window, LB_GETCURSEL, 0, 0);
        const auto hit = SendMessageW(window, LB_ITEMFROMPOINT, 0, lParam);
        if (after == before && after >= 0 && HIWORD(hit) == 0 && LOWORD(hit) == after) {
            // A click on the line already selected.
            PostMessageW(m_window, kLineClickedAgainMessage, static_cast<WPARAM>(after), 0);
        }
        return result;
    }
    default:
        break;
    }
    return std::nullopt;
}

void FrmRivlo::command(HWND from, WORD code)
{
    const auto control = controlOf(from);
    if (!control) {
        return;
    }
    const form::ControlLayout& row = form::layoutOf(*control);
    if (m_applying) {
        return;
    }
    switch (row.kind) {
    case ControlKind::TextBox:
        if (code == EN_CHANGE) {
            apply(m_controller.textEdited(*control, windowText(from)));
        }
        break;
    case ControlKind::ComboBox:
        if (code == CBN_EDITCHANGE) {
            apply(m_controller.textEdited(*control, windowText(from)));
        } else if (const auto index = SendMessageW(from, CB_GETCURSEL, 0, 0); code == CBN_SELCHANGE && index >= 0) {
            // A choice from the open list.
            apply(m_controller.itemChosen(*control, static_cast<std::size_t>(index)));
        }
        break;
    case ControlKind::ListBox:
        if (const auto line = SendMessageW(from, LB_GETCURSEL, 0, 0); code == LBN_SELCHANGE && line >= 0) {
            apply(m_controller.lineClicked(static_cast<int>(line)));
        }
        break;
    case ControlKind::Button:
        if (code == BN_CLICKED) {
            reportFocus();
            apply(m_controller.click(*control));
        }
        break;
    default:
        break;
    }
}

// The native focus reached a control: reported once the message that moved it is done.
void FrmRivlo::focusArrived(HWND /*window*/)
{
    if (m_applying) {
        return;
    }
    if (!m_focusToReport) {
        PostMessageW(m_window, kReportFocusMessage, 0, 0);
    }
    m_focusToReport = m_mousePress ? form::FocusCause::MousePress : form::FocusCause::Program;
}

void FrmRivlo::reportFocus()
{
    const auto cause = std::exchange(m_focusToReport, std::nullopt);
    if (!cause) {
        return;
    }
    if (const auto control = controlOf(GetFocus())) {
        apply(m_controller.focusGained(*control, *cause));
    }
}

void FrmRivlo::filesDropped(HDROP drop)
{
    const std::vector<std::filesystem::path> files = droppedFiles(drop);
    DragFinish(drop);
    if (!form::Controller::dropAccepted(files)) {
        return;
    }
    reportFocus();
    // The window comes to the front, so the messages of the opening are seen over it.
    SetForegroundWindow(m_window);
    apply(m_controller.filesDropped(files));
}

} // namespace rivlo::ui::win32
