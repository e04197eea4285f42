/*
 * Checks how damage to a team file is reported, by building sound input, changing one thing in it
 * and comparing the problems found. A helper builds the lines of a sound file, and the
 * parameterized cases replace one line or cut the list short, then compare the complete problem
 * list, so an extra or misplaced message fails too. The bit tests start from a player without
 * warnings and alter one code or one bit in a fresh copy. Two further groups compare the number
 * warning with what formatting the parsed line gives back, and feed raw bytes to the check of line
 * ends.
 */
#include "examples.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/team_file.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::core {
namespace {

// The header takes 5 lines, so 23 players make 28 lines and 22 make 27, the two sizes that the
// line count message accepts. Player n therefore sits at index n + 4: index 7 holds player 3.
std::vector<std::string> soundTeam(std::size_t players = 23)
{
    const auto head = headerLines({"Squadra di prova", "12", "Tigri", "TIG"});
    std::vector<std::string> lines(head.begin(), head.end());
    for (std::size_t i = 1; i <= players; ++i) {
        // Each slot holds the same player, but the number must follow the slot, because a line
        // whose number differs from its place is itself a problem.
        lines.push_back(EncodePlayer(std::to_string(i), examples::ugoTenni()).line);
    }
    return lines;
}

TEST(CheckTeamLines, SoundFilesOf22And23PlayersHaveNoProblem)
{
    EXPECT_TRUE(checkTeamLines(soundTeam(23)).empty());
    EXPECT_TRUE(checkTeamLines(soundTeam(22)).empty());
}

struct Damage
{
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* what;
    std::size_t index; // line to replace; SIZE_MAX leaves the lines and drops the last one
    const char* line;
    // Compared as a whole vector, so the order counts when a line has two problems, as in
    // beardAndFoot.
    std::vector<Problem> expected;
};

class DamagedFile : public ::testing::TestWithParam<Damage>
{
};

TEST_P(DamagedFile, ReportsEachProblemWithItsLine)
{
    auto lines = soundTeam();
    if (GetParam().index == SIZE_MAX) {
        lines.resize(5);
    } else {
        lines[GetParam().index] = GetParam().line;
    }
    EXPECT_EQ(checkTeamLines(lines), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, DamagedFile,
    ::testing::Values(
        Damage{"lineCount",
               SIZE_MAX,
               "",
               {{0, "il file ha 5 righe: si possono modificare solo file di 27 righe (22 giocatori) o di 28 righe "
                    "(23 giocatori)"}}},
        Damage{"firstLine", 0, "[dati]", {{1, "la prima riga dovrebbe essere \"[data]\""}}},
        Damage{"key", 2, "id=12", {{3, "la riga dovrebbe cominciare con \"id=n\""}}},
        Damage{"longName",
               3,
               "longname=Sedici caratteri",
               {{4,
                 "il nome della squadra \"Sedici caratteri\" supera 15 "
                 "caratteri: la finestra lo accorcia",
                 Severity::Warning}}},
        Damage{"form", 7, "p3=1,2", {{8, "dopo il segno \"=\" servono tre numeri e il nome, separati da virgole"}}},
        Damage{"number",
               7,
               "p3=1,zz,3,",
               {{8, "il secondo numero \"zz\" non è un numero intero fra -2147483648 e "
                    "2147483647"}}},
        Damage{"position",
               7,
               "p4=31860084,1792252205,1223215576,Ugo",
               {{8, "la riga comincia con \"p4=\" ma al suo posto sta il giocatore 3 (\"p3=\")"}}},
        Damage{"unwrittenBit",
               7,
               "p3=31860092,1792252205,1223215576,Ugo",
               {{8, "il bit 3 del primo numero è acceso, ma non viene mai scritto", Severity::Warning}}},
        Damage{"height",
               7,
               "p3=0,0,0,",
               {{8,
                 "l'altezza ha il codice 0, sotto il 7 dei 155 cm, che non viene mai "
                 "scritto",
                 Severity::Warning}}},
        Damage{"beardAndFoot",
               7,
               "p3=31909236,1792252205,-924268072,Ugo",
               {{8, "lo stile della barba ha il codice 7, che non viene mai scritto", Severity::Warning},
                {8, "il piede preferito ha il codice 3, che non viene mai scritto", Severity::Warning}}},
        Damage{"nameLength",
               7,
               "p3=31860084,1792252205,1223215576,ABCDEFGHIJK",
               {{8, "il nome \"ABCDEFGHIJK\" supera 10 caratteri: la finestra ne mostra e ne salva solo i primi 10",
                 Severity::Warning}}},
        Damage{"leadingZeros",
               7,
               "p3=031860084,1792252205,-0,Ugo",
               {{8,
                 "i numeri non sono scritti nella forma usuale (zeri iniziali o segni): salvando il file la riga "
                 "diventa \"p3=31860084,1792252205,0,Ugo\"",
                 Severity::Warning}}},
        Damage{"control",
               7,
               "p3=31860084,1792252205,1223215576,A\tB",
               {{8, "la riga contiene il carattere di controllo U+0009, che la finestra non può mostrare"}}}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// Every code of every field on its own in a sound player's numbers: a warning exactly for the codes
// encoding never writes, naming the field, and none for the others.
TEST(UnwrittenBits, EveryCodeOfEveryFieldIsToldAsItsRowSays)
{
    const auto sound = parsePlayerLine(EncodePlayer("1", examples::ugoTenni()).line);
    ASSERT_TRUE(sound.ok());
    // The starting player must give no warning, or the counts below could not be put down to the
    // one field being changed.
    ASSERT_TRUE(unwrittenBits(sound->numbers).empty());
    for (const auto& info : playerFieldTable()) {
        // A name has no bits in the three numbers, so there is no code to try.
        if (info.coding == Coding::Name) {
            continue;
        }
        for (std::uint32_t code = 0; code < info.place.codeCount(); ++code) {
            // A fresh copy for each code keeps one field's trial value from leaking into the next.
            PlayerNumbers numbers = sound->numbers;
            // A reference, so that the assignment below changes the copy itself. The table counts
            // the numbers from 1.
            std::int32_t& number = info.place.number == 1   ? numbers.first
                                   : info.place.number == 2 ? numbers.second
                                                            : numbers.third;
            // Clears the field's bits, then puts the code in their place. The work is done
            // unsigned because a field may reach bit 31: code 3 at shift 30 gives 0xC0000000,
            // which becomes negative when cast back.
            number = static_cast<std::int32_t>((static_cast<std::uint32_t>(number) & ~info.place.mask()) |
                                               (code << info.place.shift));
            const auto found = unwrittenBits(numbers);
            if (info.writes(code)) {
                // The message reads found.front() only when the check fails, and then the list has
                // an entry.
                EXPECT_TRUE(found.empty()) << info.control << " code " << code << ": " << found.front();
            } else {
                // ASSERT leaves the test on a wrong count, so found[0] below is never read from an
                // empty list.
                ASSERT_EQ(found.size(), 1U) << info.control << " code " << code;
                EXPECT_TRUE(found[0].starts_with(std::string(info.named) + " ha il codice " + std::to_string(code)))
                    << found[0];
            }
        }
    }
}

// Every bit that no field holds, on its own: one warning naming it.
TEST(UnwrittenBits, EveryBitNoFieldHoldsIsToldOnItsOwn)
{
    const auto sound = parsePlayerLine(EncodePlayer("1", examples::ugoTenni()).line);
    ASSERT_TRUE(sound.ok());
    constexpr const char* kOrdinals[] = {"primo", "secondo", "terzo"};
    for (std::uint8_t k = 0; k < 3; ++k) {
        for (unsigned bit = 0; bit < 32; ++bit) {
            // writtenBits() counts the numbers from 1 and k from 0, hence k + 1. Bits that belong
            // to a field are left to the test above.
            if ((writtenBits(static_cast<std::uint8_t>(k + 1)) >> bit) & 1U) {
                continue;
            }
            PlayerNumbers numbers = sound->numbers;
            std::int32_t& number = k == 0 ? numbers.first : k == 1 ? numbers.second : numbers.third;
            // Setting the bit is enough, as the sound player gives no warning and so has it clear.
            // 1U keeps the shift to bit 31 unsigned.
            number = static_cast<std::int32_t>(static_cast<std::uint32_t>(number) | (1U << bit));
            const auto found = unwrittenBits(numbers);
            ASSERT_EQ(found.size(), 1U) << kOrdinals[k] << " bit " << bit;
            EXPECT_EQ(found[0], "il bit " + std::to_string(bit) + " del " + kOrdinals[k] +
                                    " numero è acceso, ma non viene mai scritto");
        }
    }
}

// A line is in the usual form exactly when saving would write it back the same: the warning comes
// for the lines that formatPlayerLine() changes, and for no other.
TEST(CheckTeamLines, WarnsOfNumbersNotInTheUsualFormExactlyWhenSavingChangesTheLine)
{
    // Counts one kind of warning by the start of its message, since some of these numbers bring
    // others as well: 2147483647, for one, has bit 3 set.
    const auto usualFormWarnings = [](const std::vector<Problem>& problems) {
        std::size_t count = 0;
        for (const auto& problem : problems) {
            count += problem.message.starts_with("i numeri non sono scritti nella forma usuale") ? 1U : 0U;
        }
        return count;
    };
    for (const char* first : {"31860084", "031860084", "-0", "0", "00", "-00", "-31860084", "-031860084", "2147483647",
                              "-2147483648", "02147483647", "7", "07"}) {
        // All three starts name player 3, the one that belongs at index 7, so the form of the key
        // varies but not the player.
        for (const char* start : {"p3=", "3=", "p03="}) {
            auto lines = soundTeam();
            lines[7] = std::string(start) + first + ",1792252205,1223215576,Ugo";
            const auto parsed = parsePlayerLine(lines[7]);
            ASSERT_TRUE(parsed.ok()) << lines[7];
            // The expected result comes from parsing and formatting the line, not from a list kept
            // here. With "p3=031860084" the zero is lost, the text differs and one warning is due;
            // "p3=31860084" comes back the same and none is.
            const bool changes = formatPlayerLine(parsed->number, parsed->numbers, parsed->name) != lines[7];
            EXPECT_EQ(usualFormWarnings(checkTeamLines(lines)), changes ? 1U : 0U) << lines[7];
        }
    }
}

struct LineEnds
{
    const char* what;
    // A view that owns nothing; the cases point it at string literals, which live as long as the
    // program.
    std::string_view bytes;
    std::vector<Problem> expected;
};

class LineEndsCase : public ::testing::TestWithParam<LineEnds>
{
};

TEST_P(LineEndsCase, ReportsEachKindOfEndOtherThanCrLfOnce)
{
    EXPECT_EQ(checkLineEnds(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineEndsCase,
    ::testing::Values(
        LineEnds{"crlf", "a\r\nb\r\n", {}}, LineEnds{"empty", "", {}},
        LineEnds{"lf",
                 "a\r\nb\nc\nd\r\n",
                 {{2, "la riga finisce con LF e non con CR LF (come un'altra riga): l'editor del gioco legge righe "
                      "che finiscono con CR LF"}}},
        LineEnds{"allLf",
                 "a\nb\nc\n",
                 {{1, "la riga finisce con LF e non con CR LF (come altre 2 righe): l'editor del gioco legge righe "
                      "che finiscono con CR LF"}}},
        // As many CRs as LFs, but neither pair makes a CR LF.
        LineEnds{
            "lfThenCr",
            "a\n\r",
            {{1, "la riga finisce con LF e non con CR LF: l'editor del gioco legge righe che finiscono con CR LF"},
             {2, "la riga finisce con CR e non con CR LF: l'editor del gioco legge righe che finiscono con CR LF"}}},
        LineEnds{
            "crBeforeCrLf",
            "a\r\r\n",
            {{1, "la riga finisce con CR e non con CR LF: l'editor del gioco legge righe che finiscono con CR LF"}}},
        LineEnds{
            "lfFirst",
            "\na\r\n",
            {{1, "la riga finisce con LF e non con CR LF: l'editor del gioco legge righe che finiscono con CR LF"}}},
        LineEnds{"crAndMissingEnd",
                 "a\rb\r\nc",
                 {{1, "la riga finisce con CR e non con CR LF: l'editor del gioco legge righe che finiscono con CR LF"},
                  {3, "l'ultima riga non finisce con CR LF: l'editor del gioco legge righe che finiscono con CR LF"}}}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

} // namespace
} // namespace rivlo::core
