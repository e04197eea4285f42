// The parity table on the Qt window, offscreen: the same sessions as on the headless view, through
// the real widgets.

#include "parity_suite.h"
#include "qt_view.h"

#include <QApplication>

namespace rivlo::parity {
namespace {

class ParityQt : public ::testing::TestWithParam<Session>
{
};

TEST_P(ParityQt, ShowsWhatTheSessionExpects)
{
    checkSession<QtView>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sessions, ParityQt, ::testing::ValuesIn(paritySessions()), sessionName);

} // namespace
} // namespace rivlo::parity

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
