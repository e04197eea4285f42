#pragma once

// What frmRivlo is, whatever draws it: one row per control with its kind, parent, caption, place
// in twips (1440 to the inch, 15 to a pixel at 96 dpi, measured from the top-left corner of the
// frame holding it, or of the window for the four outer frames), colours, font, alignment, list
// items and typing limit; the focus order; the access keys the captions mark. Every view builds
// the window from this table.

#include "rivlo/editing/model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rivlo::ui::form {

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

    constexpr bool operator==(const Twips&) const = default;
};

struct Rgb
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    constexpr bool operator==(const Rgb&) const = default;
};

// Where a colour of a control comes from.
enum class ColourSource : std::uint8_t {
    ControlDefault,   // the system's own colour for that kind of control
    SystemWindow,     // the system's window colour: what text boxes are drawn on
    SystemWindowText, // the system's colour of text on the window colour
    Given,            // the colour in `rgb`
};

struct Colour
{
    ColourSource source = ColourSource::ControlDefault;
    Rgb rgb{};

    constexpr bool operator==(const Colour&) const = default;
};

constexpr Colour given(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return {ColourSource::Given, {red, green, blue}};
}

inline constexpr std::string_view kFontFamily = "Verdana";

struct Font
{
    double points = 0;
    bool bold = false;
    bool italic = false;

    constexpr bool operator==(const Font&) const = default;
};

// The window's font; every control uses it unless its row names another.
inline constexpr Font kWindowFont{8.25, false, false};

// A combo box's drop-down list opens at least as wide as the box, and wide enough to show its
// widest item with the width of this text free on either side, beside its scroll bar when the
// list scrolls.
inline constexpr std::string_view kListItemRoom = "M";

enum class Align : std::uint8_t {
    Left,
    Centre,
};

struct Look
{
    Colour background;
    Colour text;
    Font font = kWindowFont;
    Align align = Align::Left;
};

struct ControlLayout
{
    std::string_view name;
    ControlKind kind = ControlKind::Label;
    std::string_view parent;  // the frame holding it; empty for the four outer frames
    std::string_view caption; // labels, buttons, frames with a caption; "&" marks an access key
    Twips place;
    Look look;
    // The control the model and the bindings know it by; nullopt for frames, labels, image
    // boxes and bars, which the view fills from the model by name.
    std::optional<editing::Control> control;
    std::span<const std::string_view> items; // a combo box's list, in list order
    std::optional<std::size_t> typingLimit;  // characters; nullopt: no limit
    bool everShown = true;                   // false: hidden for the whole run
    // An image box: the preview picture it shows, the one of the field whose choice it pictures.
    std::string core::PreviewPictures::*picture = nullptr;

    // What assistive technology reads for the control (see accessibleName). A box, a bar or a
    // picture is named by the label that captions it on the window; the control nothing on the
    // window names has a name of its own; a bar's value is the percentage its label shows.
    std::string_view labelledBy; // the label naming it, empty for none
    std::string_view ownName;    // the name read where no label or caption names it
    std::string_view valueLabel; // a bar: the label showing its percentage
    // An image box: the field whose chosen option it pictures.
    std::optional<core::PlayerField> previews;
};

// What a picture's name ends with while it shows none.
inline constexpr std::string_view kNoPicture = ", nessuna immagine";

inline constexpr std::string_view kWindowName = "frmRivlo";
inline constexpr std::string_view kWindowCaption = "Create File .DAT Team WE2K2";
inline constexpr int kClientWidthTwips = 11910;
inline constexpr int kClientHeightTwips = 8625;
inline constexpr int kTwipsPerInch = 1440;

// Every control of the window, parents before their children, in creation order.
std::span<const ControlLayout> windowLayout();

// The row of a control, or nullptr.
const ControlLayout* layoutOf(std::string_view name);
const ControlLayout& layoutOf(editing::Control control);

// The focus order: Tab (and Enter in a text or combo box) walks it forward and wraps around.
std::span<const editing::Control> focusOrder();

// The control that takes the focus after `from` (before it when `forward` is false), skipping
// those that cannot take it now, as the Tab key moves it; nullopt when no other control can.
template <class CanTakeFocus>
std::optional<editing::Control> nextInFocusOrder(editing::Control from, bool forward, CanTakeFocus canTakeFocus)
{
    const auto order = focusOrder();
    std::size_t at = 0;
    while (at < order.size() && order[at] != from) {
        ++at;
    }
    for (std::size_t step = 1; step < order.size(); ++step) {
        const std::size_t next = forward ? (at + step) % order.size() : (at + order.size() - step) % order.size();
        if (canTakeFocus(order[next])) {
            return order[next];
        }
    }
    return std::nullopt;
}

// The access key a caption marks with "&" (the letter after it, in capitals), or nullopt.
std::optional<char> accessKeyOf(std::string_view caption);

// A caption as it is read aloud: without the "&" that marks its access key, without the spaces
// around it ("Calcola Valori " reads "Calcola Valori").
std::string readCaption(std::string_view caption);

// What assistive technology reads of a row's control: its name and, for a bar, its value.
struct Accessible
{
    std::string name;
    std::string value;

    bool operator==(const Accessible&) const = default;
};

// The name and value of `row` when `shownText(name)` is the text each row shows now (a label's
// caption or what the program puts there, a box's text) and `picture` is the picture an image box
// shows: a box, bar or picture by the caption of the label naming it (a picture then says which
// option it shows, or that it shows none); a frame or button by its caption; a label by its text;
// the others by their own name.
template <class ShownText>
Accessible accessibleOf(const ControlLayout& row, ShownText shownText, std::string_view picture = {});

// The option of `field` whose preview picture is `picture`; empty for none.
std::string_view optionPictured(core::PlayerField field, std::string_view picture);

// Pixels at `dpi` dots per inch, rounded to the nearest.
constexpr int twipsToPixels(int twips, int dpi = 96)
{
    return (twips * dpi + kTwipsPerInch / 2) / kTwipsPerInch;
}

template <class ShownText>
Accessible accessibleOf(const ControlLayout& row, ShownText shownText, std::string_view picture)
{
    Accessible read;
    if (!row.labelledBy.empty()) {
        read.name = readCaption(shownText(row.labelledBy));
    } else if (!row.ownName.empty()) {
        read.name = row.ownName;
    } else if (row.kind == ControlKind::Frame || row.kind == ControlKind::Button || row.kind == ControlKind::Label) {
        read.name = readCaption(row.kind == ControlKind::Label ? shownText(row.name) : row.caption);
    }
    if (row.previews) {
        const std::string_view option = optionPictured(*row.previews, picture);
        read.name += option.empty() ? std::string(kNoPicture) : " " + std::string(option);
    }
    if (!row.valueLabel.empty()) {
        read.value = shownText(row.valueLabel);
    }
    return read;
}

} // namespace rivlo::ui::form
