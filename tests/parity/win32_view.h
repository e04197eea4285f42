#pragma once

// The parity table's Windows view: the real window in this process, under Wine on a display of its
// own. Events go in as native messages through the window's message loop (keys and characters to
// the focused control, mouse presses at a control's centre, the wheel, a drop of a file built in
// memory), the dialogs are a fake that closes every message with OK and answers the file dialog as
// prepared, and what the window shows is read back from its controls.

#include "parity_view.h"
#include "rivlo/ui/win32/frm_rivlo.h"

#include <memory>

namespace rivlo::parity {

class Win32View final : public ParityView
{
public:
    Win32View();
    ~Win32View() override;
    Win32View(const Win32View&) = delete;
    Win32View& operator=(const Win32View&) = delete;

    std::string_view name() const override { return "win32"; }
    void start(const std::filesystem::path& teamFolder, const std::optional<std::filesystem::path>& file) override;
    void send(const Step& event) override;
    void prepareFile(const std::optional<std::filesystem::path>& file) override;
    void prepareClipboard(const std::string& text) override;
    ShownControl shown(std::string_view control) const override;
    std::string focused() const override;
    std::vector<ShownMessage> messages() const override;
    bool ended() const override;
    ReadControl read(std::string_view control) const override;
    ShownList droppedList(std::string_view control) const override;
    const ui::form::TextMeasure& measure() const override { return m_window->textMeasure(); }

private:
    class Dialogs;

    HWND control(std::string_view name) const;
    // Delivers what is waiting in the queue, as the program's message loop does.
    void pump() const;
    void key(UINT virtualKey, const ui::form::Modifiers& modifiers) const;
    void type(const std::string& text) const;
    void click(HWND target, POINT at, bool releaseAfterMessage) const;

    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<ui::win32::Window> m_window;
    std::filesystem::path m_folder;
};

} // namespace rivlo::parity
