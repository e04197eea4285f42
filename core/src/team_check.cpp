#include "rivlo/core/team_check.h"

#include "rivlo/core/team_file.h"
#include "rivlo/core/team_texts.h"
#include "rivlo/core/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace rivlo::core {
namespace {

// What tells a field's codes that encoding writes from the others: where its bits are, and one bit
// for each code of them that it writes. Made from the field table when the program is compiled, for
// every field but the name, which has no code. Nearly every line is sound, and this tells it so with
// a shift and a mask a field.
struct WrittenCodes
{
    std::uint8_t number = 0; // 0, 1 or 2: the first, second or third number
    std::uint8_t shift = 0;
    std::uint32_t mask = 0; // the field's bits, shifted down
    std::uint64_t codes = 0;
};

constexpr std::size_t kCodedFieldCount =
    static_cast<std::size_t>(std::count_if(playerFieldTable().begin(), playerFieldTable().end(),
                                           [](const PlayerFieldInfo& info) { return info.coding != Coding::Name; }));

constexpr bool codesFitAWord()
{
    return std::all_of(playerFieldTable().begin(), playerFieldTable().end(), [](const PlayerFieldInfo& info) {
        return info.coding == Coding::Name || info.place.codeCount() <= 64;
    });
}
static_assert(codesFitAWord(), "a field has more codes than one 64-bit word holds");

constexpr std::array<WrittenCodes, kCodedFieldCount> kWrittenCodes = [] {
    std::array<WrittenCodes, kCodedFieldCount> written{};
    std::size_t i = 0;
    for (const PlayerFieldInfo& info : playerFieldTable()) {
        if (info.coding == Coding::Name) {
            continue;
        }
        WrittenCodes& field = written[i++];
        field.number = static_cast<std::uint8_t>(info.place.number - 1);
        field.shift = info.place.shift;
        field.mask = info.place.mask() >> info.place.shift;
        for (std::uint32_t code = 0; code < info.place.codeCount(); ++code) {
            if (info.writes(code)) {
                field.codes |= std::uint64_t{1} << code;
            }
        }
    }
    return written;
}();

constexpr std::array<std::uint32_t, 3> kWrittenBits{writtenBits(1), writtenBits(2), writtenBits(3)};

// Whether every bit that is on is one that encoding writes, and every code one it writes.
bool everyBitWritten(PlayerNumbers numbers)
{
    const std::array<std::uint32_t, 3> values{static_cast<std::uint32_t>(numbers.first),
                                              static_cast<std::uint32_t>(numbers.second),
                                              static_cast<std::uint32_t>(numbers.third)};
    if (((values[0] & ~kWrittenBits[0]) | (values[1] & ~kWrittenBits[1]) | (values[2] & ~kWrittenBits[2])) != 0) {
        return false;
    }
    // One term a field, each with its place and codes as constants.
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        constexpr const auto& f = kWrittenCodes;
        return ((f[I].codes >> ((values[f[I].number] >> f[I].shift) & f[I].mask)) & ... & 1U) != 0;
    }
    (std::make_index_sequence<kCodedFieldCount>{});
}

// Whether a number of a player line, read as a "-" and digits, is written as saving writes it: no
// leading zero, and no "-0".
bool writtenAsUsual(std::string_view number)
{
    const std::string_view digits = number.starts_with('-') ? number.substr(1) : number;
    return !digits.empty() && (digits[0] != '0' || (digits.size() == 1 && digits.size() == number.size()));
}

// Whether saving writes the line back as it stands: "p", the number as it is, and each of the three
// numbers as saving writes it (the name is written back as it is). The same as comparing the line
// with formatPlayerLine() of its pieces, without making that line.
bool writtenAsSaved(std::string_view line, const ParsedPlayerLine& parsed)
{
    return line.starts_with('p') && writtenAsUsual(parsed.text1) && writtenAsUsual(parsed.text2) &&
           writtenAsUsual(parsed.text3);
}

// A player line as saving would write it, quoted whole but for a name too long to quote, which is
// cut as every quoted text is.
std::string quotedRewrittenLine(const ParsedPlayerLine& parsed)
{
    return core::quoted(formatPlayerLine(parsed.number, parsed.numbers, {}), parsed.name);
}

// Header lines that are absent are passed over here: the line count checked in checkTeamLines()
// tells of them.
void checkHeader(const std::vector<std::string>& lines, std::vector<Problem>& problems)
{
    const std::size_t count = std::min(lines.size(), kHeaderLineCount);
    if (count >= 1 && lines[0] != kHeaderData) {
        problems.push_back({1, "la prima riga dovrebbe essere " + core::quoted(kHeaderData)});
    }
    for (std::size_t i = 1; i < count; ++i) {
        if (!lines[i].starts_with(kHeaderKeys[i])) {
            problems.push_back({i + 1, "la riga dovrebbe cominciare con " + core::quoted(kHeaderKeys[i])});
        }
    }
    const auto tooLong = [&](std::size_t index, std::size_t limit, std::string_view what) {
        if (index >= count) {
            return;
        }
        // headerValue() drops as many characters as the key has without comparing them, so a line
        // with a wrong key still has its length checked. A line shorter than its key gives no
        // value, and the loop above has already reported it.
        const auto value = headerValue(index, lines[index]);
        if (value && characterCount(*value) > limit) {
            problems.push_back({index + 1,
                                std::string(what) + " " + core::quoted(*value) + " supera " + std::to_string(limit) +
                                    " caratteri: la finestra lo accorcia",
                                Severity::Warning});
        }
    };
    tooLong(3, kTeamNameLength, "il nome della squadra");
    tooLong(4, kAbbrLength, "l'abbreviazione");
}

void checkPlayerLine(std::size_t index, const std::string& line, std::vector<Problem>& problems)
{
    const std::size_t lineNumber = index + 1;
    const auto parsed = parsePlayerLine(line);
    if (!parsed) {
        problems.push_back({lineNumber, parsed.error()});
        return;
    }
    const std::string expected = std::to_string(index - kHeaderLineCount + 1);
    if (!line.starts_with('p') || parsed->number != expected) {
        const std::string_view prefix = std::string_view(line).substr(0, line.find('='));
        problems.push_back({lineNumber, "la riga comincia con " + core::quoted(std::string(prefix) + "=") +
                                            " ma al suo posto sta il giocatore " + expected + " (" +
                                            core::quoted("p" + expected + "=") + ")"});
    }
    // Leading zeros, "-0" and the like read fine but are written back differently: saving such a
    // file changes the line.
    if (!writtenAsSaved(line, *parsed)) {
        problems.push_back({lineNumber,
                            "i numeri non sono scritti nella forma usuale (zeri iniziali o segni): "
                            "salvando il file la riga diventa " +
                                quotedRewrittenLine(*parsed),
                            Severity::Warning});
    }
    for (auto& message : unwrittenBits(parsed->numbers)) {
        problems.push_back({lineNumber, std::move(message), Severity::Warning});
    }
    if (characterCount(parsed->name) > kNameLength) {
        problems.push_back({lineNumber,
                            "il nome " + core::quoted(parsed->name) + " supera " + std::to_string(kNameLength) +
                                " caratteri: la finestra ne mostra e ne salva solo i primi " +
                                std::to_string(kNameLength),
                            Severity::Warning});
    }
}

// Whether every line ends with CR LF, the last one too: every LF follows a CR, and there are as many
// CRs as LFs, so that no CR stands alone. The usual file, told with a few searches.
bool everyLineEndsWithCrLf(std::string_view bytes)
{
    if (bytes.empty()) {
        return true;
    }
    if (!bytes.ends_with("\r\n")) {
        return false;
    }
    std::size_t ends = 0;
    for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n', lf + 1)) {
        if (lf == 0 || bytes[lf - 1] != '\r') {
            return false;
        }
        ++ends;
    }
    std::size_t crs = 0;
    for (std::size_t cr = bytes.find('\r'); cr != std::string_view::npos; cr = bytes.find('\r', cr + 1)) {
        ++crs;
    }
    return crs == ends;
}

} // namespace

std::vector<std::string> unwrittenBits(PlayerNumbers numbers)
{
    std::vector<std::string> found;
    if (everyBitWritten(numbers)) {
        return found;
    }
    const std::array<std::int32_t, 3> values{numbers.first, numbers.second, numbers.third};
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::uint32_t unwritten =
            static_cast<std::uint32_t>(values[k]) & ~writtenBits(static_cast<std::uint8_t>(k + 1));
        for (unsigned bit = 0; bit < 32; ++bit) {
            if ((unwritten >> bit) & 1U) {
                found.push_back("il bit " + std::to_string(bit) + " del " + std::string(kNumberOrdinals[k]) +
                                " numero è acceso, ma non viene mai scritto");
            }
        }
    }
    for (const auto& info : playerFieldTable()) {
        const std::uint32_t code = fieldCode(numbers, info);
        if (info.coding == Coding::Name || info.writes(code)) {
            continue;
        }
        std::string message = std::string(info.named) + " ha il codice " + std::to_string(code);
        if (info.coding == Coding::Number) {
            message += ", sotto il " + std::to_string(info.number.lowCode()) + " dei " +
                       std::to_string(info.number.low) + std::string(info.number.unit);
        }
        found.push_back(message + ", che non viene mai scritto");
    }
    return found;
}

std::vector<Problem> checkTeamLines(const std::vector<std::string>& lines)
{
    std::vector<Problem> problems;
    if (lines.size() != kCompleteLineCount && lines.size() != kCompleteLineCount - 1) {
        problems.push_back({0, "il file ha " + counted(lines.size(), kLines) +
                                   ": si possono modificare solo file di 27 righe (22 giocatori) o di 28 righe "
                                   "(23 giocatori)"});
    }
    checkHeader(lines, problems);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto c = firstControlCharacter(lines[i])) {
            problems.push_back({i + 1, "la riga contiene il carattere di controllo " + describeCharacter(*c) +
                                           ", che la finestra non può mostrare"});
        }
        if (i >= kHeaderLineCount) {
            checkPlayerLine(i, lines[i], problems);
        }
    }
    return problems;
}

std::vector<Problem> checkLineEnds(std::string_view bytes)
{
    if (everyLineEndsWithCrLf(bytes)) {
        return {};
    }
    struct Kind
    {
        std::string_view name;
        std::size_t firstLine = 0;
        std::size_t count = 0;
    };
    Kind lf{"LF"};
    Kind cr{"CR"};
    std::size_t line = 1;
    std::size_t start = 0;
    const auto note = [&](Kind& kind) {
        if (kind.count++ == 0) {
            kind.firstLine = line;
        }
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            } else {
                note(cr);
            }
        } else if (bytes[i] == '\n') {
            note(lf);
        } else {
            continue;
        }
        ++line;
        start = i + 1;
    }
    std::vector<Problem> problems;
    for (const Kind* kind : {&lf, &cr}) {
        if (kind->count == 0) {
            continue;
        }
        std::string message = "la riga finisce con " + std::string(kind->name) + " e non con CR LF";
        if (kind->count == 2) {
            message += " (come un'altra riga)";
        } else if (kind->count > 2) {
            message += " (come altre " + std::to_string(kind->count - 1) + " righe)";
        }
        message += ": l'editor del gioco legge righe che finiscono con CR LF";
        problems.push_back({kind->firstLine, std::move(message)});
    }
    if (start < bytes.size()) {
        problems.push_back({line, "l'ultima riga non finisce con CR LF: l'editor del gioco legge righe che finiscono "
                                  "con CR LF"});
    }
    std::sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return problems;
}

} // namespace rivlo::core
