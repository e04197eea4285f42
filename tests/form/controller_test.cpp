// The controller where the parity table does not look: what a waiting effect holds back, the click
// a message box swallowed, the wheel's rest, when the rule of a field a command leaves runs, and
// the scenes themselves.

#include "messages_in.h"
#include "rivlo/editing/commands.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/guard.h"
#include "rivlo/ui/form/controller.h"
#include "team_fixture.h"
#include "test_support.h"

#include <exception>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <variant>
#include <vector>

namespace rivlo::ui::form {
namespace {

using editing::Control;

class ControllerTest : public ::testing::Test
{
protected:
    ControllerTest() { controller.start(); }

    // Types a text into a box as the view reports it: the focus by a mouse press, then the text.
    void typeInto(Control box, std::string_view text)
    {
        controller.focusGained(box, FocusCause::MousePress);
        controller.textEdited(box, text);
    }

    // Writes a team file of `players` players into the team folder.
    std::filesystem::path teamFile(std::size_t players)
    {
        std::string bytes;
        for (const auto& line : editing::testing::teamLines(players)) {
            bytes += line + "\r\n";
        }
        const auto file = folder / "Tigri.DAT";
        testing::writeBytes(file, bytes);
        return file;
    }

    testing::TempDir folder;
    FixedWidthMeasure measure;
    Controller controller{folder.path(), measure};
};

bool endsWaiting(const Outputs& outputs)
{
    return !outputs.empty() && std::holds_alternative<Effect>(outputs.back()) &&
           waitsForAnswer(std::get<Effect>(outputs.back()));
}

// An installed copy before its first save: the team folder is not there yet, and the dialog starts
// in the folder the save will make it in.
TEST(ControllerOpen, TheDialogStartsInTheFolderThatWillHoldATeamFolderNotMadeYet)
{
    testing::TempDir home;
    std::filesystem::create_directory(home / "Documents");
    const FixedWidthMeasure measure;
    Controller controller{home / "Documents" / "Rivlo", measure};
    const Outputs asked = controller.click(Control::cmdApri);
    ASSERT_TRUE(endsWaiting(asked));
    EXPECT_EQ(std::get<ChooseFile>(std::get<Effect>(asked.back())).folder, home / "Documents");
}

TEST_F(ControllerTest, AWaitingEffectEndsTheOutputsAndHoldsEveryOtherEventBack)
{
    const Outputs asked = controller.click(Control::cmdApri);
    ASSERT_TRUE(endsWaiting(asked));
    const auto& choose = std::get<ChooseFile>(std::get<Effect>(asked.back()));
    EXPECT_EQ(choose.folder, folder.path());
    EXPECT_EQ(choose.filter, editing::kOpenFilter);
    // The window is drawn as Open left it before the dialog: a Scene comes first.
    EXPECT_TRUE(std::holds_alternative<Scene>(asked.at(asked.size() - 2)));

    // A modal is up: nothing else reaches the window, and no other answer is taken.
    EXPECT_TRUE(controller.key(Key::Tab).outputs.empty());
    EXPECT_TRUE(controller.accessKey(U'N').outputs.empty());
    EXPECT_TRUE(controller.click(Control::cmdNew).empty());
    EXPECT_TRUE(controller.focusGained(Control::txtName, FocusCause::MousePress).empty());
    EXPECT_TRUE(controller.textEdited(Control::txtName, "rossi").empty());
    EXPECT_TRUE(controller.messageClosed().empty());
    EXPECT_TRUE(controller.clipboardRead(std::string("x")).empty());
    EXPECT_TRUE(controller.closeRequested().empty());
    EXPECT_EQ(controller.focus(), Control::cmdApri);
    EXPECT_EQ(controller.model().player.txtName, "");
    EXPECT_TRUE(controller.waiting());

    // The answer releases the rest: the 22-player message, itself waiting.
    const Outputs opened = controller.fileChosen(teamFile(22));
    EXPECT_EQ(messagesIn(opened), std::vector<std::string>{std::string(editing::kMsgTeamOf22)});
    ASSERT_TRUE(endsWaiting(opened));
    EXPECT_TRUE(controller.fileChosen(std::nullopt).empty());
    const Outputs after = controller.messageClosed();
    EXPECT_FALSE(controller.waiting());
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(std::get<Scene>(after.back()).focus, Control::txtName);
    EXPECT_EQ(controller.model().listDat.size(), 27U);

    // Open, dialog and all, is one undo step.
    controller.key(Key::Z, {true, false, false}, {false, false});
    EXPECT_TRUE(controller.model().listDat.empty());
}

TEST_F(ControllerTest, EveryMessageIsDrawnOverTheWindowAsItStandsThen)
{
    typeInto(Control::txtName, "rossi");
    typeInto(Control::txtAlt, "999");
    const Outputs outputs = controller.focusGained(Control::txtEta, FocusCause::Keyboard);
    ASSERT_EQ(outputs.size(), 2U);
    const auto& scene = std::get<Scene>(outputs[0]);
    EXPECT_EQ(scene.focus, Control::txtEta);
    EXPECT_EQ(scene.of(Control::txtName).text, "Rossi");
    EXPECT_TRUE(scene.of(Control::cmdNext).enabled);
    const auto& message = std::get<ShowMessage>(std::get<Effect>(outputs[1]));
    EXPECT_EQ(message.text, editing::kMsgHeightRange);
    EXPECT_EQ(message.title, editing::kMessageTitle);
    EXPECT_EQ(message.icon, editing::MessageIcon::None);
}

struct SwallowedCase
{
    const char* name;
    FocusCause cause;
    const char* height;
    bool pressedAfterMessage;
};

class SwallowedClick : public ControllerTest, public ::testing::WithParamInterface<SwallowedCase>
{
};

TEST_P(SwallowedClick, OnlyAMousePressWhoseReleaseAMessageTookIsCompletedByTheController)
{
    const SwallowedCase& c = GetParam();
    typeInto(Control::txtName, "rossi");
    typeInto(Control::txtAlt, c.height);
    const bool warned = std::string_view(c.height) == "154";
    const Outputs moved = controller.focusGained(Control::cmdNext, c.cause);
    EXPECT_EQ(endsWaiting(moved), warned);
    EXPECT_TRUE(controller.model().listDat.empty());
    if (warned) {
        controller.messageClosed();
    }
    EXPECT_EQ(controller.model().listDat.size(), c.pressedAfterMessage ? 6U : 0U);
    // The native press the view then delivers is the controller's only when it pressed for it.
    EXPECT_EQ(controller.takePress(Control::cmdNext), c.pressedAfterMessage);
    EXPECT_FALSE(controller.takePress(Control::cmdNext));
}

INSTANTIATE_TEST_SUITE_P(Cases, SwallowedClick,
                         ::testing::Values(SwallowedCase{"MouseAfterWarning", FocusCause::MousePress, "154", true},
                                           SwallowedCase{"KeyboardAfterWarning", FocusCause::Keyboard, "154", false},
                                           SwallowedCase{"MouseWithoutWarning", FocusCause::MousePress, "180", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ControllerTest, AClickReportedAfterThePressTheControllerCompletedRunsNothingAgain)
{
    typeInto(Control::txtName, "rossi");
    typeInto(Control::txtAlt, "154");
    controller.focusGained(Control::cmdNext, FocusCause::MousePress);
    controller.messageClosed();
    ASSERT_EQ(controller.model().listDat.size(), 6U);
    // A toolkit that still reports the click: it is the same press.
    EXPECT_TRUE(controller.click(Control::cmdNext).empty());
    EXPECT_EQ(controller.model().listDat.size(), 6U);
}

TEST_F(ControllerTest, TheRuleOfAFieldACommandLeavesRunsAfterTheCommandAndItsMessage)
{
    // The focus in the height box, then a 22-player file dropped: Open empties the fields, moves
    // the focus to the name and says what it opened; the height rule comes after all of that, on
    // the empty box Open left.
    typeInto(Control::txtAlt, "999");
    const std::vector<std::filesystem::path> files{teamFile(22)};
    const Outputs dropped = controller.filesDropped(files);
    EXPECT_EQ(messagesIn(dropped), std::vector<std::string>{std::string(editing::kMsgTeamOf22)});
    ASSERT_TRUE(endsWaiting(dropped));
    EXPECT_EQ(controller.model().player.txtAlt, "");
    const Outputs after = controller.messageClosed();
    EXPECT_TRUE(messagesIn(after).empty());
    EXPECT_EQ(controller.model().player.txtAlt, std::string(editing::kDefaultHeight));
    EXPECT_EQ(controller.focus(), Control::txtName);
}

TEST_F(ControllerTest, TheWheelKeepsItsRestUntilTheFocusOrTheBoxChanges)
{
    controller.focusGained(Control::cboColCap, FocusCause::MousePress);
    const auto turn = [&](Control over, int delta) { return controller.wheel(over, delta); };
    EXPECT_TRUE(turn(Control::cboColCap, -40).usedUp);
    turn(Control::cboColCap, -40);
    EXPECT_EQ(controller.model().player.cboColCap, "");
    turn(Control::cboColCap, -40);
    EXPECT_EQ(controller.model().player.cboColCap, "A");
    EXPECT_EQ(controller.model().pictures.imgColCap, "A");
    // Three notches at once, then back one: each notch chooses once.
    turn(Control::cboColCap, -360);
    EXPECT_EQ(controller.model().player.cboColCap, "D");
    turn(Control::cboColCap, 120);
    EXPECT_EQ(controller.model().player.cboColCap, "C");
    // Past the last item nothing more is chosen.
    turn(Control::cboColCap, -1200);
    EXPECT_EQ(controller.model().player.cboColCap, "H");
    // Over a box without the focus: not used, and the rest is forgotten.
    turn(Control::cboColCap, 60);
    EXPECT_FALSE(turn(Control::cboCapelli, 60).usedUp);
    turn(Control::cboColCap, 60);
    EXPECT_EQ(controller.model().player.cboColCap, "H");
    EXPECT_FALSE(turn(Control::txtName, 120).usedUp);
}

TEST_F(ControllerTest, TheCounterGrowsToTheRightForTwoDigits)
{
    const int place = layoutOf("lblPos")->place.width;
    EXPECT_EQ(controller.scene().of("lblPos").place.width, place);
    controller.click(Control::cmdApri);
    controller.fileChosen(teamFile(22));
    controller.messageClosed();
    const Scene scene = controller.scene();
    EXPECT_EQ(scene.of("lblPos").text, "22");
    const Font counterFont = layoutOf("lblPos")->look.font;
    EXPECT_EQ(scene.of("lblPos").place.width, measure.widthInTwips("22", counterFont) + kCounterPaddingTwips);
    EXPECT_GT(scene.of("lblPos").place.width, place);
    EXPECT_EQ(scene.of("lblPos").place.left, layoutOf("lblPos")->place.left);
}

TEST_F(ControllerTest, AChangedSceneNamesOnlyTheControlsThatChanged)
{
    const Scene before = controller.scene();
    EXPECT_EQ(before.changedSince(Scene{}).size(), windowLayout().size());
    controller.focusGained(Control::cboStlBar, FocusCause::MousePress);
    controller.itemChosen(Control::cboStlBar, std::size_t{1});
    const Scene after = controller.scene();
    std::vector<std::string> changed;
    for (const std::size_t row : after.changedSince(before)) {
        changed.emplace_back(windowLayout()[row].name);
    }
    EXPECT_EQ(changed, (std::vector<std::string>{"cboStlBar", "imgStBar"}));
    EXPECT_EQ(after.of("cboStlBar").selection, 1);
    EXPECT_EQ(after.of("imgStBar").picture, "BB");
    EXPECT_EQ(after.focus, Control::cboStlBar);
}

// Each appearance box pictures its own field's choice, and no other box changes with it.
TEST_F(ControllerTest, EachImageBoxShowsThePictureOfItsOwnField)
{
    struct Case
    {
        Control combo;
        std::size_t item;
        std::string image;
        std::string picture;
    };
    const Case cases[] = {
        {Control::cboCapelli, 1, "imgStile", "A2"}, {Control::cboColCap, 2, "imgColCap", "C"},
        {Control::cboStlBar, 3, "imgStBar", "DD"},  {Control::cboColBar, 1, "imgColBar", "BB1"},
        {Control::cboScarpa, 4, "imgScarpa", "ES"},
    };
    for (const auto& c : cases) {
        controller.focusGained(c.combo, FocusCause::MousePress);
        const Scene before = controller.scene();
        controller.itemChosen(c.combo, c.item);
        const Scene after = controller.scene();
        std::vector<std::string> changed;
        for (const std::size_t row : after.changedSince(before)) {
            changed.emplace_back(windowLayout()[row].name);
        }
        EXPECT_EQ(changed, (std::vector<std::string>{std::string(editing::controlName(c.combo)), c.image}));
        EXPECT_EQ(after.of(c.image).picture, c.picture);
    }
}

TEST_F(ControllerTest, AFocusedControlThatBecomesDisabledGivesTheFocusOn)
{
    // Update enables Save; its undo, pressed on Save, disables it again under the focus.
    controller.click(Control::cmdApri);
    controller.fileChosen(teamFile(23));
    controller.click(Control::cmdUpDate);
    controller.focusGained(Control::cmdSave, FocusCause::Keyboard);
    ASSERT_TRUE(controller.model().cmdSaveEnabled);
    const KeyResult undone = controller.key(Key::Z, {true, false, false});
    EXPECT_TRUE(undone.usedUp);
    EXPECT_FALSE(controller.model().cmdSaveEnabled);
    EXPECT_EQ(controller.focus(), Control::cboCurv);
    ASSERT_FALSE(undone.outputs.empty());
    EXPECT_EQ(std::get<Scene>(undone.outputs.back()).focus, Control::cboCurv);
}

TEST_F(ControllerTest, AFileDialogOrClipboardThatFailsPutsTheWindowBackAndSaysSo)
{
    controller.click(Control::cmdApri);
    controller.fileChosen(teamFile(23));
    const editing::WindowModel before = controller.model();
    ASSERT_EQ(before.listDat.size(), 28U);

    // Open empties the window before its dialog; the dialog then fails.
    ASSERT_TRUE(endsWaiting(controller.click(Control::cmdApri)));
    ASSERT_TRUE(controller.model().listDat.empty());
    const Outputs failed = controller.answerFailed(std::make_exception_ptr(std::bad_alloc()));
    ASSERT_TRUE(endsWaiting(failed));
    const auto& message = std::get<ShowMessage>(std::get<Effect>(failed.back()));
    EXPECT_EQ(message.text, editing::kMsgOutOfMemory);
    EXPECT_EQ(message.icon, editing::MessageIcon::Warning);
    // Drawn as it was before Open, under the message.
    EXPECT_EQ(std::get<Scene>(failed.at(failed.size() - 2)).of(Control::listDat).items, before.listDat);
    controller.messageClosed();
    EXPECT_TRUE(controller.model() == before);
    // No answer is waited for any more, and the window goes on.
    EXPECT_TRUE(controller.fileChosen(std::nullopt).empty());
    EXPECT_FALSE(controller.waiting());

    // The same for a paste whose clipboard cannot be read.
    ASSERT_TRUE(endsWaiting(controller.key(Key::V, {true, false, false}).outputs));
    EXPECT_EQ(messagesIn(controller.answerFailed(std::make_exception_ptr(std::bad_alloc()))),
              std::vector<std::string>{std::string(editing::kMsgOutOfMemory)});
    controller.messageClosed();
    EXPECT_TRUE(controller.model() == before);

    // Nothing waiting: nothing to answer.
    EXPECT_TRUE(controller.answerFailed(std::make_exception_ptr(std::bad_alloc())).empty());
}

TEST_F(ControllerTest, AFileNamedOnceTheWindowRunsOpensAsOpenDoes)
{
    const auto file = teamFile(22);
    const Outputs named = controller.openNamed(file);
    EXPECT_EQ(messagesIn(named), std::vector<std::string>{std::string(editing::kMsgTeamOf22)});
    controller.messageClosed();

    FixedWidthMeasure otherMeasure;
    Controller opened{folder.path(), otherMeasure};
    opened.start();
    opened.click(Control::cmdApri);
    opened.fileChosen(file);
    opened.messageClosed();
    EXPECT_TRUE(controller.model() == opened.model());
    EXPECT_EQ(controller.focus(), opened.focus());
}

TEST_F(ControllerTest, TheSceneSaysWhetherAKeyMovedTheFocus)
{
    const auto focusCauseOf = [](const Outputs& outputs) { return std::get<Scene>(outputs.back()).focusCause; };
    EXPECT_EQ(focusCauseOf(controller.key(Key::Tab).outputs), FocusCause::Keyboard);
    EXPECT_EQ(focusCauseOf(controller.focusGained(Control::txtName, FocusCause::MousePress)), FocusCause::MousePress);
    controller.textEdited(Control::txtName, "rossi");
    EXPECT_EQ(focusCauseOf(controller.key(Key::Enter).outputs), FocusCause::Keyboard);
    // Next, pressed by its access key, sends the focus back to the name: a command's move.
    const Outputs next = controller.accessKey(U'v').outputs;
    EXPECT_EQ(controller.focus(), Control::txtName);
    EXPECT_EQ(focusCauseOf(next), FocusCause::Program);
}

} // namespace
} // namespace rivlo::ui::form
