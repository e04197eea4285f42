// The parity table on the headless view: the controller driven as a view drives it.

#include "headless_view.h"
#include "parity_table.h"

#include <gtest/gtest.h>

namespace rivlo::parity {
namespace {

class ParityHeadless : public ::testing::TestWithParam<Session>
{
};

TEST_P(ParityHeadless, ShowsWhatTheSessionExpects)
{
    HeadlessView view;
    const RunResult result = runSession(GetParam(), view);
    for (const std::string& failure : result.failures) {
        ADD_FAILURE() << failure;
    }
    // The headless view reaches every step.
    EXPECT_TRUE(result.skipped.empty());
}

std::string sessionName(const ::testing::TestParamInfo<Session>& info)
{
    std::string name;
    for (const char c : info.param.name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += letter ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sessions, ParityHeadless, ::testing::ValuesIn(paritySessions()), sessionName);

} // namespace
} // namespace rivlo::parity
