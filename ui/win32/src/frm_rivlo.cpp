#include "rivlo/ui/win32/frm_rivlo.h"

#include "resource_ids.h"
#include "rivlo/core/text.h"
#include "rivlo/editing/commands.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/model.h"
#include "rivlo/editing/port.h"
#include "rivlo/ui/form/bindings.h"
#include "rivlo/ui/form/layout.h"
#include "text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <commctrl.h>
#include <commdlg.h>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <shellapi.h>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rivlo::ui::win32 {

namespace {

using editing::Control;
using form::ColourSource;
using form::ControlKind;
using form::ControlLayout;
using form::twipsToPixels;

// Posted when a control lost the focus to another control of the window: its rule runs once the
// move is complete.
constexpr UINT kFocusLostMessage = WM_APP + 1;
// Posted when a click landed on the roster line already selected: it is shown again.
constexpr UINT kLineClickedAgainMessage = WM_APP + 2;
// Posted once the window is on the screen, to open the team file named on the command line.
constexpr UINT kOpenAtStartMessage = WM_APP + 3;

// Set (to anything) by the start-up benchmark (bench/win32_startup.sh) alone: the program then
// ends as soon as its window has been painted once, the end of its start. Not for users, and
// therefore named nowhere they would look.
constexpr wchar_t kExitAfterFirstPaint[] = L"RIVLO_EXIT_AFTER_FIRST_PAINT";

// Pixels added to the width of a counter that outgrows its place, so no digit meets its edges.
constexpr int kCounterPadding = 2;
// Items a combo box's drop-down list shows before it scrolls.
constexpr int kVisibleItems = 12;

constexpr std::array<std::string_view, 5> kImageBoxes{"imgStile", "imgColCap", "imgStBar", "imgColBar", "imgScarpa"};
constexpr std::array<std::string core::PreviewPictures::*, 5> kPictureOf{
    &core::PreviewPictures::imgStile, &core::PreviewPictures::imgColCap, &core::PreviewPictures::imgStBar,
    &core::PreviewPictures::imgColBar, &core::PreviewPictures::imgScarpa};

COLORREF rgbOf(const form::Rgb& rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

bool isEntryKind(ControlKind kind)
{
    return kind == ControlKind::TextBox || kind == ControlKind::ComboBox;
}

bool keyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// A key of the roster's additions or of the usual editing, as the window's rules name it.
std::optional<form::Key> formKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case 'A':
        return form::Key::A;
    case 'X':
        return form::Key::X;
    case VK_INSERT:
        return form::Key::Insert;
    case VK_DELETE:
        return form::Key::Delete;
    case 'C':
        return form::Key::C;
    case 'V':
        return form::Key::V;
    case 'Y':
        return form::Key::Y;
    case 'Z':
        return form::Key::Z;
    case VK_UP:
        return form::Key::Up;
    case VK_DOWN:
        return form::Key::Down;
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

// The files a drop carries.
std::vector<std::filesystem::path> droppedFiles(HDROP drop)
{
    std::vector<std::filesystem::path> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        const UINT length = DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size()));
        name.resize(length);
        files.emplace_back(name);
    }
    return files;
}

class FrmRivlo final : public editing::WindowPort, public form::FocusTarget
{
public:
    FrmRivlo(HINSTANCE instance, std::filesystem::path teamFolder, std::optional<std::filesystem::path> fileToOpen)
        : m_instance(instance), m_programFolder(std::move(teamFolder)), m_fileToOpen(std::move(fileToOpen))
    {
    }
    ~FrmRivlo() override;

    FrmRivlo(const FrmRivlo&) = delete;
    FrmRivlo& operator=(const FrmRivlo&) = delete;

    bool create(int show);
    // The window's keyboard rules, before a key reaches its control. true when the key is used up.
    bool preTranslate(const MSG& message);

    // editing::WindowPort
    void showMessage(std::string_view text, editing::MessageIcon icon) override;
    void setFocus(Control control) override;
    std::optional<std::filesystem::path> chooseFileToOpen(const std::filesystem::path& folder,
                                                          std::string_view filter) override;
    std::filesystem::path teamFolder() override { return m_programFolder; }
    // The system clipboard as text, for the roster's copy and paste.
    std::optional<std::string> clipboardText(std::size_t limit) override;
    void setClipboardText(std::string_view text) override;

    // form::FocusTarget
    bool canTakeFocus(Control control) const override;
    void moveFocus(Control control) override;
    void moveFocusOn() override;
    void press(Control button) override { buttonClicked(button); }

private:
    struct Built
    {
        const ControlLayout* row = nullptr;
        HWND window = nullptr;
    };

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void listenTo(HWND control);
    // A control's message, to the window procedure controlProc took the place of.
    LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void buildControls();
    void placeControls();
    void applyFonts();
    HFONT fontFor(const form::Font& font);
    HFONT fontFor(const form::Font& font, int pixels);
    int pixelsOf(const form::Font& font) const;
    void fitText(HWND box, const ControlLayout& row);
    void centreComboText(HWND combo);
    void paintComboField(HWND combo, const ControlLayout& row);
    void widenList(HWND combo, const ControlLayout& row);
    HBRUSH brushFor(COLORREF colour);
    COLORREF backgroundOf(const ControlLayout& row) const;
    COLORREF textColourOf(const ControlLayout& row) const;
    void drawImage(const DRAWITEMSTRUCT& item);

    void command(HWND from, WORD code);
    bool rosterKeyPressed(const MSG& message);
    void pasteInto(HWND box, Control control);
    void filesDropped(HDROP drop);
    void buttonClicked(Control button);
    void itemChosen(HWND combo, Control control, LRESULT index);
    bool arrowPressed(HWND combo, Control control, bool down);
    void wheelTurned(Control control, int delta);
    void flushFocusLost();
    void moveFocusTo(Control control, bool selectAll);

    void render();
    void renderStates();
    void showCombo(HWND combo, const ControlLayout& row, const std::string& text);

    HWND windowOf(Control control) const { return m_controls.at(static_cast<std::size_t>(control)); }
    // The control a window belongs to: itself, or the combo box whose edit box or list it is.
    std::optional<Control> controlOf(HWND window) const;
    const ControlLayout* rowOf(HWND window) const;
    std::optional<Control> focusedControl() const;
    bool shownInModel(const ControlLayout& row) const;

    HINSTANCE m_instance;
    // Where team files are saved and the open dialog starts.
    std::filesystem::path m_programFolder;
    std::optional<std::filesystem::path> m_fileToOpen;
    editing::WindowModel m_model;
    HWND m_window = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;

    std::vector<Built> m_built;
    std::unordered_map<std::string_view, HWND> m_byName;
    std::unordered_map<HWND, const ControlLayout*> m_rows; // combo boxes' edit boxes and lists included
    std::array<HWND, editing::kControlCount> m_controls{};
    std::array<HWND, 5> m_images{};
    std::array<std::string, 5> m_shownPictures;
    std::map<std::string, HBITMAP> m_pictures;
    std::vector<std::string> m_shownLines;
    std::optional<int> m_shownSelection;

    struct MadeFont
    {
        form::Font look;
        int pixels = 0;
        HFONT handle = nullptr;
    };
    std::vector<MadeFont> m_fonts;
    // The font each text box shows its text in: its own, or a smaller one its text fits in.
    std::unordered_map<HWND, HFONT> m_boxFonts;
    // The edit box of each combo box.
    std::unordered_map<HWND, HWND> m_comboEdits;
    // The combo boxes whose drop-down list has been widened for the fonts of the window's DPI.
    std::unordered_set<HWND> m_widenedLists;
    // Set while the controls are placed and given their fonts, which centres each combo box's text
    // once at its end.
    bool m_placing = false;
    // The window procedure of each control listened to, which controlProc passes its messages on to.
    std::unordered_map<HWND, WNDPROC> m_controlProcs;
    std::map<COLORREF, HBRUSH> m_brushes;

    std::deque<Control> m_focusLost;
    bool m_flushing = false;
    bool m_rendering = false;
    // An access key was used since Alt went down: its release opens no menu.
    bool m_accessKeyUsed = false;
    HWND m_lastFocus = nullptr;
    // Messages shown so far; a button under a mouse press not yet released; the wheel's turn
    // short of a notch.
    std::size_t m_messagesShown = 0;
    HWND m_pressedButton = nullptr;
    int m_wheelRest = 0;
    // The start-up benchmark's: end once the window has been painted (kExitAfterFirstPaint).
    bool m_exitAfterFirstPaint = false;
};

FrmRivlo::~FrmRivlo()
{
    for (const MadeFont& font : m_fonts) {
        DeleteObject(font.handle);
    }
    for (auto& [colour, brush] : m_brushes) {
        DeleteObject(brush);
    }
    for (auto& [name, bitmap] : m_pictures) {
        DeleteObject(bitmap);
    }
}

bool FrmRivlo::create(int show)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &FrmRivlo::windowProc;
    windowClass.hInstance = m_instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    windowClass.hIcon = static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(RIVLO_ICON), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(RIVLO_ICON), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    if (RegisterClassExW(&windowClass) == 0) {
        return false;
    }

    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    const std::wstring caption = toWide(form::kWindowCaption);
    m_window = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                               0, 0, nullptr, nullptr, m_instance, this);
    if (m_window == nullptr) {
        return false;
    }
    m_exitAfterFirstPaint = GetEnvironmentVariableW(kExitAfterFirstPaint, nullptr, 0) > 0;
    m_dpi = GetDpiForWindow(m_window);
    // The client area has a fixed size in twips: its pixels follow the monitor's DPI.
    RECT frame{0, 0, twipsToPixels(form::kClientWidthTwips, static_cast<int>(m_dpi)),
               twipsToPixels(form::kClientHeightTwips, static_cast<int>(m_dpi))};
    AdjustWindowRectExForDpi(&frame, style, FALSE, WS_EX_CONTROLPARENT, m_dpi);
    SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    buildControls();
    m_placing = true;
    placeControls();
    applyFonts();
    m_placing = false;

    editing::Form_Load(m_model);
    render();
    // Access keys underlined and the focus shown from the start, not only after Alt is pressed.
    SendMessageW(m_window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
    ShowWindow(m_window, show);
    UpdateWindow(m_window);
    // Given when the window first becomes active.
    m_lastFocus = windowOf(Control::cmdApri);
    SetFocus(m_lastFocus);
    // A team file dropped anywhere on the window comes here: no control takes dropped files.
    DragAcceptFiles(m_window, TRUE);
    if (m_fileToOpen) {
        PostMessageW(m_window, kOpenAtStartMessage, 0, 0);
    }
    return true;
}

void FrmRivlo::buildControls()
{
    for (const ControlLayout& row : form::windowLayout()) {
        const std::wstring caption = toWide(row.caption);
        const bool centred = row.look.align == form::Align::Centre;
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
        DWORD exStyle = 0;
        const wchar_t* windowClass = WC_STATICW;
        switch (row.kind) {
        case ControlKind::Frame:
            windowClass = WC_BUTTONW;
            style |= BS_GROUPBOX;
            break;
        case ControlKind::Label:
            style |= (centred ? SS_CENTER : SS_LEFT) | SS_NOPREFIX;
            break;
        case ControlKind::TextBox:
            windowClass = WC_EDITW;
            style |= WS_TABSTOP | ES_AUTOHSCROLL | (centred ? ES_CENTER : ES_LEFT);
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case ControlKind::ComboBox:
            windowClass = WC_COMBOBOXW;
            style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
            break;
        case ControlKind::ListBox:
            windowClass = WC_LISTBOXW;
            style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case ControlKind::ImageBox:
            style |= SS_OWNERDRAW;
            break;
        case ControlKind::Button:
            windowClass = WC_BUTTONW;
            // A caption wider than the button breaks into lines.
            style |= WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY | BS_MULTILINE;
            break;
        case ControlKind::ProgressBar:
            windowClass = PROGRESS_CLASSW;
            style |= PBS_SMOOTH;
            break;
        }
        if (row.everShown) {
            style |= WS_VISIBLE;
        }
        // A child's identifier goes where a top-level window's menu would.
        auto* id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + m_built.size()));
        HWND control = CreateWindowExW(exStyle, windowClass, caption.c_str(), style, 0, 0, 0, 0, m_window, id,
                                       m_instance, nullptr);
        m_built.push_back({&row, control});
        m_byName.emplace(row.name, control);
        m_rows.emplace(control, &row);

        switch (row.kind) {
        case ControlKind::ComboBox: {
            for (const std::string_view item : row.items) {
                const std::wstring text = toWide(item);
                SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            }
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (GetComboBoxInfo(control, &info) != FALSE) {
                m_rows.emplace(info.hwndItem, &row);
                m_rows.emplace(info.hwndList, &row);
                m_comboEdits.emplace(control, info.hwndItem);
                // Keys and the focus are seen in the edit box, which holds the focus.
                listenTo(info.hwndItem);
            }
            // The wheel may come to the box itself.
            listenTo(control);
            if (row.typingLimit) {
                SendMessageW(control, CB_LIMITTEXT, *row.typingLimit, 0);
            }
            break;
        }
        case ControlKind::TextBox:
            if (row.typingLimit) {
                SendMessageW(control, EM_SETLIMITTEXT, *row.typingLimit, 0);
            }
            listenTo(control);
            break;
        case ControlKind::Frame:
        case ControlKind::ListBox:
        case ControlKind::Button:
            listenTo(control);
            break;
        case ControlKind::ProgressBar:
            SendMessageW(control, PBM_SETRANGE32, core::kTeamValueBarMinimum * 100, core::kTeamValueBarMaximum * 100);
            SendMessageW(control, PBM_SETPOS, core::kTeamValueBarMinimum * 100, 0);
            break;
        case ControlKind::ImageBox: {
            const auto slot = std::ranges::find(kImageBoxes, row.name);
            m_images.at(static_cast<std::size_t>(slot - kImageBoxes.begin())) = control;
            break;
        }
        default:
            break;
        }
        if (row.control) {
            m_controls.at(static_cast<std::size_t>(*row.control)) = control;
        }
    }
    // Frames lie beneath the controls they hold, and a frame inside another above the outer one
    // (fraValori over Frame4), or the outer frame would paint over it: each goes to the bottom in
    // turn from the last built, so the first built, an outer frame, ends lowest.
    for (auto built = m_built.rbegin(); built != m_built.rend(); ++built) {
        if (built->row->kind == ControlKind::Frame) {
            SetWindowPos(built->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

// Every control at its place in pixels at the window's DPI: a child's place is measured from its
// frame's corner, each converted on its own as the Qt view does, so both land on the same pixels.
void FrmRivlo::placeControls()
{
    const int dpi = static_cast<int>(m_dpi);
    std::unordered_map<std::string_view, POINT> origins;
    for (const Built& built : m_built) {
        const ControlLayout& row = *built.row;
        POINT origin{0, 0};
        if (!row.parent.empty()) {
            origin = origins.at(row.parent);
        }
        const int left = origin.x + twipsToPixels(row.place.left, dpi);
        const int top = origin.y + twipsToPixels(row.place.top, dpi);
        const int width = twipsToPixels(row.place.width, dpi);
        int height = twipsToPixels(row.place.height, dpi);
        origins.emplace(row.name, POINT{left, top});
        if (row.kind == ControlKind::ComboBox) {
            // The height given is the box's; the drop-down list comes below it.
            const int items = std::min<int>(kVisibleItems, static_cast<int>(row.items.size()));
            height += std::max(items, 1) * MulDiv(14, dpi, USER_DEFAULT_SCREEN_DPI) + 2;
        }
        SetWindowPos(built.window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The font's height in pixels at the window's DPI.
int FrmRivlo::pixelsOf(const form::Font& font) const
{
    return static_cast<int>(std::lround(font.points * m_dpi / 72.0));
}

HFONT FrmRivlo::fontFor(const form::Font& font)
{
    return fontFor(font, pixelsOf(font));
}

HFONT FrmRivlo::fontFor(const form::Font& font, int pixels)
{
    for (const MadeFont& made : m_fonts) {
        if (made.look == font && made.pixels == pixels) {
            return made.handle;
        }
    }
    LOGFONTW logFont{};
    logFont.lfHeight = -pixels;
    logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = font.italic ? TRUE : FALSE;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = CLEARTYPE_QUALITY;
    const std::wstring family = toWide(form::kFontFamily);
    family.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    HFONT handle = CreateFontIndirectW(&logFont);
    m_fonts.push_back({font, pixels, handle});
    return handle;
}

// Fonts are made once per DPI: a new DPI makes them again.
void FrmRivlo::applyFonts()
{
    std::vector<MadeFont> old;
    old.swap(m_fonts);
    m_boxFonts.clear();
    for (const Built& built : m_built) {
        HFONT font = fontFor(built.row->look.font);
        SendMessageW(built.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (built.row->kind == ControlKind::TextBox) {
            // No margins inside the border: narrow boxes (height, age) have room for their
            // digits. A new font brings the margins back, so they go after it.
            SendMessageW(built.window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
            m_boxFonts[built.window] = font;
            fitText(built.window, *built.row);
        }
        if (built.row->kind == ControlKind::ComboBox) {
            // The box keeps the height its place gives it, whatever the font.
            const int boxHeight = twipsToPixels(built.row->place.height, static_cast<int>(m_dpi));
            // The selection field is the box less its border, three pixels above and below.
            constexpr int frame = 6;
            if (boxHeight > frame) {
                SendMessageW(built.window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), boxHeight - frame);
            }
            if (const auto edit = m_comboEdits.find(built.window); edit != m_comboEdits.end()) {
                m_boxFonts[edit->second] = font;
                fitText(edit->second, *built.row);
            }
            centreComboText(built.window);
        }
    }
    // Each drop-down list is widened for the new fonts when it next opens.
    m_widenedLists.clear();
    for (const MadeFont& font : old) {
        DeleteObject(font.handle);
    }
    InvalidateRect(m_window, nullptr, TRUE);
}

// A text box with a typing limit shows its whole text, and a combo box any of its items whole,
// whatever font takes Verdana's place: a text wider than the box (three digits in the height box,
// "Centrocampista Difensivo" in the role's) is shown in the largest smaller size that fits. Any
// other text, as in a box without a limit, is shown in the box's own font and scrolls as usual.
// `box` is a text box or the edit box of a combo box.
void FrmRivlo::fitText(HWND box, const ControlLayout& row)
{
    const bool combo = row.kind == ControlKind::ComboBox;
    const std::string shown = windowText(box);
    const bool whole =
        combo ? std::ranges::find(row.items, std::string_view(shown)) != row.items.end() : row.typingLimit.has_value();
    // Where the box draws its text, less room for the caret after the last character, or the box
    // scrolls its text to show it.
    RECT inside{};
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&inside));
    DWORD caret = 1;
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &caret, 0);
    const int room = static_cast<int>(inside.right - inside.left) - static_cast<int>(caret);
    const std::wstring text = toWide(shown);

    const int full = pixelsOf(row.look.font);
    // Below half its size a font is no longer read at a glance: the text scrolls instead.
    const int smallest = whole ? std::max(1, full / 2) : full;
    HDC dc = GetDC(box);
    HGDIOBJ previous = GetCurrentObject(dc, OBJ_FONT);
    HFONT chosen = fontFor(row.look.font, full);
    for (int pixels = full; pixels >= smallest; --pixels) {
        HFONT font = fontFor(row.look.font, pixels);
        SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        if (extent.cx <= room) {
            chosen = font;
            break;
        }
    }
    SelectObject(dc, previous);
    ReleaseDC(box, dc);

    HFONT& current = m_boxFonts[box];
    if (current == chosen) {
        return;
    }
    current = chosen;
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
    HDC dc = GetDC(info.hwndItem);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(info.hwndItem, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(info.hwndItem, dc);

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
    FillRect(dc, &info.rcItem, brushFor(backgroundOf(row)));
    ReleaseDC(combo, dc);
}

// The drop-down list opens wide enough for its widest item, with the room of form::kListItemRoom
// on either side, beside its scroll bar when it has one; never narrower than the box.
void FrmRivlo::widenList(HWND combo, const ControlLayout& row)
{
    const int dpi = static_cast<int>(m_dpi);
    HDC dc = GetDC(combo);
    HGDIOBJ previous = SelectObject(dc, fontFor(row.look.font));
    const auto widthOf = [dc](std::string_view text) {
        const std::wstring wide = toWide(text);
        SIZE extent{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    int widest = 0;
    for (const std::string_view item : row.items) {
        widest = std::max(widest, widthOf(item));
    }
    const int room = widthOf(form::kListItemRoom);
    SelectObject(dc, previous);
    ReleaseDC(combo, dc);

    int width = widest + 2 * room + 2 * GetSystemMetricsForDpi(SM_CXBORDER, m_dpi);
    if (static_cast<int>(row.items.size()) > kVisibleItems) {
        width += GetSystemMetricsForDpi(SM_CXVSCROLL, m_dpi);
    }
    SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max(width, twipsToPixels(row.place.width, dpi))),
                 0);
}

HBRUSH FrmRivlo::brushFor(COLORREF colour)
{
    auto it = m_brushes.find(colour);
    if (it == m_brushes.end()) {
        it = m_brushes.emplace(colour, CreateSolidBrush(colour)).first;
    }
    return it->second;
}

COLORREF FrmRivlo::backgroundOf(const ControlLayout& row) const
{
    switch (row.look.background.source) {
    case ColourSource::Given:
        return rgbOf(row.look.background.rgb);
    case ColourSource::SystemWindow:
        return GetSysColor(COLOR_WINDOW);
    default:
        return isEntryKind(row.kind) || row.kind == ControlKind::ListBox ? GetSysColor(COLOR_WINDOW)
                                                                         : GetSysColor(COLOR_BTNFACE);
    }
}

COLORREF FrmRivlo::textColourOf(const ControlLayout& row) const
{
    if (row.look.text.source == ColourSource::Given) {
        return rgbOf(row.look.text.rgb);
    }
    return GetSysColor(COLOR_WINDOWTEXT);
}

void FrmRivlo::drawImage(const DRAWITEMSTRUCT& item)
{
    const RECT& box = item.rcItem;
    FillRect(item.hDC, &box, GetSysColorBrush(COLOR_BTNFACE));
    const auto slot = std::ranges::find(m_images, item.hwndItem);
    if (slot == m_images.end()) {
        return;
    }
    const std::string& name = m_shownPictures.at(static_cast<std::size_t>(slot - m_images.begin()));
    if (name.empty()) {
        return;
    }
    auto it = m_pictures.find(name);
    if (it == m_pictures.end()) {
        const std::wstring resource = toWide(std::string(RIVLO_PICTURE_PREFIX) + name);
        auto* bitmap =
            static_cast<HBITMAP>(LoadImageW(m_instance, resource.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        it = m_pictures.emplace(name, bitmap).first;
    }
    if (it->second == nullptr) {
        return;
    }
    BITMAP info{};
    GetObjectW(it->second, sizeof info, &info);
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ previous = SelectObject(source, it->second);
    // Stretched to fill the box.
    SetStretchBltMode(item.hDC, HALFTONE);
    SetBrushOrgEx(item.hDC, 0, 0, nullptr);
    StretchBlt(item.hDC, box.left, box.top, box.right - box.left, box.bottom - box.top, source, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

LRESULT CALLBACK FrmRivlo::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<FrmRivlo*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_window = window;
    }
    auto* self = reinterpret_cast<FrmRivlo*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT FrmRivlo::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0) {
            command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        const ControlLayout* row = rowOf(reinterpret_cast<HWND>(lParam));
        if (row == nullptr) {
            break;
        }
        auto* dc = reinterpret_cast<HDC>(wParam);
        const COLORREF background = backgroundOf(*row);
        SetTextColor(dc, textColourOf(*row));
        SetBkColor(dc, background);
        return reinterpret_cast<LRESULT>(brushFor(background));
    }
    case WM_DRAWITEM:
        drawImage(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_PAINT:
        if (m_exitAfterFirstPaint) {
            const LRESULT result = DefWindowProcW(m_window, message, wParam, lParam);
            // The controls too, at once, rather than when the queue next runs dry.
            RedrawWindow(m_window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
            PostQuitMessage(0);
            return result;
        }
        break;
    case kFocusLostMessage:
        flushFocusLost();
        return 0;
    case kOpenAtStartMessage:
        // As if Open had been pressed and the file chosen.
        if (m_fileToOpen) {
            form::fileNamedAtStart(m_model, *this, *m_fileToOpen);
            m_fileToOpen.reset();
            render();
        }
        return 0;
    case WM_DROPFILES:
        filesDropped(reinterpret_cast<HDROP>(wParam));
        return 0;
    case kLineClickedAgainMessage:
        if (!m_rendering && form::lineSelected(m_model, *this, static_cast<int>(wParam))) {
            render();
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus != nullptr && IsChild(m_window, focus)) {
                m_lastFocus = focus;
            }
        } else if (m_lastFocus != nullptr && IsWindow(m_lastFocus)) {
            SetFocus(m_lastFocus);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (m_lastFocus != nullptr && IsWindow(m_lastFocus)) {
            SetFocus(m_lastFocus);
        }
        return 0;
    case WM_DPICHANGED: {
        m_dpi = HIWORD(wParam);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        m_placing = true;
        placeControls();
        applyFonts();
        m_placing = false;
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(m_window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

// The window hears a control's messages before the control does: controlProc takes the place of
// the control's window procedure, and passes every message on to it. By hand rather than with
// SetWindowSubclass, whose procedures look their chain up in a window property at every message:
// under Wine each look-up is a request to the Wine server, thousands of them before the window is
// first painted.
void FrmRivlo::listenTo(HWND control)
{
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const LONG_PTR previous =
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrmRivlo::controlProc));
    m_controlProcs.emplace(control, reinterpret_cast<WNDPROC>(previous));
}

LRESULT CALLBACK FrmRivlo::controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<FrmRivlo*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self->handleControl(window, message, wParam, lParam);
}

LRESULT FrmRivlo::passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto it = m_controlProcs.find(window);
    if (it == m_controlProcs.end()) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const WNDPROC original = it->second;
    if (message == WM_NCDESTROY) {
        // The control's last message: its own procedure again, for whatever follows.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        m_controlProcs.erase(it);
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

LRESULT FrmRivlo::handleControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR: {
        // The key-press handlers: a character they discard never reaches the box. The editing
        // keys type no character: the box acts on them (a paste comes back as WM_PASTE).
        const auto control = controlOf(window);
        if (control && !isEditingKeyCharacter(wParam) &&
            !form::characterPasses(*control, static_cast<char32_t>(wParam))) {
            return 0;
        }
        break;
    }
    case WM_PASTE:
        // Every paste (Ctrl+V, Shift+Insert, the context menu's Paste) into a box whose key-press
        // handler filters typing brings in only what typing would have.
        if (const auto control = controlOf(window); control && form::filtersTyping(*control)) {
            pasteInto(window, *control);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_INSERT) {
            // Shift+Insert pastes inside the box without a WM_PASTE: into a box that filters typing,
            // the paste is the window's own. (Ctrl+V comes back as WM_PASTE.)
            const auto control = controlOf(window);
            const form::Modifiers modifiers{keyDown(VK_CONTROL), keyDown(VK_SHIFT), keyDown(VK_MENU)};
            if (control && form::filtersTyping(*control) &&
                form::editKeyOf(form::Key::Insert, modifiers) == form::EditKey::Paste) {
                pasteInto(window, *control);
                return 0;
            }
        }
        if (wParam == VK_DOWN || wParam == VK_UP) {
            const ControlLayout* row = rowOf(window);
            if (row != nullptr && row->kind == ControlKind::ComboBox && !keyDown(VK_MENU) &&
                arrowPressed(GetParent(window), *row->control, wParam == VK_DOWN)) {
                return 0;
            }
        }
        break;
    case WM_KILLFOCUS: {
        // Only a move to another control of this window is a focus loss: a message box, another
        // program or the file dialog taking the focus is not.
        const auto left = controlOf(window);
        const auto now = controlOf(reinterpret_cast<HWND>(wParam));
        if (left && now && *left != *now) {
            m_focusLost.push_back(*left);
            PostMessageW(m_window, kFocusLostMessage, 0, 0);
        }
        break;
    }
    case WM_MOUSEWHEEL:
        if (const ControlLayout* row = rowOf(window); row != nullptr && row->kind == ControlKind::ComboBox) {
            wheelTurned(*row->control, GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (window == m_pressedButton) {
            m_pressedButton = nullptr;
        }
        break;
    case WM_LBUTTONDOWN:
        if (const ControlLayout* row = rowOf(window); row != nullptr && row->kind == ControlKind::Button) {
            // Whether a message shown by the rule of the field this press leaves takes its release.
            m_pressedButton = window;
            break;
        }
        if (controlOf(window) == Control::listDat) {
            const auto before = SendMessageW(window, LB_GETCURSEL, 0, 0);
            const LRESULT result = passOn(window, message, wParam, lParam);
            const auto after = SendMessageW(window, LB_GETCURSEL, 0, 0);
            const auto hit = SendMessageW(window, LB_ITEMFROMPOINT, 0, lParam);
            if (after == before && after >= 0 && HIWORD(hit) == 0 && LOWORD(hit) == after) {
                // A click on the line already selected shows it again.
                PostMessageW(m_window, kLineClickedAgainMessage, static_cast<WPARAM>(after), 0);
            }
            return result;
        }
        break;
    case WM_SIZE:
    case WM_SETFONT:
    case CB_SETITEMHEIGHT:
        if (const ControlLayout* row = rowOf(window);
            !m_placing && row != nullptr && row->kind == ControlKind::ComboBox && m_byName.at(row->name) == window) {
            // The combo box places its edit box again: back to the middle.
            const LRESULT result = passOn(window, message, wParam, lParam);
            centreComboText(window);
            return result;
        }
        break;
    case WM_SETTEXT:
        if (const ControlLayout* row = rowOf(window);
            row != nullptr && row->kind == ControlKind::ComboBox && m_byName.at(row->name) != window) {
            // The combo box puts a text into its edit box: a chosen item, or the program's text.
            const LRESULT result = passOn(window, message, wParam, lParam);
            fitText(window, *row);
            return result;
        }
        break;
    case WM_PAINT:
        if (const ControlLayout* row = rowOf(window);
            row != nullptr && row->kind == ControlKind::ComboBox && m_byName.at(row->name) == window) {
            const LRESULT result = passOn(window, message, wParam, lParam);
            paintComboField(window, *row);
            return result;
        }
        break;
    case WM_ERASEBKGND:
        if (const ControlLayout* row = rowOf(window); row != nullptr && row->kind == ControlKind::Frame) {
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
    return passOn(window, message, wParam, lParam);
}

void FrmRivlo::command(HWND from, WORD code)
{
    const auto control = controlOf(from);
    if (!control) {
        return;
    }
    const ControlLayout& row = form::layoutOf(*control);
    switch (row.kind) {
    case ControlKind::TextBox:
        if (code == EN_CHANGE) {
            fitText(from, row);
            if (!m_rendering) {
                form::textEdited(m_model, *control, windowText(from));
            }
        }
        break;
    case ControlKind::ComboBox:
        if (code == CBN_EDITCHANGE) {
            if (const auto edit = m_comboEdits.find(from); edit != m_comboEdits.end()) {
                fitText(edit->second, row);
            }
            if (!m_rendering) {
                form::textEdited(m_model, *control, windowText(from));
            }
        } else if (code == CBN_DROPDOWN) {
            // Measured when it first opens, not at start: most lists are never opened.
            if (m_widenedLists.insert(from).second) {
                widenList(from, row);
            }
        } else if (code == CBN_SELCHANGE && !m_rendering) {
            // A choice from the list, by mouse or wheel: the box shows the item only after this
            // message, so the item's own text goes to the model.
            itemChosen(from, *control, SendMessageW(from, CB_GETCURSEL, 0, 0));
        }
        break;
    case ControlKind::ListBox:
        if (code == LBN_SELCHANGE && !m_rendering) {
            const auto line = static_cast<int>(SendMessageW(from, LB_GETCURSEL, 0, 0));
            if (form::lineSelected(m_model, *this, line)) {
                render();
            }
        }
        break;
    case ControlKind::Button:
        if (code == BN_CLICKED) {
            buttonClicked(*control);
        }
        break;
    default:
        break;
    }
}

void FrmRivlo::itemChosen(HWND combo, Control control, LRESULT index)
{
    if (index < 0) {
        return;
    }
    const auto length = std::max<LRESULT>(SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0), 0);
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    const std::string text = toUtf8(item);
    form::textEdited(m_model, control, text);
    if (form::itemChosen(m_model, *this, control, text)) {
        render();
    }
}

// Up and Down in a closed combo box choose the item above or below the one shown; with none
// shown, Down chooses the first and Up nothing.
bool FrmRivlo::arrowPressed(HWND combo, Control control, bool down)
{
    if (SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE) {
        return false;
    }
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    const LRESULT current = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    const LRESULT next = current < 0 ? (down ? 0 : -1) : current + (down ? 1 : -1);
    if (next >= 0 && next < count && next != current) {
        {
            const bool wasRendering = m_rendering;
            m_rendering = true;
            SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(next), 0);
            m_rendering = wasRendering;
        }
        itemChosen(combo, control, next);
    }
    return true;
}

void FrmRivlo::buttonClicked(Control button)
{
    // The rule of the field the press took the focus from runs first.
    flushFocusLost();
    if (!IsWindowEnabled(windowOf(button))) {
        return;
    }
    switch (form::buttonClicked(m_model, *this, button)) {
    case form::Pressed::EndProgram:
        // Exit ends the program at once: nothing is asked, nothing saved.
        DestroyWindow(m_window);
        break;
    case form::Pressed::CommandRan:
        render();
        break;
    case form::Pressed::Nothing:
        break;
    }
}

void FrmRivlo::flushFocusLost()
{
    if (m_flushing) {
        return;
    }
    m_flushing = true;
    const std::size_t shown = m_messagesShown;
    while (!m_focusLost.empty()) {
        const Control left = m_focusLost.front();
        m_focusLost.pop_front();
        if (form::focusLost(m_model, *this, left)) {
            render();
        }
    }
    m_flushing = false;
    if (m_pressedButton != nullptr && m_messagesShown != shown) {
        // The mouse press that moved the focus to a button made the field's rule show a message,
        // and the message box took the release: the press alone completes the click, as its access
        // key would, and the button is left up.
        HWND button = m_pressedButton;
        m_pressedButton = nullptr;
        SendMessageW(button, BM_SETSTATE, FALSE, 0);
        if (const auto control = controlOf(button)) {
            buttonClicked(*control);
        }
    }
}

// The wheel over a combo box with the focus turns it as the arrow keys do, a notch a press of
// Up (turned away from the user) or Down; over one without the focus it does nothing.
void FrmRivlo::wheelTurned(Control control, int delta)
{
    HWND combo = windowOf(control);
    const HWND focus = GetFocus();
    if (focus == nullptr || (focus != combo && GetParent(focus) != combo)) {
        m_wheelRest = 0;
        return;
    }
    m_wheelRest += delta;
    while (m_wheelRest >= WHEEL_DELTA || m_wheelRest <= -WHEEL_DELTA) {
        const bool down = m_wheelRest < 0;
        m_wheelRest += down ? WHEEL_DELTA : -WHEEL_DELTA;
        arrowPressed(combo, control, down);
    }
}

bool FrmRivlo::preTranslate(const MSG& message)
{
    if (message.hwnd != m_window && !IsChild(m_window, message.hwnd)) {
        return false;
    }
    const bool ctrl = keyDown(VK_CONTROL);
    const bool alt = keyDown(VK_MENU);
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && rosterKeyPressed(message)) {
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && !ctrl && !alt) {
        const auto from = focusedControl();
        const bool forward = !keyDown(VK_SHIFT);
        if (const auto to = form::nextInFocusOrder(from.value_or(Control::cmdApri), forward,
                                                   [this](Control c) { return canTakeFocus(c); })) {
            moveFocusTo(*to, true);
        }
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && !ctrl && !alt) {
        const auto focused = focusedControl();
        if (!focused) {
            return false;
        }
        HWND window = windowOf(*focused);
        if (form::layoutOf(*focused).kind == ControlKind::ComboBox &&
            SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0) != FALSE) {
            // Enter closes the open list with its choice.
            return false;
        }
        return form::enterPressed(*this, *focused);
    }
    if (message.message == WM_SYSKEYDOWN && alt && !ctrl &&
        ((message.wParam >= 'A' && message.wParam <= 'Z') || (message.wParam >= '0' && message.wParam <= '9'))) {
        // Seen by the system too, so the release of Alt does not open the window's menu.
        DefWindowProcW(message.hwnd, message.message, message.wParam, message.lParam);
        if (form::accessKeyPressed(*this, static_cast<char32_t>(message.wParam))) {
            m_accessKeyUsed = true;
            return true;
        }
        return false;
    }
    if ((message.message == WM_SYSKEYUP || message.message == WM_KEYUP) && message.wParam == VK_MENU &&
        m_accessKeyUsed) {
        m_accessKeyUsed = false;
        return true;
    }
    return false;
}

// The roster's keys (copy, paste, undo, redo, moves) where the window's rules give them: the list
// and the buttons. In a text or combo box they keep their own editing. true when the key is used up.
bool FrmRivlo::rosterKeyPressed(const MSG& message)
{
    const auto key = formKey(message.wParam);
    const auto focused = focusedControl();
    if (!key || !focused || keyDown(VK_LWIN) || keyDown(VK_RWIN)) {
        return false;
    }
    const form::Modifiers modifiers{keyDown(VK_CONTROL), keyDown(VK_SHIFT), keyDown(VK_MENU)};
    form::BoxEdits edits;
    if (form::layoutOf(*focused).kind == ControlKind::TextBox) {
        // A text box undoes its last edit (and an undo again); it has no redo.
        edits = {SendMessageW(windowOf(*focused), EM_CANUNDO, 0, 0) != FALSE, false};
    }
    const auto action = form::rosterKeyOf(*focused, *key, modifiers, edits);
    if (!action) {
        return false;
    }
    if (modifiers.alt) {
        // The release of Alt opens no menu.
        m_accessKeyUsed = true;
    }
    if (form::rosterKeyPressed(m_model, *this, *action)) {
        render();
    }
    return true;
}

// What form::pastedText keeps of the clipboard's text goes in where the box's selection is, as an
// edit the box can undo; nothing when nothing is kept. A huge text is read in pieces, and no further
// than the box has room.
void FrmRivlo::pasteInto(HWND box, Control control)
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
            const std::string kept = form::pastedText(control, toUtf8(piece), length + keptCharacters, selected);
            text += kept;
            keptCharacters += core::characterCount(kept);
            at += piece.size();
        }
    }
    if (!text.empty()) {
        const std::wstring units = toWide(text);
        SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(units.c_str()));
    }
}

// Files dropped on the window: one team file opens as Open does with it chosen; anything else
// is left alone.
void FrmRivlo::filesDropped(HDROP drop)
{
    const std::vector<std::filesystem::path> files = droppedFiles(drop);
    DragFinish(drop);
    if (!form::dropAccepted(files)) {
        return;
    }
    // The window comes to the front, so the messages of the opening are seen over it.
    SetForegroundWindow(m_window);
    if (form::filesDropped(m_model, *this, files)) {
        render();
    }
}

void FrmRivlo::moveFocusTo(Control control, bool selectAll)
{
    HWND window = windowOf(control);
    SetFocus(window);
    if (selectAll) {
        // As a move by Tab does in the system's dialogs: what is typed next replaces the text.
        const ControlKind kind = form::layoutOf(control).kind;
        if (kind == ControlKind::TextBox) {
            SendMessageW(window, EM_SETSEL, 0, -1);
        } else if (kind == ControlKind::ComboBox) {
            SendMessageW(window, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        }
    }
    flushFocusLost();
}

bool FrmRivlo::canTakeFocus(Control control) const
{
    HWND window = windowOf(control);
    return IsWindowVisible(window) != FALSE && IsWindowEnabled(window) != FALSE;
}

void FrmRivlo::moveFocus(Control control)
{
    moveFocusTo(control, true);
}

void FrmRivlo::moveFocusOn()
{
    const auto from = focusedControl();
    if (const auto to = form::nextInFocusOrder(from.value_or(Control::cmdApri), true,
                                               [this](Control c) { return canTakeFocus(c); })) {
        moveFocusTo(*to, true);
    }
}

void FrmRivlo::showMessage(std::string_view text, editing::MessageIcon icon)
{
    render();
    const std::wstring body = toWide(text);
    const std::wstring title = toWide(editing::kMessageTitle);
    UINT type = MB_OK;
    switch (icon) {
    case editing::MessageIcon::None:
        break;
    case editing::MessageIcon::Information:
        type |= MB_ICONINFORMATION;
        break;
    case editing::MessageIcon::Warning:
        type |= MB_ICONWARNING;
        break;
    }
    ++m_messagesShown;
    MessageBoxW(m_window, body.c_str(), title.c_str(), type);
}

void FrmRivlo::setFocus(Control control)
{
    // Only whether controls can take the focus: the texts and pictures follow at the end.
    renderStates();
    SetFocus(windowOf(control));
}

std::optional<std::filesystem::path> FrmRivlo::chooseFileToOpen(const std::filesystem::path& folder,
                                                                std::string_view filter)
{
    render();
    // "*.DAT\0*.DAT\0\0": the filter shown and the filter applied.
    std::wstring filters = toWide(filter);
    filters.push_back(L'\0');
    filters += toWide(filter);
    filters.push_back(L'\0');
    filters.push_back(L'\0');
    const std::wstring start = folder.wstring();
    std::wstring chosen(32768, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_window;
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

std::optional<std::string> FrmRivlo::clipboardText(std::size_t limit)
{
    const ClipboardText clipboard(m_window);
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

void FrmRivlo::setClipboardText(std::string_view text)
{
    const std::wstring units = toWide(text);
    if (OpenClipboard(m_window) == FALSE) {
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

std::optional<Control> FrmRivlo::controlOf(HWND window) const
{
    const ControlLayout* row = rowOf(window);
    if (row == nullptr) {
        return std::nullopt;
    }
    return row->control;
}

const ControlLayout* FrmRivlo::rowOf(HWND window) const
{
    const auto it = m_rows.find(window);
    return it == m_rows.end() ? nullptr : it->second;
}

std::optional<Control> FrmRivlo::focusedControl() const
{
    return controlOf(GetFocus());
}

bool FrmRivlo::shownInModel(const ControlLayout& row) const
{
    if (!row.everShown) {
        return false;
    }
    if (row.name == "fraValori" && !m_model.fraValoriVisible) {
        return false;
    }
    for (const auto& value : editing::teamValueRows()) {
        if (row.name == value.label && !m_model.percentLabelsVisible) {
            return false;
        }
    }
    if (!row.parent.empty()) {
        return shownInModel(*form::layoutOf(row.parent));
    }
    return true;
}

void FrmRivlo::renderStates()
{
    EnableWindow(windowOf(Control::listDat), m_model.listDatEnabled ? TRUE : FALSE);
    EnableWindow(windowOf(Control::cmdNext), m_model.cmdNextEnabled ? TRUE : FALSE);
    EnableWindow(windowOf(Control::cmdUpDate), m_model.cmdUpDateEnabled ? TRUE : FALSE);
    EnableWindow(windowOf(Control::cmdValori), m_model.cmdValoriEnabled ? TRUE : FALSE);
    EnableWindow(windowOf(Control::cmdSave), m_model.cmdSaveEnabled ? TRUE : FALSE);
    for (const Built& built : m_built) {
        const bool shown = shownInModel(*built.row);
        if (((GetWindowLongW(built.window, GWL_STYLE) & WS_VISIBLE) != 0) != shown) {
            ShowWindow(built.window, shown ? SW_SHOWNA : SW_HIDE);
        }
    }
}

void FrmRivlo::showCombo(HWND combo, const ControlLayout& row, const std::string& text)
{
    const auto index = std::ranges::find(row.items, std::string_view(text)) - row.items.begin();
    const LRESULT wanted = index < static_cast<std::ptrdiff_t>(row.items.size()) ? index : -1;
    if (SendMessageW(combo, CB_GETCURSEL, 0, 0) != wanted) {
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
    }
    if (windowText(combo) != text) {
        SetWindowTextW(combo, toWide(text).c_str());
    }
}

void FrmRivlo::render()
{
    const bool wasRendering = m_rendering;
    m_rendering = true;

    for (const Built& built : m_built) {
        const ControlLayout& row = *built.row;
        if (!row.control || !isEntryKind(row.kind)) {
            continue;
        }
        const std::string& text = editing::textOf(m_model, *row.control);
        if (row.kind == ControlKind::ComboBox) {
            showCombo(built.window, row, text);
        } else if (windowText(built.window) != text) {
            SetWindowTextW(built.window, toWide(text).c_str());
        }
    }

    HWND counter = m_byName.at("lblPos");
    if (const std::string digits = editing::counterText(m_model.lblPos); windowText(counter) != digits) {
        const std::wstring text = toWide(digits);
        SetWindowTextW(counter, text.c_str());
        // Two digits at the counter's size are wider than its place: it then widens to the
        // right, towards the free space before the name, to show them whole.
        const int dpi = static_cast<int>(m_dpi);
        const int placeWidth = twipsToPixels(form::layoutOf("lblPos")->place.width, dpi);
        HDC dc = GetDC(counter);
        HGDIOBJ previous = SelectObject(dc, fontFor(form::layoutOf("lblPos")->look.font));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, previous);
        ReleaseDC(counter, dc);
        RECT place{};
        GetWindowRect(counter, &place);
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(counter, nullptr, 0, 0, std::max(placeWidth, static_cast<int>(extent.cx) + kCounterPadding),
                     place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    HWND list = windowOf(Control::listDat);
    if (m_shownLines != m_model.listDat) {
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        std::size_t same = 0;
        const auto shownCount = static_cast<std::size_t>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        while (same < std::min(m_shownLines.size(), m_model.listDat.size()) && same < shownCount &&
               m_shownLines[same] == m_model.listDat[same]) {
            ++same;
        }
        while (static_cast<std::size_t>(SendMessageW(list, LB_GETCOUNT, 0, 0)) > same) {
            SendMessageW(list, LB_DELETESTRING, same, 0);
        }
        for (std::size_t line = same; line < m_model.listDat.size(); ++line) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(m_model.listDat[line]).c_str()));
        }
        m_shownLines = m_model.listDat;
        m_shownSelection.reset();
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }
    const auto selected = editing::selectedIndex(m_model);
    const int selection = selected ? static_cast<int>(*selected) : -1;
    if (SendMessageW(list, LB_GETCURSEL, 0, 0) != selection) {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    }

    renderStates();

    std::size_t i = 0;
    for (const auto& row : editing::teamValueRows()) {
        HWND bar = m_byName.at(row.bar);
        const int value = std::clamp(static_cast<int>(std::lround(m_model.*(row.barValue) * 100)),
                                     core::kTeamValueBarMinimum * 100, core::kTeamValueBarMaximum * 100);
        if (SendMessageW(bar, PBM_GETPOS, 0, 0) != value) {
            SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(value), 0);
        }
        HWND label = m_byName.at(row.label);
        const std::string& text = m_model.*(row.labelText);
        if (windowText(label) != text) {
            SetWindowTextW(label, toWide(text).c_str());
        }
        ++i;
    }

    for (std::size_t box = 0; box < kImageBoxes.size(); ++box) {
        const std::string& name = m_model.pictures.*(kPictureOf.at(box));
        if (m_shownPictures.at(box) != name) {
            m_shownPictures.at(box) = name;
            InvalidateRect(m_images.at(box), nullptr, FALSE);
        }
    }
    m_rendering = wasRendering;
}

} // namespace

std::filesystem::path programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::filesystem::current_path();
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).parent_path();
}

int runFrmRivlo(HINSTANCE instance, const std::filesystem::path& teamFolder,
                const std::optional<std::filesystem::path>& fileToOpen, int show)
{
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    FrmRivlo window(instance, teamFolder, fileToOpen);
    if (!window.create(show)) {
        return 1;
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.preTranslate(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace rivlo::ui::win32
