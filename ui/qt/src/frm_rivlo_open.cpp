// Opening a team file named when the program starts, as Open does with that file chosen.

#include "rivlo/editing/commands.h"
#include "rivlo/ui/frm_rivlo.h"

namespace rivlo::ui {

void FrmRivlo::openFile(const std::filesystem::path& file)
{
    run([file](editing::WindowModel& model, editing::WindowPort& port) { editing::openTeamFile(model, port, file); });
}

} // namespace rivlo::ui
