#include "rivlo/ui/form/look.h"

#include "rivlo/ui/form/controller.h"

#include <algorithm>
#include <cmath>

namespace rivlo::ui::form {

Font fittedFont(const ControlLayout& row, std::string_view text, const TextMeasure& measure)
{
    const Font own = row.look.font;
    const bool whole = row.kind == ControlKind::ComboBox
                           ? std::find(row.items.begin(), row.items.end(), text) != row.items.end()
                           : row.kind == ControlKind::TextBox && row.typingLimit.has_value();
    if (!whole || text.empty()) {
        return own;
    }
    const ControlChrome chrome = measure.chrome();
    const int room = row.place.width - (row.kind == ControlKind::ComboBox ? chrome.comboBox : chrome.textBox);
    const int steps = static_cast<int>(std::lround(own.points / kFontStepPoints));
    const int fewest = std::max(1, steps / 2);
    for (int step = steps; step >= fewest; --step) {
        Font font = own;
        font.points = step == steps ? own.points : step * kFontStepPoints;
        if (measure.widthInTwips(text, font) <= room) {
            return font;
        }
    }
    return own;
}

bool listScrolls(const ControlLayout& row)
{
    return row.kind == ControlKind::ComboBox && row.items.size() > static_cast<std::size_t>(kItemsShown);
}

int itemsShown(const ControlLayout& row)
{
    if (row.kind != ControlKind::ComboBox) {
        return 0;
    }
    return std::clamp(static_cast<int>(row.items.size()), 1, kItemsShown);
}

int listWidth(const ControlLayout& row, const TextMeasure& measure)
{
    if (row.kind != ControlKind::ComboBox) {
        return 0;
    }
    int widest = 0;
    for (const std::string_view item : row.items) {
        widest = std::max(widest, measure.widthInTwips(item, row.look.font));
    }
    const ControlChrome chrome = measure.chrome();
    int width = widest + 2 * measure.widthInTwips(kListItemRoom, row.look.font) + chrome.listBorder;
    if (listScrolls(row)) {
        width += chrome.scrollBar;
    }
    return std::max(width, row.place.width);
}

} // namespace rivlo::ui::form
