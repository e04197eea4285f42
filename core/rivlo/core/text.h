#pragma once

// Text in the core is UTF-8 in std::string. The team file is Windows-1252; these functions
// convert between the two and count characters (never bytes) where a limit applies.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rivlo::core {

// Whether the bytes are well-formed UTF-8: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing beyond U+10FFFF.
bool isUtf8(std::string_view bytes);

// The character a malformed UTF-8 sequence reads as.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads the character at `pos` of a UTF-8 text (pos < utf8.size()) and moves `pos` past it. A
// sequence that is not well-formed (as isUtf8() judges it) reads as kReplacementCharacter and
// moves `pos` by one byte.
char32_t nextCharacter(std::string_view utf8, std::size_t& pos);

// The bytes as well-formed UTF-8: each sequence that is not is replaced by kReplacementCharacter,
// as nextCharacter() reads it; a well-formed text comes back as it was.
std::string wellFormedUtf8(std::string_view bytes);

// Converts Windows-1252 bytes to UTF-8. Every byte has a character: the five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters
// of the same number, so that any file reads and writes back unchanged.
std::string fromWindows1252(std::string_view bytes);

// The same, appended to `out`.
void appendFromWindows1252(std::string& out, std::string_view bytes);

// Converts UTF-16 (what the toolkits hold text in) to UTF-8; a lone surrogate becomes
// kReplacementCharacter.
std::string fromUtf16(std::u16string_view units);

// Converts UTF-8 to UTF-16; a malformed sequence reads as nextCharacter() reads it.
std::u16string toUtf16(std::string_view utf8);

// The first character of a UTF-8 text that Windows-1252 cannot hold, if any. Malformed UTF-8
// counts as the replacement character U+FFFD, which it cannot hold either.
std::optional<char32_t> firstUnmappable(std::string_view utf8);

// Converts UTF-8 to Windows-1252 bytes; nullopt when firstUnmappable() finds a character.
std::optional<std::string> toWindows1252(std::string_view utf8);

// A character as it is named in messages: as the user sees it, in typographic quotes (“:”, “è”),
// or by its code when it shows nothing of its own (U+0009, U+00A0, U+200B).
std::string describeCharacter(char32_t c);

// A text as a terminal or a message shows it: every control character (U+0000–U+001F, U+007F–U+009F),
// which would otherwise act on the terminal or vanish, named by its code ("a\tb" is "aU+0009b");
// everything else as it is.
std::string withControlsNamed(std::string_view utf8);

// How many characters of a text a message quotes; a longer text is cut there and "…" follows.
inline constexpr std::size_t kQuotedCharacters = 40;

// A text as messages quote it: in double quotes, at most kQuotedCharacters characters of it and
// then "…" when it is longer, so that a huge cell, name or header line never makes a huge message;
// its control characters named as withControlsNamed() names them.
// Call it as core::quoted: for a std::string argument, argument-dependent lookup would also find
// std::quoted.
std::string quoted(std::string_view utf8);

// `start` whole and then `utf8` cut as quoted() cuts it, in one pair of the same double quotes: a
// line the program wrote, whose user text at its end may be huge.
std::string quoted(std::string_view start, std::string_view utf8);

// A text the program itself names, quoted whole however long it is: a control's caption, a file's
// path. In the same double quotes as quoted(), its control characters named as there.
std::string quotedWhole(std::string_view utf8);

// A noun in its two forms, for counts in messages.
struct CountedNoun
{
    std::string_view one;
    std::string_view many;
};

// The count and the noun in the form it takes: "1 riga", "0 righe", "3 righe".
std::string counted(std::size_t count, CountedNoun noun);

// Number of characters (code points) in a UTF-8 text.
std::size_t characterCount(std::string_view utf8);

// The first `count` characters of a UTF-8 text (all of it when it is shorter).
std::string_view firstCharacters(std::string_view utf8, std::size_t count);

// The text without its first `count` characters; nullopt when it has fewer than `count`.
std::optional<std::string_view> dropCharacters(std::string_view utf8, std::size_t count);

// Capitals and small letters of the Windows-1252 letters (A–Z, the accented letters, Š, Œ,
// Ž, Ÿ…); every other character is left as it is. ß and ÿ have no capital in Windows-1252
// beyond Ÿ for ÿ, and ß stays ß.
std::string toUpperWindows1252(std::string_view utf8);
std::string toLowerWindows1252(std::string_view utf8);

// The control character (U+0000–U+001F, U+007F–U+009F) whose UTF-8 starts at byte `at`, if one does.
std::optional<char32_t> controlCharacterAt(std::string_view utf8, std::size_t at);

// The first control character of a UTF-8 text (U+0000–U+001F, U+007F–U+009F), if any: a character
// a text box cannot show.
std::optional<char32_t> firstControlCharacter(std::string_view utf8);

} // namespace rivlo::core
