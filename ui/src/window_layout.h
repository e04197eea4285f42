#pragma once

// Where every control of frmRivlo sits and what it says: one row per control, in twips (1440 to
// the inch, 15 to a pixel at 96 dpi), measured from the top-left corner of the frame holding it,
// or of the window for the four outer frames. The window builds itself from this table.

#include "rivlo/core/player.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rivlo::ui {

enum class ControlKind : std::uint8_t {
    Frame,
    Label,
    TextBox,
    ComboBox,
    ListBox,
    ImageBox,
    Button,
    ProgressBar,
};

struct Twips
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ControlLayout
{
    std::string_view name;
    ControlKind kind;
    std::string_view parent;  // the frame holding it; empty for the four outer frames
    std::string_view caption; // labels, buttons, frames with a caption
    Twips place;
    std::optional<core::PlayerField> field; // the player field a combo box offers the items of
};

inline constexpr std::string_view kWindowName = "frmRivlo";
inline constexpr std::string_view kWindowCaption = "Create File .DAT Team WE2K2";
inline constexpr int kClientWidthTwips = 11910;
inline constexpr int kClientHeightTwips = 8625;
inline constexpr int kTwipsPerPixel = 15;

// Every control of the window, parents before their children, in creation order.
std::span<const ControlLayout> windowLayout();

// The row of a control, or nullptr.
const ControlLayout* layoutOf(std::string_view name);

// The focus order: Tab (and Enter in a text or combo box) walks it forward and wraps around.
std::span<const std::string_view> focusOrder();

// Access keys: Alt with the letter moves the focus to the button and presses it.
struct AccessKey
{
    char letter; // upper case
    std::string_view button;
};
std::span<const AccessKey> accessKeys();

// Pixels at 96 dpi; the window scales as a whole on other screens.
constexpr int twipsToPixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

} // namespace rivlo::ui
