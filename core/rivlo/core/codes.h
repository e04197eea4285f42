#pragma once

// The values each player field offers and the code each value becomes inside the player
// line's numbers. Texts are compared exactly, capitals and small letters distinguished; a
// text found in no table has code 0.

#include <array>
#include <string_view>

namespace rivlo::core::codes {

// Roles in list order. Their codes do not follow the list in two places (see kRoleCodes).
inline constexpr std::array<std::string_view, 8> kRoles{
    "Portiere",                "Terzino",      "Difensore Centrale",  "Centrocampista Difensivo",
    "Centrocampista Laterale", "Trequartista", "Attaccante Laterale", "Centravanti",
};
inline constexpr std::array<unsigned, 8> kRoleCodes{0, 2, 1, 3, 4, 5, 7, 6};

// Builds, skin colours, hairstyles: the code is the position in the list.
inline constexpr std::array<std::string_view, 8> kBuilds{
    "A < 60 Kg",  "B 60÷65 Kg", "C 65÷70 Kg", "D 70÷75 Kg",
    "E 75÷80 Kg", "F 80÷85 Kg", "G 85÷90 Kg", "H > 90 Kg",
};
inline constexpr std::array<std::string_view, 4> kSkins{"A - Bianco", "B - Giallo", "C - Marrone", "D - Nero"};
inline constexpr std::array<std::string_view, 32> kHairstyles{
    "A1", "A2", "A3", "B1", "B2", "B3", "B4", "B5", "B6", "C1", "C2", "D1", "D2", "E1", "E2", "F1",
    "F2", "F3", "G1", "H1", "I1", "I2", "I3", "J1", "K1", "L1", "L2", "L3", "M1", "N1", "O1", "P1",
};

// Hair and shoe colours: "A" to "H", codes 0 to 7.
inline constexpr std::array<std::string_view, 8> kColours8{"A", "B", "C", "D", "E", "F", "G", "H"};
// Beard style and beard colour: "A" to "G", codes 0 to 6 (7 is never written).
inline constexpr std::array<std::string_view, 7> kColours7{"A", "B", "C", "D", "E", "F", "G"};

// Preferred foot, codes 0 to 2: "Sinistro" sets bit 30 of the third number, "Ambidestro" bit 31.
inline constexpr std::array<std::string_view, 3> kFeet{"Destro", "Sinistro", "Ambidestro"};

// Out of role: only "No" clears bit 31 of the first number; anything else sets it.
inline constexpr std::array<std::string_view, 2> kOutSide{"Si", "No"};
inline constexpr std::string_view kOutSideNo = "No";

// The sixteen ratings: "12" to "19", codes 0 to 7.
inline constexpr std::array<std::string_view, 8> kRatings{"12", "13", "14", "15", "16", "17", "18", "19"};

// The position of a text in a list, or -1.
template <std::size_t N>
constexpr int indexIn(const std::array<std::string_view, N>& list, std::string_view text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (list[i] == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The code of a text in a list whose code is its position; 0 for any other text.
template <std::size_t N>
constexpr unsigned codeIn(const std::array<std::string_view, N>& list, std::string_view text)
{
    const int i = indexIn(list, text);
    return i < 0 ? 0U : static_cast<unsigned>(i);
}

constexpr unsigned roleCode(std::string_view text)
{
    const int i = indexIn(kRoles, text);
    return i < 0 ? 0U : kRoleCodes[static_cast<std::size_t>(i)];
}

constexpr std::string_view roleText(unsigned code)
{
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        if (kRoleCodes[i] == code) {
            return kRoles[i];
        }
    }
    return kRoles[0];
}

} // namespace rivlo::core::codes
