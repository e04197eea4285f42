#pragma once

// Texts and limits that the window and the command-line tool share.

#include "rivlo/core/text.h"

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

// What follows the reason of a failed save: what it left where it was to write, the earlier file
// as it was or no file at all.
inline constexpr std::string_view kMsgEarlierFileKept = ". Il file precedente è rimasto com'era.";
inline constexpr std::string_view kMsgFileNotWritten = ". Il file non è stato scritto.";

// Follows the character a text holds that the team file cannot: "… contiene «ő»" + this.
inline constexpr std::string_view kNotInWindows1252 =
    ", un carattere che il file di squadra (Windows-1252) non può contenere";

// What messages count, in both forms (core::counted()).
inline constexpr CountedNoun kLines{"riga", "righe"};
inline constexpr CountedNoun kPlayers{"giocatore", "giocatori"};
inline constexpr CountedNoun kProblems{"problema", "problemi"};

} // namespace rivlo::core
