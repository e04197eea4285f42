#pragma once

// The rules of the text fields: the digit filter of height and age, and what happens when the
// focus leaves the height, age, abbreviation and name boxes. They act on what the user does; a
// text the program puts into a field is examined when the focus next leaves it.

#include "rivlo/core/constant_text.h"
#include "rivlo/core/player.h"
#include "rivlo/editing/model.h"
#include "rivlo/editing/port.h"

#include <string>
#include <string_view>

namespace rivlo::editing {

// The ranges that leaving the height and age boxes checks. The lowest of each is the lowest number
// the player line holds, and the text an empty box takes.
inline constexpr int kMinHeight = core::fieldInfo(core::PlayerField::txtAlt).number.low; // 155
inline constexpr int kMaxHeight = 210;
inline constexpr int kMinAge = core::fieldInfo(core::PlayerField::txtEta).number.low; // 15
inline constexpr int kMaxAge = 46;

inline constexpr std::string_view kDefaultHeight = core::decimalText<kMinHeight>;
inline constexpr std::string_view kDefaultAge = core::decimalText<kMinAge>;

namespace detail {
inline constexpr std::string_view kHeightRangeWarning = "Attenzione l'altezza deve essere compresa fra ";
inline constexpr std::string_view kAgeRangeWarning = "Attenzione l'età deve essere compresa fra ";
inline constexpr std::string_view kRangeSign = "÷";
} // namespace detail

// "Attenzione l'altezza deve essere compresa fra 155÷210"
inline constexpr std::string_view kMsgHeightRange =
    core::joinedText<detail::kHeightRangeWarning, core::decimalText<kMinHeight>, detail::kRangeSign,
                     core::decimalText<kMaxHeight>>;
// "Attenzione l'età deve essere compresa fra 15÷46"
inline constexpr std::string_view kMsgAgeRange = core::joinedText<detail::kAgeRangeWarning, core::decimalText<kMinAge>,
                                                                  detail::kRangeSign, core::decimalText<kMaxAge>>;

inline constexpr char32_t kBackspace = 8;

// Whether a typed character passes the digit filter of txtAlt and txtEta: Backspace and the ten
// decimal digits pass, everything else is discarded.
bool digitFilterPasses(char32_t typed);

// The key-press handlers: the character itself when it passes, 0 when it is discarded.
char32_t txtAlt_KeyPress(char32_t keyAscii);
char32_t txtEta_KeyPress(char32_t keyAscii);

// Height rule: empty becomes "155" silently; a number outside 155–210, or a text that is not a
// number at all (pasted), shows kMsgHeightRange. The text is never changed otherwise and the
// focus is not moved.
void txtAlt_LostFocus(WindowModel& model, WindowPort& port);

// Age rule: the same with "15", 15–46 and kMsgAgeRange.
void txtEta_LostFocus(WindowModel& model, WindowPort& port);

// Abbreviation rule: the text in capitals (Windows-1252 letters, accented ones included).
void txtAbbr_LostFocus(WindowModel& model, WindowPort& port);

// Name rule: a non-empty name is replaced by CapitalizeName of it and enables cmdNext; then a
// roster list of exactly 28 lines disables cmdNext. Runs only when the focus leaves txtName,
// never on each edit.
void txtName_LostFocus(WindowModel& model, WindowPort& port);

// Capitalises a name: with no space, the whole text in small letters with a capital first
// character; otherwise the part before the first space and the rest after it, each treated so
// (only their first characters can become capitals), joined by one space.
std::string CapitalizeName(std::string_view name);

} // namespace rivlo::editing
