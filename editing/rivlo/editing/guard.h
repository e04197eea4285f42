#pragma once

// A command run from an event of the window never ends the program: whatever it throws (memory
// running out while it works on a huge text, or anything unforeseen) is caught where the window
// handed the event over, the window's data goes back to what it was, and one message says so.

#include "rivlo/editing/history.h"
#include "rivlo/editing/model.h"
#include "rivlo/editing/port.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace rivlo::editing {

inline constexpr std::string_view kMsgOutOfMemory =
    "Comando non eseguito: la memoria non basta. Nella finestra non è cambiato nulla.";

// The message for a command that threw `failure`: kMsgOutOfMemory when memory ran out, otherwise
// what went wrong (quoted, so cut when long).
std::string failedCommandMessage(const std::exception_ptr& failure);

// Shows failedCommandMessage() with the warning icon. A message that cannot be shown either is
// given up: the window goes on.
void reportFailedCommand(WindowPort& port, const std::exception_ptr& failure);

// Runs `command`, which changes the model and speaks through the port. When it throws, the model
// is put back as it was before (its undo history kept as it stands), the failure is reported and
// false is returned; otherwise true.
template <class Command> bool runGuarded(WindowModel& model, WindowPort& port, Command&& command)
{
    std::exception_ptr failure;
    {
        WindowModel before;
        bool kept = false;
        try {
            before = withoutHistory(model);
            kept = true;
            std::forward<Command>(command)();
            return true;
        } catch (...) {
            failure = std::current_exception();
        }
        // Moving the model back allocates nothing. When not even the copy could be made, nothing
        // had changed yet.
        if (kept) {
            RosterHistory history = std::move(model.history);
            model = std::move(before);
            model.history = std::move(history);
        }
    }
    reportFailedCommand(port, failure);
    return false;
}

} // namespace rivlo::editing
