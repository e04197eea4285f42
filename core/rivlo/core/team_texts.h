#pragma once

// Texts and limits that the window and the command-line tool share.

#include <array>
#include <cstddef>
#include <string_view>

namespace rivlo::core {

// The typing limits of the team name and abbreviation boxes, in characters. The player fields'
// limits are in their table (PlayerFieldInfo::typingLimit).
inline constexpr std::size_t kTeamNameLength = 15;
inline constexpr std::size_t kAbbrLength = 3;

// The captions of the header boxes' labels, by the header line that holds their value (1 to 4;
// line 0, "[data]", has no box).
inline constexpr std::array<std::string_view, 5> kHeaderCaptions{"", "Descrizione", "N° Squadra", "Nome Squadra",
                                                                 "Abbreviazione"};

inline constexpr std::string_view kMsgTeamNameMissing = "Inserisci il nome della squadra";
inline constexpr std::string_view kMsgFileCreated = "File creato con successo";

// Follows the character a text holds that the team file cannot: "… contiene «ő»" + this.
inline constexpr std::string_view kNotInWindows1252 =
    ", un carattere che il file di squadra (Windows-1252) non può contenere";

} // namespace rivlo::core
