// The browser's glue over the Linux file system: the same session the node test types into the
// module (worked_team.json) saves the same file here, and what the glue sends is what a view
// needs: the layout whole, each scene as the rows that changed, the files each call saved.

#include "json.h"
#include "rivlo/editing/exchange.h"
#include "rivlo/ui/form/layout.h"
#include "test_support.h"
#include "web_window.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace rivlo::ui::web {
namespace {

using rivlo::testing::readBytes;
using rivlo::testing::TempDir;
using rivlo::testing::writeBytes;

const std::string kNothing = R"({"usedUp":false,"outputs":[]})";

// What a view keeps of the window: every row by name, from the rows each scene sent.
struct View
{
    explicit View(WebWindow& window) : win(window) {}

    // Applies one answer, closing the message it ends with (and whatever follows) as OK does.
    JsonValue apply(const std::string& answerText)
    {
        auto answer = parseJson(answerText);
        EXPECT_TRUE(answer) << answerText;
        if (!answer) {
            return {};
        }
        const auto* outputs = answer->member("outputs")->asArray();
        bool waitsOnMessage = false;
        for (const auto& output : *outputs) {
            waitsOnMessage = false;
            if (const auto* scene = output.member("scene")) {
                ++scenes;
                for (const auto& row : *scene->member("controls")->asArray()) {
                    const auto index = static_cast<std::size_t>(*row.member("index")->asNumber());
                    EXPECT_EQ(*row.member("name")->asString(), form::windowLayout()[index].name);
                    rows[*row.member("name")->asString()] = row;
                }
                focus = *scene->member("focus")->asString();
            } else if (*output.member("effect")->asString() == "ShowMessage") {
                messages.push_back(*output.member("text")->asString());
                waitsOnMessage = true;
            }
        }
        if (waitsOnMessage) {
            EXPECT_TRUE(win.waiting());
            apply(win.messageClosed());
        }
        return *answer;
    }

    void type(const std::string& control, const std::string& text)
    {
        apply(win.focusGained(control, "MousePress"));
        apply(win.textEdited(control, text));
    }

    const std::string& text(const std::string& name) { return *rows.at(name).member("text")->asString(); }

    WebWindow& win;
    std::map<std::string, JsonValue> rows;
    std::string focus;
    std::vector<std::string> messages;
    int scenes = 0;
};

std::string textOf(const JsonValue& value)
{
    return value.asString() ? *value.asString() : std::string();
}

TEST(WebWindow, TheWorkedTeamSavesTheSameFileAsInTheBrowser)
{
    TempDir dir;
    WebWindow win(dir.path().string());
    View view(win);
    const auto session = parseJson(readBytes(RIVLO_WORKED_TEAM_SESSION));
    ASSERT_TRUE(session);

    view.apply(win.start(""));
    EXPECT_EQ(view.rows.size(), form::windowLayout().size());
    EXPECT_EQ(view.focus, "cmdApri");
    for (const auto& field : *session->member("header")->asArray()) {
        view.type(textOf(field.asArray()->at(0)), textOf(field.asArray()->at(1)));
    }
    for (const auto& player : *session->member("players")->asArray()) {
        const JsonValue& outOfRole = player.asArray()->at(1);
        if (outOfRole.asString()) {
            for (const auto& field : *session->member("workedExample")->asArray()) {
                const JsonValue& text = field.asArray()->at(1);
                view.type(textOf(field.asArray()->at(0)), text.asString() ? *text.asString() : *outOfRole.asString());
            }
        }
        view.type("txtName", textOf(player.asArray()->at(0)));
        view.apply(win.key("Enter", 0, "{}"));
        view.apply(win.click("cmdNext"));
    }
    EXPECT_EQ(view.text("lblPos"), "23");
    EXPECT_EQ(view.text("txtAbbr"), "TIG");
    EXPECT_EQ(win.writtenFiles(), "[]");

    view.apply(win.click("cmdSave"));
    const std::string savedAs = textOf(*session->member("savedAs"));
    EXPECT_EQ(win.writtenFiles(), R"([{"name":")" + savedAs + R"("}])");
    EXPECT_EQ(win.writtenFiles(), "[]");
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
    const auto* outputs = answer.member("outputs")->asArray();
    ASSERT_EQ(outputs->size(), 1U);
    const auto* rows = outputs->front().member("scene")->member("controls")->asArray();
    ASSERT_EQ(rows->size(), 1U);
    EXPECT_EQ(*rows->front().member("name")->asString(), "txtName");
    EXPECT_EQ(view.text("txtName"), "Rossi");

    // Nothing changed: a scene of no rows, the focus still told.
    const auto again = view.apply(win.textEdited("txtName", "Rossi"));
    for (const auto& output : *again.member("outputs")->asArray()) {
        EXPECT_TRUE(output.member("scene")->member("controls")->asArray()->empty());
        EXPECT_EQ(*output.member("scene")->member("focus")->asString(), "cmdApri");
    }
}

TEST(WebWindow, NamesTheWindowDoesNotKnowAreIgnored)
{
    TempDir dir;
    WebWindow win(dir.path().string());
    View view(win);
    view.apply(win.start(""));
    EXPECT_EQ(win.click("cmdNessuno"), kNothing);
    EXPECT_EQ(win.textEdited("lblPos", "9"), kNothing); // a label is no box
    EXPECT_EQ(win.key("F13", 0, "{}"), kNothing);
    // Box edits that are no JSON are the defaults: Tab still moves on.
    EXPECT_EQ(*parseJson(win.key("Tab", 0, "not json"))->member("usedUp")->asBool(), true);
    EXPECT_EQ(win.focusGained("txtName", "Telepathy"), kNothing);
    EXPECT_EQ(win.itemChosen("cboVel", -1), kNothing);
    EXPECT_EQ(win.accessKey(""), kNothing);
    EXPECT_FALSE(win.takePress("cmdNessuno"));
    EXPECT_TRUE(win.characterPasses("cmdNessuno", 'x'));
    EXPECT_FALSE(win.characterPasses("txtAlt", 'x'));
    EXPECT_TRUE(win.characterPasses("txtAlt", '7'));
    EXPECT_FALSE(win.characterPasses("txtAlt", -5));
    EXPECT_FALSE(win.dropAccepted("not json"));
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
    EXPECT_EQ(win.writtenFiles(), "[]");
}

// What the page is asked, one call at a time: a message of its own waits for the window's, and
// the clipboard is judged here, the page handing over no more of it than the window reads.
TEST(WebWindow, ThePageAnswersLaterAndItsOwnMessageWaitsItsTurn)
{
    TempDir dir;
    WebWindow win(dir.path().string());
    win.start("");
    const auto effects = [](const std::string& answerText) {
        std::vector<std::string> seen;
        const auto answer = parseJson(answerText);
        for (const auto& output : *answer->member("outputs")->asArray()) {
            if (const auto* effect = output.member("effect")) {
                const auto* text = output.member("text");
                const auto* limit = output.member("limit");
                seen.push_back(*effect->asString() + (text ? ": " + *text->asString() : std::string()) +
                               (limit ? ": " + std::to_string(static_cast<long long>(*limit->asNumber())) : ""));
            }
        }
        return seen;
    };
    const std::string tooLarge = "ShowMessage: " + std::string(editing::kMsgPasteTooLarge);

    // Ctrl+V on a button reads the clipboard; the page hands over what it holds, later.
    EXPECT_EQ(effects(win.key("V", 2, "{}")),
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
    const auto layout = parseJson(WebWindow::layout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(textOf(*layout->member("name")), "frmRivlo");
    const auto* controls = layout->member("controls")->asArray();
    ASSERT_EQ(controls->size(), form::windowLayout().size());
    for (std::size_t i = 0; i < controls->size(); ++i) {
        const auto& row = form::windowLayout()[i];
        const auto& sent = (*controls)[i];
        EXPECT_EQ(textOf(*sent.member("name")), row.name);
        EXPECT_EQ(textOf(*sent.member("caption")), row.caption);
        EXPECT_EQ(textOf(*sent.member("parent")), row.parent);
        EXPECT_EQ(*sent.member("place")->member("left")->asNumber(), row.place.left);
        EXPECT_EQ(*sent.member("place")->member("height")->asNumber(), row.place.height);
        EXPECT_EQ(sent.member("items")->asArray()->size(), row.items.size());
        const auto letter = form::accessKeyOf(row.caption);
        EXPECT_EQ(textOf(*sent.member("accessKey")), letter ? std::string(1, *letter) : std::string()) << row.name;
    }
    EXPECT_EQ(layout->member("focusOrder")->asArray()->size(), form::focusOrder().size());
}

} // namespace
} // namespace rivlo::ui::web
