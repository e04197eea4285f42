#include "rivlo/editing/previews.h"

#include "rivlo/core/pictures.h"

#include <string>

namespace rivlo::editing {

namespace {

using F = core::PlayerField;

// The picture of the item the field holds, as the table of fields names it; empty for a text that
// is none of its items (the window only reports items of the list, so this is a guard, never a path
// the user takes).
std::string chosenPicture(const WindowModel& model, F field)
{
    return core::pictureName(field, core::textOf(model.player, field));
}

// Whether the beard style is no beard: empty or the first item, "A".
bool noBeard(const WindowModel& model)
{
    const std::string& style = model.player.cboStlBar;
    return style.empty() || style == core::fieldInfo(F::cboStlBar).items.front();
}

} // namespace

void cboCapelli_Click(WindowModel& model, WindowPort& /*port*/)
{
    model.pictures.imgStile = chosenPicture(model, F::cboCapelli);
}

void cboColCap_Click(WindowModel& model, WindowPort& /*port*/)
{
    model.pictures.imgColCap = chosenPicture(model, F::cboColCap);
}

void cboStlBar_Click(WindowModel& model, WindowPort& /*port*/)
{
    if (noBeard(model) && !model.player.cboStlBar.empty()) {
        model.pictures.imgColBar.clear();
    }
    model.pictures.imgStBar = chosenPicture(model, F::cboStlBar);
}

void cboColBar_Click(WindowModel& model, WindowPort& /*port*/)
{
    if (noBeard(model)) {
        model.pictures.imgColBar.clear();
        return;
    }
    model.pictures.imgColBar = chosenPicture(model, F::cboColBar);
}

void cboScarpa_Click(WindowModel& model, WindowPort& /*port*/)
{
    model.pictures.imgScarpa = chosenPicture(model, F::cboScarpa);
}

} // namespace rivlo::editing
