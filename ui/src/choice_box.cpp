#include "choice_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

namespace rivlo::ui {

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent)
{
    // An edit box that comes with a completer of its own spares the combo box building the
    // case-insensitive default one, which would only be thrown away: there is no completion.
    auto* edit = new QLineEdit(this);
    const QPointer<QCompleter> placeholder = new QCompleter(edit);
    edit->setCompleter(placeholder);
    setLineEdit(edit);
    setCompleter(nullptr);
    delete placeholder.get();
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
    QComboBox::showPopup();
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

void ChoiceBox::focusOutEvent(QFocusEvent* event)
{
    const QScopedValueRollback leaving(m_leaving, true);
    QComboBox::focusOutEvent(event);
}

} // namespace rivlo::ui
