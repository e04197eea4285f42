// The rules of look over a measure whose widths are known: a box's fitted font, a drop-down list's
// width and items shown, and the scene that carries them.

#include "rivlo/ui/form/controller.h"
#include "rivlo/ui/form/look.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace rivlo::ui::form {
namespace {

using editing::Control;

// Every character is `perPoint` twips wide for each point of the font; the boxes and lists keep
// what `chrome` says.
class KnownMeasure final : public TextMeasure
{
public:
    int widthInTwips(std::string_view text, const Font& font) const override
    {
        return static_cast<int>(static_cast<double>(text.size()) * font.points * perPoint);
    }
    ControlChrome chrome() const override { return kept; }

    double perPoint = 10;
    ControlChrome kept;
};

struct FitCase
{
    const char* what;
    const char* control;
    std::string text;
    double perPoint;
    double points; // the font expected
};

class FittedFont : public ::testing::TestWithParam<FitCase>
{
};

// The height box (375 twips, a limit of three) leaves 300 twips to its text with a text box's
// default chrome; the role's combo box 2535 - 360. At 8.25 points "182" is 3 × 8.25 × perPoint.
TEST_P(FittedFont, IsTheLargestSizeTheTextFitsInDownToHalf)
{
    const FitCase& c = GetParam();
    KnownMeasure measure;
    measure.perPoint = c.perPoint;
    EXPECT_EQ(fittedFont(*layoutOf(c.control), c.text, measure).points, c.points) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FittedFont,
    ::testing::Values(FitCase{"fits as it is", "txtAlt", "182", 12, 8.25},    // 297 of 300
                      FitCase{"one step smaller", "txtAlt", "182", 13, 7.5},  // 321.75, then 292.5
                      FitCase{"several steps", "txtAlt", "182", 16, 6},       // 6 × 48 = 288
                      FitCase{"at half its size", "txtAlt", "182", 24, 3.75}, // 4.5 × 72 = 324, 3.75 × 72 = 270
                      FitCase{"nothing fits: its own size, the text scrolls", "txtAlt", "182", 40, 8.25},
                      FitCase{"an empty box", "txtAlt", "", 40, 8.25},
                      FitCase{"a box with no typing limit", "txtIntro", std::string(60, 'x'), 12, 8.25},
                      FitCase{"a combo box's item", "cboRuolo", "Centrocampista Difensivo", 12, 7.5},
                      FitCase{"a combo box's typed text", "cboRuolo", "Centrocampista Difensivone", 12, 8.25}),
    [](const auto& param) {
        std::string name;
        for (const char c : std::string(param.param.what)) {
            name += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? c : '_';
        }
        return name;
    });

TEST(FittedFont, TakesTheRoomTheViewsBoxesLeave)
{
    KnownMeasure measure;
    measure.perPoint = 12;     // "182" 297 twips at 8.25 points
    measure.kept.textBox = 90; // 285 twips left: 7.5 points, 270 twips
    EXPECT_EQ(fittedFont(*layoutOf("txtAlt"), "182", measure).points, 7.5);
}

TEST(ListWidth, IsTheWidestItemWithRoomBesideTheBorderAndAScrollBarWhenItScrolls)
{
    KnownMeasure measure;
    measure.perPoint = 10;
    measure.kept.listBorder = 30;
    measure.kept.scrollBar = 255;
    const auto width = [&](const char* combo) { return listWidth(*layoutOf(combo), measure); };
    int letter = measure.widthInTwips(kListItemRoom, kWindowFont);
    // The hair styles: 32 items of two characters, more than the list shows.
    EXPECT_TRUE(listScrolls(*layoutOf("cboCapelli")));
    EXPECT_EQ(width("cboCapelli"), std::max(layoutOf("cboCapelli")->place.width,
                                            measure.widthInTwips("A1", kWindowFont) + 2 * letter + 30 + 255));
    // The roles, eight of them: no scroll bar, and wider than the box.
    measure.perPoint = 12;
    letter = measure.widthInTwips(kListItemRoom, kWindowFont);
    EXPECT_FALSE(listScrolls(*layoutOf("cboRuolo")));
    const int role = measure.widthInTwips("Centrocampista Difensivo", kWindowFont) + 2 * letter + 30;
    ASSERT_GT(role, layoutOf("cboRuolo")->place.width);
    EXPECT_EQ(width("cboRuolo"), role);
    // Never narrower than the box.
    measure.perPoint = 1;
    EXPECT_EQ(width("cboRuolo"), layoutOf("cboRuolo")->place.width);
    EXPECT_EQ(width("txtAlt"), 0);
}

TEST(ItemsShown, IsEightOrTheItemsAListHolds)
{
    EXPECT_EQ(itemsShown(*layoutOf("cboCapelli")), kItemsShown);
    EXPECT_EQ(itemsShown(*layoutOf("cboVel")), 8);
    EXPECT_EQ(itemsShown(*layoutOf("cboPiede")), 3);
    EXPECT_EQ(itemsShown(*layoutOf("txtAlt")), 0);
}

TEST(SceneLook, CarriesTheRulesOverTheViewsMeasureAndWorksThemOutAgainWhenItChanges)
{
    testing::TempDir folder;
    KnownMeasure measure;
    measure.perPoint = 13;
    Controller controller(folder.path(), measure);
    controller.start();
    controller.focusGained(Control::txtAlt, FocusCause::MousePress);
    controller.textEdited(Control::txtAlt, "182");
    Scene scene = controller.scene();
    EXPECT_EQ(scene.of("txtAlt").font.points, 7.5);
    EXPECT_EQ(scene.of("txtName").font, layoutOf("txtName")->look.font);
    EXPECT_EQ(scene.of("cboCapelli").listWidth, listWidth(*layoutOf("cboCapelli"), measure));
    EXPECT_EQ(scene.of("cboPiede").itemsShown, 3);
    EXPECT_EQ(scene.of("pbSpeed").minimum, kBarMinimum);
    EXPECT_EQ(scene.of("pbSpeed").maximum, kBarMaximum);
    EXPECT_EQ(kBarMinimum, 1200);
    EXPECT_EQ(kBarMaximum, 2000);

    // New fonts and boxes (another DPI): the next scene follows them.
    measure.perPoint = 16;
    measure.kept.scrollBar = 600;
    const Outputs outputs = controller.measureChanged();
    ASSERT_EQ(outputs.size(), 1U);
    scene = std::get<Scene>(outputs.front());
    EXPECT_EQ(scene.of("txtAlt").font.points, 6);
    EXPECT_EQ(scene.of("cboCapelli").listWidth, listWidth(*layoutOf("cboCapelli"), measure));
    EXPECT_EQ(scene, controller.scene());
}

} // namespace
} // namespace rivlo::ui::form
