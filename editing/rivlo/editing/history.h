#pragma once

// Undo and redo of the changes to the roster: Next, Update, New, Open, a paste and a move each
// keep what the window showed before them as one step (the model's RosterHistory). An undo
// brings back the roster list, the header boxes, the player fields, the counter and every state
// as they were; a redo brings back what the undo replaced.

#include "rivlo/editing/model.h"

#include <utility>

namespace rivlo::editing {

// Keeps `before` as the newest undo step and forgets every redo step; beyond
// RosterHistory::kSteps the oldest step is forgotten.
void recordStep(WindowModel& model, WindowModel before);

// The model as it stands, without its history.
WindowModel withoutHistory(WindowModel& model);

// Runs `change`, a command over the model; when it changed what the window shows, what was shown
// before is kept as one undo step. A command refused with nothing changed keeps no step.
template <class Change> void recordChange(WindowModel& model, Change&& change)
{
    WindowModel before = withoutHistory(model);
    std::forward<Change>(change)();
    if (!(before == model)) {
        recordStep(model, std::move(before));
    }
}

// Ctrl+Z: brings back the model as it was before the last change kept; false (and nothing
// changes) when there is none.
bool undoRoster(WindowModel& model);

// Ctrl+Y, Ctrl+Shift+Z: brings back the model as it was before the last undo; false (and nothing
// changes) when there is none, or a change was made since.
bool redoRoster(WindowModel& model);

} // namespace rivlo::editing
