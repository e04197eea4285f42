#pragma once

// Texts made when the program is compiled: the decimal text of a number, and texts joined one after
// the other. A number that a default text or a message spells is then written once, as a number,
// and every text that shows it follows it.

#include <array>
#include <cstddef>
#include <string_view>

namespace rivlo::core {

namespace detail {

constexpr std::size_t decimalLength(long long n)
{
    std::size_t length = n < 0 ? 2 : 1;
    for (n = n < 0 ? -n : n; n >= 10; n /= 10) {
        ++length;
    }
    return length;
}

template <long long N> struct DecimalChars
{
    static constexpr std::size_t size = decimalLength(N);
    static constexpr std::array<char, size> chars = [] {
        std::array<char, size> all{};
        long long rest = N < 0 ? -N : N;
        for (std::size_t at = size; at-- > 0; rest /= 10) {
            all[at] = static_cast<char>('0' + rest % 10);
        }
        if (N < 0) {
            all[0] = '-';
        }
        return all;
    }();
};

template <const std::string_view&... Parts> struct JoinedChars
{
    static constexpr std::size_t size = (Parts.size() + ... + 0);
    static constexpr std::array<char, size> chars = [] {
        std::array<char, size> all{};
        std::size_t at = 0;
        ((Parts.copy(all.data() + at, Parts.size()), at += Parts.size()), ...);
        return all;
    }();
};

} // namespace detail

// The decimal text of N, as numberText() writes it: decimalText<155> is "155".
template <long long N>
inline constexpr std::string_view decimalText{detail::DecimalChars<N>::chars.data(), detail::DecimalChars<N>::size};

// The texts one after the other: joinedText<kA, kB> is kA followed by kB. Each part is a constant
// text of its own (a reference to it is what the template keeps).
template <const std::string_view&... Parts>
inline constexpr std::string_view joinedText{detail::JoinedChars<Parts...>::chars.data(),
                                             detail::JoinedChars<Parts...>::size};

} // namespace rivlo::core
