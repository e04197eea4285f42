// The parity table on the browser edition's page, in headless Chromium: the same sessions as on
// the headless view, through the page's own elements and the browser's events.

#include "parity_suite.h"
#include "web_view.h"

namespace rivlo::parity {
namespace {

class ParityWeb : public ::testing::TestWithParam<Session>
{
};

TEST_P(ParityWeb, ShowsWhatTheSessionExpects)
{
    checkSession<WebView>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sessions, ParityWeb, ::testing::ValuesIn(paritySessions()), sessionName);

} // namespace
} // namespace rivlo::parity
