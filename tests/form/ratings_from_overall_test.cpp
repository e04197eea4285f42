// Ratings from an overall through the controller: the boxes it shows, the one undo step, and the
// bytes Next or Update and Save then write.

#include "messages_in.h"
#include "rivlo/core/ratings.h"
#include "rivlo/editing/commands.h"
#include "rivlo/editing/ratings.h"
#include "rivlo/ui/form/controller.h"
#include "team_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace rivlo::ui::form {
namespace {

using editing::Control;
using Ratings = std::array<int, core::kRatingCount>;

constexpr Modifiers kCtrl{true, false, false};

// A striker rated 17 and a centre back rated 13, worked out from their profiles (see the core's
// tests for the rule), in the order of core::kRatingFields.
constexpr Ratings kStriker17{19, 19, 16, 16, 15, 19, 18, 14, 15, 19, 19, 16, 15, 19, 19, 14};
constexpr Ratings kCentreBack13{12, 12, 12, 12, 14, 14, 14, 14, 12, 14, 14, 12, 12, 12, 14, 14};

class RatingsFromOverall : public ::testing::Test
{
protected:
    // A team of `players` players in the team folder, opened, its message closed.
    void open(std::size_t players)
    {
        std::string bytes;
        for (const auto& line : editing::testing::teamLines(players)) {
            bytes += line + "\r\n";
        }
        testing::writeBytes(file(), bytes);
        controller.click(Control::cmdApri);
        controller.fileChosen(file());
        controller.messageClosed();
    }

    std::filesystem::path file() const { return folder / "Tigri.DAT"; }

    // The player lines of the team file on disk.
    std::vector<std::string> savedLines() const
    {
        std::vector<std::string> lines;
        const std::string bytes = testing::readBytes(file());
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find("\r\n", at);
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    void save()
    {
        const Outputs saved = controller.click(Control::cmdSave);
        ASSERT_FALSE(saved.empty());
        controller.messageClosed();
    }

    // What the sixteen rating boxes show.
    static std::vector<std::string> ratingBoxes(const Scene& scene)
    {
        std::vector<std::string> texts;
        for (const core::PlayerField field : core::kRatingFields) {
            texts.push_back(scene.of(editing::controlOf(field)).text);
        }
        return texts;
    }
    static std::vector<std::string> texts(const Ratings& ratings)
    {
        std::vector<std::string> list;
        for (const int r : ratings) {
            list.push_back(std::to_string(r));
        }
        return list;
    }

    testing::TempDir folder;
    FixedWidthMeasure measure;
    Controller controller{folder.path(), measure};
};

TEST_F(RatingsFromOverall, FillsTheSixteenBoxesAsOneUndoStepThatNextThenSaves)
{
    controller.start();
    open(22);
    controller.textEdited(Control::txtName, "Ugo");
    controller.itemChosen(Control::cboRuolo, "Centravanti");
    controller.focusGained(Control::cboVel, FocusCause::MousePress);
    controller.textEdited(Control::cboVel, "13");
    const std::vector<std::string> before = ratingBoxes(controller.scene());

    const Outputs filled = controller.ratingsFromOverall(17);
    EXPECT_TRUE(messagesIn(filled).empty());
    ASSERT_FALSE(filled.empty());
    const Scene& shown = std::get<Scene>(filled.back());
    EXPECT_EQ(ratingBoxes(shown), texts(kStriker17));
    // Each box shows its item chosen, as a typed item is.
    EXPECT_EQ(shown.of(Control::cboAttacco).selection, kStriker17[0] - 12);
    EXPECT_EQ(shown.of(Control::txtName).text, "Ugo");
    EXPECT_EQ(shown.of(Control::cboRuolo).text, "Centravanti");
    EXPECT_EQ(shown.focus, Control::cboVel);

    // One undo brings back all sixteen as they were, and keeps the team opened before.
    controller.focusGained(Control::listDat, FocusCause::MousePress);
    controller.key(Key::Z, kCtrl);
    EXPECT_EQ(ratingBoxes(controller.scene()), before);
    EXPECT_EQ(controller.model().listDat.size(), 27U);
    controller.key(Key::Y, kCtrl);
    EXPECT_EQ(ratingBoxes(controller.scene()), texts(kStriker17));

    // Next takes them as typed ones; Save writes them.
    EXPECT_EQ(messagesIn(controller.click(Control::cmdNext)),
              std::vector<std::string>{std::string(editing::kMsgRosterComplete)});
    controller.messageClosed();
    save();
    core::PlayerFields expected;
    expected.txtName = "Ugo";
    expected.cboRuolo = "Centravanti";
    for (std::size_t i = 0; i < core::kRatingCount; ++i) {
        core::textOf(expected, core::kRatingFields[i]) = std::to_string(kStriker17[i]);
    }
    const std::vector<std::string> lines = savedLines();
    ASSERT_EQ(lines.size(), 28U);
    EXPECT_EQ(lines.back(), core::EncodePlayer("23", expected).line);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), editing::testing::teamLines(22));
}

TEST_F(RatingsFromOverall, UpdateRewritesThePlayerShownWithThem)
{
    controller.start();
    open(23);
    controller.lineClicked(9); // player 5
    controller.itemChosen(Control::cboRuolo, "Difensore Centrale");
    const Outputs filled = controller.ratingsFromOverall(13);
    EXPECT_EQ(ratingBoxes(std::get<Scene>(filled.back())), texts(kCentreBack13));
    controller.click(Control::cmdUpDate);
    save();

    core::PlayerFields expected = editing::testing::samplePlayer(5);
    expected.cboRuolo = "Difensore Centrale";
    for (std::size_t i = 0; i < core::kRatingCount; ++i) {
        core::textOf(expected, core::kRatingFields[i]) = std::to_string(kCentreBack13[i]);
    }
    std::vector<std::string> wanted = editing::testing::teamLines(23);
    wanted[9] = core::EncodePlayer("5", expected).line;
    EXPECT_EQ(savedLines(), wanted);
}

struct Refusal
{
    const char* role; // typed into the role box
    int overall;
    std::string message;
    Control focus; // after the message is closed
};

class RatingsRefused : public RatingsFromOverall, public ::testing::WithParamInterface<Refusal>
{
};

// Nothing changes and no undo step is kept: the undo after it still takes back the open.
TEST_P(RatingsRefused, SaysWhyAndChangesNothing)
{
    controller.start();
    open(22);
    controller.focusGained(Control::cboRuolo, FocusCause::MousePress);
    controller.textEdited(Control::cboRuolo, GetParam().role);
    controller.focusGained(Control::txtName, FocusCause::MousePress);
    const editing::WindowModel before = controller.model();

    const Outputs refused = controller.ratingsFromOverall(GetParam().overall);
    EXPECT_EQ(messagesIn(refused), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(std::get<ShowMessage>(std::get<Effect>(refused.back())).icon, editing::MessageIcon::Warning);
    controller.messageClosed();
    EXPECT_EQ(controller.focus(), GetParam().focus);
    EXPECT_EQ(controller.model(), before);
    controller.focusGained(Control::listDat, FocusCause::MousePress);
    controller.key(Key::Z, kCtrl);
    EXPECT_TRUE(controller.model().listDat.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RatingsRefused,
    ::testing::Values(Refusal{"", 15, std::string(editing::kMsgRatingsNeedRole), Control::cboRuolo},
                      Refusal{"terzino", 15, editing::unknownRoleMessage("terzino"), Control::cboRuolo},
                      Refusal{"Terzino", 20, editing::overallRangeMessage(20), Control::txtName},
                      Refusal{"Terzino", 11, editing::overallRangeMessage(11), Control::txtName}));

TEST_F(RatingsFromOverall, WaitsLikeEveryOtherEventWhileAMessageIsUp)
{
    controller.start();
    controller.itemChosen(Control::cboRuolo, "Portiere");
    controller.click(Control::cmdApri);
    EXPECT_TRUE(controller.ratingsFromOverall(16).empty());
    controller.fileChosen(std::nullopt);
    EXPECT_EQ(controller.model().player.cboReaz, "");
}

} // namespace
} // namespace rivlo::ui::form
