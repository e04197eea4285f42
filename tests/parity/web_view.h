#pragma once

// The parity table's browser view: the page in headless Chromium, driven by tests/web/driver.py
// over a pipe (one JSON request a line, one JSON answer a line). Events reach the page as a user
// makes them (WebDriver keys, clicks at a control's centre, the wheel, a dropped file, the file
// picker answered with a path); messages are read from the page's dialog and closed with Enter;
// saved files are the browser's downloads, moved into the team folder. One browser serves every
// view of a test program; each view has a fresh page.

#include "parity_view.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <memory>

class QProcess;

namespace rivlo::parity {

// The driver program and its browser, started on the first request and stopped at exit.
class BrowserDriver
{
public:
    // The one driver of this program.
    static BrowserDriver& shared();

    BrowserDriver();
    ~BrowserDriver();
    BrowserDriver(const BrowserDriver&) = delete;
    BrowserDriver& operator=(const BrowserDriver&) = delete;

    // Sends `request` ({"do": ..., ...}) and returns the answer's value; throws on a failure.
    QJsonValue request(const QJsonObject& request);

private:
    void startProcess();

    std::unique_ptr<QProcess> m_process;
};

class WebView final : public ParityView
{
public:
    WebView();

    std::string_view name() const override { return "web"; }
    void start(const std::filesystem::path& teamFolder, const std::optional<std::filesystem::path>& file) override;
    void send(const Step& event) override;
    void prepareFile(const std::optional<std::filesystem::path>& file) override;
    void prepareClipboard(const std::string& text) override;
    ShownControl shown(std::string_view control) const override;
    ReadControl read(std::string_view control) const override;
    ShownList droppedList(std::string_view control) const override;
    const ui::form::TextMeasure& measure() const override { return m_measure; }
    std::string focused() const override;
    std::vector<ShownMessage> messages() const override;
    bool ended() const override;
    // The page's messages name a file by its own name, the name its download or its picked folder
    // gives it.
    std::string shownFile(const std::filesystem::path& file) const override;

    // The page's own requests, for the page's tests: a start in a window of a given size (CSS
    // pixels), the messages as the driver saw them (with "modal": shown as a modal dialog), a
    // script's value, a reload, a screenshot.
    void start(const std::filesystem::path& teamFolder, int width, int height);
    QJsonArray messageBoxes() const;
    QJsonValue script(const QString& source, const QJsonArray& args) const;
    void reload();
    void screenshot(const std::filesystem::path& png) const;
    // Key presses ({"key", "shift", ...} each) sent in turn, with nothing they open answered: a
    // message they show stays open.
    void keysAlone(const QJsonArray& keys);

private:
    // The page's fonts and controls, measured by the driver in the page.
    class PageFonts final : public ui::form::TextMeasure
    {
    public:
        explicit PageFonts(BrowserDriver& driver) : m_driver(driver) {}
        int widthInTwips(std::string_view text, const ui::form::Font& font) const override;
        ui::form::ControlChrome chrome() const override;

    private:
        BrowserDriver& m_driver;
    };

    BrowserDriver& m_driver;
    PageFonts m_measure{m_driver};
};

} // namespace rivlo::parity
