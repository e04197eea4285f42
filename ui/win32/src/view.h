#pragma once

// frmRivlo's Windows view, shared by the files that make it, each one job:
//  - window.cpp: the window class, its message dispatch and the message loop;
//  - controls.cpp: the native controls built and placed from the window's layout;
//  - look.cpp: fonts, brushes and colours, and how a box fits its text;
//  - input.cpp: native keys, characters, mouse, wheel, focus and drops into the controller's events;
//  - paint.cpp: a scene drawn into the controls;
//  - system.cpp: the effects (message boxes, the file dialog, the clipboard) as the effect pump's
//    surface, and a paste into a box that filters typing.
// The controller decides everything; these only translate.

#include "rivlo/editing/model.h"
#include "rivlo/ui/form/controller.h"
#include "rivlo/ui/form/effect_pump.h"
#include "rivlo/ui/form/layout.h"
#include "rivlo/ui/win32/frm_rivlo.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <windows.h>
// After windows.h:
#include <commctrl.h>
#include <shellapi.h>

namespace rivlo::ui::win32 {

// Posted when the native focus moved to a control: it is reported once the move is complete.
inline constexpr UINT kReportFocusMessage = WM_APP + 1;
// Posted when a click landed on the roster line already selected.
inline constexpr UINT kLineClickedAgainMessage = WM_APP + 2;

// A roster of more lines than this (far more than a team file has) is shown by the list that only
// counts its lines.
inline constexpr std::size_t kWholeRosterLines = 1000;

// A GDI object (font, brush, bitmap) deleted with its owner.
struct GdiDeleter
{
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
template <class Handle> using Gdi = std::unique_ptr<std::remove_pointer_t<Handle>, GdiDeleter>;

// The window's fonts at its DPI, and its brushes and colours.
class Look
{
public:
    UINT dpi() const { return m_dpi; }
    // A new DPI: the fonts made so far are handed back, for the controls to let go of them first.
    [[nodiscard]] std::vector<Gdi<HFONT>> setDpi(UINT dpi);

    // The font at its size at the window's DPI, or at `pixels`.
    HFONT font(const form::Font& font);
    HFONT font(const form::Font& font, int pixels);
    int pixelsOf(const form::Font& font) const;

    HBRUSH brush(COLORREF colour);
    static COLORREF background(const form::ControlLayout& row);
    static COLORREF textColour(const form::ControlLayout& row);

private:
    struct MadeFont
    {
        form::Font look;
        int pixels = 0;
        Gdi<HFONT> handle;
    };

    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    std::vector<MadeFont> m_fonts;
    std::map<COLORREF, Gdi<HBRUSH>> m_brushes;
};

// How wide a text is in a font of the window, drawn at the window's DPI, in twips.
class Measure final : public form::TextMeasure
{
public:
    explicit Measure(Look& look) : m_look(look) {}
    int widthInTwips(std::string_view text, const form::Font& font) const override;
    form::ControlChrome chrome() const override { return m_chrome; }
    // What the window's boxes and lists keep for themselves, measured on them.
    void setChrome(const form::ControlChrome& chrome) { m_chrome = chrome; }

private:
    Look& m_look;
    form::ControlChrome m_chrome;
};

class FrmRivlo final : private form::EffectSurface
{
public:
    FrmRivlo(HINSTANCE instance, std::filesystem::path teamFolder, Dialogs& dialogs);
    ~FrmRivlo();
    FrmRivlo(const FrmRivlo&) = delete;
    FrmRivlo& operator=(const FrmRivlo&) = delete;

    bool create(int show, std::optional<std::filesystem::path> fileToOpen);
    HWND handle() const { return m_window; }
    const form::TextMeasure& textMeasure() const { return m_measure; }
    // A key message before it is dispatched: true when the controller used it up.
    bool preTranslate(const MSG& message);
    // What assistive technology reads of the control a window belongs to; nullopt once it is gone.
    static std::optional<form::Accessible> readOf(HWND window);

private:
    // window.cpp
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void listenTo(HWND control);
    // A control's message, to the window procedure controlProc took the place of.
    LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // controls.cpp
    // Each control made at its place; placed again when the DPI changes.
    void buildControls();
    void placeControls();
    RECT pixelsOf(std::size_t row, const form::Twips& place) const;
    RECT placeOf(std::size_t row) const;
    HWND windowOf(editing::Control control) const { return m_controls.at(static_cast<std::size_t>(control)); }
    // The layout row a window belongs to: a control, or a combo box's edit box or list.
    std::optional<std::size_t> rowOf(HWND window) const;
    std::optional<editing::Control> controlOf(HWND window) const;
    bool isComboBox(HWND window) const;

    // look.cpp
    void applyFonts();
    void fitLines(std::size_t row);
    void fitLines(HWND list, const RECT& place);
    void paintFrame(HWND frame);
    form::ControlChrome measureChrome() const;
    void showFont(HWND box, const form::Font& font);
    void centreComboText(HWND combo);
    void paintComboField(HWND combo, const form::ControlLayout& row);
    LRESULT controlColours(HDC dc, HWND control);
    std::optional<LRESULT> lookMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // input.cpp
    bool keyPressed(const MSG& message);
    std::optional<LRESULT> inputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void command(HWND from, WORD code);
    void focusArrived(HWND window);
    void reportFocus();
    void filesDropped(HDROP drop);

    // paint.cpp
    void showScene(const form::Scene& scene) override;
    void showRow(std::size_t row, const form::ControlScene& now, const form::ControlScene* before);
    void showChoice(HWND combo, const form::ControlScene& now);
    HWND showLines(HWND list, const form::ControlScene& now);
    HWND useRoster(HWND from, HWND to);
    void showVisibility();
    void drawImage(const DRAWITEMSTRUCT& item);
    void drawRosterLine(const DRAWITEMSTRUCT& item);

    // accessible.cpp
    void makeReadable(HWND window);
    void forgetReadable();
    static LRESULT CALLBACK readableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR view);
    void announceReading(std::size_t row, const form::Accessible& now, const form::Accessible* before);

    // system.cpp
    // Applies the controller's outputs in order, answering each waiting effect (m_pump).
    void apply(form::Outputs outputs);
    // The pump's surface but for showScene: message boxes and the file dialog through Dialogs, the
    // clipboard, the end of the program.
    void showMessage(const form::ShowMessage& message) override;
    void chooseFile(const form::ChooseFile& request) override;
    void readClipboard(const form::ReadClipboard& request) override;
    void writeClipboard(const std::string& text) override;
    void quit() override;
    void pasteInto(HWND box, editing::Control control);

    HINSTANCE m_instance;
    Dialogs& m_dialogs;
    std::optional<std::filesystem::path> m_fileToOpen;
    Look m_look;
    Measure m_measure{m_look};
    form::Controller m_controller;
    form::EffectPump m_pump{m_controller, *this};
    HWND m_window = nullptr;

    std::vector<HWND> m_rowWindows;               // one per row of form::windowLayout()
    std::unordered_map<HWND, std::size_t> m_rows; // combo boxes' edit boxes and lists included
    std::array<HWND, editing::kControlCount> m_controls{};
    // The roster list, and its twin that holds no lines of its own and draws them from the scene:
    // shown in its place for a roster longer than any team file (a list box of the system takes
    // ever longer to add each of a million lines). One of them is the row's window.
    HWND m_rosterList = nullptr;
    HWND m_longRosterList = nullptr;
    std::unordered_map<HWND, HWND> m_comboEdits;
    // The windows that answer a screen reader (accessible.cpp).
    std::vector<HWND> m_readable;
    // The font each text box shows its text in: its own, or a smaller one its text fits in.
    std::unordered_map<HWND, HFONT> m_boxFonts;
    std::map<std::string, Gdi<HBITMAP>, std::less<>> m_pictures;
    // The window procedure of each control listened to, which controlProc passes its messages on to.
    std::unordered_map<HWND, WNDPROC> m_controlProcs;
    // Set while the controls are placed and given their fonts, which centres each combo box's text
    // once at its end.
    bool m_placing = false;

    form::Scene m_shown; // what the controls show
    // Set while outputs are applied: what the controls report then is the view's own doing.
    bool m_applying = false;
    bool m_ended = false;
    // A native focus move not reported yet, and why it moved.
    std::optional<form::FocusCause> m_focusToReport;
    // Set while a mouse press is delivered: a focus move then is the press's.
    bool m_mousePress = false;
    // An access key was used since Alt went down: its release opens no menu.
    bool m_accessKeyUsed = false;
};

} // namespace rivlo::ui::win32
