#pragma once

// Players in and out of the roster by other ways than the fields: copying them to the clipboard
// as spreadsheet rows and pasting such rows back, moving a player one place, and opening a team
// file dropped on the window.

#include "rivlo/core/delimited.h"
#include "rivlo/core/player_columns.h"
#include "rivlo/editing/model.h"
#include "rivlo/editing/port.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::editing {

inline constexpr std::string_view kMsgNoPlayerRows =
    "Negli appunti non ci sono righe di giocatori da incollare: servono righe separate da tabulazioni, come "
    "le copia un foglio di calcolo, con le colonne che scrive rivlo-dat export (la riga dei nomi delle colonne "
    "si può tenere).";

inline constexpr std::string_view kMsgPasteTooLarge =
    "Nessun giocatore incollato: negli appunti c'è più di 1024 KB di testo, più di quanto si legge di righe di "
    "giocatori (come fa rivlo-dat import con un file CSV).";

// The most problems one paste message lists.
inline constexpr std::size_t kPasteProblemsShown = 20;

// The players as tab-separated rows, as spreadsheets copy them: the row of column names that
// `rivlo-dat export` writes, then one row per player with the values the window shows, the name
// whole; every row ends in CR LF. Only the selected player when a player line is selected,
// otherwise every player. Player lines that cannot be read are left out and listed in
// `unreadable` (roster indexes). Empty text when there is no player to copy.
struct RosterCopy
{
    std::string text;
    std::vector<std::size_t> unreadable;
};
RosterCopy copyRoster(const WindowModel& model);

// Ctrl+C: puts copyRoster()'s text on the clipboard; lines that cannot be read are named in one
// message. With no player to copy the clipboard stays as it is.
void copyToClipboard(const WindowModel& model, WindowPort& port);

// The most text a paste reads, as much as `rivlo-dat import` reads from a CSV file: a longer text is
// refused before any of it is read as rows.
inline constexpr std::size_t kMaxPasteBytes = core::kMaxPlayerTableBytes;
static_assert(kMaxPasteBytes == 1024 * 1024, "kMsgPasteTooLarge names the limit");

// The most cells of one row that are kept: far more than the columns a player row has. A text in a
// cell beyond them is reported by its column; empty cells there are not.
inline constexpr std::size_t kMaxTabRowCells = 256;

// Tab-separated text as spreadsheets copy it: rows end in CR LF, LF or CR; a cell in double quotes
// may hold tabs, line breaks and "" for a quote, and a quote that is never closed is a character of
// its cell. Each row keeps its number, counting from 1 (a quoted line break does not start a row),
// and at most kMaxTabRowCells cells.
inline constexpr core::DelimitedReading kTabRows{'\t', core::UnclosedQuote::IsText, kMaxTabRowCells};
using TabRow = core::DelimitedRow;

// Every row of the text, read as kTabRows.
std::vector<TabRow> readTabRows(std::string_view text);

// Ctrl+V with `text` on the clipboard: tab-separated player rows, the row of column names first
// or not at all (without it the columns are those copyRoster() writes). Each row is checked with
// the rules of `rivlo-dat import` and the players are added as pressing Next once per row would:
// the header lines first when the roster is empty, each player numbered by its place, then the
// counter, the states, the focus and the completion message as after the last Next. A text longer
// than kMaxPasteBytes, text that is not player rows, more players than the roster can still take,
// and rows with wrong values each get one message (the problems listed by row and column), and
// nothing changes. The rows are read one at a time and only those the roster can take are kept.
// true when players were added.
bool pasteRows(WindowModel& model, WindowPort& port, std::string_view text);

// pasteRows() with the text the clipboard held once the window read it, no more than
// kMaxPasteBytes of it: nullopt for a clipboard holding more, which is refused as pasteRows()
// refuses such a text, without its text being copied.
bool pasteClipboard(WindowModel& model, WindowPort& port, const std::optional<std::string>& clipboard);

// Alt+Up (delta -1) and Alt+Down (+1): the selected player and the one above or below change
// places. Each line keeps its place's number, the moved player stays selected and is shown, and
// Save is enabled as after Update. Nothing happens without a selected player line, at the ends of
// the players, or when one of the two lines is not a player line; false then.
bool movePlayer(WindowModel& model, WindowPort& port, int delta);

// Whether a file dropped on the window is a team file to open: its name ends in ".DAT", in any
// case.
bool isTeamFileName(const std::filesystem::path& file);

// A team file dropped on the window: opened as Open does with that file chosen.
void openDroppedFile(WindowModel& model, WindowPort& port, const std::filesystem::path& file);

} // namespace rivlo::editing
