// The roster list's menu and its two tools, on the controller: what the menu offers in each state
// of the roster, that opening it changes nothing and choosing an item does what its key does, the
// overall's input and its checks, and the comparison with a file, which changes nothing either.

#include "messages_in.h"
#include "recording_port.h"
#include "rivlo/core/team_diff.h"
#include "rivlo/core/team_file.h"
#include "rivlo/editing/commands.h"
#include "rivlo/ui/form/controller.h"
#include "rivlo/ui/form/roster_menu.h"
#include "team_fixture.h"
#include "test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace rivlo::ui::form {
namespace {

using editing::Control;

constexpr Modifiers kShift{false, true, false};
constexpr Modifiers kAlt{false, false, true};
constexpr Modifiers kCtrl{true, false, false};

template <class E> const E* lastEffect(const Outputs& outputs)
{
    if (outputs.empty() || !std::holds_alternative<Effect>(outputs.back())) {
        return nullptr;
    }
    return std::get_if<E>(&std::get<Effect>(outputs.back()));
}

// The items that can be chosen, by their text without the access mark.
std::string enabledItems(const std::vector<MenuItem>& items)
{
    std::string names;
    for (const MenuItem& item : items) {
        if (item.enabled) {
            names += (names.empty() ? "" : ", ") + withoutAccessMark(item.text);
        }
    }
    return names;
}

class RosterMenuTest : public ::testing::Test
{
protected:
    RosterMenuTest() { controller.start(); }

    std::filesystem::path teamFile(std::string_view name, const std::vector<std::string>& lines)
    {
        std::string bytes;
        for (const auto& line : lines) {
            bytes += line + "\r\n";
        }
        const auto file = folder / std::string(name);
        testing::writeBytes(file, bytes);
        return file;
    }

    // Opens a team of `players` players and closes what Open says.
    void openTeam(std::size_t players)
    {
        Outputs outputs = controller.openNamed(teamFile("Tigri.DAT", editing::testing::teamLines(players)));
        while (lastEffect<ShowMessage>(outputs) != nullptr) {
            outputs = controller.messageClosed();
        }
    }

    // The menu Shift+F10 opens in the roster list, closed again with Escape.
    std::vector<MenuItem> menuInList()
    {
        controller.focusGained(Control::listDat, FocusCause::MousePress);
        const KeyResult opened = controller.key(Key::F10, kShift);
        const auto* menu = lastEffect<ShowMenu>(opened.outputs);
        if (menu == nullptr) {
            ADD_FAILURE() << "no menu";
            return {};
        }
        std::vector<MenuItem> items = menu->items;
        controller.menuChosen(std::nullopt);
        return items;
    }

    testing::TempDir folder;
    FixedWidthMeasure measure;
    Controller controller{folder.path(), measure};
};

TEST_F(RosterMenuTest, TheMenuOffersTheRosterKeysThatWouldActAndTheTools)
{
    // The list takes the focus once a whole team is in it; a file named on the command line is no
    // step to undo. The first player is shown, at the top of the players.
    openTeam(23);
    const std::vector<MenuItem> opened = menuInList();
    std::vector<std::string> shown;
    for (const MenuItem& item : opened) {
        shown.push_back(withoutAccessMark(item.text) + (item.keys.empty() ? "" : "\t" + item.keys));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Copia\tCtrl+C", "Incolla\tCtrl+V", "Sposta su\tAlt+Su",
                                               "Sposta giù\tAlt+Giù", "Annulla\tCtrl+Z", "Ripeti\tCtrl+Y",
                                               "Valutazioni da una media…", "Confronta con un file…"}));
    EXPECT_EQ(enabledItems(opened), "Copia, Incolla, Sposta giù, Valutazioni da una media…, Confronta con un file…");

    struct State
    {
        const char* name;
        std::function<void()> reach;
        const char* enabled;
    };
    const State states[] = {
        {"a player in the middle", [&] { controller.lineClicked(6); },
         "Copia, Incolla, Sposta su, Sposta giù, Valutazioni da una media…, Confronta con un file…"},
        {"the last player", [&] { controller.lineClicked(27); },
         "Copia, Incolla, Sposta su, Valutazioni da una media…, Confronta con un file…"},
        {"a header line: every player copies", [&] { controller.lineClicked(0); },
         "Copia, Incolla, Valutazioni da una media…, Confronta con un file…"},
        {"after New: nothing to copy, move or compare", [&] { controller.click(Control::cmdNew); },
         "Incolla, Annulla, Valutazioni da una media…"},
        {"after undoing New", [&] { controller.key(Key::Z, kCtrl); },
         "Copia, Incolla, Ripeti, Valutazioni da una media…, Confronta con un file…"},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        state.reach();
        EXPECT_EQ(enabledItems(menuInList()), state.enabled);
    }
}

TEST_F(RosterMenuTest, OpeningTheMenuChangesNothingAndOnlyTheListOpensIt)
{
    openTeam(23);
    controller.lineClicked(6);
    controller.focusGained(Control::listDat, FocusCause::MousePress);
    const Scene before = controller.scene();
    const auto undoSteps = controller.model().history.undoSteps();

    struct Opening
    {
        const char* name;
        Key key;
        Modifiers modifiers;
    };
    for (const Opening& o : {Opening{"Shift+F10", Key::F10, kShift}, Opening{"menu key", Key::Menu, {}}}) {
        SCOPED_TRACE(o.name);
        const KeyResult opened = controller.key(o.key, o.modifiers);
        ASSERT_NE(lastEffect<ShowMenu>(opened.outputs), nullptr);
        EXPECT_FALSE(lastEffect<ShowMenu>(opened.outputs)->atPointer);
        EXPECT_TRUE(controller.waiting());
        controller.menuChosen(std::nullopt); // Escape
        EXPECT_EQ(controller.scene(), before);
        EXPECT_EQ(controller.model().history.undoSteps(), undoSteps);
    }
    // F10 alone, and both keys in a box, are the box's own.
    EXPECT_FALSE(controller.key(Key::F10).usedUp);
    controller.focusGained(Control::txtName, FocusCause::MousePress);
    EXPECT_FALSE(controller.key(Key::F10, kShift).usedUp);
    EXPECT_FALSE(controller.key(Key::Menu).usedUp);
    EXPECT_TRUE(controller.contextMenu(Control::txtName).empty());

    // The right button on the list: the list takes the focus, the line stays as it was.
    const Outputs pressed = controller.contextMenu(Control::listDat);
    ASSERT_NE(lastEffect<ShowMenu>(pressed), nullptr);
    EXPECT_TRUE(lastEffect<ShowMenu>(pressed)->atPointer);
    EXPECT_EQ(controller.focus(), Control::listDat);
    EXPECT_EQ(controller.model().selected, 6);
    controller.menuChosen(std::nullopt);
    EXPECT_EQ(controller.scene().of(Control::listDat), before.of(Control::listDat));
}

TEST_F(RosterMenuTest, AnItemDoesWhatItsKeyDoesAndADisabledOneNothing)
{
    openTeam(23);
    controller.lineClicked(6);
    Controller byKey{folder.path(), measure};
    byKey.start();
    byKey.openNamed(folder / "Tigri.DAT");
    byKey.lineClicked(6);
    byKey.focusGained(Control::listDat, FocusCause::MousePress);
    byKey.key(Key::Down, kAlt);

    controller.contextMenu(Control::listDat);
    controller.menuChosen(MenuCommand::MoveDown);
    EXPECT_EQ(controller.model(), byKey.model());
    EXPECT_EQ(controller.model().history.undoSteps(), byKey.model().history.undoSteps());

    // Player 23 is the last: moving it down is off, and choosing it anyway does nothing.
    controller.lineClicked(27);
    byKey.lineClicked(27);
    const auto lines = controller.model().listDat;
    controller.contextMenu(Control::listDat);
    EXPECT_TRUE(controller.menuChosen(MenuCommand::MoveDown).empty());
    EXPECT_EQ(controller.model().listDat, lines);

    // Copy puts the player on the clipboard as Ctrl+C does.
    controller.contextMenu(Control::listDat);
    const Outputs copied = controller.menuChosen(MenuCommand::Copy);
    const Outputs byCtrlC = byKey.key(Key::C, kCtrl).outputs;
    ASSERT_NE(lastEffect<WriteClipboard>(copied), nullptr);
    ASSERT_NE(lastEffect<WriteClipboard>(byCtrlC), nullptr);
    EXPECT_EQ(lastEffect<WriteClipboard>(copied)->text, lastEffect<WriteClipboard>(byCtrlC)->text);

    // Paste reads the clipboard as Ctrl+V does.
    controller.contextMenu(Control::listDat);
    EXPECT_NE(lastEffect<ReadClipboard>(controller.menuChosen(MenuCommand::Paste)), nullptr);
}

TEST_F(RosterMenuTest, TheOverallIsAskedAndCheckedAsTheNumberBoxesAre)
{
    openTeam(23);
    controller.lineClicked(6);
    const editing::WindowModel before = controller.model();
    controller.contextMenu(Control::listDat);
    const Outputs asked = controller.menuChosen(MenuCommand::RatingsFromOverall);
    const auto* input = lastEffect<AskNumber>(asked);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(*input, (AskNumber{"Valutazioni da una media", "Media delle valutazioni (da 12 a 19):", "", 2,
                                 "Media delle valutazioni (da 12 a 19)"}));

    for (const char* wrong : {"11", "20", "", "1a", "-5"}) {
        SCOPED_TRACE(wrong);
        const Outputs warned = controller.numberGiven(std::string(wrong));
        EXPECT_EQ(messagesIn(warned), std::vector<std::string>{std::string(kMsgOverallRange)});
        // Then the question again, holding what was typed.
        const Outputs askedAgain = controller.messageClosed();
        const auto* again = lastEffect<AskNumber>(askedAgain);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->text, wrong);
    }
    EXPECT_TRUE(controller.numberGiven(std::nullopt).empty()); // Annulla
    EXPECT_FALSE(controller.waiting());
    EXPECT_EQ(controller.model(), before);

    // An overall in range fills the player's ratings as ratingsFromOverall() does, one step to undo.
    Controller direct{folder.path(), measure};
    direct.start();
    direct.openNamed(folder / "Tigri.DAT");
    direct.lineClicked(6);
    direct.ratingsFromOverall(17);
    const auto steps = controller.model().history.undoSteps();
    controller.contextMenu(Control::listDat);
    controller.menuChosen(MenuCommand::RatingsFromOverall);
    controller.numberGiven(std::string("17"));
    EXPECT_FALSE(controller.waiting());
    EXPECT_EQ(controller.model(), direct.model());
    EXPECT_NE(controller.model().player, before.player);
    EXPECT_EQ(controller.model().history.undoSteps(), steps + 1);
    EXPECT_EQ(overallOf("12"), 12);
    EXPECT_EQ(overallOf("19"), 19);
}

TEST_F(RosterMenuTest, TheComparisonListsWhatDiffersAndChangesNothing)
{
    openTeam(23);
    controller.lineClicked(6);
    const editing::WindowModel before = controller.model();
    const auto undoSteps = controller.model().history.undoSteps();

    // The file has a faster second player and lacks the last.
    auto other = editing::testing::teamLines(22, [](std::size_t k) {
        auto fields = editing::testing::samplePlayer(k);
        if (k == 2) {
            fields.cboVel = fields.cboVel == "19" ? "12" : "19";
        }
        return fields;
    });
    const auto file = teamFile("Leoni.DAT", other);
    const auto compare = [&](const std::optional<std::filesystem::path>& chosen) {
        controller.contextMenu(Control::listDat);
        const Outputs asked = controller.menuChosen(MenuCommand::CompareWithFile);
        const auto* choose = lastEffect<ChooseFile>(asked);
        EXPECT_NE(choose, nullptr);
        return controller.fileChosen(chosen);
    };
    const Outputs listed = compare(file);
    const auto* list = lastEffect<ShowList>(listed);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title, "Confronta con un file");
    EXPECT_EQ(list->heading, "Differenze fra la squadra nella finestra e il file \"Leoni.DAT\":");
    EXPECT_EQ(list->read, "Differenze fra la squadra nella finestra e il file \"Leoni.DAT\"");
    std::vector<std::string> expected;
    for (const auto& d : core::compareTeams(before.listDat, core::readTeamFile(file).value())) {
        expected.push_back(core::differenceLine(d, "finestra", "Leoni.DAT"));
    }
    EXPECT_EQ(list->rows, expected);
    ASSERT_EQ(list->rows.size(), 2U);
    EXPECT_EQ(list->rows[1].rfind("giocatore 23: solo in finestra", 0), 0U) << list->rows[1];
    controller.listClosed();

    // The same team: a message says so. A file that cannot be read: Open's message.
    EXPECT_EQ(messagesIn(compare(folder / "Tigri.DAT")), std::vector<std::string>{noDifferenceMessage("Tigri.DAT")});
    controller.messageClosed();
    const auto notTeam = teamFile("Note.DAT", {"una riga"});
    const auto opened = [&](const std::filesystem::path& chosen) {
        editing::WindowModel scratch;
        editing::testing::RecordingPort port;
        editing::openTeamFile(scratch, port, chosen);
        std::vector<std::string> texts;
        for (const auto& call : port.take()) {
            if (call.rfind("message", 0) == 0) {
                texts.push_back(call.substr(call.find(": ") + 2));
            }
        }
        return texts;
    };
    for (const auto& bad : {notTeam, folder / "Manca.DAT"}) {
        const auto said = messagesIn(compare(bad));
        ASSERT_EQ(said.size(), 1U);
        EXPECT_EQ(said, opened(bad));
        controller.messageClosed();
    }
    // Cancelled: nothing at all.
    EXPECT_TRUE(messagesIn(compare(std::nullopt)).empty());

    EXPECT_EQ(controller.model(), before);
    EXPECT_EQ(controller.model().history.undoSteps(), undoSteps);
    EXPECT_EQ(controller.model().history.redoSteps(), 0U);
}

} // namespace
} // namespace rivlo::ui::form
