#pragma once

// The window's working data as one plain value: what each control shows, which controls are
// enabled or shown, and the few flags the commands keep beside the controls. The window renders
// this value; the commands change it.

#include "rivlo/core/player.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/team_values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rivlo::editing {

// Every control the commands move the focus to or the window routes events from.
// Every control the model knows, by its name in the window: the header boxes, the player's
// fields (in the order of the field table, from its one list of names), the hidden holders and the
// selected line's text, the roster list and the buttons.
// clang-format off
#define RIVLO_CONTROLS(X) \
    X(txtSquadra) X(txtAbbr) X(txtID) X(txtIntro) \
    RIVLO_PLAYER_FIELDS(X) \
    X(Text1) X(Text2) X(Text3) X(txtOffset) \
    X(listDat) X(cmdUpDate) X(cmdNext) X(cmdValori) X(cmdApri) X(cmdSave) X(cmdNew) X(cmdEsci)
// clang-format on

#define RIVLO_CONTROL_ENUMERATOR(name) name,
enum class Control : std::uint8_t { RIVLO_CONTROLS(RIVLO_CONTROL_ENUMERATOR) };
#undef RIVLO_CONTROL_ENUMERATOR

inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::cmdEsci) + 1;

// The control's name as the window knows it: "txtSquadra", "cboVel", "cmdNext".
std::string_view controlName(Control control);

// The control of a name, or nullopt.
std::optional<Control> controlByName(std::string_view name);

// The control that shows a player field (txtName, cboVel…).
Control controlOf(core::PlayerField field);

// The player field a control shows, or nullopt for header boxes, holders, list and buttons.
std::optional<core::PlayerField> playerFieldOf(Control control);

// The caption of a header box's label, as the window shows it and as messages name the box:
// "Nome Squadra" for txtSquadra; empty for every other control.
std::string_view headerCaption(Control control);

// A roster line as messages name it, counted from 1 as an editor counts lines, with its player:
// "riga 8 dell'elenco (giocatore 3)".
std::string rosterLineName(std::size_t index);

// The typing limits set when the window loads, in characters. A text the program puts into one
// of these boxes is cut to the limit, so the window and this model always agree.
inline constexpr std::size_t kLimitTxtName = core::fieldInfo(core::PlayerField::txtName).typingLimit; // 10
inline constexpr std::size_t kLimitTxtAlt = core::fieldInfo(core::PlayerField::txtAlt).typingLimit;
inline constexpr std::size_t kLimitTxtEta = core::fieldInfo(core::PlayerField::txtEta).typingLimit;
inline constexpr std::size_t kLimitTxtSquadra = core::kTeamNameLength;
inline constexpr std::size_t kLimitTxtAbbr = core::kAbbrLength;

// The typing limit of a control, or nullopt when it has none.
std::optional<std::size_t> typingLimit(Control control);

// The text cut to the control's typing limit (unchanged when it has none), counting characters.
std::string cutToLimit(Control control, std::string_view text);

// The player counter at start and after New.
inline constexpr int kFirstPlayerCounter = 1;

// The value a team-value bar shows when it is empty: its minimum.
inline constexpr float kEmptyBarValue = static_cast<float>(core::kTeamValueBarMinimum);

struct WindowModel;

// The roster as it was before each change the user can undo, and as it was before each undo
// that can be redone. Kept beside what the window shows: it is no part of it, so two models
// that show the same compare equal whatever their histories.
class RosterHistory
{
public:
    // The most undo steps kept; the oldest is forgotten beyond.
    static constexpr std::size_t kSteps = 100;

    RosterHistory();
    RosterHistory(const RosterHistory&);
    RosterHistory(RosterHistory&&) noexcept;
    RosterHistory& operator=(const RosterHistory&);
    RosterHistory& operator=(RosterHistory&&) noexcept;
    ~RosterHistory();

    std::size_t undoSteps() const;
    std::size_t redoSteps() const;

    bool operator==(const RosterHistory&) const { return true; }

private:
    friend void recordStep(WindowModel& model, WindowModel before);
    friend bool undoRoster(WindowModel& model);
    friend bool redoRoster(WindowModel& model);

    std::vector<WindowModel> m_undo; // oldest first
    std::vector<WindowModel> m_redo; // the next to redo last
};

struct WindowModel
{
    // Header boxes.
    std::string txtSquadra;
    std::string txtAbbr;
    std::string txtID;
    std::string txtIntro;

    // The 30 player fields (txtName, txtNum, txtAlt, txtEta and the 26 combo boxes).
    core::PlayerFields player;

    // The player counter: the number of the player being typed, or of the roster line shown. The
    // window draws it as its digits (counterText).
    int lblPos = kFirstPlayerCounter;

    // The hidden holders of the selected line's three numbers, and the selected line's text.
    std::string Text1;
    std::string Text2;
    std::string Text3;
    std::string txtOffset;

    // The roster list: the team file's lines, and the selected index (-1: no line selected).
    std::vector<std::string> listDat;
    int selected = -1;

    // The five preview pictures (empty name: the image box shows nothing).
    core::PreviewPictures pictures;

    // Enabled and shown states.
    bool cmdNextEnabled = false;
    bool cmdUpDateEnabled = false;
    bool cmdValoriEnabled = false;
    bool cmdSaveEnabled = false;
    bool listDatEnabled = false;
    bool fraValoriVisible = false;
    bool percentLabelsVisible = true; // shown, with empty texts, at start

    // The team-value bars and percentage labels, one per skill group.
    float pbSpeed = kEmptyBarValue;
    float pbAtt = kEmptyBarValue;
    float pbDif = kEmptyBarValue;
    float pbPot = kEmptyBarValue;
    float pbTec = kEmptyBarValue;
    std::string lblPcSp;
    std::string lblPcAtt;
    std::string lblPcDif;
    std::string lblPcPot;
    std::string lblPcTec;

    // Set when a 22-player file was opened, for the next Next to take player 23; Next clears it.
    bool AdvancePending = false;

    // What Ctrl+Z and Ctrl+Y go back and forth through.
    RosterHistory history;

    bool operator==(const WindowModel&) const = default;
};

// One row of the team values frame: its group, and where the model keeps its bar value,
// percentage text and team-value variable.
struct TeamValueRow
{
    core::SkillGroup group;
    std::string_view bar;   // "pbSpeed"
    std::string_view label; // "lblPcSp"
    float WindowModel::*barValue;
    std::string WindowModel::*labelText;
};

// The five rows, top row first (the order of core::skillGroupTable()).
std::span<const TeamValueRow, core::kSkillGroupCount> teamValueRows();

// The roster list's selected line, or nullopt when no line is selected.
std::optional<std::size_t> selectedIndex(const WindowModel& model);

// Puts a text into a control of the model, cut to the control's typing limit. Works for the
// header boxes, the player fields, Text1–Text3 and txtOffset; other controls are ignored.
void setText(WindowModel& model, Control control, std::string_view text);

// The text a control of the model holds (empty for controls without a text).
const std::string& textOf(const WindowModel& model, Control control);

// The counter as the window draws it and as a player line is keyed: "1" … "23".
std::string counterText(int counter);

} // namespace rivlo::editing
