#pragma once

// The roster commands over the window's working data: Next and New with the shared procedures
// ClearAll and ClearPlayer, Save, Update, showing a selected roster line, the team values and
// opening a team file. Each runs to its end; messages, focus moves and the file dialog go
// through the port, in the order the user sees them.

#include "rivlo/core/team_texts.h"
#include "rivlo/editing/model.h"
#include "rivlo/editing/port.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::editing {

inline constexpr std::string_view kMsgRosterComplete = "Ok dati completi salva il file";
using core::kMsgFileCreated;
using core::kMsgTeamNameMissing;
inline constexpr std::string_view kMsgTeamOf22 = "Squadra di 22 giocatori,OK devi inserire il 23°";

// The file-open dialog's filter.
inline constexpr std::string_view kOpenFilter = "*.DAT";

// Starts the window: cuts the texts to their typing limits and clears AdvancePending.
void Form_Load(WindowModel& model);

// Empties every text box and then every combo box: the header boxes, the player fields,
// txtOffset and Text1–Text3. Pictures, counter, list and states stay.
void ClearAll(WindowModel& model);

// Empties txtEta, txtAlt, txtNum and txtName, then every combo box. Nothing else changes.
void ClearPlayer(WindowModel& model);

// Next: adds the player in the fields (the header lines first when the roster is empty),
// numbered by its place in the roster (the player lines so far plus one, whatever line was
// selected), sets the counter to the next number up to 23 and completes the roster at 28 lines.
// A field that cannot be written (a number field that is not a number or too large, a character
// the team file cannot hold) is refused with a message naming it and the focus goes to it:
// nothing is added.
void cmdNext_Click(WindowModel& model, WindowPort& port);

// New: empties the roster and every box and resets the buttons; the roster list's enabled
// state and the team-value bars and labels stay as they were.
void cmdNew_Click(WindowModel& model, WindowPort& port);

// What Save says once the team file is written: kMsgFileCreated, and on a second line the file as
// messages show it (core::shownPath: its full path on the desktop).
std::string fileCreatedMessage(const std::filesystem::path& file);

// Save: writes the roster list to the team name plus ".DAT" in the program's folder (a
// temporary file renamed over it), then says "File creato con successo" and where the file is
// (fileCreatedMessage). An empty team name,
// a team name that cannot be a file name, a character the file cannot hold and a failed write
// are each reported, and nothing is left half-written.
void cmdSave_Click(WindowModel& model, WindowPort& port);

// Update: with a player line selected, rebuilds it in place from the fields (numbered by the
// counter); otherwise rewrites header lines 1 to 4 from the header boxes. Enables Save. A field
// that cannot be written is refused as in Next and nothing changes.
void cmdUpDate_Click(WindowModel& model, WindowPort& port);

// Shows the selected roster line (model.selected, set by the window or the program before the
// call): txtOffset for every line; for a player line also the counter, Text1–Text3, the name
// (first 10 characters), every field and the pictures. A player line that cannot be read is
// reported with its line number and shows none of its values: the fields and pictures are
// emptied, but for the name (its first 10 characters) when the line has a name part after its
// third comma, so that Update keeps it. The line itself changes only when Update is pressed.
void listDat_Click(WindowModel& model, WindowPort& port);

// Selects roster line `index` (as the program does) and shows it through listDat_Click.
void selectLine(WindowModel& model, WindowPort& port, std::size_t index);

// Team values: selects every player line from the first to the last, sums the five group
// ratings and shows bars and percentages. Over a roster with a line that cannot be read, every
// line is still visited, one message names the unreadable lines and no value is shown.
void cmdValori_Click(WindowModel& model, WindowPort& port);

// The team values of the roster as cmdValori_Click computes them, shown in the bars and the
// percentage labels without selecting or showing any line: what a roster that a paste completed
// shows. With a player line that cannot be read no value is shown: the bars are empty and the
// labels hidden (cmdValori_Click then names the line).
void showTeamValuesOf(WindowModel& model);

// Open, in two halves around the file dialog (which starts in the team folder and offers
// kOpenFilter): the first empties the team-value bars, the percentage labels and the roster list
// before the dialog asks; the second, with the file chosen (nullopt or an empty path: cancelled),
// resets the window as New does (also on cancel) and loads the file. 27 lines prepare player 23;
// 28 lines show the team values and the first player. A file that cannot be read, is not a team
// file, has fewer than five lines or a header line shorter than its key is reported by name and
// nothing of it is loaded.
void startOpening(WindowModel& model);

// A team file's lines read as Open reads them: a file that cannot be read, is not a team file, has
// fewer than five lines or a header line shorter than its key gets Open's message and nullopt.
std::optional<std::vector<std::string>> readTeamLines(const std::filesystem::path& file, WindowPort& port);

void finishOpening(WindowModel& model, WindowPort& port, const std::optional<std::filesystem::path>& chosen);

// Open with `file` chosen, without the dialog: the same steps, checks and messages as the two
// halves above. The program runs it for a file named on its command line.
void openTeamFile(WindowModel& model, WindowPort& port, const std::filesystem::path& file);

} // namespace rivlo::editing
