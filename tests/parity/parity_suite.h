#pragma once

// One GoogleTest case per session of the parity table, the same for every view:
//
//     class ParityQt : public ::testing::TestWithParam<Session> {};
//     TEST_P(ParityQt, ShowsWhatTheSessionExpects) { checkSession<QtView>(GetParam()); }
//     INSTANTIATE_TEST_SUITE_P(Sessions, ParityQt, ::testing::ValuesIn(paritySessions()), sessionName);

#include "parity_table.h"
#include "parity_view.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace rivlo::parity {

enum class Reach : bool {
    AsTheTableSays, // a step the table says this view cannot reach is skipped
    EveryStep,      // the table's reference: a skipped step fails
};

// Runs the session on a new view of its kind. Every difference from the table fails the case. A
// step the table says this view cannot reach is skipped and named: the table says why, and which
// test covers it elsewhere.
template <class View> void checkSession(const Session& session, Reach reach = Reach::AsTheTableSays)
{
    View view;
    const RunResult result = runSession(session, view);
    for (const std::string& failure : result.failures) {
        ADD_FAILURE() << failure;
    }
    for (const std::string& skipped : result.skipped) {
        if (reach == Reach::EveryStep) {
            ADD_FAILURE() << "skipped: " << skipped;
        } else {
            std::printf("skipped: %s\n", skipped.c_str());
        }
    }
}

// The session's name as a test name: its letters and digits, every other character an underscore.
inline std::string sessionName(const ::testing::TestParamInfo<Session>& info)
{
    std::string name;
    for (const char c : info.param.name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += letter ? c : '_';
    }
    return name;
}

} // namespace rivlo::parity
