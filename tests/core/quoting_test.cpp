// What the core's messages quote of a text they were given (a cell, a name, a header value, a line
// of the file): at most 40 characters and then "…", so that a huge text makes a short message.

#include "rivlo/core/player_columns.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_check.h"
#include "rivlo/core/team_file.h"
#include "rivlo/core/text.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::core {
namespace {

// A text of a megabyte; its first 40 characters are `start` and then "x"s.
std::string huge(std::string_view start)
{
    std::string text(start);
    // The size counts bytes. With an ASCII start it is also the number of characters, hence the
    // "1048576 caratteri" expected for the long name cell.
    text.resize(1 << 20, 'x');
    return text;
}

// The quote of huge(start).
std::string cut(std::string_view start)
{
    // For "Nome" this is the opening quote, "Nome", 36 "x"s, "…" and the closing quote. The copy
    // into std::string is made while the temporary from huge() is still alive.
    return "\"" + std::string(firstCharacters(huge(start), kQuotedCharacters)) + "…\"";
}

// One message and the part of it that must appear. The message is a function, so that it is
// produced inside the loop, under the trace that names its case.
struct QuoteCase
{
    const char* what;
    std::function<std::string()> message;
    std::string expected;
};

TEST(Quoting, EveryMessageQuotesAtMostFortyCharactersOfWhatItWasGiven)
{
    // Captured by reference in several cases, so it has to outlive the loop that calls them.
    const std::string name = huge("Nome");
    const std::vector<QuoteCase> cases{
        {"a line the file cannot hold", [] { return encodeTeamFile({huge("intro=☺")}).error(); },
         "La riga 1 " + cut("intro=☺") + " contiene “☺”"},
        {"a team name that cannot be a file name", [] { return teamNameProblem(huge("a/b")); },
         "Il nome della squadra " + cut("a/b") + " non si può usare come nome di file: contiene “/”"},
        {"a number field typed",
         [] {
             PlayerFields fields;
             fields.txtAlt = huge("abc");
             return EncodePlayer("1", fields).error->message;
         },
         "Attenzione: \"Altezza\" vale " + cut("abc") + ", ma deve essere un numero intero fino a 211"},
        {"a number of a player line", [] { return parsePlayerLine("p1=" + huge("9") + ",0,0,A").error(); },
         "il primo numero " + cut("9") + " non è un numero intero fra -2147483648 e 2147483647"},
        {"a team name too long for the window",
         [] {
             // Index 1 picks the second finding, here and in the cases below, so they depend on
             // the order in which checkTeamLines reports. The quote holds the value after
             // "longname=", which is still far longer than 40 characters.
             return checkTeamLines({"[data]", "intro=", "id=n", huge("longname=Tigri"), "shortname="})[1].message;
         },
         "il nome della squadra " + cut("Tigri") + " supera 15 caratteri: la finestra lo accorcia"},
        {"a player number out of place",
         [] {
             std::vector<std::string> lines{"[data]", "intro=", "id=n", "longname=", "shortname="};
             lines.push_back(huge("p7") + "=-2140143616,0,0,A");
             return checkTeamLines(lines)[1].message;
         },
         "la riga comincia con " + cut("p7") + " ma al suo posto sta il giocatore 1 (\"p1=\")"},
        {"a player name too long",
         [&name] {
             std::vector<std::string> lines{"[data]", "intro=", "id=n", "longname=", "shortname="};
             lines.push_back("p1=-2140143616,0,0," + name);
             return checkTeamLines(lines)[1].message;
         },
         "il nome " + cut("Nome") + " supera 10 caratteri"},
        {"a line rewritten in the usual form",
         [&name] {
             std::vector<std::string> lines{"[data]", "intro=", "id=n", "longname=", "shortname="};
             // The second number "00" is what makes the line differ from its usual form. Only the
             // name is cut in the message; the quote opens before "p1=", so substr(1) drops the
             // one that cut() puts before "Nome".
             lines.push_back("p1=-2140143616,00,0," + name);
             return checkTeamLines(lines)[1].message;
         },
         "salvando il file la riga diventa \"p1=-2140143616,0,0," + cut("Nome").substr(1)},
        {"an unknown column",
         [] { return readColumnNames(std::vector<std::string>{huge("Colonna")}).problems[0].message; },
         "colonna sconosciuta " + cut("Colonna")},
        {"a name cell too long", [&name] { return cellProblem(*playerColumns().front(), name); },
         "il nome " + cut("Nome") + " ha 1048576 caratteri"},
        {"a list cell", [] { return cellProblem(*playerColumns()[1], huge("Z")); },
         cut("Z") + ", che non è fra i valori della lista"},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = c.message();
        // The expected part has "…" straight after the 40th character, so a longer or a shorter
        // quote is not found.
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        // Catches a message that quotes correctly in one place but carries the megabyte text in
        // another.
        EXPECT_LT(message.size(), 1000U);
    }
}

// A text of 40 characters or fewer is quoted whole, as before.
TEST(Quoting, AShortTextIsQuotedWhole)
{
    EXPECT_EQ(teamNameProblem("a/b"), "Il nome della squadra \"a/b\" non si può usare come nome di file: contiene “/”, "
                                      "che un nome di file non può contenere");
    // Exactly at the limit: 40 characters keep their closing quote with no "…" before it. Being no
    // number, the text is refused and therefore quoted.
    const std::string forty(kQuotedCharacters, 'x');
    EXPECT_NE(parsePlayerLine("p1=" + forty + ",0,0,A").error().find("\"" + forty + "\""), std::string::npos);
}

} // namespace
} // namespace rivlo::core
