// The man page keeps up with the tool: every column, command and option it must explain.

#include "rivlo/core/player.h"
#include "rivlo/core/ratings.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Searches the source of the page, not its rendered text. The captions come from the field table,
// so a field added there fails this test until the page names it.
TEST(ManPage, NamesEveryColumnCommandAndOption)
{
    const std::string page = rivlo::testing::readBytes(RIVLO_MAN_PAGE);
    // Stops here on an empty page, which would otherwise fail once for every word.
    ASSERT_FALSE(page.empty()) << RIVLO_MAN_PAGE;
    for (const auto& info : rivlo::core::playerFieldTable()) {
        EXPECT_NE(page.find(std::string(info.caption)), std::string::npos) << info.caption;
    }
    // Words are spelled as in roff: "\\-\\-bom" is \-\-bom in the page, which shows as --bom. An
    // argument with a space needs its quotes, as in .BR "Nome Squadra".
    static constexpr const char* kWords[] = {
        ".BR Giocatore", ".BR File",         "check",       "export",       "import",
        "show",          "\\-\\-semicolon",  "\\-\\-name",  "\\-\\-abbr",   "\\-\\-id",
        "\\-\\-intro",   "\\-\\-output",     "\\-\\-force", "\\-\\-help",   "\\-\\-version",
        "\\-\\-strict",  "\\-\\-bom",        "\\-\\-safe",  "\\-\\-raw",    ".bak",
        "avviso:",       "CODICI DI USCITA", "\\-\\-teams", "\\-\\-folder", ".BR \"Nome Squadra\""};
    for (const char* word : kWords) {
        EXPECT_NE(page.find(word), std::string::npos) << word;
    }
}

TEST(ManPage, NamesTheCommandsForALeague)
{
    const std::string page = rivlo::testing::readBytes(RIVLO_MAN_PAGE);
    // The hyphen inside an option is escaped too, so --dry-run is looked for as \-\-dry\-run.
    static constexpr const char* kWords[] = {".BI diff",         ".BI adjust",    "\\-\\-summary",   "\\-\\-csv",
                                             "\\-\\-role",       "\\-\\-players", "\\-\\-dry\\-run", "Media della lega",
                                             "Fine delle righe", "tutte"};
    for (const char* word : kWords) {
        EXPECT_NE(page.find(word), std::string::npos) << word;
    }
}

// The Media column, and the leanings of every role as the profiles have them: "+3 Reazione,
// Difesa; +2 …; \-3 Attacco, Precis. Tiro." under the role's name.
TEST(ManPage, GivesTheMediaColumnAndEveryRoleProfile)
{
    const std::string page = rivlo::testing::readBytes(RIVLO_MAN_PAGE);
    EXPECT_NE(page.find(".SH VALUTAZIONI DA UNA MEDIA"), std::string::npos);
    EXPECT_NE(page.find(".BR Media ,"), std::string::npos);
    for (const auto& profile : rivlo::core::roleProfiles()) {
        const std::string role(profile.role);
        std::string leanings;
        // Strongest leaning first, the order the page must follow. Zero is left out, so a rating
        // the role does not lean on is not named.
        for (const int lean : {3, 2, 1, -1, -2, -3}) {
            std::string names;
            for (std::size_t i = 0; i < rivlo::core::kRatingCount; ++i) {
                // lean and kRatingFields share one index, so names come in the order of
                // kRatingFields within each value.
                if (profile.lean[i] == lean) {
                    names += (names.empty() ? "" : ", ") +
                             std::string(rivlo::core::fieldInfo(rivlo::core::kRatingFields[i]).caption);
                }
            }
            if (!names.empty()) {
                // The minus is written as the roff escape and the number without its sign: -3
                // becomes \-3. Values without ratings leave no gap, and "; " stands only between
                // groups.
                leanings += (leanings.empty() ? "" : "; ") +
                            (lean > 0 ? "+" + std::to_string(lean) : "\\-" + std::to_string(-lean)) + " " + names;
            }
        }
        // A role of two words is quoted to stay one argument of .B. The whole entry is matched,
        // its final full stop included, so a leaning missing, added or out of order fails, and so
        // does a list broken over two lines in the page.
        const std::string entry =
            ".TP\n.B " + (role.find(' ') == std::string::npos ? role : '"' + role + '"') + "\n" + leanings + ".\n";
        EXPECT_NE(page.find(entry), std::string::npos) << "the man page should hold\n" << entry;
    }
}

} // namespace
