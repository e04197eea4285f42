#pragma once

// frmRivlo, the program's one window, drawn with Qt: a humble view over editing::WindowModel. It
// builds every control from the window's description (ui/form), passes the user's edits into the
// model, reports each raw event (a button pressed, a roster line selected, an item chosen, the
// focus moved, a key typed) through the form's bindings, and then shows the whole model again.
// What only Qt knows stays here: which key press is Enter or types which character, when a field
// has really lost the focus, which combo-box events are a choice, the clipboard, and which files a
// drop carries.

#include "rivlo/editing/model.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace rivlo::editing {
class WindowPort;
}

namespace rivlo::ui {

class ChoiceBox;
class Dialogs;

class FrmRivlo final : public QWidget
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
    const editing::WindowModel& model() const { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A team file dropped on the window opens as Open does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Port;

    void buildControls();
    void setFocusChain();
    void connectControls();
    void installAccessKeys();

    void render();
    // Only the enabled and shown states.
    void renderStates();

    void onFocusChanged(QWidget* old, QWidget* now);
    void onRowSelected(int row);
    bool filterKey(editing::Control control, class QKeyEvent* event);
    bool filterPaste(editing::Control control, QEvent* event);
    void pasteInto(editing::Control control, QLineEdit* box, const QString& text);
    bool takeDrop(QDropEvent* event);

    QWidget* widgetOf(editing::Control control) const;
    std::optional<editing::Control> controlOf(const QWidget* widget) const;

    Dialogs& m_dialogs;
    std::filesystem::path m_programFolder;
    editing::WindowModel m_model;
    std::unique_ptr<Port> m_port;

    std::array<QWidget*, editing::kControlCount> m_controls{};
    std::vector<std::pair<editing::Control, QLineEdit*>> m_textBoxes;
    std::vector<std::pair<editing::Control, ChoiceBox*>> m_comboBoxes;
    QListWidget* m_listDat = nullptr;
    QLabel* m_lblPos = nullptr;
    QWidget* m_fraValori = nullptr;
    std::array<QLabel*, 5> m_images{};
    std::array<std::string, 5> m_shownPictures;
    std::array<QProgressBar*, 5> m_bars{};
    std::array<QLabel*, 5> m_percentLabels{};

    bool m_rendering = false;
    // Whether the current mouse press on the roster list already selected a new line.
    bool m_rowChangedByPress = false;
    // Messages shown so far, and why the focus last came to a control.
    std::size_t m_messagesShown = 0;
    Qt::FocusReason m_focusInReason = Qt::OtherFocusReason;
    // A button whose mouse press moved the focus out of a field that then showed a message:
    // the message box takes the release of that press, so the press alone completes the click.
    QPointer<QPushButton> m_clickTakenByMessage;
};

} // namespace rivlo::ui
