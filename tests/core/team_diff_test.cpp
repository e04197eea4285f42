// The comparison of two teams: what differs, in which order, and how each difference reads.

#include "rivlo/core/player_line.h"
#include "rivlo/core/team_diff.h"
#include "rivlo/core/team_file.h"

#include <gtest/gtest.h>

namespace rivlo::core {
namespace {

// Joins the five header lines with player lines already in their "pN=" form, giving one team as
// compareTeams takes it. The header fields come in the order description, number, name, short
// name.
std::vector<std::string> team(const TeamHeader& header, const std::vector<std::string>& players)
{
    const auto head = headerLines(header);
    std::vector<std::string> lines(head.begin(), head.end());
    lines.insert(lines.end(), players.begin(), players.end());
    return lines;
}

// Renders the differences with A.DAT as the first file and B.DAT as the second, so an expected
// text that names a file shows which side it means.
std::vector<std::string> linesOf(const std::vector<TeamDifference>& differences)
{
    std::vector<std::string> lines;
    for (const auto& d : differences) {
        lines.push_back(differenceLine(d, "A.DAT", "B.DAT"));
    }
    return lines;
}

constexpr std::string_view kUgo = "p2=31860084,1792252205,1223215576,Ugo Tenni";

TEST(TeamDiff, TheSameTeamHasNoDifference)
{
    const auto a = team({"Squadra di prova", "12", "Tigri", "TIG"}, {"p1=-2140143616,0,0,Rossi", std::string(kUgo)});
    EXPECT_TRUE(compareTeams(a, a).empty());
}

TEST(TeamDiff, EveryDifferenceReadsAsTheWindowShowsItsValues)
{
    PlayerFields ugo;
    ugo.txtName = "Ugo Tenni";
    ugo.cboRuolo = "Terzino";
    ugo.cboVel = "17";
    // Copied before the changes below, so the two players differ in just four fields. cboFisico
    // stays unset in ugo, and the expected text shows that as "A < 60 Kg".
    PlayerFields other = ugo;
    other.cboRuolo = "Centravanti";
    other.cboVel = "19";
    other.cboFisico = "E 75÷80 Kg";
    other.txtName = "Ugo Tennis";
    // The team names differ in their 16th character, past the 15 the window shows, and the names
    // of player 1 in their 12th, past 10. p5 has semicolons here and commas in b, so its line
    // fails to parse on this side alone.
    const auto a = team({"Squadra di prova", "12", "Tigri del Nord 1", "TIG"},
                        {"p1=-2140143616,0,0,Abcdefghijkl", EncodePlayer("2", ugo).line, "p3=-2140143616,0,0,Neri",
                         "p4=-2140143616,0,0,Bianchi", "p5=1;2;3,X"});
    const auto b = team({"Squadra", "12", "Tigri del Nord 2", "TIG"},
                        {"p1=-2140143616,0,0,Abcdefghijkm", EncodePlayer("2", other).line,
                         "p3=-2140143608,0,0,Neri", // bit 3, never written
                         "p4=-2140143616,0,0,Bianchi", "p5=1,2,3,X", "p6=-2140143616,0,0,Verdi"});
    // The order is fixed: team name, then description, although the file holds them the other way
    // round, then the players by number. The number 12, the short name and p4 are equal and give
    // no entry.
    EXPECT_EQ(linesOf(compareTeams(a, b)),
              (std::vector<std::string>{
                  "Nome Squadra: \"Tigri del Nord 1\" → \"Tigri del Nord 2\" (la finestra ne mostra solo i primi 15 "
                  "caratteri: lì sono uguali)",
                  "Descrizione: \"Squadra di prova\" → \"Squadra\"",
                  "giocatore 1: Nome: \"Abcdefghijkl\" → \"Abcdefghijkm\" (la finestra ne mostra solo i primi 10 "
                  "caratteri: lì sono uguali)",
                  "giocatore 2: Nome: \"Ugo Tenni\" → \"Ugo Tennis\"",
                  "giocatore 2: Ruolo: Terzino → Centravanti",
                  "giocatore 2: Velocità: 17 → 19",
                  "giocatore 2: Corporatura: A < 60 Kg → E 75÷80 Kg",
                  "giocatore 3: Riga: \"p3=-2140143616,0,0,Neri\" → \"p3=-2140143608,0,0,Neri\" (le righe differiscono "
                  "solo in quello che la finestra non mostra: bit che non scrive mai, numeri non scritti nella forma "
                  "usuale o il numero dopo \"p\")",
                  "giocatore 5: Riga: \"p5=1;2;3,X\" → \"p5=1,2,3,X\" (la riga del primo file non si legge: " +
                      parsePlayerLine("p5=1;2;3,X").error() + ")",
                  "giocatore 6: solo in B.DAT (\"Verdi\")",
              }));
    // The other way round, the player of B alone is in the second file.
    const auto back = compareTeams(b, a);
    EXPECT_EQ(back.back().kind, TeamDifference::Kind::OnlyInFirst);
    EXPECT_EQ(differenceLine(back.back(), "B.DAT", "A.DAT"), "giocatore 6: solo in B.DAT (\"Verdi\")");
    // Index 4 comes after two header entries, player 1's name and player 2's name. "Centravanti"
    // is now the first value because b was passed first.
    EXPECT_EQ(back[4].caption, "Ruolo");
    EXPECT_EQ(back[4].first, "Centravanti");
}

} // namespace
} // namespace rivlo::core
