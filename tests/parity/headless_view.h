#pragma once

// The parity table's headless view: the controller itself, with plain values for controls. It
// applies every Scene as a view must (only the rows changedSince() names) and answers the dialogs
// as prepared.

#include "parity_view.h"
#include "rivlo/ui/form/controller.h"
#include "rivlo/ui/form/effect_pump.h"

#include <array>
#include <memory>

namespace rivlo::parity {

class HeadlessView final : public ParityView, private ui::form::EffectSurface
{
public:
    std::string_view name() const override { return "headless"; }
    void start(const std::filesystem::path& teamFolder, const std::optional<std::filesystem::path>& file) override;
    void send(const Step& event) override;
    void prepareFile(const std::optional<std::filesystem::path>& file) override { m_nextFile = file; }
    void prepareClipboard(const std::string& text) override { m_clipboard = text; }
    ShownControl shown(std::string_view control) const override;
    std::string focused() const override;
    std::vector<ShownMessage> messages() const override { return m_messages; }
    bool ended() const override { return m_ended; }
    ReadControl read(std::string_view control) const override;
    ShownList droppedList(std::string_view control) const override;
    const ui::form::TextMeasure& measure() const override { return m_measure; }

    // The outputs of every event, in order, as the view received them.
    const ui::form::Outputs& received() const { return m_received; }

private:
    void apply(ui::form::Outputs outputs);
    // The pump's surface: a scene kept as plain values, the dialogs answered as prepared.
    void showScene(const ui::form::Scene& scene) override;
    void showMessage(const ui::form::ShowMessage& message) override;
    void chooseFile(const ui::form::ChooseFile& request) override;
    void readClipboard(const ui::form::ReadClipboard& request) override;
    void writeClipboard(const std::string& text) override;
    void quit() override;
    void typeInto(editing::Control control, std::string text, std::string_view typed);

    ui::form::FixedWidthMeasure m_measure;
    std::unique_ptr<ui::form::Controller> m_controller;
    std::unique_ptr<ui::form::EffectPump> m_pump;
    std::filesystem::path m_folder;
    ui::form::Scene m_shown;
    std::vector<ShownMessage> m_messages;
    std::optional<std::filesystem::path> m_nextFile;
    std::string m_clipboard;
    bool m_ended = false;
    // Whether a box holds edits of the user's own since the program last set its text (its undo).
    std::array<bool, editing::kControlCount> m_edited{};
    ui::form::Outputs m_received;
};

} // namespace rivlo::parity
