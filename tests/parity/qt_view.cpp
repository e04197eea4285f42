/*
 * Drives the real Qt window through a session's steps and reads the result back from its widgets.
 * Events go to widgets in this process through QTest or as hand-built Qt events; keys go to
 * whichever widget has the focus, mouse steps to a control found by its object name. The window is
 * built over a Dialogs object that takes the place of modal boxes: it records messages, which
 * messages() returns, and hands out the file left by prepareFile(). start() must come before any
 * step or reading that touches the window, and an answer must be prepared before the event that
 * asks for it.
 */
#include "qt_view.h"

#include "rivlo/core/path_text.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <stdexcept>

namespace rivlo::parity {

namespace {

using ui::form::Key;

QString qs(std::string_view text)
{
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Shift changes the key code for Tab alone; for the other keys it travels only in the modifiers
// that qtModifiers() builds.
Qt::Key qtKey(Key key, bool shift)
{
    switch (key) {
    case Key::C:
        return Qt::Key_C;
    case Key::V:
        return Qt::Key_V;
    case Key::Y:
        return Qt::Key_Y;
    case Key::Z:
        return Qt::Key_Z;
    case Key::Up:
        return Qt::Key_Up;
    case Key::Down:
        return Qt::Key_Down;
    case Key::A:
        return Qt::Key_A;
    case Key::X:
        return Qt::Key_X;
    case Key::Insert:
        return Qt::Key_Insert;
    case Key::Delete:
        return Qt::Key_Delete;
    case Key::Tab:
        // What Qt delivers for Shift+Tab.
        return shift ? Qt::Key_Backtab : Qt::Key_Tab;
    case Key::Enter:
        return Qt::Key_Return;
    case Key::Escape:
        return Qt::Key_Escape;
    case Key::Left:
        return Qt::Key_Left;
    case Key::Right:
        return Qt::Key_Right;
    case Key::Home:
        return Qt::Key_Home;
    case Key::End:
        return Qt::Key_End;
    case Key::PageUp:
        return Qt::Key_PageUp;
    case Key::PageDown:
        return Qt::Key_PageDown;
    }
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers qtModifiers(const ui::form::Modifiers& modifiers)
{
    Qt::KeyboardModifiers held;
    if (modifiers.ctrl) {
        held |= Qt::ControlModifier;
    }
    if (modifiers.shift) {
        held |= Qt::ShiftModifier;
    }
    if (modifiers.alt) {
        held |= Qt::AltModifier;
    }
    return held;
}

// The edit box to work on, or null when there is none: a widget of another kind, a combo box that
// is not editable, or no widget at all. An editable combo box holds the focus on behalf of its
// edit box, so the focused widget may be the combo box itself.
QLineEdit* editOf(QWidget* widget)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->lineEdit();
    }
    return qobject_cast<QLineEdit*>(widget);
}

// The innermost widget under a control's centre, where the window system sends a press there, and
// the centre in its coordinates.
std::pair<QWidget*, QPoint> underCentre(QWidget* control)
{
    const QPoint middle = control->rect().center();
    // childAt() gives null where no visible child covers the point; the control then takes the
    // press itself.
    QWidget* target = control->childAt(middle);
    if (target == nullptr) {
        return {control, middle};
    }
    return {target, target->mapFrom(control, middle)};
}

} // namespace

// Messages closed with OK at once; the file dialog answers what was prepared, once.
class QtView::Dialogs final : public ui::Dialogs
{
public:
    // Grows for as long as the view lives and is not cleared between steps; send() compares its
    // size before and after a press.
    std::vector<ShownMessage> shown;
    std::optional<std::filesystem::path> nextFile;

    void showMessage(QWidget* /*parent*/, const QString& title, const QString& text, editing::MessageIcon icon) override
    {
        shown.push_back({text.toStdString(), icon, title.toStdString()});
    }

    std::optional<QString> chooseFileToOpen(QWidget* /*parent*/, const QString& /*folder*/,
                                            const QString& /*filter*/) override
    {
        // Taking the answer leaves nullopt behind, so a second dialog without a new prepareFile()
        // counts as cancelled.
        const auto file = std::exchange(nextFile, std::nullopt);
        if (!file) {
            return std::nullopt;
        }
        return qs(core::utf8FromPath(*file));
    }
};

QtView::QtView() : m_dialogs(std::make_unique<Dialogs>()) {}

// Defaulted here, where Dialogs is a complete type, which deleting it through its owner requires.
QtView::~QtView() = default;

void QtView::start(const std::filesystem::path& teamFolder, const std::optional<std::filesystem::path>& file)
{
    m_folder = teamFolder;
    m_window = std::make_unique<ui::FrmRivlo>(*m_dialogs, teamFolder);
    m_window->show();
    // The application has no focus widget until one of its windows is active, and the key steps
    // send to that widget.
    if (!QTest::qWaitForWindowActive(m_window.get())) {
        throw std::runtime_error("the window did not become active");
    }
    if (file) {
        m_window->openFile(*file);
    }
}

// Looks a control up by object name at any depth below the window. An unknown name throws, so
// callers need not check for null.
QWidget* QtView::widget(std::string_view control) const
{
    auto* found = m_window->findChild<QWidget*>(qs(control));
    if (found == nullptr) {
        throw std::invalid_argument("no control named " + std::string(control));
    }
    return found;
}

void QtView::typeText(const std::string& text) const
{
    for (const QChar c : qs(text)) {
        // The focus is asked for again at each character, since handling one keystroke may move
        // it.
        QWidget* focus = QApplication::focusWidget();
        if (c.unicode() < 0x80) {
            QTest::keyClick(focus, static_cast<char>(c.unicode()));
        } else {
            // The char form of keyClick covers ASCII only, so other characters carry their text
            // explicitly. For "é" (U+00E9) the key is its capital's code, 0xC9, and the text stays
            // "é". The loop goes by UTF-16 units, so a character beyond U+FFFF is sent as two
            // events.
            QTest::sendKeyEvent(QTest::Click, focus, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        }
    }
}

void QtView::send(const Step& event)
{
    switch (event.what) {
    case Do::Key:
        QTest::keyClick(QApplication::focusWidget(), qtKey(event.key, event.modifiers.shift),
                        qtModifiers(event.modifiers));
        break;
    case Do::AccessKey: {
        // Qt's codes for the letters A to Z equal their capitals' character codes, so "s" becomes
        // "S", 0x53, which is Qt::Key_S. An empty text makes at() throw.
        const QChar letter = QChar(event.text.at(0)).toUpper();
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
        break;
    }
    case Do::Type:
        if (QLineEdit* edit = editOf(QApplication::focusWidget())) {
            // Passing false moves the cursor without marking, which also drops a selection;
            // otherwise typing "3" into a wholly selected "12" would give "3" and not "123".
            edit->end(false);
        }
        typeText(event.text);
        break;
    case Do::Retype:
        if (QLineEdit* edit = editOf(QApplication::focusWidget())) {
            // The first character typed replaces the selection. With an empty text nothing is
            // typed, and the old text stays, selected.
            edit->selectAll();
        }
        typeText(event.text);
        break;
    case Do::Click: {
        // A message shown by the press takes its release: the user lets go over the message box.
        QWidget* button = widget(event.control);
        // Showing a message adds to this count while mousePress() is still running. If it goes
        // from 2 to 3, the release is left out; if it stays at 2, the release follows and
        // completes the click.
        const std::size_t shown = m_dialogs->shown.size();
        QTest::mousePress(button, Qt::LeftButton);
        if (m_dialogs->shown.size() == shown) {
            QTest::mouseRelease(button, Qt::LeftButton);
        }
        break;
    }
    case Do::MouseFocus: {
        // On a combo box, on its text: a narrow box's centre lies on its arrow, which opens its list.
        QWidget* box = widget(event.control);
        if (QLineEdit* edit = editOf(box)) {
            box = edit;
        }
        const auto [target, at] = underCentre(box);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        break;
    }
    case Do::ChooseItem: {
        auto* combo = qobject_cast<QComboBox*>(widget(event.control));
        // A press on the box's arrow opens its list.
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 4, combo->height() / 2));
        QAbstractItemView* list = combo->view();
        if (!QTest::qWaitForWindowExposed(list->window())) {
            throw std::runtime_error("the list of " + event.control + " did not open");
        }
        // A list opened by a press ignores a release that comes as soon as a double click's.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The match is on the whole text and on case: "ab" finds neither "AB" nor "abc".
        const int row = combo->findText(qs(event.text), Qt::MatchExactly | Qt::MatchCaseSensitive);
        const QModelIndex item = combo->model()->index(row, 0);
        // The item's rectangle is relative to the viewport, so one scrolled out of sight would
        // have its centre outside and the click would miss it. Scrolling has to come before
        // visualRect().
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        break;
    }
    case Do::ClickLine: {
        auto* list = qobject_cast<QListWidget*>(widget("listDat"));
        // Lines count from zero.
        QListWidgetItem* item = list->item(event.number);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        break;
    }
    case Do::Wheel: {
        // As the window system sends it: to the innermost widget under the pointer.
        const auto [target, at] = underCentre(widget(event.control));
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, event.number), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Marks the event as coming from the window system. sendEvent() would clear that mark,
        // hence the direct call to notify().
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(target, &wheel);
        break;
    }
    case Do::Drop: {
        // Lives on the stack: both events only point to it, and sendEvent() returns after they are
        // handled.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(qs(core::utf8FromPath(m_folder / core::pathFromUtf8(event.text))))});
        const QPointF at = m_window->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &enter);
        // As in a real drag, a window that refuses the file on entry gets no drop.
        if (enter.isAccepted()) {
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_window.get(), &drop);
        }
        break;
    }
    case Do::Close:
        m_window->close();
        break;
    default:
        // Checkpoints and prepared answers end here; they reach the view through its other
        // methods.
        throw std::invalid_argument("not an event");
    }
}

void QtView::prepareFile(const std::optional<std::filesystem::path>& file)
{
    // Replaces an earlier answer that no dialog has used; nullopt makes the next dialog cancelled.
    m_dialogs->nextFile = file;
}

void QtView::prepareClipboard(const std::string& text)
{
    QGuiApplication::clipboard()->setText(qs(text));
}

ShownControl QtView::shown(std::string_view control) const
{
    QWidget* w = widget(control);
    ShownControl shown;
    shown.enabled = w->isEnabled();
    // isHidden() tells the control's own state. isVisible() would also be false for a control
    // whose window is closed or whose parent is hidden.
    shown.visible = !w->isHidden();
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        shown.text = box->text().toStdString();
        shown.fontPoints = box->font().pointSizeF();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        shown.text = combo->currentText().toStdString();
        shown.selection = combo->currentIndex();
        // Read from the edit box, which draws the text, so the combo box must be editable.
        shown.fontPoints = combo->lineEdit()->font().pointSizeF();
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        for (int row = 0; row < list->count(); ++row) {
            shown.lines.push_back(list->item(row)->text().toStdString());
        }
        // A list can keep a current row with nothing selected, so the selection decides first and
        // an empty one reads -1.
        shown.selection = list->selectedItems().isEmpty() ? -1 : list->currentRow();
    } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        shown.value = bar->value();
        shown.minimum = bar->minimum();
        shown.maximum = bar->maximum();
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        shown.text = button->text().toStdString();
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        shown.text = frame->title().toStdString();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        shown.text = label->text().toStdString();
        // The picture is known by a name kept in a property on the label; a label without that
        // property reads as "".
        shown.picture = label->property(ui::FrmRivlo::kPictureProperty).toString().toStdString();
    }
    return shown;
}

// The list as Qt opens it: the popup's width, and the items wholly inside its viewport.
ShownList QtView::droppedList(std::string_view control) const
{
    auto* combo = qobject_cast<QComboBox*>(widget(control));
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitForWindowExposed(list->window())) {
        throw std::runtime_error("the list of " + std::string(control) + " did not open");
    }
    ShownList shown;
    shown.width = list->window()->width();
    const QRect inside = list->viewport()->rect();
    for (int row = 0; row < combo->count(); ++row) {
        // Only items wholly inside count. With a viewport 100 pixels high and items of 30, the
        // rows at 0, 30 and 60 fit and the one at 90 is cut off, which gives 3.
        if (inside.contains(list->visualRect(combo->model()->index(row, 0)))) {
            ++shown.itemsShown;
        }
    }
    // Closed again so that the next step finds the window as it was before the reading.
    combo->hidePopup();
    return shown;
}

const ui::form::TextMeasure& QtView::measure() const
{
    return m_window->textMeasure();
}

// What a screen reader is told, through Qt's accessibility interface: the role, the name and a bar's
// value. A combo box's edit box must read the box's name too; one that reads otherwise is told.
ReadControl QtView::read(std::string_view control) const
{
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(widget(control));
    if (read == nullptr) {
        return {"none", {}, {}};
    }
    ReadControl seen;
    switch (read->role()) {
    case QAccessible::Grouping:
        seen.role = "frame";
        break;
    case QAccessible::StaticText:
        seen.role = "label";
        break;
    case QAccessible::EditableText:
        seen.role = "text box";
        break;
    case QAccessible::ComboBox:
        seen.role = "combo box";
        break;
    case QAccessible::List:
        seen.role = "list";
        break;
    case QAccessible::Graphic:
        seen.role = "picture";
        break;
    case QAccessible::Button:
        seen.role = "button";
        break;
    case QAccessible::ProgressBar:
        seen.role = "progress bar";
        // Only a bar fills the value; for the other roles it stays empty.
        seen.value = read->text(QAccessible::Value).toStdString();
        break;
    default:
        // A role outside the table keeps its Qt number, so a failed comparison shows what was
        // read.
        seen.role = "Qt role " + std::to_string(static_cast<int>(read->role()));
        break;
    }
    // Qt names a combo box by its text on Linux and tells its label apart, as a relation, which
    // screen readers read first.
    QAccessibleInterface* named = read;
    if (read->role() == QAccessible::ComboBox) {
        for (const auto& [label, relation] : read->relations(QAccessible::Label)) {
            // Only a relation to a real QLabel replaces the box's own name; without one, the box
            // is named by its own interface.
            if (qobject_cast<QLabel*>(label->object()) != nullptr) {
                named = label;
            }
        }
    }
    seen.name = named->text(QAccessible::Name).toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(widget(control)); combo != nullptr && combo->lineEdit() != nullptr) {
        const QString edit = QAccessible::queryAccessibleInterface(combo->lineEdit())->text(QAccessible::Name);
        // A difference is put into the name itself, so the comparison shows it: a box named "Team"
        // whose edit box reads "Name" gives "Team (its edit box: Name)".
        if (edit.toStdString() != seen.name) {
            seen.name += " (its edit box: " + edit.toStdString() + ")";
        }
    }
    return seen;
}

std::string QtView::focused() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Empty when nothing has the focus, for instance when no window of the program is active.
    return focus != nullptr ? focus->objectName().toStdString() : std::string();
}

std::vector<ShownMessage> QtView::messages() const
{
    return m_dialogs->shown;
}

bool QtView::ended() const
{
    // False before start(), when there is no window yet. A close that the window refuses leaves it
    // visible, so the program has not ended.
    return m_window != nullptr && !m_window->isVisible();
}

} // namespace rivlo::parity
