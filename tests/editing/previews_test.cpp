/*
 * Drives the click handlers of five combo boxes and checks which picture names they leave in
 * model.pictures. Each step goes through choose, which puts the item in the box and then calls
 * that box's handler, as a click would. The two beard boxes depend on each other, so they are
 * tested as sequences on one model, with both pictures checked after every step. The other three
 * boxes are tested with single choices, and a last test uses all five on one model.
 */
#include "recording_port.h"
#include "rivlo/editing/previews.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rivlo::editing {
namespace {

using testing::RecordingPort;

// One step of a user choosing items: the combo box, the item, and the two beard pictures after.
struct Choice
{
    Control box;
    const char* item;
    const char* imgStBar;
    const char* imgColBar;
};

// The item has to be in the box before the handler runs, because the handler is passed no item and
// finds it in the model. FAIL returns from the function at once, which googletest permits only
// where the return type is void.
void choose(WindowModel& model, WindowPort& port, Control box, const char* item)
{
    setText(model, box, item);
    switch (box) {
    case Control::cboStlBar:
        cboStlBar_Click(model, port);
        break;
    case Control::cboColBar:
        cboColBar_Click(model, port);
        break;
    case Control::cboCapelli:
        cboCapelli_Click(model, port);
        break;
    case Control::cboColCap:
        cboColCap_Click(model, port);
        break;
    case Control::cboScarpa:
        cboScarpa_Click(model, port);
        break;
    default:
        FAIL() << "not a preview box";
    }
}

struct BeardSequence
{
    const char* what;
    std::vector<Choice> steps;
};

class BeardPreviews : public ::testing::TestWithParam<BeardSequence>
{
};

TEST_P(BeardPreviews, FollowTheChoices)
{
    WindowModel model;
    RecordingPort port;
    // The model lives through the whole sequence, so each expectation also rests on the steps
    // before it. An empty picture name means no picture.
    for (const auto& step : GetParam().steps) {
        choose(model, port, step.box, step.item);
        EXPECT_EQ(model.pictures.imgStBar, step.imgStBar) << controlName(step.box) << " " << step.item;
        EXPECT_EQ(model.pictures.imgColBar, step.imgColBar) << controlName(step.box) << " " << step.item;
    }
    EXPECT_TRUE(port.calls.empty());
}

constexpr Control kStyle = Control::cboStlBar;
constexpr Control kColour = Control::cboColBar;

// A colour picture is the letter doubled plus 1, so D gives DD1, and it appears only with a style
// other than empty or A. Moving from style B to C keeps EE1, while moving to A clears DD1.
INSTANTIATE_TEST_SUITE_P(
    , BeardPreviews,
    ::testing::Values(
        BeardSequence{"StyleAEmptiesAChosenColour",
                      {{kStyle, "B", "BB", ""}, {kColour, "D", "BB", "DD1"}, {kStyle, "A", "AA", ""}}},
        BeardSequence{"ColourWithStyleEmptyShowsNothing", {{kColour, "C", "", ""}}},
        BeardSequence{"ColourWithStyleAShowsNothing", {{kStyle, "A", "AA", ""}, {kColour, "C", "AA", ""}}},
        BeardSequence{"StyleBAfterAWaitsForAColour",
                      {{kStyle, "A", "AA", ""}, {kStyle, "B", "BB", ""}, {kColour, "G", "BB", "GG1"}}},
        BeardSequence{"StyleCKeepsTheColourPicture",
                      {{kStyle, "B", "BB", ""}, {kColour, "E", "BB", "EE1"}, {kStyle, "C", "CC", "EE1"}}},
        BeardSequence{"ColourAWithABeardShowsAA1", {{kStyle, "F", "FF", ""}, {kColour, "A", "FF", "AA1"}}},
        BeardSequence{"SameItemTwiceShowsTheSamePicture", {{kStyle, "G", "GG", ""}, {kStyle, "G", "GG", ""}}}),
    [](const auto& c) { return std::string(c.param.what); });

struct SimplePreview
{
    Control box;
    const char* item;
    const char* picture;
};

class OtherPreviews : public ::testing::TestWithParam<SimplePreview>
{
};

TEST_P(OtherPreviews, ShowThePictureOfTheChosenItem)
{
    WindowModel model;
    RecordingPort port;
    choose(model, port, GetParam().box, GetParam().item);
    const auto& p = model.pictures;
    // A box other than the two tested here falls through to imgScarpa, so a further box in the
    // list below would need its own branch.
    const std::string shown = GetParam().box == Control::cboCapelli  ? p.imgStile
                              : GetParam().box == Control::cboColCap ? p.imgColCap
                                                                     : p.imgScarpa;
    EXPECT_EQ(shown, GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(
    , OtherPreviews,
    ::testing::Values(SimplePreview{Control::cboCapelli, "B2", "B2"}, SimplePreview{Control::cboCapelli, "J1", "J1"},
                      SimplePreview{Control::cboCapelli, "P1", "P1"}, SimplePreview{Control::cboColCap, "A", "A"},
                      SimplePreview{Control::cboColCap, "H", "H"}, SimplePreview{Control::cboScarpa, "A", "AS"},
                      SimplePreview{Control::cboScarpa, "H", "HS"}));

TEST(Previews, EachBoxChangesOnlyItsOwnPicture)
{
    WindowModel model;
    RecordingPort port;
    choose(model, port, Control::cboCapelli, "C1");
    choose(model, port, Control::cboColCap, "D");
    choose(model, port, Control::cboScarpa, "F");
    // The style is chosen before the colour, since a colour with no style would show nothing.
    choose(model, port, Control::cboStlBar, "B");
    choose(model, port, Control::cboColBar, "C");
    // The five expected names all differ, so a handler that wrote to another box's picture would
    // be caught.
    EXPECT_EQ(model.pictures,
              (core::PreviewPictures{
                  .imgColBar = "CC1", .imgStBar = "BB", .imgColCap = "D", .imgStile = "C1", .imgScarpa = "FS"}));
}

} // namespace
} // namespace rivlo::editing
