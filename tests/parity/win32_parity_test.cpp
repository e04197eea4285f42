// The parity table on the Windows window, under Wine: the same sessions as on the headless view,
// through the real controls and native messages.

#include "parity_suite.h"
#include "win32_view.h"

#include <commctrl.h>

namespace rivlo::parity {
namespace {

class ParityWin32 : public ::testing::TestWithParam<Session>
{
};

TEST_P(ParityWin32, ShowsWhatTheSessionExpects)
{
    checkSession<Win32View>(GetParam());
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
