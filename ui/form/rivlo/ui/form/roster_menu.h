#pragma once

// The roster list's menu: the roster commands with their keys, each enabled exactly when its key
// would act, and the window's two tools for the player shown and the roster. The controller opens
// it (ShowMenu) and runs the item chosen; a view only shows it.

#include "rivlo/editing/model.h"
#include "rivlo/ui/form/bindings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::ui::form {

enum class MenuCommand : std::uint8_t {
    Copy,
    Paste,
    MoveUp,
    MoveDown,
    Undo,
    Redo,
    RatingsFromOverall, // asks for an overall and fills the player's ratings from it
    CompareWithFile,    // chooses a team file and lists what differs from the roster
};

struct MenuItem
{
    MenuCommand command = MenuCommand::Copy;
    // The item's text, its access key marked by "&" ("&Copia"), and the key that does the same
    // ("Ctrl+C"), empty for a tool.
    std::string text;
    std::string keys;
    bool enabled = true;
    // A line drawn above the item, between groups.
    bool separatorBefore = false;

    bool operator==(const MenuItem&) const = default;
};

// The menu's items in order, with their states in the model.
std::vector<MenuItem> rosterMenu(const editing::WindowModel& model);

// The roster key an item runs, or nullopt for a tool.
std::optional<RosterKey> rosterKeyOf(MenuCommand command);

// An item's text without its access-key mark, as assistive technology reads it: "Copia".
std::string withoutAccessMark(std::string_view text);

// The overall's input: its title, its question, the range the answer is checked against, and the
// message a text out of it gets (as the height and age boxes warn).
inline constexpr std::string_view kOverallTitle = "Valutazioni da una media";
inline constexpr std::string_view kOverallPrompt = "Media delle valutazioni (da 12 a 19):";
// The box's name for assistive technology: the question without its colon.
inline constexpr std::string_view kOverallName = kOverallPrompt.substr(0, kOverallPrompt.size() - 1);
inline constexpr int kMinOverall = 12;
inline constexpr int kMaxOverall = 19;
inline constexpr std::size_t kOverallLength = 2;
inline constexpr std::string_view kMsgOverallRange = "Attenzione la media deve essere compresa fra 12÷19";

// The overall a text of the input gives, or nullopt when it is no whole number from kMinOverall to
// kMaxOverall.
std::optional<int> overallOf(std::string_view text);

// The comparison with a file: its window's title, the name the roster in the window goes by in
// the rows, and what two equal teams say.
inline constexpr std::string_view kCompareTitle = "Confronta con un file";
inline constexpr std::string_view kWindowTeamName = "finestra";

// The heading above the rows: "Differenze fra la squadra nella finestra e il file «B.DAT»:".
std::string compareHeading(std::string_view fileName);
// The list's name for assistive technology: the heading without its colon.
std::string compareListName(std::string_view fileName);
// "La squadra nella finestra e il file «B.DAT» sono uguali."
std::string noDifferenceMessage(std::string_view fileName);

// The rows the comparison lists, one per difference, as `rivlo-dat diff` writes them, the roster
// in the window named kWindowTeamName and the file by `fileName`. Empty when nothing differs.
std::vector<std::string> compareRows(std::span<const std::string> roster, std::span<const std::string> file,
                                     std::string_view fileName);

} // namespace rivlo::ui::form
