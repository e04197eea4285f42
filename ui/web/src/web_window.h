#pragma once

// The window's controller as the page's JavaScript sees it: every call takes plain values (or a
// small object or array) and gives back JavaScript values the page uses as they are (see
// page_value.h). Names cross as the layout spells them ("txtName", "cmdSave"); a name the layout
// does not hold, or a control the event cannot reach, is an event the window ignores: no outputs.
//
// Outputs come as {usedUp: bool, outputs: [...]}; a scene lists only the rows that changed since
// the scene before it (every row the first time), with the focus always. They are what the window's
// effect pump asks of the page, in order, up to a call that waits: the page answers that one later
// (messageClosed(), fileChosen(), clipboardRead()), and the answer brings what follows. A
// ReadClipboard's limit, for the page, is how many UTF-16 units of the clipboard's text the window
// reads at the most: the page need hand over no more.

#include "page_value.h"
#include "rivlo/ui/form/controller.h"
#include "rivlo/ui/form/effect_pump.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rivlo::ui::web {

// Measures through the page's own fonts when the page has installed Module.measureTextTwips, and
// as form::FixedWidthMeasure does otherwise (or when that function fails); the page's boxes and
// lists through Module.controlChrome, or form::ControlChrome's defaults.
class PageMeasure final : public form::TextMeasure
{
public:
    int widthInTwips(std::string_view text, const form::Font& font) const override;
    form::ControlChrome chrome() const override;

private:
    form::FixedWidthMeasure m_fixed;
    mutable std::optional<form::ControlChrome> m_chrome;
};

class WebWindow
{
public:
    explicit WebWindow(std::string teamFolder);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // The control table, the window's size and caption and the focus order.
    static PageValue layout();

    PageValue start(const std::string& file);
    PageValue openNamed(const std::string& path);
    // `boxEdits`: {canUndo, canRedo} of the box the key is pressed in, each false unless true.
    PageValue key(const std::string& keyName, int modifiers, const PageValue& boxEdits);
    PageValue accessKey(const std::string& letter);
    PageValue textEdited(const std::string& control, const std::string& text);
    PageValue focusGained(const std::string& control, const std::string& cause);
    PageValue click(const std::string& button);
    PageValue lineClicked(int row);
    PageValue itemChosen(const std::string& control, int index);
    PageValue wheel(const std::string& over, int delta);
    PageValue messageClosed();
    PageValue fileChosen(const std::string& path);
    PageValue clipboardRead(const form::Utf16Text& text);
    // A message of the page's own: shown in turn with the window's, one at a time.
    PageValue showOwnMessage(const std::string& text, const std::string& icon);
    // `paths`: an array of the dropped files' paths.
    PageValue filesDropped(const PageValue& paths);
    PageValue closeRequested();

    bool takePress(const std::string& button);
    static bool characterPasses(const std::string& control, int codepoint);
    static bool textPasses(const std::string& control, const std::string& text);
    static std::string pastedText(const std::string& control, const std::string& pasted, int length, int selected);
    // What a paste into a box brings in: form::pastedIntoBox.
    static std::string pastedIntoBox(const std::string& control, const form::Utf16Text& pasted, int length,
                                     int selected);
    static bool dropAccepted(const PageValue& paths);
    static bool dropOpens(const PageValue& paths);
    std::string focus() const;
    bool waiting() const;

    // The team files the calls since the last writtenFiles() saved into the team folder, oldest
    // first, as [{name: "Tigri.DAT"}]; then forgotten.
    PageValue writtenFiles();

private:
    // What a team file in the folder is, to tell a file a call wrote from one it found.
    struct FileMark
    {
        unsigned long long inode = 0;
        long long modified = 0;
        unsigned long long size = 0;
        bool operator==(const FileMark&) const = default;
    };
    using Marks = std::map<std::string, FileMark>;

    Marks markTeamFiles() const;
    // Runs one event: the folder is looked at before and after it, so a file the page put there
    // between calls is not taken for a save.
    template <class Event> PageValue run(Event&& event);
    PageValue answer(bool usedUp, const form::Outputs& outputs);

    std::filesystem::path m_teamFolder;
    PageMeasure m_measure;
    std::unique_ptr<form::Controller> m_controller;
    // What the pump asks of the page, collected for the answer of the call that made it ask.
    class PageSurface;
    std::unique_ptr<PageSurface> m_surface;
    std::unique_ptr<form::EffectPump> m_pump;
    std::optional<form::Scene> m_lastScene;
    std::vector<std::string> m_written;
};

} // namespace rivlo::ui::web
