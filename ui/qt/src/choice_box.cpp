#include "choice_box.h"

#include "rivlo/ui/form/layout.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace rivlo::ui {

namespace {

// An edit box that comes with a completer of its own spares the combo box building the
// case-insensitive default one, which would only be thrown away: there is no completion. Each box
// lets go of this stand-in at once, so one serves them all: making a completer costs as much as
// the rest of the box.
QCompleter* standInCompleter()
{
    static QPointer<QCompleter> standIn;
    if (standIn == nullptr) {
        standIn = new QCompleter(QCoreApplication::instance());
    }
    return standIn;
}

} // namespace

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent)
{
    auto* edit = new QLineEdit(this);
    edit->setCompleter(standInCompleter());
    setLineEdit(edit);
    setCompleter(nullptr);
    // Only a click or Tab gives the focus: a wheel turned over the box does not.
    setFocusPolicy(Qt::StrongFocus);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!m_leaving) {
            emit itemChosen(index);
        }
    });
}

void ChoiceBox::showText(const QString& text)
{
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index != currentIndex()) {
        setCurrentIndex(index);
    }
    if (currentText() != text) {
        setEditText(text);
    }
}

void ChoiceBox::showPopup()
{
    if (!m_listBuilt) {
        m_listBuilt = true;
        view()->window()->setFont(font());
    }
    widenList();
    QComboBox::showPopup();
}

void ChoiceBox::widenList()
{
    QAbstractItemView* list = view();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    }
    const QString room =
        QString::fromUtf8(form::kListItemRoom.data(), static_cast<qsizetype>(form::kListItemRoom.size()));
    int width = widest + 2 * metrics.horizontalAdvance(room) + 2 * list->frameWidth();
    if (count() > maxVisibleItems()) {
        width += list->verticalScrollBar()->sizeHint().width();
    }
    list->setMinimumWidth(width);
}

void ChoiceBox::changeEvent(QEvent* event)
{
    // A combo box builds its drop-down list whenever its font changes, to pass the font on. Until
    // the list is first opened there is nothing to pass it to (showPopup does), and building the
    // lists of all the window's combo boxes would only slow its start.
    if (event->type() == QEvent::FontChange && !m_listBuilt) {
        QWidget::changeEvent(event); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    QComboBox::changeEvent(event);
}

void ChoiceBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        // Left to the frame beneath, which does nothing with it.
        m_wheelRest = 0;
        event->ignore();
        return;
    }
    event->accept();
    // One notch is one press of Up (turned away from the user) or Down, through everything an
    // arrow key goes through.
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest += event->angleDelta().y();
    const QPointer<ChoiceBox> alive(this);
    while (alive && hasFocus() && (m_wheelRest >= kNotch || m_wheelRest <= -kNotch)) {
        const bool up = m_wheelRest > 0;
        m_wheelRest += up ? -kNotch : kNotch;
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &press);
        QKeyEvent release(QEvent::KeyRelease, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &release);
    }
}

void ChoiceBox::focusOutEvent(QFocusEvent* event)
{
    const QScopedValueRollback leaving(m_leaving, true);
    QComboBox::focusOutEvent(event);
}

} // namespace rivlo::ui
