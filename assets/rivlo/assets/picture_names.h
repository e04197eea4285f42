#pragma once

// The names of the 62 preview pictures, by group, and the size each group is drawn at. Plain
// C++: the generator in tools/ and the resource library share this one list.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace rivlo::assets {

enum class PictureGroup {
    Hairstyle,   // a head turned slightly, with that hairstyle
    HairColour,  // a head with hair of that colour
    BeardStyle,  // a face from the front with that beard; "AA" is clean-shaven
    BeardColour, // a bearded face from the front, beard in that colour
    ShoeColour,  // lower legs with boots of that colour
};

inline constexpr std::array<std::string_view, 32> kHairstylePictures{
    "A1", "A2", "A3", "B1", "B2", "B3", "B4", "B5", "B6", "C1", "C2", "D1", "D2", "E1", "E2", "F1",
    "F2", "F3", "G1", "H1", "I1", "I2", "I3", "J1", "K1", "L1", "L2", "L3", "M1", "N1", "O1", "P1",
};
inline constexpr std::array<std::string_view, 8> kHairColourPictures{"A", "B", "C", "D", "E", "F", "G", "H"};
inline constexpr std::array<std::string_view, 7> kBeardStylePictures{"AA", "BB", "CC", "DD", "EE", "FF", "GG"};
inline constexpr std::array<std::string_view, 7> kBeardColourPictures{"AA1", "BB1", "CC1", "DD1", "EE1", "FF1", "GG1"};
inline constexpr std::array<std::string_view, 8> kShoeColourPictures{"AS", "BS", "CS", "DS", "ES", "FS", "GS", "HS"};

struct PictureGroupInfo
{
    PictureGroup group;
    std::span<const std::string_view> names;
    int width; // every picture of the group has this size in pixels
    int height;
};

inline constexpr std::array<PictureGroupInfo, 5> kPictureGroups{{
    {PictureGroup::Hairstyle, kHairstylePictures, 76, 96},
    {PictureGroup::HairColour, kHairColourPictures, 74, 84},
    {PictureGroup::BeardStyle, kBeardStylePictures, 72, 88},
    {PictureGroup::BeardColour, kBeardColourPictures, 66, 84},
    {PictureGroup::ShoeColour, kShoeColourPictures, 84, 102},
}};

inline constexpr std::size_t kPictureCount = 62;

// All 62 names, group after group.
inline constexpr std::array<std::string_view, kPictureCount> kPictureNames = [] {
    std::array<std::string_view, kPictureCount> all{};
    std::size_t i = 0;
    for (const PictureGroupInfo& g : kPictureGroups) {
        for (std::string_view name : g.names) {
            all[i++] = name;
        }
    }
    return all;
}();

// The group a picture name belongs to, or nullptr for a name that is not a picture.
constexpr const PictureGroupInfo* pictureGroupOf(std::string_view name)
{
    for (const PictureGroupInfo& g : kPictureGroups) {
        for (std::string_view n : g.names) {
            if (n == name) {
                return &g;
            }
        }
    }
    return nullptr;
}

} // namespace rivlo::assets
