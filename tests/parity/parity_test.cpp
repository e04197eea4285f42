// The parity table on the headless view: the controller driven as a view drives it.

#include "headless_view.h"
#include "parity_suite.h"

namespace rivlo::parity {
namespace {

class ParityHeadless : public ::testing::TestWithParam<Session>
{
};

TEST_P(ParityHeadless, ShowsWhatTheSessionExpects)
{
    // The table's reference reaches every step.
    checkSession<HeadlessView>(GetParam(), Reach::EveryStep);
}

INSTANTIATE_TEST_SUITE_P(Sessions, ParityHeadless, ::testing::ValuesIn(paritySessions()), sessionName);

} // namespace
} // namespace rivlo::parity
