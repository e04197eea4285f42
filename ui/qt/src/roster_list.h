#pragma once

// The roster list. A line is selected by a click, by the arrow keys or by the program, never by
// the focus alone: Qt's list makes its first line current when it gains the focus from the
// keyboard with no line current, which the window would take for the user's choice.

#include <QListWidget>

namespace rivlo::ui {

class RosterList final : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace rivlo::ui
