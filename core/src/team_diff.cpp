/*
 * Compares two team files, given as lists of lines, and puts each difference found into words.
 * compareTeams() takes the header values first and then pairs the player lines by position,
 * handing each pair to comparePlayers(), which decodes both and compares them field by field. The
 * findings are appended to one vector, so their order is the order of the walk. differenceValue()
 * and differenceLine() work later on a single finding, and its kind decides how its values are
 * written.
 */
#include "rivlo/core/team_diff.h"

#include "rivlo/core/player_columns.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <array>

namespace rivlo::core {
namespace {

using Kind = TeamDifference::Kind;

// The caption of a difference between two player lines as a whole.
constexpr std::string_view kLineCaption = "Riga";

// The header values in the order of the window's boxes, each with its box's caption, its line and
// the characters the window keeps of it when it opens the file (0: all).
struct HeaderBox
{
    std::string_view caption;
    std::size_t line;
    std::size_t limit;
};
constexpr std::array<HeaderBox, 4> kHeaderBoxes{{{kCaptionTeamName, 3, kTeamNameLength},
                                                 {kCaptionAbbr, 4, kAbbrLength},
                                                 {kCaptionTeamNumber, 2, 0},
                                                 {kCaptionIntro, 1, 0}}};

// A header value as the file holds it: the line without its key, or the line itself when it is
// missing or shorter than its key.
std::string headerText(std::span<const std::string> lines, std::size_t index)
{
    // A file too short to have the line counts as holding an empty value there.
    if (index >= lines.size()) {
        return {};
    }
    auto value = headerValue(index, lines[index]);
    return value ? std::move(value.value()) : lines[index];
}

// The note for two different texts of a box that shows at most `limit` characters.
std::string cutNote(std::string_view first, std::string_view second, std::size_t limit)
{
    // One text over the limit is enough for a note; when both fit, the window shows the whole
    // difference.
    if (limit == 0 || (characterCount(first) <= limit && characterCount(second) <= limit)) {
        return {};
    }
    std::string note = "la finestra ne mostra solo i primi " + std::to_string(limit) + " caratteri";
    // With a limit of 4, "Rossi" and "Rosso" both show as "Ross", so the note adds that they look
    // equal.
    if (firstCharacters(first, limit) == firstCharacters(second, limit)) {
        note += ": lì sono uguali";
    }
    return note;
}

void comparePlayers(std::size_t player, const std::string& firstLine, const std::string& secondLine,
                    std::vector<TeamDifference>& found)
{
    if (firstLine == secondLine) {
        return;
    }
    const auto first = parsePlayerLine(firstLine);
    const auto second = parsePlayerLine(secondLine);
    // One unreadable line rules out comparing fields, so both lines are reported whole. The error
    // is taken only from a side that failed to parse.
    if (!first || !second) {
        std::string note;
        if (!first && !second) {
            note = "nessuna delle due righe si legge: " + first.error() + "; " + second.error();
        } else {
            note = std::string("la riga del ") + (first ? "secondo" : "primo") +
                   " file non si legge: " + (first ? second.error() : first.error());
        }
        found.push_back({Kind::Unreadable, player, std::string(kLineCaption), firstLine, secondLine, std::move(note)});
        return;
    }
    // The vector may already hold findings of the header and of earlier players, so its size here,
    // not its emptiness, tells whether this player adds one.
    const std::size_t before = found.size();
    const DecodedPlayer a = DecodePlayer(first->numbers);
    const DecodedPlayer b = DecodePlayer(second->numbers);
    for (const PlayerFieldInfo* info : playerColumns()) {
        // The name comes from the parsed line, since DecodePlayer() is given only the numbers.
        if (info->field == PlayerField::txtName) {
            if (first->name != second->name) {
                found.push_back({Kind::Field, player, std::string(info->caption), std::string(first->name),
                                 std::string(second->name), cutNote(first->name, second->name, kNameLength)});
            }
            continue;
        }
        const std::string& textA = textOf(a.fields, info->field);
        const std::string& textB = textOf(b.fields, info->field);
        if (textA != textB) {
            found.push_back({Kind::Field, player, std::string(info->caption), textA, textB, {}});
        }
    }
    // The lines are known to differ, so if no field does, the pair is still reported, as whole
    // lines.
    if (found.size() == before) {
        found.push_back({Kind::Line, player, std::string(kLineCaption), firstLine, secondLine,
                         "le righe differiscono solo in quello che la finestra non mostra: bit che non scrive mai, "
                         "numeri non scritti nella forma usuale o il numero dopo \"p\""});
    }
}

} // namespace

std::vector<TeamDifference> compareTeams(std::span<const std::string> first, std::span<const std::string> second)
{
    std::vector<TeamDifference> found;
    for (const HeaderBox& box : kHeaderBoxes) {
        std::string a = headerText(first, box.line);
        std::string b = headerText(second, box.line);
        if (a != b) {
            // The note must be made before the next statement moves both texts away.
            std::string note = cutNote(a, b, box.limit);
            found.push_back({Kind::Header, 0, std::string(box.caption), std::move(a), std::move(b), std::move(note)});
        }
    }
    // The longer file sets the end, so at least one side has each line. With 27 and 28 lines,
    // index 27 is player 23, found in the second file only.
    const std::size_t lineCount = std::max(first.size(), second.size());
    for (std::size_t i = kHeaderLineCount; i < lineCount; ++i) {
        const std::size_t player = i - kHeaderLineCount + 1;
        if (i >= second.size()) {
            // A line that cannot be cut stands in whole for the name.
            const auto cut = cutPlayerLine(first[i]);
            found.push_back({Kind::OnlyInFirst, player, {}, cut ? std::string(cut->name) : first[i], {}, {}});
        } else if (i >= first.size()) {
            const auto cut = cutPlayerLine(second[i]);
            found.push_back({Kind::OnlyInSecond, player, {}, {}, cut ? std::string(cut->name) : second[i], {}});
        } else {
            comparePlayers(player, first[i], second[i], found);
        }
    }
    return found;
}

std::string differenceValue(const TeamDifference& difference, std::string_view value)
{
    // The null test must come before the lookup that reads the coding. Only coded field values go
    // unquoted.
    const bool freeText = difference.kind != Kind::Field || fieldByCaption(difference.caption) == nullptr ||
                          fieldByCaption(difference.caption)->coding == Coding::Name;
    return freeText ? quotedWhole(value) : std::string(value);
}

std::string differenceLine(const TeamDifference& difference, std::string_view firstName, std::string_view secondName)
{
    std::string line;
    // Header differences carry player 0 and get no prefix; players count from 1.
    if (difference.player > 0) {
        line += "giocatore " + std::to_string(difference.player) + ": ";
    }
    switch (difference.kind) {
    case Kind::OnlyInFirst:
    case Kind::OnlyInSecond: {
        // Only the side that has the player holds a value.
        const bool inFirst = difference.kind == Kind::OnlyInFirst;
        line += "solo in ";
        line += inFirst ? firstName : secondName;
        line += " (" + differenceValue(difference, inFirst ? difference.first : difference.second) + ")";
        break;
    }
    case Kind::Header:
    case Kind::Field:
    case Kind::Line:
    case Kind::Unreadable:
        line += difference.caption + ": " + differenceValue(difference, difference.first) + " → " +
                differenceValue(difference, difference.second);
        break;
    }
    if (!difference.note.empty()) {
        line += " (" + difference.note + ")";
    }
    return line;
}

} // namespace rivlo::core
