// The browser's glue over the Linux file system: the same session the node test types into the
// module (worked_team.json) saves the same file here, and what the glue sends is what a view
// needs: the layout whole, each scene as the rows that changed, the files each call saved.

#include "rivlo/editing/exchange.h"
#include "rivlo/ui/form/layout.h"
#include "test_support.h"
#include "web_window.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rivlo::ui::web {
namespace {

using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

using nlohmann::json;

const json kNothing = json::parse(R"({"usedUp":false,"outputs":[]})");

// What a view keeps of the window: every row by name, from the rows each scene sent.
struct View
{
    explicit View(WebWindow& window) : win(window) {}

    // Applies one answer, closing the message it ends with (and whatever follows) as OK does.
    json apply(const json& answer)
    {
        bool waitsOnMessage = false;
        for (const auto& output : answer.at("outputs")) {
            waitsOnMessage = false;
            if (output.contains("scene")) {
                ++scenes;
                const auto& scene = output.at("scene");
                for (const auto& row : scene.at("controls")) {
                    const auto index = row.at("index").get<std::size_t>();
                    EXPECT_EQ(row.at("name"), form::windowLayout()[index].name);
                    rows[row.at("name").get<std::string>()] = row;
                }
                focus = scene.at("focus").get<std::string>();
            } else if (output.at("effect") == "ShowMessage") {
                messages.push_back(output.at("text").get<std::string>());
                waitsOnMessage = true;
            }
        }
        if (waitsOnMessage) {
            EXPECT_TRUE(win.waiting());
            apply(win.messageClosed());
        }
        return answer;
    }

    void type(const std::string& control, const std::string& text)
    {
        apply(win.focusGained(control, "MousePress"));
        apply(win.textEdited(control, text));
    }

    std::string text(const std::string& name) { return rows.at(name).at("text").get<std::string>(); }

    WebWindow& win;
    std::map<std::string, json> rows;
    std::string focus;
    std::vector<std::string> messages;
    int scenes = 0;
};

std::string textOf(const json& value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

json writtenFile(const std::string& name)
{
    return json::array({{{"name", name}}});
}

TEST(WebWindow, TheWorkedTeamSavesTheSameFileAsInTheBrowser)
{
    TempDir dir;
    WebWindow win(dir.path().string());
    View view(win);
    const auto session = json::parse(readBytes(RIVLO_WORKED_TEAM_SESSION));

    view.apply(win.start(""));
    EXPECT_EQ(view.rows.size(), form::windowLayout().size());
    EXPECT_EQ(view.focus, "cmdApri");
    for (const auto& field : session.at("header")) {
        view.type(textOf(field.at(0)), textOf(field.at(1)));
    }
    for (const auto& player : session.at("players")) {
        const json& outOfRole = player.at(1);
        if (outOfRole.is_string()) {
            for (const auto& field : session.at("workedExample")) {
                const json& text = field.at(1);
                view.type(textOf(field.at(0)), text.is_string() ? textOf(text) : textOf(outOfRole));
            }
        }
        view.type("txtName", textOf(player.at(0)));
        view.apply(win.key("Enter", 0, json::object()));
        view.apply(win.click("cmdNext"));
    }
    EXPECT_EQ(view.text("lblPos"), "23");
    EXPECT_EQ(view.text("txtAbbr"), "TIG");
    EXPECT_EQ(win.writtenFiles(), json::array());

    view.apply(win.click("cmdSave"));
    const std::string savedAs = textOf(session.at("savedAs"));
    EXPECT_EQ(win.writtenFiles(), writtenFile(savedAs));
    EXPECT_EQ(win.writtenFiles(), json::array());
    EXPECT_EQ(readBytes(dir / savedAs), readBytes(RIVLO_WORKED_TEAM_FILE));
    EXPECT_EQ(view.messages.size(), 2U);
}

TEST(WebWindow, EachSceneSendsTheRowsThatChanged)
{
    TempDir dir;
    WebWindow win(dir.path().string());
    View view(win);
    view.apply(win.start(""));
    const auto first = view.rows;

    const auto answer = view.apply(win.textEdited("txtName", "Rossi"));
    const auto& outputs = answer.at("outputs");
    ASSERT_EQ(outputs.size(), 1U);
    const auto& rows = outputs.front().at("scene").at("controls");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front().at("name"), "txtName");
    EXPECT_EQ(view.text("txtName"), "Rossi");

    // Nothing changed: a scene of no rows, the focus still told.
    const auto again = view.apply(win.textEdited("txtName", "Rossi"));
    for (const auto& output : again.at("outputs")) {
        EXPECT_TRUE(output.at("scene").at("controls").empty());
        EXPECT_EQ(output.at("scene").at("focus"), "cmdApri");
    }
}

// Every text reaches the page as the characters it holds: a letter beyond ASCII as it is, a byte
// that starts no UTF-8 sequence as U+FFFD.
TEST(WebWindow, TextsReachThePageAsTheirCharacters)
{
    TempDir dir;
    WebWindow win(dir.path().string());
    View view(win);
    view.apply(win.start(""));
    view.apply(win.textEdited("txtIntro", "Mazz\xC3\xA8 \xE2\x82\xAC \xFF\xC3"));
    EXPECT_EQ(view.text("txtIntro"), "Mazz\xC3\xA8 \xE2\x82\xAC \xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(WebWindow, NamesTheWindowDoesNotKnowAreIgnored)
{
    TempDir dir;
    WebWindow win(dir.path().string());
    View view(win);
    view.apply(win.start(""));
    EXPECT_EQ(win.click("cmdNessuno"), kNothing);
    EXPECT_EQ(win.textEdited("lblPos", "9"), kNothing); // a label is no box
    EXPECT_EQ(win.key("F13", 0, json::object()), kNothing);
    // Box edits that are no object are the defaults: Tab still moves on.
    EXPECT_EQ(win.key("Tab", 0, "not an object").at("usedUp"), true);
    EXPECT_EQ(win.focusGained("txtName", "Telepathy"), kNothing);
    EXPECT_EQ(win.itemChosen("cboVel", -1), kNothing);
    EXPECT_EQ(win.accessKey(""), kNothing);
    EXPECT_FALSE(win.takePress("cmdNessuno"));
    EXPECT_TRUE(win.characterPasses("cmdNessuno", 'x'));
    EXPECT_FALSE(win.characterPasses("txtAlt", 'x'));
    EXPECT_TRUE(win.characterPasses("txtAlt", '7'));
    EXPECT_FALSE(win.characterPasses("txtAlt", -5));
    EXPECT_FALSE(win.dropAccepted("not an array"));
    EXPECT_FALSE(win.dropAccepted(json::array({1, nullptr})));
    EXPECT_EQ(win.pastedText("cmdNessuno", "abc", 0, 0), "");
}

TEST(WebWindow, AFileTheFolderAlreadyHeldIsNotTakenForASave)
{
    TempDir dir;
    WebWindow win(dir.path().string());
    View view(win);
    view.apply(win.start(""));
    // The page mirrors the picked folder between calls: those files are no save of the window.
    writeBytes(dir / "Leoni.DAT", "[data]\r\n");
    view.apply(win.textEdited("txtName", "Rossi"));
    EXPECT_EQ(win.writtenFiles(), json::array());
}

// What the page is asked, one call at a time: a message of its own waits for the window's, and
// the clipboard is judged here, the page handing over no more of it than the window reads.
TEST(WebWindow, ThePageAnswersLaterAndItsOwnMessageWaitsItsTurn)
{
    TempDir dir;
    WebWindow win(dir.path().string());
    win.start("");
    const auto effects = [](const json& answer) {
        std::vector<std::string> seen;
        for (const auto& output : answer.at("outputs")) {
            if (output.contains("effect")) {
                std::string effect = output.at("effect").get<std::string>();
                if (output.contains("text")) {
                    effect += ": " + output.at("text").get<std::string>();
                }
                if (output.contains("limit")) {
                    effect += ": " + std::to_string(output.at("limit").get<long long>());
                }
                seen.push_back(effect);
            }
        }
        return seen;
    };
    const std::string tooLarge = "ShowMessage: " + std::string(editing::kMsgPasteTooLarge);

    // Ctrl+V on a button reads the clipboard; the page hands over what it holds, later.
    EXPECT_EQ(effects(win.key("V", 2, json::object())),
              std::vector<std::string>{"ReadClipboard: " + std::to_string(editing::kMaxPasteBytes + 1)});
    const std::u16string held(editing::kMaxPasteBytes + 1, u'x');
    EXPECT_EQ(effects(win.clipboardRead(form::Utf16View(held))), std::vector<std::string>{tooLarge});
    EXPECT_TRUE(win.waiting());

    // The page's own message over the window's: shown once that one is closed; closing it
    // answers nothing.
    EXPECT_TRUE(effects(win.showOwnMessage("Non si può leggere.", "Warning")).empty());
    EXPECT_EQ(effects(win.messageClosed()), std::vector<std::string>{"ShowMessage: Non si può leggere."});
    EXPECT_FALSE(win.waiting());
    EXPECT_TRUE(effects(win.messageClosed()).empty());
    EXPECT_EQ(WebWindow::pastedIntoBox("txtAlt", form::Utf16View(u"1a8\t2"), 0, 0), "182");
}

TEST(WebWindow, TheLayoutIsTheControlTable)
{
    const json layout = WebWindow::layout();
    EXPECT_EQ(textOf(layout.at("name")), "frmRivlo");
    const auto& controls = layout.at("controls");
    ASSERT_EQ(controls.size(), form::windowLayout().size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& row = form::windowLayout()[i];
        const auto& sent = controls[i];
        EXPECT_EQ(textOf(sent.at("name")), row.name);
        EXPECT_EQ(textOf(sent.at("caption")), row.caption);
        EXPECT_EQ(textOf(sent.at("parent")), row.parent);
        EXPECT_EQ(sent.at("place").at("left"), row.place.left);
        EXPECT_EQ(sent.at("place").at("height"), row.place.height);
        EXPECT_EQ(sent.at("items").size(), row.items.size());
        const auto letter = form::accessKeyOf(row.caption);
        EXPECT_EQ(textOf(sent.at("accessKey")), letter ? std::string(1, *letter) : std::string()) << row.name;
    }
    EXPECT_EQ(layout.at("focusOrder").size(), form::focusOrder().size());
}

} // namespace
} // namespace rivlo::ui::web
