// The parity table on the Windows window, under Wine: the same sessions as on the headless view,
// through the real controls and native messages.

#include "parity_table.h"
#include "win32_view.h"

#include <commctrl.h>
#include <cstdio>
#include <gtest/gtest.h>

namespace rivlo::parity {
namespace {

class ParityWin32 : public ::testing::TestWithParam<Session>
{
};

TEST_P(ParityWin32, ShowsWhatTheSessionExpects)
{
    Win32View view;
    const RunResult result = runSession(GetParam(), view);
    for (const std::string& failure : result.failures) {
        ADD_FAILURE() << failure;
    }
    // What this view cannot reach is said in the table, with the test elsewhere that covers it.
    for (const std::string& skipped : result.skipped) {
        std::printf("skipped: %s\n", skipped.c_str());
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

INSTANTIATE_TEST_SUITE_P(Sessions, ParityWin32, ::testing::ValuesIn(paritySessions()), sessionName);

} // namespace
} // namespace rivlo::parity

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
