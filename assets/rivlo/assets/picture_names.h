#pragma once

// The names of the 62 preview pictures, by group, and the size each group is drawn at. Plain
// C++: the generator in tools/ and the resource library share this one list. The names come from
// the table of player fields in core: each item of a field with a picture names one.

#include "rivlo/core/pictures.h"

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

inline constexpr const auto& kHairstylePictures = core::pictureNames<core::PlayerField::cboCapelli>;
inline constexpr const auto& kHairColourPictures = core::pictureNames<core::PlayerField::cboColCap>;
inline constexpr const auto& kBeardStylePictures = core::pictureNames<core::PlayerField::cboStlBar>;
inline constexpr const auto& kBeardColourPictures = core::pictureNames<core::PlayerField::cboColBar>;
inline constexpr const auto& kShoeColourPictures = core::pictureNames<core::PlayerField::cboScarpa>;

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

inline constexpr std::size_t kPictureCount = [] {
    std::size_t count = 0;
    for (const PictureGroupInfo& g : kPictureGroups) {
        count += g.names.size();
    }
    return count;
}();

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
