/*
 * Undo and redo for the whole window, kept as two stacks of WindowModel copies inside the model
 * itself. recordStep stores the state from before a change and drops what could be redone;
 * undoRoster and redoRoster put the current model on one stack and take the new one from the
 * other. A stored step carries an empty history, so the live one is taken out of the model first
 * and put back afterwards.
 */
#include "rivlo/editing/history.h"

namespace rivlo::editing {

// Defined here because the steps are WindowModels, which hold a RosterHistory by value: inside the
// class that type is still incomplete.
RosterHistory::RosterHistory() = default;
RosterHistory::RosterHistory(const RosterHistory&) = default;
RosterHistory::RosterHistory(RosterHistory&&) noexcept = default;
RosterHistory& RosterHistory::operator=(const RosterHistory&) = default;
RosterHistory& RosterHistory::operator=(RosterHistory&&) noexcept = default;
RosterHistory::~RosterHistory() = default;

std::size_t RosterHistory::undoSteps() const
{
    return m_undo.size();
}

std::size_t RosterHistory::redoSteps() const
{
    return m_redo.size();
}

WindowModel withoutHistory(WindowModel& model)
{
    // Set aside while copying: a copy of every step in every step would grow without end. It goes
    // back also when the copy fails.
    RosterHistory history = std::exchange(model.history, {});
    try {
        WindowModel copy = model;
        model.history = std::move(history);
        return copy;
    } catch (...) {
        model.history = std::move(history);
        throw;
    }
}

void recordStep(WindowModel& model, WindowModel before)
{
    RosterHistory& history = model.history;
    before.history = {};
    history.m_undo.push_back(std::move(before));
    // Past kSteps the oldest step is given up.
    if (history.m_undo.size() > RosterHistory::kSteps) {
        history.m_undo.erase(history.m_undo.begin());
    }
    history.m_redo.clear();
}

bool undoRoster(WindowModel& model)
{
    RosterHistory history = std::exchange(model.history, {});
    if (history.m_undo.empty()) {
        model.history = std::move(history);
        return false;
    }
    WindowModel previous = std::move(history.m_undo.back());
    history.m_undo.pop_back();
    // The history was taken out above, so the model stored for redo carries none.
    history.m_redo.push_back(std::move(model));
    model = std::move(previous);
    model.history = std::move(history);
    return true;
}

bool redoRoster(WindowModel& model)
{
    RosterHistory history = std::exchange(model.history, {});
    if (history.m_redo.empty()) {
        model.history = std::move(history);
        return false;
    }
    WindowModel next = std::move(history.m_redo.back());
    history.m_redo.pop_back();
    history.m_undo.push_back(std::move(model));
    model = std::move(next);
    model.history = std::move(history);
    return true;
}

} // namespace rivlo::editing
