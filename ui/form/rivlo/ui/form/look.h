#pragma once

// The window's rules of look, worked out over the fonts and controls of a view (its TextMeasure)
// so that every view shows the same thing the same way: the font a box shows its text in, how wide
// a combo box's drop-down list opens and how many items it shows before it scrolls, and the range
// of the team-value bars. The controller puts the results into each scene; a view applies them.

#include "rivlo/ui/form/layout.h"

#include <string_view>

namespace rivlo::ui::form {

class TextMeasure;

// What a view's controls keep of their width for themselves, in twips. The defaults are those of a
// sunken box of the system at 96 dots per inch.
struct ControlChrome
{
    // A text box: its border, its margins and the caret after the last character.
    int textBox = 75;
    // A combo box's edit field: the box's frame, its drop-down button and the caret.
    int comboBox = 360;
    // A drop-down list: its border, both sides.
    int listBorder = 30;
    // A drop-down list's scroll bar, shown when it holds more items than it shows.
    int scrollBar = 255;

    constexpr bool operator==(const ControlChrome&) const = default;
};

// How many items a combo box's drop-down list shows before it scrolls: the number the window's own
// platform drops down. The sixteen ratings (12 to 19) show whole, without a scroll bar.
inline constexpr int kItemsShown = 8;

// The steps a fitted font shrinks by: a pixel at 96 dots per inch.
inline constexpr double kFontStepPoints = 0.75;

// The font `row`'s box shows `text` in. A text box with a typing limit, and a combo box showing one
// of its items, shows it whole whatever font the view has: a text wider than the box's room (three
// digits in the height box, "Centrocampista Difensivo" in the role's) takes the largest smaller size
// that fits, down by kFontStepPoints to half the box's own size (smaller is no longer read at a
// glance: the text then scrolls). Any other text shows in the row's font.
Font fittedFont(const ControlLayout& row, std::string_view text, const TextMeasure& measure);

// The width of a combo box's drop-down list, in twips: its widest item with the width of
// kListItemRoom free on either side, beside the list's border and, when it scrolls, its scroll bar;
// never narrower than the box. 0 for any other control.
int listWidth(const ControlLayout& row, const TextMeasure& measure);

// Whether a combo box's drop-down list holds more items than it shows.
bool listScrolls(const ControlLayout& row);

// The items a combo box's drop-down list shows: kItemsShown, or fewer when it holds fewer (at least
// one line, empty). 0 for any other control.
int itemsShown(const ControlLayout& row);

} // namespace rivlo::ui::form
