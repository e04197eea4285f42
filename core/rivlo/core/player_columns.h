#pragma once

// The players as a table of columns, the form spreadsheets exchange with the program: which
// columns there are, how a row of column names maps them to fields, and which cell texts a field
// takes. `rivlo-dat export` and `import` and the window's copy and paste all use it.

#include "rivlo/core/delimited.h"
#include "rivlo/core/player.h"
#include "rivlo/core/text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::core {

// The column of the player's number: its place in the roster. Written, never read.
inline constexpr std::string_view kColumnPlayer = "Giocatore";
// The column of the team file, when an export reads several.
inline constexpr std::string_view kColumnFile = "File";
// The column of an overall rating 12–19 that gives a player's sixteen ratings by his role
// (ratingsFromOverall()) where his rating cells are empty. Read, never written.
inline constexpr std::string_view kColumnOverall = "Media";

// The most bytes of player rows taken at once: a CSV file imported, a text pasted into the window.
inline constexpr std::size_t kMaxPlayerTableBytes = 1024 * 1024;

// The field columns: "Nome" first, then the other 29 fields in player-line order.
const std::vector<const PlayerFieldInfo*>& playerColumns();

// The names of all columns in the order they are written: kColumnPlayer, then the captions of
// playerColumns().
std::vector<std::string> playerColumnNames();

// What a column holds.
struct PlayerColumn
{
    enum Kind : std::uint8_t {
        Unknown, // a name that is no column
        Unnamed, // an empty name
        Ignored, // a name given a second time
        Player,  // kColumnPlayer
        Overall, // kColumnOverall
        Field,
    } kind = Unknown;
    const PlayerFieldInfo* info = nullptr; // Field only
};

// A problem found in a row; the column counts from 1.
struct CellProblem
{
    std::size_t column = 0;
    std::string message;
    bool unknownName = false; // a column name that is no column

    bool operator==(const CellProblem&) const = default;
};

// Whether a text names a column (kColumnPlayer, kColumnOverall or a field caption).
bool isColumnName(std::string_view name);

// The columns a row of names gives, with the problems of its names: an unknown name, kColumnFile,
// a name given twice (each reported at its column). An unknown name's message ends where the
// caller may add where to read the column names.
struct PlayerColumnMap
{
    std::vector<PlayerColumn> columns;
    std::vector<CellProblem> problems;
};
PlayerColumnMap readColumnNames(std::span<const std::string> names);

// The columns as playerColumnNames() writes them, for rows that come without their names.
PlayerColumnMap writtenColumns();

// Whether a field's cells are texts of the user's (the name), which are protected from being run
// as formulas (FormulaCells); the other fields are numbers and list values, written as they are.
bool isTextColumn(const PlayerFieldInfo& info);

// One row of cells read as a player: each field cell checked with cellProblem(), a text in a
// column without a name reported. The fields of missing columns stay empty. A kColumnOverall cell
// that is not empty gives the sixteen ratings from the table of role profiles by the row's role;
// it must be a whole number 12–19, the row must give a role of the list and leave every rating
// cell empty (a rating written beside it would make its mean another than the overall), or the
// cell's problem is reported at its column. With FormulaCells::Protected a text cell first loses
// the "'" that protected it (readFormulaSafe()).
struct PlayerRow
{
    PlayerFields fields;
    std::vector<CellProblem> problems;
    // The column each field was read from (0: none), by PlayerField.
    std::array<std::size_t, kPlayerFieldCount> columnOf{};
};
PlayerRow readPlayerRow(const PlayerColumnMap& columns, std::span<const std::string> cells,
                        FormulaCells formulas = FormulaCells::Protected);

// Whether a field takes the ratings 12–19.
bool isRatingColumn(const PlayerFieldInfo& info);

// The numbers a number column takes, as the help and the messages name them: acceptedRange(), with
// "Attacco" held to the range of the other ratings.
std::string columnRange(const PlayerFieldInfo& info);

// Why a cell's text cannot be taken for its field, in Italian; empty when it can. The name holds
// at most kNameLength characters the team file can hold and no control character; number fields
// take what EncodePlayer takes ("Attacco" held to 0 or 12–19); a list field takes one of its
// items written exactly, or nothing.
std::string cellProblem(const PlayerFieldInfo& info, const std::string& text);

// `what` "text" contains a control character or one the team file cannot hold; empty when not.
std::string characterProblem(std::string_view what, std::string_view text);

// `what` "text" is longer than `limit` characters; empty when not.
std::string lengthProblem(std::string_view what, std::string_view text, std::size_t limit);

} // namespace rivlo::core
