#include "choice_box.h"

#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

namespace rivlo::ui {

ChoiceBox::ChoiceBox(QWidget* parent)
    : QComboBox(parent)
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

void ChoiceBox::focusOutEvent(QFocusEvent* event)
{
    const QScopedValueRollback leaving(m_leaving, true);
    QComboBox::focusOutEvent(event);
}

} // namespace rivlo::ui
