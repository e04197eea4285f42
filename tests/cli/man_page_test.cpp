// The man page keeps up with the tool: every column, command and option it must explain.

#include "rivlo/core/player.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ManPage, NamesEveryColumnCommandAndOption)
{
    const std::string page = rivlo::testing::readBytes(RIVLO_MAN_PAGE);
    ASSERT_FALSE(page.empty()) << RIVLO_MAN_PAGE;
    for (const auto& info : rivlo::core::playerFieldTable()) {
        EXPECT_NE(page.find(std::string(info.caption)), std::string::npos) << info.caption;
    }
    static constexpr const char* kWords[] = {".BR Giocatore",
                                             ".BR File",
                                             "check",
                                             "export",
                                             "import",
                                             "show",
                                             "\\-\\-semicolon",
                                             "\\-\\-name",
                                             "\\-\\-abbr",
                                             "\\-\\-id",
                                             "\\-\\-intro",
                                             "\\-\\-output",
                                             "\\-\\-force",
                                             "\\-\\-help",
                                             "\\-\\-version",
                                             "\\-\\-strict",
                                             "\\-\\-bom",
                                             "\\-\\-safe",
                                             ".bak",
                                             "avviso:",
                                             "CODICI DI USCITA",
                                             "\\-\\-teams",
                                             "\\-\\-folder",
                                             ".BR \"Nome Squadra\""};
    for (const char* word : kWords) {
        EXPECT_NE(page.find(word), std::string::npos) << word;
    }
}

} // namespace
