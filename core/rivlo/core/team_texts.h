#pragma once

// Texts and limits that the window and the command-line tool share.

#include <cstddef>
#include <string_view>

namespace rivlo::core {

// The typing limits of the team name and abbreviation boxes, in characters. The player fields'
// limits are in their table (PlayerFieldInfo::typingLimit).
inline constexpr std::size_t kTeamNameLength = 15;
inline constexpr std::size_t kAbbrLength = 3;

// The captions of the four header boxes, which also name their columns in a spreadsheet.
inline constexpr std::string_view kCaptionTeamName = "Nome Squadra";
inline constexpr std::string_view kCaptionAbbr = "Abbreviazione";
inline constexpr std::string_view kCaptionTeamNumber = "N° Squadra";
inline constexpr std::string_view kCaptionIntro = "Descrizione";

inline constexpr std::string_view kMsgTeamNameMissing = "Inserisci il nome della squadra";
inline constexpr std::string_view kMsgFileCreated = "File creato con successo";

// Follows the character a text holds that the team file cannot: "… contiene «ő»" + this.
inline constexpr std::string_view kNotInWindows1252 =
    ", un carattere che il file di squadra (Windows-1252) non può contenere";

} // namespace rivlo::core
