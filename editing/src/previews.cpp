#include "rivlo/editing/previews.h"

#include "rivlo/core/codes.h"

#include <algorithm>
#include <string>

namespace rivlo::editing {

namespace {

namespace codes = core::codes;

// The chosen item when it is one of the list's items; an empty view otherwise (the window only
// reports items of the list, so this is a guard, never a path the user takes).
template <std::size_t N>
std::string_view chosenItem(const std::array<std::string_view, N>& items, std::string_view text)
{
    return std::find(items.begin(), items.end(), text) != items.end() ? text : std::string_view{};
}

std::string pictureName(std::string_view item, std::string_view suffix)
{
    if (item.empty()) {
        return {};
    }
    return std::string(item) + std::string(suffix);
}

} // namespace

void cboCapelli_Click(WindowModel& model, WindowPort& /*port*/)
{
    model.pictures.imgStile = std::string(chosenItem(codes::kHairstyles, model.player.cboCapelli));
}

void cboColCap_Click(WindowModel& model, WindowPort& /*port*/)
{
    model.pictures.imgColCap = std::string(chosenItem(codes::kColours8, model.player.cboColCap));
}

void cboStlBar_Click(WindowModel& model, WindowPort& /*port*/)
{
    const std::string_view item = chosenItem(codes::kColours7, model.player.cboStlBar);
    if (item == codes::kColours7[0]) {
        model.pictures.imgColBar.clear();
    }
    model.pictures.imgStBar = pictureName(item, item);
}

void cboColBar_Click(WindowModel& model, WindowPort& /*port*/)
{
    const std::string& style = model.player.cboStlBar;
    if (style.empty() || style == codes::kColours7[0]) {
        model.pictures.imgColBar.clear();
        return;
    }
    const std::string_view item = chosenItem(codes::kColours7, model.player.cboColBar);
    model.pictures.imgColBar = item.empty() ? std::string() : std::string(item) + std::string(item) + "1";
}

void cboScarpa_Click(WindowModel& model, WindowPort& /*port*/)
{
    model.pictures.imgScarpa = pictureName(chosenItem(codes::kColours8, model.player.cboScarpa), "S");
}

} // namespace rivlo::editing
