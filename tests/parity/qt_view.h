#pragma once

// The parity table's Qt view: the real window, offscreen. Events go in as a user makes them (key
// clicks, mouse presses on a control's centre, the wheel, a drag of a file), the dialogs are a fake
// that closes every message with OK and answers the file dialog as prepared, and what the window
// shows is read back from its widgets.

#include "parity_view.h"
#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/frm_rivlo.h"

#include <deque>
#include <memory>

class QWidget;

namespace rivlo::parity {

class QtView final : public ParityView
{
public:
    QtView();
    ~QtView() override;
    QtView(const QtView&) = delete;
    QtView& operator=(const QtView&) = delete;

    std::string_view name() const override { return "qt"; }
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
    const ui::form::TextMeasure& measure() const override;

private:
    class Dialogs;

    QWidget* widget(std::string_view control) const;
    void typeText(const std::string& text) const;

    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<ui::FrmRivlo> m_window;
    std::filesystem::path m_folder;
};

} // namespace rivlo::parity
