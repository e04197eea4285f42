#pragma once

// The names of the preview pictures, made from the table of fields: each item of a field with a
// picture names one picture (PictureRule). Known when the program is compiled, so that the
// pictures' library and their generator can list them.

#include "rivlo/core/player.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rivlo::core {

namespace detail {

inline constexpr std::size_t kPictureNameRoom = 8;

// The names of one field's pictures, in the order of its items, and the characters they point into.
template <PlayerField F> struct PictureNameStore
{
    static constexpr const PlayerFieldInfo& info = fieldInfo(F);
    static_assert(info.hasPicture(), "the field has no picture");
    static constexpr std::size_t count = info.items.size();

    static constexpr auto chars = [] {
        std::array<std::array<char, kPictureNameRoom>, count> all{};
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t size = 0;
            const auto put = [&](std::string_view part) {
                for (const char ch : part) {
                    if (size == kPictureNameRoom) {
                        throw "a picture name is longer than kPictureNameRoom";
                    }
                    all[i][size++] = ch;
                }
            };
            for (std::size_t r = 0; r < info.picture.repeat; ++r) {
                put(info.items[i]);
            }
            put(info.picture.suffix);
        }
        return all;
    }();

    static constexpr auto names = [] {
        std::array<std::string_view, count> all{};
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t size = info.items[i].size() * info.picture.repeat + info.picture.suffix.size();
            all[i] = std::string_view(chars[i].data(), size);
        }
        return all;
    }();
};

} // namespace detail

// The picture names of a field, one for each of its items: pictureNames<PlayerField::cboScarpa>
// holds "AS" … "HS".
template <PlayerField F> inline constexpr const auto& pictureNames = detail::PictureNameStore<F>::names;

// The picture a field's item names; empty when the field has no picture or the text is none of
// its items.
std::string pictureName(PlayerField field, std::string_view item);

} // namespace rivlo::core
