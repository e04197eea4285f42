// Every player that EncodePlayer can write decodes back to exactly the texts it encoded.
#include "rivlo/core/player_line.h"
#include "rivlo/core/text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace rivlo::core {
namespace {

using F = PlayerField;

// Every text a field can hold that decoding gives back as it is: the items of a list, every number
// a number field writes, a few names.
std::vector<std::string> valuesOf(const PlayerFieldInfo& info)
{
    if (info.coding == Coding::Name) {
        return {"", "Rossi", "Ugo Tenni", "ABCDEFGHIJ", "a,b,,c", " spazi ", "Pelè", "Müller-Ö", "€ŠŽœŸ", ",,,,,,,,,,"};
    }
    if (!info.items.empty()) {
        return {info.items.begin(), info.items.end()};
    }
    std::vector<std::string> values;
    const auto highest = info.number.base + static_cast<int>(info.place.codeCount()) - 1;
    for (int v = info.number.low; v <= highest; ++v) {
        values.push_back(std::to_string(v));
    }
    return values;
}

PlayerFields randomPlayer(std::mt19937& random)
{
    PlayerFields p;
    for (const auto& info : playerFieldTable()) {
        const auto values = valuesOf(info);
        std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
        textOf(p, info.field) = values[pick(random)];
    }
    return p;
}

// Encodes, formats, parses and decodes; the name comes back through the line as the window cuts it.
PlayerFields throughTheLine(const PlayerFields& fields)
{
    const auto encoded = EncodePlayer("23", fields);
    EXPECT_FALSE(encoded.error) << encoded.error->message;
    const auto parsed = parsePlayerLine(encoded.line);
    EXPECT_TRUE(parsed.ok()) << encoded.line;
    if (!parsed.ok()) {
        return {};
    }
    auto decoded = DecodePlayer(parsed->numbers).fields;
    decoded.txtName = std::string(firstCharacters(parsed->name, kNameLength));
    return decoded;
}

TEST(RoundTrip, EveryValueOfEveryFieldAmongRandomNeighbours)
{
    std::mt19937 random(20261216);
    for (const auto& info : playerFieldTable()) {
        for (const auto& value : valuesOf(info)) {
            auto player = randomPlayer(random);
            textOf(player, info.field) = value;
            ASSERT_EQ(throughTheLine(player), player) << info.control << " = \"" << value << "\"";
        }
    }
}

TEST(RoundTrip, ManyRandomPlayers)
{
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const auto player = randomPlayer(random);
        ASSERT_EQ(throughTheLine(player), player) << i;
    }
}

// Texts that are coded as another value come back as that value.
struct Substitution
{
    F field;
    const char* typed;
    const char* decoded;
};

class SubstitutedValue : public ::testing::TestWithParam<Substitution>
{
};

TEST_P(SubstitutedValue, DecodesAsTheValueItWasCodedAs)
{
    PlayerFields player;
    textOf(player, GetParam().field) = GetParam().typed;
    const auto encoded = EncodePlayer("1", player);
    ASSERT_FALSE(encoded.error);
    EXPECT_EQ(textOf(DecodePlayer(encoded.numbers).fields, GetParam().field), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, SubstitutedValue,
    ::testing::Values(Substitution{F::txtNum, "0", "1"}, Substitution{F::txtAlt, "150", "155"},
                      Substitution{F::txtAlt, "", "155"}, Substitution{F::txtEta, "0", "15"},
                      Substitution{F::cboVel, "0", "12"}, Substitution{F::cboAttacco, "0", "12"},
                      Substitution{F::cboAttacco, "25", "12"}, Substitution{F::cboOutSide, "", "Si"},
                      Substitution{F::cboOutSide, "no", "Si"}, Substitution{F::cboRuolo, "terzino", "Portiere"},
                      Substitution{F::cboPiede, "", "Destro"}, Substitution{F::cboColBar, "", "A"}));

} // namespace
} // namespace rivlo::core
