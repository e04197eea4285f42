#pragma once

// The items the lists of the player fields offer, in list order. The table of fields in player.h
// says which field offers which list, how an item becomes its code and where the code goes.

#include <array>
#include <cstdint>
#include <string_view>

namespace rivlo::core::codes {

inline constexpr auto kRoles = std::to_array<std::string_view>({
    "Portiere",
    "Terzino",
    "Difensore Centrale",
    "Centrocampista Difensivo",
    "Centrocampista Laterale",
    "Trequartista",
    "Attaccante Laterale",
    "Centravanti",
});
// The code of each role: two pairs of the list have their codes the other way round.
inline constexpr auto kRoleCodes = std::to_array<std::uint8_t>({0, 2, 1, 3, 4, 5, 7, 6});

inline constexpr auto kBuilds = std::to_array<std::string_view>({
    "A < 60 Kg",
    "B 60÷65 Kg",
    "C 65÷70 Kg",
    "D 70÷75 Kg",
    "E 75÷80 Kg",
    "F 80÷85 Kg",
    "G 85÷90 Kg",
    "H > 90 Kg",
});
inline constexpr auto kSkins = std::to_array<std::string_view>({"A - Bianco", "B - Giallo", "C - Marrone", "D - Nero"});
inline constexpr auto kHairstyles = std::to_array<std::string_view>({
    "A1", "A2", "A3", "B1", "B2", "B3", "B4", "B5", "B6", "C1", "C2", "D1", "D2", "E1", "E2", "F1",
    "F2", "F3", "G1", "H1", "I1", "I2", "I3", "J1", "K1", "L1", "L2", "L3", "M1", "N1", "O1", "P1",
});

// Hair and shoe colours.
inline constexpr auto kColours8 = std::to_array<std::string_view>({"A", "B", "C", "D", "E", "F", "G", "H"});
// Beard style and beard colour.
inline constexpr auto kColours7 = std::to_array<std::string_view>({"A", "B", "C", "D", "E", "F", "G"});

inline constexpr auto kFeet = std::to_array<std::string_view>({"Destro", "Sinistro", "Ambidestro"});

// Out of role.
inline constexpr auto kOutSide = std::to_array<std::string_view>({"Si", "No"});

// The sixteen ratings.
inline constexpr auto kRatings = std::to_array<std::string_view>({"12", "13", "14", "15", "16", "17", "18", "19"});

} // namespace rivlo::core::codes
