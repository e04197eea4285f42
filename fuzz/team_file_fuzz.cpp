// Fuzz target: arbitrary bytes as the content of a team file. What reads must be lines without
// line ends that write back to the same bytes (line ends made CR LF; refused only when that makes
// the file larger than reading takes) and read again the same; the checker and the player line
// functions must cope with every line.

#include "fuzz_check.h"
#include "player_line_properties.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/team_diff.h"
#include "rivlo/core/team_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace rivlo::core;

bool isBinary(char ch)
{
    const auto b = static_cast<unsigned char>(ch);
    return b < 0x20 && b != '\t' && b != '\r' && b != '\n';
}

// The bytes as writing gives them back: every line end (CR LF, CR, LF) made CR LF, and a last line
// without an end given one.
std::string withCrLf(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
            out += "\r\n";
        } else {
            out += bytes[i];
        }
    }
    if (!out.empty() && !out.ends_with("\r\n")) {
        out += "\r\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = decodeTeamFile(bytes);
    const bool refuse = bytes.size() > kMaxTeamFileBytes || bytes.starts_with("\xEF\xBB\xBF") ||
                        std::any_of(bytes.begin(), bytes.end(), isBinary);
    RIVLO_FUZZ_REQUIRE(lines.ok() != refuse);
    if (!lines) {
        RIVLO_FUZZ_REQUIRE(!lines.error().empty());
        return 0;
    }

    for (const auto& line : *lines) {
        RIVLO_FUZZ_REQUIRE(line.find_first_of("\r\n") == std::string::npos);
    }
    // Writing refuses only what reading would refuse: CR LF may make a file past the limit.
    const std::string expected = withCrLf(bytes);
    const auto written = encodeTeamFile(*lines);
    RIVLO_FUZZ_REQUIRE(written.ok() == (expected.size() <= kMaxTeamFileBytes));
    if (written) {
        RIVLO_FUZZ_REQUIRE(*written == expected);
        const auto again = decodeTeamFile(*written);
        RIVLO_FUZZ_REQUIRE(again.ok() && *again == *lines);
    }

    for (const auto& problem : checkTeamLines(*lines)) {
        RIVLO_FUZZ_REQUIRE(problem.line <= lines->size());
        RIVLO_FUZZ_REQUIRE(!problem.message.empty());
    }
    for (std::size_t i = 1; i < std::min(lines->size(), kHeaderLineCount); ++i) {
        const std::string& line = (*lines)[i];
        const auto value = headerValue(i, line);
        if (line.starts_with(kHeaderKeys[i])) {
            RIVLO_FUZZ_REQUIRE(value.ok() && *value == line.substr(kHeaderKeys[i].size()));
        }
    }
    for (std::size_t i = kHeaderLineCount; i < lines->size(); ++i) {
        rivlo::fuzz::checkPlayerLine((*lines)[i]);
    }

    // A team compared with itself differs in nothing; compared with the same file less its first
    // player line, every difference one way is one the other way, its two sides swapped.
    RIVLO_FUZZ_REQUIRE(compareTeams(*lines, *lines).empty());
    std::vector<std::string> other = *lines;
    if (other.size() > kHeaderLineCount) {
        other.erase(other.begin() + static_cast<std::ptrdiff_t>(kHeaderLineCount));
    }
    const auto there = compareTeams(*lines, other);
    const auto back = compareTeams(other, *lines);
    RIVLO_FUZZ_REQUIRE(there.size() == back.size());
    RIVLO_FUZZ_REQUIRE(there.empty() == (other == *lines));
    using Kind = TeamDifference::Kind;
    for (std::size_t d = 0; d < there.size(); ++d) {
        const auto mirrored = [](Kind kind) {
            return kind == Kind::OnlyInFirst    ? Kind::OnlyInSecond
                   : kind == Kind::OnlyInSecond ? Kind::OnlyInFirst
                                                : kind;
        };
        RIVLO_FUZZ_REQUIRE(there[d].kind == mirrored(back[d].kind) && there[d].player == back[d].player &&
                           there[d].caption == back[d].caption && there[d].first == back[d].second &&
                           there[d].second == back[d].first);
        RIVLO_FUZZ_REQUIRE(there[d].player <= lines->size() &&
                           (there[d].player > 0) == (there[d].kind != Kind::Header));
        RIVLO_FUZZ_REQUIRE(!differenceLine(there[d], "A", "B").empty());
    }
    return 0;
}
