#include "choice_box.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace rivlo::ui {

ChoiceBox::ChoiceBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setCompleter(nullptr);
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
