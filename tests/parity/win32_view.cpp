/*
 * Runs the real window on the test's own thread: input is posted as window messages, pump()
 * delivers it, and the outcome is read back with the controls' own messages or through oleacc.
 * start() must come first, because controls are looked up through the window's handle. A control's
 * name leads to its place in the layout table, and that place to its dialog id. Message boxes and
 * the file dialog are replaced by an object that records or answers at once, so no modal loop
 * holds up the pump.
 */
#include "win32_view.h"

#include "rivlo/core/path_text.h"
#include "rivlo/ui/form/layout.h"

#include <array>
#include <cmath>
#include <cstring>
#include <oleacc.h>
#include <shlobj.h>
#include <stdexcept>

namespace rivlo::parity {

namespace {

using ui::form::Key;
namespace form = ui::form;
namespace win32 = ui::win32;

std::wstring wide(std::string_view text)
{
    // The first call only counts the units, the second fills the string. The length is explicit,
    // so no terminating null is counted. Empty text gives 0 here and an empty result.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

std::string utf8(std::wstring_view text)
{
    // The last two arguments must be null for CP_UTF8; the call fails with a default character
    // set.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::string textOf(HWND window)
{
    // One unit more than the text, for the null that GetWindowTextW writes. The reported length
    // may be larger than the text, so the string is cut to the number actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return utf8(text);
}

std::string lineOf(HWND list, WPARAM line)
{
    // A line that does not exist gives LB_ERR, which is -1; it is treated as length 0 and reads as
    // empty text. LB_GETTEXT checks no buffer size, so the room for its closing null has to be
    // there.
    const auto length = SendMessageW(list, LB_GETTEXTLEN, line, 0);
    std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length < 0 ? 0 : length));
    return utf8(text);
}

UINT virtualKeyOf(Key key)
{
    // A letter's virtual key is its uppercase ASCII code. The 19 must grow with the table: too
    // many rows do not compile, but too few leave zero-filled pairs at the end.
    constexpr std::array<std::pair<Key, UINT>, 19> keys{{{Key::C, 'C'},
                                                         {Key::V, 'V'},
                                                         {Key::Y, 'Y'},
                                                         {Key::Z, 'Z'},
                                                         {Key::Up, VK_UP},
                                                         {Key::Down, VK_DOWN},
                                                         {Key::A, 'A'},
                                                         {Key::X, 'X'},
                                                         {Key::Insert, VK_INSERT},
                                                         {Key::Delete, VK_DELETE},
                                                         {Key::Tab, VK_TAB},
                                                         {Key::Enter, VK_RETURN},
                                                         {Key::Escape, VK_ESCAPE},
                                                         {Key::Left, VK_LEFT},
                                                         {Key::Right, VK_RIGHT},
                                                         {Key::Home, VK_HOME},
                                                         {Key::End, VK_END},
                                                         {Key::PageUp, VK_PRIOR},
                                                         {Key::PageDown, VK_NEXT}}};
    for (const auto& [named, code] : keys) {
        if (named == key) {
            return code;
        }
    }
    throw std::invalid_argument("a key without a virtual key");
}

// The modifiers held, as GetKeyState reports them to the window.
void hold(const form::Modifiers& modifiers)
{
    // Starts from the current table, so keys other than the modifiers stay as they are.
    std::array<BYTE, 256> state{};
    GetKeyboardState(state.data());
    // The high bit, 0x80, means the key is down. The general and the left-hand code are both set,
    // as a real left-hand key would leave them, so either one can be asked for.
    const auto set = [&state](int key, bool down) { state.at(static_cast<std::size_t>(key)) = down ? 0x80 : 0; };
    set(VK_CONTROL, modifiers.ctrl);
    set(VK_LCONTROL, modifiers.ctrl);
    set(VK_SHIFT, modifiers.shift);
    set(VK_LSHIFT, modifiers.shift);
    set(VK_MENU, modifiers.alt);
    set(VK_LMENU, modifiers.alt);
    // This changes the table of the calling thread alone. It reaches the window because the window
    // lives on this thread; GetAsyncKeyState would not see it.
    SetKeyboardState(state.data());
}

POINT centreOf(HWND window)
{
    // In client coordinates, which the button messages carry: an inside of 80 by 24 gives (40,
    // 12).
    RECT inside{};
    GetClientRect(window, &inside);
    return {(inside.right - inside.left) / 2, (inside.bottom - inside.top) / 2};
}

LPARAM pointParam(POINT at)
{
    // Each coordinate keeps its low 16 bits. A negative one, as on a screen left of the main one,
    // survives when the receiver reads it as a signed short.
    return MAKELPARAM(at.x, at.y);
}

// The text box of a combo box, where the focus and the keys go; the control itself otherwise.
HWND entryOf(HWND control)
{
    // The call fails unless cbSize is set. It also fails for a window that is not a combo box, and
    // that is how the two kinds are told apart here.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(control, &info) != FALSE && info.hwndItem != nullptr) {
        return info.hwndItem;
    }
    return control;
}

// The size in points of the font a box draws its text in, at its window's DPI.
double pointsOf(HWND box)
{
    // lfHeight is negative when it gives the character height, hence the absolute value. At 96 DPI
    // a height of -16 is 16 * 72 / 96 = 12 points.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)), sizeof font, &font);
    return std::abs(font.lfHeight) * 72.0 / GetDpiForWindow(box);
}

} // namespace

// Messages closed with OK at once; the file dialog answers what was prepared, once.
class Win32View::Dialogs final : public win32::Dialogs
{
public:
    // In the order shown. click() compares the size before and after a press to learn whether the
    // press brought up a message.
    std::vector<ShownMessage> shown;
    std::optional<std::filesystem::path> nextFile;

    // Returns at once, so the window procedure that asked for the message carries on within the
    // same pump().
    void showMessage(HWND /*owner*/, std::string_view title, std::string_view text, editing::MessageIcon icon) override
    {
        shown.push_back({std::string(text), icon, std::string(title)});
    }

    std::optional<std::filesystem::path> chooseFileToOpen(HWND /*owner*/, const std::filesystem::path& /*folder*/,
                                                          std::string_view /*filter*/) override
    {
        // The answer is taken out as it is given: a second dialog without a new prepareFile() gets
        // no file.
        return std::exchange(nextFile, std::nullopt);
    }
};

Win32View::Win32View() : m_dialogs(std::make_unique<Dialogs>()) {}

Win32View::~Win32View()
{
    // The window goes while the dialogs it was given still exist. The pump then clears what its
    // end left in the thread's queue, so the next view does not receive it; m_window is null by
    // then, which pump() allows for.
    m_window.reset();
    pump();
}

void Win32View::start(const std::filesystem::path& teamFolder, const std::optional<std::filesystem::path>& file)
{
    // Kept for the drop step, which names its file relative to this folder.
    m_folder = teamFolder;
    m_window = std::make_unique<win32::Window>(GetModuleHandleW(nullptr), teamFolder, *m_dialogs);
    if (!m_window->create(SW_SHOWNORMAL, file)) {
        throw std::runtime_error("the window could not be created");
    }
    // Keys are posted to GetFocus(), which is null while no window of this thread has the focus.
    SetForegroundWindow(m_window->handle());
    pump();
}

void Win32View::pump() const
{
    // Twice empty in a row: what the messages posted came back with is delivered too.
    for (int empty = 0; empty < 2;) {
        MSG message{};
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) == FALSE) {
            ++empty;
            // Leaves a moment for a timer or another process to add something before the second
            // look.
            Sleep(1);
            continue;
        }
        empty = 0;
        // WM_QUIT is swallowed, because a closed window ends a session and not the test program. A
        // message that preTranslate() has handled must not be dispatched as well, or it would act
        // twice.
        if (message.message == WM_QUIT || (m_window != nullptr && m_window->preTranslate(message))) {
            continue;
        }
        // A system key (Alt held) is not translated: its character would ask for the window's menu.
        if (message.message != WM_SYSKEYDOWN) {
            TranslateMessage(&message);
        }
        DispatchMessageW(&message);
    }
}

HWND Win32View::control(std::string_view name) const
{
    const auto layout = form::windowLayout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].name == name) {
            // The id is the first id plus the row's index: the third row has kFirstControlId + 2.
            // The window must number its controls by the same table, in the same order.
            return GetDlgItem(m_window->handle(), static_cast<int>(win32::kFirstControlId + i));
        }
    }
    throw std::invalid_argument("no control named " + std::string(name));
}

void Win32View::key(UINT virtualKey, const form::Modifiers& modifiers) const
{
    // Windows sends a key with Alt as a system key, but with Ctrl and Alt together as an ordinary
    // one. Bit 29 says that Alt is down, and the 1 in the low word is the repeat count.
    const bool system = modifiers.alt && !modifiers.ctrl;
    const LPARAM altBit = modifiers.alt ? (1 << 29) : 0;
    hold(modifiers);
    // Posted and not sent: a sent message goes straight to the window procedure and would miss
    // preTranslate(), which pump() calls for what it takes from the queue.
    PostMessageW(GetFocus(), system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, 1 | altBit);
    pump();
    // The focus is asked for again, since the press may have moved it. Bits 30 and 31 mark a key
    // that was down and is now going up, as in each real key release.
    PostMessageW(GetFocus(), system ? WM_SYSKEYUP : WM_KEYUP, virtualKey,
                 static_cast<LPARAM>(1 | altBit | (1U << 30U) | (1U << 31U)));
    pump();
    // The modifiers stay held until both messages are handled, then are let go so that the next
    // step does not see them.
    hold({});
}

void Win32View::type(const std::string& text) const
{
    // One UTF-16 unit a message, so a character beyond the basic plane goes as two. WM_CHAR needs
    // no key translation, which lets accented letters through whatever the keyboard layout. The
    // focus is looked up each time, as a character may move it.
    for (const wchar_t unit : wide(text)) {
        PostMessageW(GetFocus(), WM_CHAR, unit, 1);
        pump();
    }
}

// A left press and release at `at` of `target`. A message shown by the press takes its release:
// the user lets go over the message box.
void Win32View::click(HWND target, POINT at, bool releaseAfterMessage) const
{
    const std::size_t shown = m_dialogs->shown.size();
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, pointParam(at));
    pump();
    // Edit boxes and lists capture the mouse on the press and hold it until the release; callers
    // that click one pass true, so the release arrives even after a message.
    if (releaseAfterMessage || m_dialogs->shown.size() == shown) {
        PostMessageW(target, WM_LBUTTONUP, 0, pointParam(at));
        pump();
    }
}

void Win32View::send(const Step& event)
{
    switch (event.what) {
    case Do::Key:
        key(virtualKeyOf(event.key), event.modifiers);
        break;
    case Do::AccessKey:
        // The uppercase letter is also its virtual key. The cast is needed because toupper() is
        // undefined for a negative char, and at(0) throws when the step has no letter.
        key(static_cast<UINT>(std::toupper(static_cast<unsigned char>(event.text.at(0)))), {false, false, true});
        break;
    case Do::Type:
        // Both ends lie past any text, so the caret goes to the end with nothing selected, and the
        // typing is appended.
        SendMessageW(GetFocus(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        type(event.text);
        break;
    case Do::Retype:
        // 0 to -1 selects the whole text, which the first character then replaces. With an empty
        // event.text nothing is typed, and the old text stays, selected.
        SendMessageW(GetFocus(), EM_SETSEL, 0, -1);
        type(event.text);
        break;
    case Do::Click: {
        HWND button = control(event.control);
        click(button, centreOf(button), false);
        break;
    }
    case Do::MouseFocus: {
        // A combo box's text box is a window of its own, and the press has to go there to set the
        // caret and the focus.
        HWND box = entryOf(control(event.control));
        click(box, centreOf(box), true);
        break;
    }
    case Do::ChooseItem: {
        // A press on the box's arrow opens its list; a press on the item chooses it.
        HWND combo = control(event.control);
        RECT inside{};
        GetClientRect(combo, &inside);
        // Four pixels in from the right edge, at half height, lies on the drop-down arrow.
        click(combo, {inside.right - 4, (inside.bottom - inside.top) / 2}, true);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(combo, &info);
        // The search starts before the first item and compares whole items: "Uno" does not stop at
        // "Uno bis".
        const auto item = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(wide(event.text).c_str()));
        // The item is scrolled into view before its rectangle is asked for. Otherwise the
        // rectangle could lie outside the list's window, and the press would miss the item.
        SendMessageW(info.hwndList, LB_SETTOPINDEX, static_cast<WPARAM>(item), 0);
        RECT line{};
        SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&line));
        click(info.hwndList, {(line.left + line.right) / 2, (line.top + line.bottom) / 2}, true);
        break;
    }
    case Do::ClickLine: {
        // The list is fixed: the step gives only the line, counted from 0, and its control name is
        // not looked at.
        HWND list = control("listDat");
        SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(event.number), 0);
        RECT line{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(event.number), reinterpret_cast<LPARAM>(&line));
        click(list, {(line.left + line.right) / 2, (line.top + line.bottom) / 2}, true);
        break;
    }
    case Do::Wheel: {
        // As the system sends it: to the window under the pointer, with the pointer on the screen.
        HWND target = entryOf(control(event.control));
        POINT at = centreOf(target);
        ClientToScreen(target, &at);
        // The high word is the signed turn of the wheel: 120 is one notch away from the user, -120
        // one towards. The low word, the keys held, is 0. Unlike the button messages, this one
        // carries screen coordinates.
        PostMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(0, event.number), pointParam(at));
        pump();
        break;
    }
    case Do::Drop: {
        // What a drag from the desktop leaves: a DROPFILES with the wide path, ended by two nulls.
        const std::wstring path = (m_folder / core::pathFromUtf8(event.text)).wstring();
        // Room for the header, the path and two closing nulls: a path of 10 units takes 24 bytes
        // after the header. GHND fills the block with zeros, so copying the path alone leaves both
        // nulls in place.
        const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
        HGLOBAL drop = GlobalAlloc(GHND, bytes);
        auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
        // The path's offset from the start of the block; it follows the header directly, where
        // files + 1 points.
        files->pFiles = sizeof(DROPFILES);
        files->fWide = TRUE;
        std::memcpy(files + 1, path.c_str(), path.size() * sizeof(wchar_t));
        GlobalUnlock(drop);
        // The block goes with the message: by the rules of WM_DROPFILES the receiver frees it with
        // DragFinish, so it must not be freed here.
        PostMessageW(m_window->handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        pump();
        break;
    }
    case Do::Close:
        // A request the window may refuse; ended() tells whether it was followed.
        PostMessageW(m_window->handle(), WM_CLOSE, 0, 0);
        pump();
        break;
    default:
        throw std::invalid_argument("not an event");
    }
}

void Win32View::prepareFile(const std::optional<std::filesystem::path>& file)
{
    // Replaces an answer not yet used; an empty optional clears it.
    m_dialogs->nextFile = file;
}

void Win32View::prepareClipboard(const std::string& text)
{
    const std::wstring units = wide(text);
    if (OpenClipboard(nullptr) == FALSE) {
        throw std::runtime_error("the clipboard could not be opened");
    }
    // Drops the old contents in all their formats, so that none is left beside the new text.
    EmptyClipboard();
    // CF_UNICODETEXT ends at a null, so it is copied too: "abc" takes 8 bytes. The clipboard also
    // demands a block allocated with GMEM_MOVEABLE.
    const std::size_t bytes = (units.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(data), units.c_str(), bytes);
    GlobalUnlock(data);
    // From here on the block belongs to the system and must not be freed or written to.
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

ShownControl Win32View::shown(std::string_view name) const
{
    // An unknown name throws here, before the row's pointer below is followed.
    HWND window = control(name);
    const form::ControlLayout& row = *form::layoutOf(name);
    ShownControl shown;
    shown.enabled = IsWindowEnabled(window) != FALSE;
    // The control's own style bit. IsWindowVisible() would also say no whenever a parent is
    // hidden, which is not what is asked.
    shown.visible = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
    switch (row.kind) {
    case form::ControlKind::ComboBox:
        shown.text = textOf(window);
        shown.selection = static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0));
        // Taken from the text box inside, the window that draws the text.
        shown.fontPoints = pointsOf(entryOf(window));
        break;
    case form::ControlKind::TextBox:
        shown.text = textOf(window);
        shown.fontPoints = pointsOf(window);
        break;
    case form::ControlKind::ListBox:
        for (WPARAM line = 0; line < static_cast<WPARAM>(SendMessageW(window, LB_GETCOUNT, 0, 0)); ++line) {
            shown.lines.push_back(lineOf(window, line));
        }
        shown.selection = static_cast<int>(SendMessageW(window, LB_GETCURSEL, 0, 0));
        break;
    case form::ControlKind::ProgressBar:
        shown.value = static_cast<int>(SendMessageW(window, PBM_GETPOS, 0, 0));
        // PBM_GETRANGE returns one limit at a time: the low one for TRUE, the high one for FALSE.
        shown.minimum = static_cast<int>(SendMessageW(window, PBM_GETRANGE, TRUE, 0));
        shown.maximum = static_cast<int>(SendMessageW(window, PBM_GETRANGE, FALSE, 0));
        break;
    case form::ControlKind::ImageBox:
        // The picture an image box draws is named by its text.
        shown.picture = textOf(window);
        break;
    default:
        shown.text = textOf(window);
        break;
    }
    return shown;
}

// The list as the combo box drops it down: its width, and how many whole items its inside holds.
ShownList Win32View::droppedList(std::string_view name) const
{
    HWND combo = control(name);
    // The list is really opened, so that it has the size a user would see; the pump lets the
    // window finish its part before the measuring.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    RECT whole{};
    RECT inside{};
    // The width is that of the whole window with its borders, while the items are counted in the
    // client area alone.
    GetWindowRect(info.hwndList, &whole);
    GetClientRect(info.hwndList, &inside);
    const auto line = static_cast<int>(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
    const auto dpi = static_cast<int>(GetDpiForWindow(combo));
    ShownList shown;
    // Device pixels are brought back to 96 DPI, so the result does not depend on the screen: 300
    // pixels at 144 DPI give 200.
    shown.width = MulDiv(static_cast<int>(whole.right - whole.left), USER_DEFAULT_SCREEN_DPI, dpi);
    // The division drops an item that is partly cut off: an inside of 100 with lines of 16 shows
    // 6. A height of 0 or an error gives 0 items.
    shown.itemsShown = line > 0 ? static_cast<int>(inside.bottom - inside.top) / line : 0;
    // Closed again, so that a measurement leaves the box as the next step expects it.
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    pump();
    return shown;
}

std::string Win32View::focused() const
{
    // When the main window itself has the focus, its missing parent turns focus into null, and the
    // answer is empty, as it is when nothing has the focus.
    HWND focus = GetFocus();
    if (focus != nullptr && GetParent(focus) != m_window->handle()) {
        focus = GetParent(focus); // a combo box's text box
    }
    // The reverse of the numbering in control(). An id from outside the table gives an index below
    // 0 or past the end, and both are turned away below.
    const int index = GetDlgCtrlID(focus) - win32::kFirstControlId;
    const auto layout = form::windowLayout();
    if (focus == nullptr || index < 0 || static_cast<std::size_t>(index) >= layout.size()) {
        return {};
    }
    return std::string(layout[static_cast<std::size_t>(index)].name);
}

std::vector<ShownMessage> Win32View::messages() const
{
    return m_dialogs->shown;
}

bool Win32View::ended() const
{
    // The Window object outlives its window, so the handle can still be asked for after a close.
    return IsWindow(m_window->handle()) == FALSE;
}

namespace {

// An accessible object's name, role and value as oleacc hands them to a screen reader.
struct Answer
{
    std::string name;
    // Stays 0 when the object gives no role; roleWord() then says "role 0".
    LONG role = 0;
    std::string value;
};

std::string taken(BSTR text)
{
    // Takes over the string it is given and frees it, so the caller must not use it afterwards.
    // The length comes from the BSTR itself, and a null one gives empty text.
    std::string out = text != nullptr ? utf8(std::wstring_view(text, SysStringLen(text))) : std::string();
    SysFreeString(text);
    return out;
}

std::optional<Answer> answerOf(HWND window, LONG child = CHILDID_SELF)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr) {
        // No object at all, which read() reports apart from an object with an empty name.
        return std::nullopt;
    }
    VARIANT which{};
    which.vt = VT_I4;
    which.lVal = child;
    Answer answer;
    BSTR text = nullptr;
    // Compared with S_OK, not tested with SUCCEEDED: S_FALSE is a success code too, and means
    // there is no name.
    if (object->get_accName(which, &text) == S_OK) {
        answer.name = taken(text);
    }
    VARIANT role{};
    if (object->get_accRole(which, &role) == S_OK && role.vt == VT_I4) {
        answer.role = role.lVal;
    }
    // taken() has freed the name, so the pointer is cleared before it is used for the value.
    text = nullptr;
    if (object->get_accValue(which, &text) == S_OK) {
        answer.value = taken(text);
    }
    // Gives back the reference that AccessibleObjectFromWindow handed out, after the last question
    // to the object.
    object->Release();
    return answer;
}

// The words match those of the browser view. A role not listed keeps its number, so a failed
// comparison shows which it was.
std::string roleWord(LONG role)
{
    switch (role) {
    case ROLE_SYSTEM_GROUPING:
        return "frame";
    case ROLE_SYSTEM_STATICTEXT:
        return "label";
    case ROLE_SYSTEM_TEXT:
        return "text box";
    case ROLE_SYSTEM_COMBOBOX:
        return "combo box";
    case ROLE_SYSTEM_LIST:
        return "list";
    case ROLE_SYSTEM_GRAPHIC:
        return "picture";
    case ROLE_SYSTEM_PUSHBUTTON:
        return "button";
    case ROLE_SYSTEM_PROGRESSBAR:
        return "progress bar";
    default:
        return "role " + std::to_string(role);
    }
}

} // namespace

// What a screen reader is told through oleacc: the control's window asked for its accessible
// object, as a screen reader does for the window an event names. A combo box's edit box and
// drop-down list are windows of their own, and must read the box's name too.
ReadControl Win32View::read(std::string_view name) const
{
    HWND window = control(name);
    const auto answer = answerOf(window);
    if (!answer) {
        return {"none", {}, {}};
    }
    ReadControl read{roleWord(answer->role), answer->name, {}};
    // Only a bar's value is kept, as in the browser view; for a text box it would repeat the text
    // that shown() reads.
    if (answer->role == ROLE_SYSTEM_PROGRESSBAR) {
        read.value = answer->value;
    }
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    if (answer->role == ROLE_SYSTEM_COMBOBOX && GetComboBoxInfo(window, &parts) != FALSE) {
        // A part that reads the same name adds nothing. A box "Uno" whose text box agrees but
        // whose list has no name gives "Uno (its list: )", so the fault shows in the compared
        // name. A part without an accessible object is passed over.
        for (const auto& [part, what] : {std::pair{parts.hwndItem, "edit box"}, std::pair{parts.hwndList, "list"}}) {
            const auto partAnswer = answerOf(part);
            if (partAnswer && partAnswer->name != read.name) {
                read.name += std::string(" (its ") + what + ": " + partAnswer->name + ")";
            }
        }
    }
    return read;
}

} // namespace rivlo::parity
