#include "rivlo/editing/guard.h"

#include "rivlo/core/text.h"

#include <new>
#include <stdexcept>

namespace rivlo::editing {

std::string failedCommandMessage(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return std::string(kMsgOutOfMemory);
    } catch (const std::length_error&) {
        // A text or list that would outgrow what memory can hold.
        return std::string(kMsgOutOfMemory);
    } catch (const std::exception& error) {
        return "Comando non eseguito per un errore imprevisto: " + core::quoted(error.what()) +
               ". Nella finestra non è cambiato nulla.";
    } catch (...) {
        return "Comando non eseguito per un errore imprevisto. Nella finestra non è cambiato nulla.";
    }
}

void reportFailedCommand(WindowPort& port, const std::exception_ptr& failure)
{
    try {
        port.showMessage(failedCommandMessage(failure), MessageIcon::Warning);
    } catch (...) {
        // Not even the message could be shown (memory is still short): the window goes on as it is.
    }
}

} // namespace rivlo::editing
