#pragma once

// frmRivlo, the program's one window, drawn with Qt: a humble view over form::Controller. It builds
// every control from the window's description (ui/form), turns what Qt delivers (keys, characters,
// focus changes, presses, choices, the wheel, drops, the close box) into the controller's events,
// and applies what comes back in order: scenes drawn into the widgets, and the effects (messages
// and the file dialog through Dialogs, the clipboard, the end of the program). What only Qt knows
// stays here: which key press is which key or types which character, why the focus moved, which
// combo-box events are a choice, a box's own undo, the clipboard, and which files a drop carries.

#include "rivlo/editing/model.h"
#include "rivlo/ui/form/controller.h"
#include "rivlo/ui/form/effect_pump.h"

#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QListWidget;

namespace rivlo::ui {

class Dialogs;

// How wide a text is drawn in a font of the window, in the twips the widgets are placed in.
class QtTextMeasure final : public form::TextMeasure
{
public:
    int widthInTwips(std::string_view text, const form::Font& font) const override;
    form::ControlChrome chrome() const override { return m_chrome; }
    // What the window's boxes and lists keep for themselves, measured on them.
    void setChrome(const form::ControlChrome& chrome) { m_chrome = chrome; }

private:
    form::ControlChrome m_chrome;
};

class FrmRivlo final : public QWidget, private form::EffectSurface
{
    Q_OBJECT

public:
    // `dialogs` shows the messages and the file-open dialog and must outlive the window;
    // `programFolder` is where team files are saved and where the file-open dialog starts.
    FrmRivlo(Dialogs& dialogs, std::filesystem::path programFolder, QWidget* parent = nullptr);
    ~FrmRivlo() override;

    FrmRivlo(const FrmRivlo&) = delete;
    FrmRivlo& operator=(const FrmRivlo&) = delete;

    // Opens `file` exactly as Open does when that file is chosen in its dialog: the same checks
    // and messages. For a file named on the command line.
    void openFile(const std::filesystem::path& file);

    // The working data behind the controls.
    const editing::WindowModel& model() const { return m_controller.model(); }
    // What the window's look is worked out over: its fonts, boxes and lists.
    const form::TextMeasure& textMeasure() const { return m_measure; }

    // The widget of a row of form::windowLayout(), by the row's index.
    QWidget* widgetOfRow(std::size_t row) const { return m_rows.at(row); }

    // The name of the picture an image box shows, as its property of this name ("" for none).
    static constexpr const char* kPictureProperty = "picture";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A team file dropped on the window opens as Open does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectControls();

    // Applies the controller's outputs in order, answering each waiting effect (m_pump).
    void apply(form::Outputs outputs);
    // The pump's surface: scenes drawn into the widgets, messages and the file dialog through
    // Dialogs, the clipboard, the end of the program.
    void showScene(const form::Scene& scene) override;
    void showMessage(const form::ShowMessage& message) override;
    void chooseFile(const form::ChooseFile& request) override;
    void readClipboard(const form::ReadClipboard& request) override;
    void writeClipboard(const std::string& text) override;
    void quit() override;
    void showRow(std::size_t row, const form::ControlScene& now, const form::ControlScene* before);
    void showLines(const form::ControlScene& now);
    void showFont(QLineEdit* box, const form::Font& font);
    form::ControlChrome measureChrome() const;

    bool filterKey(editing::Control control, QKeyEvent* event);
    bool filterPaste(editing::Control control, QEvent* event);
    void pasteInto(editing::Control control, QLineEdit* box, const QString& text);
    bool takeDrop(QDropEvent* event);
    void lineChosen(int row);

    QWidget* widgetOf(editing::Control control) const;
    std::optional<editing::Control> controlOf(const QObject* widget) const;

    Dialogs& m_dialogs;
    QtTextMeasure m_measure;
    form::Controller m_controller;
    form::EffectPump m_pump{m_controller, *this};

    std::vector<QWidget*> m_rows; // one per row of form::windowLayout()
    std::array<QWidget*, editing::kControlCount> m_controls{};
    QListWidget* m_listDat = nullptr;
    form::Scene m_shown; // what the widgets show

    // Set while a scene is drawn: what the widgets report then is the view's own doing.
    bool m_applying = false;
    // Whether the current mouse press on the roster list already chose a new line.
    bool m_rowChangedByPress = false;
    bool m_ended = false;
};

} // namespace rivlo::ui
