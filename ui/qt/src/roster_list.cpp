#include "roster_list.h"

#include <QSignalBlocker>

namespace rivlo::ui {

void RosterList::focusInEvent(QFocusEvent* event)
{
    if (currentIndex().isValid()) {
        QListWidget::focusInEvent(event);
        return;
    }
    // The line Qt makes current here is taken back before anyone hears of it; the next arrow key
    // then selects the first line, as a press of it on a list with no line would.
    const QSignalBlocker blocker(this);
    QListWidget::focusInEvent(event);
    selectionModel()->clearCurrentIndex();
}

} // namespace rivlo::ui
