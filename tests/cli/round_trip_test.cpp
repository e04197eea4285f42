// export then import gives back the very bytes of a team file, for teams of every size with
// players drawn at random over every value each field can take.

#include "cli_test_support.h"
#include "rivlo/core/codes.h"
#include "rivlo/core/path_text.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"

#include <gtest/gtest.h>
#include <random>

namespace rivlo::cli::testing {
namespace {

using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

// Draws from one engine with a fixed seed, so a failing team comes up again on the next run. The
// order of calls is part of the data: one more draw changes what follows it. The standard leaves
// the algorithm of uniform_int_distribution open, so another standard library may draw other
// teams.
class Generator
{
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // n must be at least 1, since for 0 the upper bound n - 1 wraps round to the largest
    // std::size_t. The result is 0 to n - 1, fit to index a list of n items.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

    std::string number(int from, int to)
    {
        return std::to_string(std::uniform_int_distribution<int>(from, to)(m_random));
    }

    // Up to `length` characters, among them the ones CSV and the team file treat specially.
    std::string text(std::size_t length, bool capitals = false)
    {
        // Whole strings rather than chars, because an entry such as "€" takes several bytes in
        // UTF-8. The length in text() therefore counts characters, and no character is ever cut in
        // two.
        static const std::vector<std::string> kCharacters{"a", "Z", " ", ",", ";", "\"", "'", "=", "è", "É",
                                                          "ñ", "€", "÷", "°", "à", "ß",  "-", "0", "9", "."};
        static const std::vector<std::string> kCapitals{"A", "Z", "È", "Ñ", "Š", "Ÿ", "0", "Œ"};
        const auto& from = capitals ? kCapitals : kCharacters;
        std::string s;
        for (std::size_t n = below(length + 1); n > 0; --n) {
            s += from[below(from.size())];
        }
        return s;
    }

    // Fills the fields through the pointers to members in the field table, then sets the name and
    // the three typed numbers, which replace whatever the loop left there.
    core::PlayerFields player()
    {
        core::PlayerFields p;
        for (const auto& info : core::playerFieldTable()) {
            std::string& t = p.*(info.text);
            if (below(8) == 0) {
                continue; // left empty: the default, or code 0
            }
            // The ratings list is recognised by its address, not by its contents. Its fields get a
            // number from 12 to 19, or "0" about once in ten.
            if (!info.items.empty() && info.items.data() != core::codes::kRatings.data()) {
                t = info.items[below(info.items.size())];
            } else if (!info.items.empty()) {
                t = below(10) == 0 ? "0" : number(12, 19);
            }
        }
        p.txtName = text(core::kNameLength);
        p.txtNum = number(0, 32);
        // About once in ten the height falls below 155, the lowest one that decoding gives back.
        p.txtAlt = below(10) == 0 ? number(0, 154) : number(155, 211);
        p.txtEta = below(10) == 0 ? "0" : number(15, 46);
        return p;
    }

    core::TeamHeader header()
    {
        core::TeamHeader h;
        h.txtIntro = text(30);
        h.txtID = number(0, 999);
        do {
            h.txtSquadra = text(15);
        } while (!core::teamNameProblem(h.txtSquadra).empty());
        h.txtAbbr = text(3, true);
        return h;
    }

private:
    std::mt19937 m_random;
};

TEST(ExportImport, GivesBackTheSameBytes)
{
    TempDir dir;
    Generator g(20240601);
    for (int team = 0; team < 60; ++team) {
        const core::TeamHeader header = g.header();
        const auto headerLines = core::headerLines(header);
        std::vector<std::string> lines(headerLines.begin(), headerLines.end());
        // Teams 0 to 22 have 1 to 23 players, one size each. The other 37 have 22 or 23.
        const std::size_t count = team < 23 ? static_cast<std::size_t>(team) + 1 : 22 + g.below(2);
        for (std::size_t k = 1; k <= count; ++k) {
            const auto encoded = core::EncodePlayer(std::to_string(k), g.player());
            ASSERT_FALSE(encoded.error) << encoded.error->message;
            lines.push_back(encoded.line);
        }
        const auto original = dir / "original.DAT";
        const auto bytes = core::encodeTeamFile(lines);
        ASSERT_TRUE(bytes) << bytes.error();
        writeBytes(original, *bytes);
        if (count >= core::kTeamPlayers - 1) {
            const auto check = runCli({"check", core::utf8FromPath(original)});
            ASSERT_EQ(check.code, kExitSound) << check.out;
        }

        // Import gets no option for the separator, so it has to cope with both forms by itself.
        const bool semicolon = team % 2 == 1;
        auto exported = semicolon ? runCli({"export", "--semicolon", core::utf8FromPath(original)})
                                  : runCli({"export", core::utf8FromPath(original)});
        ASSERT_EQ(exported.code, kExitSound) << exported.err;
        const auto csv = dir / "squadra.csv";
        writeBytes(csv, exported.out);

        const auto copy = dir / "copia.DAT";
        // The CSV goes in with the header values as options. The folder outlives the loop, so from
        // the second team on copia.DAT already exists and --force is needed.
        const auto imported =
            runCli({"import", core::utf8FromPath(csv), "--name", header.txtSquadra, "--abbr", header.txtAbbr, "--id",
                    header.txtID, "--intro", header.txtIntro, "-o", core::utf8FromPath(copy), "--force"});
        ASSERT_EQ(imported.code, kExitSound) << imported.err << "\n" << exported.out;
        ASSERT_EQ(readBytes(copy), readBytes(original)) << "team " << team << "\n" << exported.out;
    }
}

} // namespace
} // namespace rivlo::cli::testing
