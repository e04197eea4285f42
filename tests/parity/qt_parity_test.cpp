// The parity table on the Qt window, offscreen: the same sessions as on the headless view, through
// the real widgets.

#include "parity_table.h"
#include "qt_view.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace rivlo::parity {
namespace {

class ParityQt : public ::testing::TestWithParam<Session>
{
};

TEST_P(ParityQt, ShowsWhatTheSessionExpects)
{
    QtView view;
    const RunResult result = runSession(GetParam(), view);
    for (const std::string& failure : result.failures) {
        ADD_FAILURE() << failure;
    }
    // The Qt view reaches every step.
    for (const std::string& skipped : result.skipped) {
        ADD_FAILURE() << "skipped: " << skipped;
    }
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

INSTANTIATE_TEST_SUITE_P(Sessions, ParityQt, ::testing::ValuesIn(paritySessions()), sessionName);

} // namespace
} // namespace rivlo::parity

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
