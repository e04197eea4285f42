#pragma once

// Lookup arrays for the player line, made from the table of fields when the program is compiled:
// for each field with a list, a slot table that takes a text straight to the one item it can be;
// for each field, the text and the picture of every code its bits hold. They are derived from
// fields::kTable alone: a change to a row changes them, and a list that no key can tell apart
// stops the build.

#include "rivlo/core/pictures.h"
#include "rivlo/core/player.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace rivlo::core::line_tables {

// The highest number a number field's bits hold.
constexpr long long highestNumber(const PlayerFieldInfo& info)
{
    return info.number.base + static_cast<long long>(info.place.codeCount()) - 1;
}

// Whether a text is the decimal text of a number of 0 or more.
constexpr bool spells(std::string_view text, long long n)
{
    if (text.empty() || n < 0) {
        return false;
    }
    for (; !text.empty(); text.remove_suffix(1), n /= 10) {
        if (n == 0 || text.back() != static_cast<char>('0' + n % 10)) {
            return false;
        }
    }
    return n == 0;
}

// Whether a number field's list holds, in order, the texts of its numbers from code 0 to the last:
// then the item of a code is the text the code decodes to, and the code of an item its place.
constexpr bool listsItsNumbers(const PlayerFieldInfo& info)
{
    if (info.coding != Coding::Number || info.number.lowCode() != 0 || info.items.size() != info.place.codeCount()) {
        return false;
    }
    for (std::size_t code = 0; code < info.items.size(); ++code) {
        if (!spells(info.items[code], info.number.base + static_cast<long long>(code))) {
            return false;
        }
    }
    return true;
}
static_assert(listsItsNumbers(fieldInfo(PlayerField::cboVel)) && !listsItsNumbers(fieldInfo(PlayerField::txtAlt)));

// The item a list field shows for a code.
constexpr std::size_t itemOfCode(const PlayerFieldInfo& info, std::uint32_t code)
{
    if (info.list.codes.empty()) {
        return code < info.items.size() ? code : info.list.unlistedItem;
    }
    const auto it = std::find(info.list.codes.begin(), info.list.codes.end(), code);
    return it == info.list.codes.end() ? info.list.unlistedItem
                                       : static_cast<std::size_t>(it - info.list.codes.begin());
}

// The length every text of a list has, or 0 when they differ.
constexpr std::size_t sharedLength(std::span<const std::string_view> texts)
{
    const std::size_t length = texts.empty() ? 0 : texts.front().size();
    return std::all_of(texts.begin(), texts.end(), [&](std::string_view t) { return t.size() == length; }) ? length : 0;
}

constexpr std::size_t longest(std::span<const std::string_view> texts)
{
    std::size_t length = 0;
    for (const std::string_view t : texts) {
        length = std::max(length, t.size());
    }
    return length;
}

// ---- Encoding: from a text to the one item it can be

// What a key is made of; every key is taken from a text that is not empty.
enum class KeyKind : std::uint8_t { First, Last, Length, FirstAndLast, LengthAndFirst, LengthAndLast };

inline constexpr std::array kKeyKinds{KeyKind::First,        KeyKind::Last,           KeyKind::Length,
                                      KeyKind::FirstAndLast, KeyKind::LengthAndFirst, KeyKind::LengthAndLast};

template <KeyKind Kind> constexpr unsigned rawKey(std::string_view text)
{
    const auto first = static_cast<unsigned char>(text.front());
    const auto last = static_cast<unsigned char>(text.back());
    const auto length = static_cast<unsigned>(text.size());
    switch (Kind) {
    case KeyKind::First:
        return first;
    case KeyKind::Last:
        return last;
    case KeyKind::Length:
        return length;
    case KeyKind::FirstAndLast:
        return first * 8U + last; // a letter and a digit ("A1" … "P1") each keep their own bits
    case KeyKind::LengthAndFirst:
        return length * 8U + first;
    case KeyKind::LengthAndLast:
        return length * 8U + last;
    }
    return 0;
}

constexpr unsigned rawKey(KeyKind kind, std::string_view text)
{
    switch (kind) {
    case KeyKind::First:
        return rawKey<KeyKind::First>(text);
    case KeyKind::Last:
        return rawKey<KeyKind::Last>(text);
    case KeyKind::Length:
        return rawKey<KeyKind::Length>(text);
    case KeyKind::FirstAndLast:
        return rawKey<KeyKind::FirstAndLast>(text);
    case KeyKind::LengthAndFirst:
        return rawKey<KeyKind::LengthAndFirst>(text);
    case KeyKind::LengthAndLast:
        return rawKey<KeyKind::LengthAndLast>(text);
    }
    return 0;
}

// A key that tells the items of a list apart: its kind and how many of its low bits are kept.
struct Key
{
    bool found = false;
    KeyKind kind = KeyKind::First;
    unsigned bits = 0;

    constexpr unsigned mask() const { return (1U << bits) - 1U; }
};

// The smallest key that gives every item of a list a slot of its own, trying fewer bits first.
constexpr Key separatingKey(std::span<const std::string_view> items)
{
    if (items.empty() || items.size() > 255 ||
        std::any_of(items.begin(), items.end(), [](std::string_view t) { return t.empty(); })) {
        return {};
    }
    for (unsigned bits = 0; bits <= 8; ++bits) {
        if ((std::size_t{1} << bits) < items.size()) {
            continue;
        }
        for (const KeyKind kind : kKeyKinds) {
            const Key key{true, kind, bits};
            std::array<bool, 256> taken{};
            bool apart = true;
            for (const std::string_view item : items) {
                bool& slot = taken[rawKey(kind, item) & key.mask()];
                apart = apart && !slot;
                slot = true;
            }
            if (apart) {
                return key;
            }
        }
    }
    return {};
}

// Items alike in length and in their first and last bytes have no key: a table with such a list does
// not build.
static_assert(!separatingKey(std::array<std::string_view, 2>{"AxB", "AyB"}).found);

// Whether a field's texts are looked up in its list: the lists, and the number fields whose list
// spells their numbers (the ratings), whose item's place is then its code.
constexpr bool looksUpItems(const PlayerFieldInfo& info)
{
    return info.coding == Coding::List || (info.coding == Coding::Number && listsItsNumbers(info));
}

// The code an item of a looked-up field has.
constexpr std::uint32_t codeOfItem(const PlayerFieldInfo& info, std::size_t item)
{
    if (info.coding == Coding::List && !info.list.codes.empty()) {
        return info.list.codes[item];
    }
    return static_cast<std::uint32_t>(item);
}

// The bytes of a text of at most 8 bytes as one word, laid out as a copy of them into a zeroed
// word lays them out; so a text is compared with a word of the table in one step. 0 for a longer
// text.
constexpr std::uint64_t wordOf(std::string_view text)
{
    std::uint64_t word = 0;
    if (text.size() > 8) {
        return word;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned shift = std::endian::native == std::endian::little ? 8U * static_cast<unsigned>(i)
                                                                          : 8U * (7U - static_cast<unsigned>(i));
        word |= std::uint64_t{static_cast<unsigned char>(text[i])} << shift;
    }
    return word;
}

// The `Length` bytes at `bytes` as a word laid out as wordOf() lays them out.
template <std::size_t Length> constexpr std::uint64_t loadWord(const char* bytes)
{
    static_assert(Length <= 8);
    if (std::is_constant_evaluated()) {
        return wordOf(std::string_view(bytes, Length));
    }
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, Length);
    return word;
}

// One slot of a field's slot table: the one text that can have the slot's key, and its code.
struct ItemSlot
{
    std::string_view text;
    std::uint64_t word = 0; // the text's bytes, for lists whose items share a length of at most 8
    std::uint8_t code = 0;
};

// The slot table of one looked-up field: the key of a text picks the one item it can be. A slot no
// item has holds the first item, whose key is another: no text that lands in that slot equals it.
template <std::size_t Row> struct ItemSlots
{
    static constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    static constexpr Key key = separatingKey(info.items);
    static_assert(key.found, "no key (length, first or last byte, or two of them) tells this list's items apart");
    static constexpr std::size_t length = sharedLength(info.items); // 0: the items' lengths differ
    static constexpr bool byWord = length != 0 && length <= 8;

    static constexpr auto slots = [] {
        std::array<ItemSlot, std::size_t{1} << key.bits> all{};
        const auto slotOf = [](std::size_t item) {
            return ItemSlot{info.items[item], wordOf(info.items[item]),
                            static_cast<std::uint8_t>(codeOfItem(info, item))};
        };
        all.fill(slotOf(0));
        for (std::size_t i = 0; i < info.items.size(); ++i) {
            all[rawKey(key.kind, info.items[i]) & key.mask()] = slotOf(i);
        }
        return all;
    }();

    // Every item finds itself with its code, and a text that reaches a slot and equals its text is
    // that slot's item.
    static constexpr bool sound = [] {
        for (std::size_t i = 0; i < info.items.size(); ++i) {
            const ItemSlot& slot = slots[rawKey(key.kind, info.items[i]) & key.mask()];
            if (slot.text != info.items[i] || slot.code != codeOfItem(info, i)) {
                return false;
            }
        }
        // A slot's text reaches the slot only when it is that slot's item.
        for (std::size_t s = 0; s < slots.size(); ++s) {
            const ItemSlot& slot = slots[s];
            const auto item = std::find(info.items.begin(), info.items.end(), slot.text);
            if ((rawKey(key.kind, slot.text) & key.mask()) == s &&
                (item == info.items.end() ||
                 slot.code != codeOfItem(info, static_cast<std::size_t>(item - info.items.begin())))) {
                return false;
            }
        }
        return true;
    }();
    static_assert(sound);
};

// ---- Decoding: the text and the picture of every code

// A text of at most 16 bytes, kept in the array itself.
struct ShortText
{
    std::array<char, 16> chars{};
    std::size_t size = 0;
};

// The texts of all codes of one field's bits.
template <std::size_t Count> struct CodeTexts
{
    std::array<std::string_view, Count> texts{};
    std::array<ShortText, Count> shortTexts{}; // when every text fits in 16 bytes
    std::size_t longest = 0;
    std::array<std::size_t, Count> lengths{}; // the lengths the texts have, each once, shortest first
    std::size_t lengthCount = 0;

    constexpr explicit CodeTexts(const std::array<std::string_view, Count>& all)
        : texts(all), longest(line_tables::longest(all))
    {
        for (std::size_t code = 0; code < Count; ++code) {
            if (longest <= 16) {
                std::copy(texts[code].begin(), texts[code].end(), shortTexts[code].chars.begin());
                shortTexts[code].size = texts[code].size();
            }
            if (std::find(lengths.begin(), lengths.begin() + lengthCount, texts[code].size()) ==
                lengths.begin() + lengthCount) {
                lengths[lengthCount++] = texts[code].size();
            }
        }
        std::sort(lengths.begin(), lengths.begin() + lengthCount);
    }
};

// A string of the `Length` bytes at `bytes`, made with the length known when the program is
// compiled, and so without a library call for a text that fits a string's own room.
template <std::size_t Length> std::string stringOf(const char* bytes)
{
    return std::string(bytes, Length);
}

// The most lengths a field's texts may have for textOfCode to try them one by one.
inline constexpr std::size_t kMostLengths = 8;

// The text of a code as a string: the texts' lengths are tried one after the other, each a constant.
// A decoded player is some thirty short texts.
template <const auto& Table, std::size_t I = 0> std::string textOfCode(std::uint32_t code)
{
    constexpr bool inArray = Table.longest <= 16;
    const char* const bytes = inArray ? Table.shortTexts[code].chars.data() : Table.texts[code].data();
    if constexpr (Table.lengthCount > kMostLengths) {
        return std::string(Table.texts[code]);
    } else if constexpr (I + 1 == Table.lengthCount) {
        return stringOf<Table.lengths[I]>(bytes);
    } else {
        const std::size_t size = inArray ? Table.shortTexts[code].size : Table.texts[code].size();
        if (size == Table.lengths[I]) {
            return stringOf<Table.lengths[I]>(bytes);
        }
        return textOfCode<Table, I + 1>(code);
    }
}

// The decimal digits of a number, '-' included.
constexpr std::size_t digitCount(long long n)
{
    std::size_t count = n < 0 ? 2 : 1;
    for (n = n < 0 ? -n : n; n >= 10; n /= 10) {
        ++count;
    }
    return count;
}

// The number a number field shows for a code: the lowest written one for a code below it.
constexpr long long shownNumber(const PlayerFieldInfo& info, std::uint32_t code)
{
    return std::max<long long>(info.number.base + static_cast<long long>(code), info.number.low);
}

// The decimal texts of every code of a number field that does not list its numbers.
template <std::size_t Row> struct NumberTexts
{
    static constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    static constexpr std::size_t count = info.place.codeCount();
    static constexpr std::size_t room = std::max(digitCount(info.number.low), digitCount(highestNumber(info)));

    struct Spelled
    {
        std::array<std::array<char, room>, count> chars{};
        std::array<std::size_t, count> sizes{};
    };
    static constexpr Spelled spelled = [] {
        Spelled all{};
        for (std::uint32_t code = 0; code < count; ++code) {
            const long long n = shownNumber(info, code);
            const std::size_t size = digitCount(n);
            long long rest = n < 0 ? -n : n;
            for (std::size_t at = size; at-- > 0; rest /= 10) {
                all.chars[code][at] = static_cast<char>('0' + rest % 10);
            }
            if (n < 0) {
                all.chars[code][0] = '-';
            }
            all.sizes[code] = size;
        }
        return all;
    }();
};

// What decoding shows for every code of a field: a list's item of that code (ListRule::unlistedItem
// for a code no item has), a listed number's item, or the decimal text of the number.
template <std::size_t Row> struct FieldTexts
{
    static constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    static_assert(info.coding != Coding::Name, "the name has no code");
    static constexpr std::size_t count = info.place.codeCount();

    static constexpr CodeTexts<count> table{[] {
        std::array<std::string_view, count> all{};
        for (std::uint32_t code = 0; code < count; ++code) {
            if constexpr (info.coding == Coding::List) {
                all[code] = info.items[itemOfCode(info, code)];
            } else if constexpr (listsItsNumbers(info)) {
                all[code] = info.items[code];
            } else {
                const auto& spelled = NumberTexts<Row>::spelled;
                all[code] = std::string_view(spelled.chars[code].data(), spelled.sizes[code]);
            }
        }
        return all;
    }()};
};

// The picture every code of a field with a picture shows: the picture of the item decoding shows.
template <std::size_t Row> struct FieldPictures
{
    static constexpr const PlayerFieldInfo& info = fields::kTable[Row];
    static_assert(info.hasPicture() && info.coding == Coding::List);

    static constexpr CodeTexts<info.place.codeCount()> table{[] {
        std::array<std::string_view, info.place.codeCount()> all{};
        for (std::uint32_t code = 0; code < all.size(); ++code) {
            all[code] = pictureNames<info.field>[itemOfCode(info, code)];
        }
        return all;
    }()};
};

} // namespace rivlo::core::line_tables
