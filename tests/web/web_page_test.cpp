// The browser edition's page in headless Chromium, as a user meets it: the worked team typed with
// Tab and Enter alone gives the expected file; a team file opened through the picker and dropped
// on the page gives the same roster; a reload keeps a typed team; a warning closes with Enter and
// keeps the focus on its button; a paste into a box keeps what typing would and what the box holds; F6 reaches the
// page's bar; the largest file opens; a first visit leaves every file of the page in the offline cache; every control
// is drawn where the layout places it, at 96 dpi.

#include "rivlo/core/team_file.h"
#include "rivlo/editing/commands.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/exchange.h"
#include "rivlo/ui/form/effect_pump.h"
#include "rivlo/ui/form/layout.h"
#include "test_support.h"
#include "web_view.h"
#include "worked_examples.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rivlo::parity {
namespace {

namespace form = ui::form;
using ui::form::Key;

Step keyStep(Key key, form::Modifiers modifiers = {})
{
    Step step;
    step.what = Do::Key;
    step.key = key;
    step.modifiers = modifiers;
    return step;
}

Step textStep(Do what, std::string text, std::string control = {})
{
    Step step;
    step.what = what;
    step.text = std::move(text);
    step.control = std::move(control);
    return step;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

bool isBox(const std::string& control)
{
    const form::ControlLayout* row = form::layoutOf(control);
    return row != nullptr && (row->kind == form::ControlKind::TextBox || row->kind == form::ControlKind::ComboBox);
}

class WebPage : public ::testing::Test
{
protected:
    testing::TempDir folder;
    WebView page;

    void press(Key key, form::Modifiers modifiers = {}) { page.send(keyStep(key, modifiers)); }

    // The focus walked to `control` as a user does: Enter in text and combo boxes, Tab elsewhere.
    bool moveTo(const std::string& control)
    {
        for (int step = 0; step < 60; ++step) {
            const std::string focus = page.focused();
            if (focus == control) {
                return true;
            }
            press(isBox(focus) && step % 2 == 0 ? Key::Enter : Key::Tab);
        }
        return page.focused() == control;
    }

    void fill(const std::string& control, const std::string& text)
    {
        ASSERT_TRUE(moveTo(control)) << control;
        page.send(textStep(Do::Retype, text));
    }

    // Next or Save: the focus walked to the button with Tab, then Enter.
    void pressButton(const std::string& button)
    {
        for (int step = 0; step < 60 && page.focused() != button; ++step) {
            press(Key::Tab);
        }
        ASSERT_EQ(page.focused(), button);
        press(Key::Enter);
    }

    std::vector<std::string> roster() const { return page.shown("listDat").lines; }

    // A name, then a height out of range in its box: leaving the box shows the warning.
    void typeNameAndHeight999()
    {
        page.send(textStep(Do::MouseFocus, {}, "txtName"));
        page.send(textStep(Do::Type, "rossi"));
        page.send(textStep(Do::MouseFocus, {}, "txtAlt"));
        page.send(textStep(Do::Type, "999"));
    }
};

std::vector<std::string> utf8Lines(const QStringList& lines)
{
    std::vector<std::string> out;
    for (const QString& line : lines) {
        out.push_back(utf8(line));
    }
    return out;
}

TEST_F(WebPage, TheWorkedTeamTypedWithTabAndEnterGivesTheExpectedFile)
{
    page.start(folder.path(), std::nullopt);
    const testing::ExampleHeader header;
    fill("txtID", utf8(header.txtID));
    fill("txtAbbr", utf8(header.typedAbbr));
    fill("txtIntro", utf8(header.txtIntro));
    fill("txtSquadra", utf8(header.txtSquadra));
    const auto team = testing::exampleTeam();
    for (qsizetype i = 0; i < team.size(); ++i) {
        const testing::ExamplePlayer& player = team[i];
        fill("txtName", utf8(player.typedName));
        for (const testing::TypedField& field : player.fields) {
            fill(utf8(field.control), utf8(field.text));
        }
        // Leaving the name enables Next.
        press(Key::Enter);
        pressButton("cmdNext");
        ASSERT_EQ(roster().size(), static_cast<std::size_t>(5 + i + 1)) << "player " << i + 1;
    }
    pressButton("cmdSave");
    const QJsonArray boxes = page.messageBoxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(utf8(boxes[0].toObject().value("text").toString()), editing::kMsgRosterComplete);
    EXPECT_EQ(boxes[1].toObject().value("icon").toString(), "information");
    EXPECT_EQ(testing::readBytes(folder.path() / "Tigri.DAT"), testing::teamFileBytes(testing::exampleTeamLines(23)));
}

// A team file opened through the picker and dropped on the page: the same roster, header and
// counter either way.
TEST_F(WebPage, AFileOpenedOrDroppedGivesTheSameRoster)
{
    const std::string bytes = testing::teamFileBytes(testing::exampleTeamLines(22));
    testing::writeBytes(folder.path() / "Tigri.DAT", bytes);
    const std::vector<std::string> shownControls{"txtSquadra", "txtAbbr", "txtIntro", "txtID", "lblPos", "txtName"};
    std::map<std::string, std::vector<std::string>> shownBy;
    for (const std::string way : {"picker", "drop"}) {
        page.start(folder.path(), std::nullopt);
        if (way == "picker") {
            page.prepareFile(folder.path() / "Tigri.DAT");
            page.send(textStep(Do::Click, {}, "cmdApri"));
        } else {
            page.send(textStep(Do::Drop, "Tigri.DAT"));
        }
        EXPECT_EQ(roster(), utf8Lines(testing::exampleTeamLines(22))) << way;
        std::vector<std::string> shown = roster();
        for (const std::string& control : shownControls) {
            shown.push_back(control + "=" + page.shown(control).text);
        }
        shownBy[way] = shown;
        EXPECT_EQ(page.shown("lblPos").text, "22") << way;
        EXPECT_EQ(page.focused(), "txtName") << way;
    }
    EXPECT_EQ(shownBy["picker"], shownBy["drop"]);
    // Opening never writes the file it read.
    EXPECT_EQ(testing::readBytes(folder.path() / "Tigri.DAT"), bytes);
}

TEST_F(WebPage, AReloadKeepsATypedTeam)
{
    page.start(folder.path(), std::nullopt);
    page.send(textStep(Do::MouseFocus, {}, "txtSquadra"));
    page.send(textStep(Do::Type, "Tigri"));
    for (const std::string name : {"rossi", "mazzè"}) {
        page.send(textStep(Do::MouseFocus, {}, "txtName"));
        page.send(textStep(Do::Type, name));
        press(Key::Enter);
        page.send(textStep(Do::AccessKey, "V"));
    }
    const std::vector<std::string> typed = roster();
    ASSERT_EQ(typed.size(), 7U);
    ASSERT_EQ(typed.back().substr(typed.back().size() - 6), "Mazzè");
    page.reload();
    EXPECT_EQ(roster(), typed);
    EXPECT_EQ(page.shown("txtSquadra").text, "Tigri");
    EXPECT_EQ(page.shown("lblPos").text, "3");
    // And the kept team goes on: Next after a reload numbers the third player.
    page.send(textStep(Do::MouseFocus, {}, "txtName"));
    page.send(textStep(Do::Type, "neri"));
    press(Key::Enter);
    page.send(textStep(Do::AccessKey, "V"));
    EXPECT_EQ(roster().size(), 8U);
    EXPECT_EQ(roster().back().substr(0, 3), "p3=");
}

// A session kept by the page of an earlier build, which handed the window a key's box edits and the
// dropped paths as JSON texts, comes back after a reload as the user left it.
TEST_F(WebPage, ASessionKeptByTheEarlierPageComesBack)
{
    testing::writeBytes(folder.path() / "Tigri.DAT", testing::teamFileBytes(testing::exampleTeamLines(22)));
    page.start(folder.path(), std::nullopt);
    page.send(textStep(Do::Drop, "Tigri.DAT"));
    page.send(textStep(Do::MouseFocus, {}, "txtName"));
    page.send(textStep(Do::Type, "rossi"));
    press(Key::Enter);
    const std::vector<std::string> opened = roster();
    ASSERT_EQ(opened, utf8Lines(testing::exampleTeamLines(22)));
    ASSERT_EQ(page.shown("txtName").text, "Rossi");
    page.script("const kept = JSON.parse(localStorage.getItem('rivlo.session'));"
                "for (const entry of kept.log) {"
                "  entry.a = entry.a.map((a) => (a !== null && typeof a === 'object' ? JSON.stringify(a) : a));"
                "}"
                "localStorage.setItem('rivlo.session', JSON.stringify(kept));",
                {});
    page.reload();
    EXPECT_EQ(roster(), opened);
    EXPECT_EQ(page.shown("txtName").text, "Rossi");
}

// The height warning, as the window shows it: a modal box without an icon.
TEST_F(WebPage, AWarningIsAModalBoxClosedWithEnter)
{
    page.start(folder.path(), std::nullopt);
    typeNameAndHeight999();
    // Leaving the height shows the warning; the driver closes every box with Enter and fails if
    // Enter leaves it open.
    press(Key::Enter);
    const QJsonArray boxes = page.messageBoxes();
    ASSERT_GE(boxes.size(), 1);
    const QJsonObject box = boxes[0].toObject();
    EXPECT_EQ(utf8(box.value("text").toString()), editing::kMsgHeightRange);
    EXPECT_EQ(box.value("icon").toString(), "none");
    EXPECT_EQ(utf8(box.value("title").toString()), editing::kMessageTitle);
    EXPECT_TRUE(box.value("modal").toBool());
    EXPECT_FALSE(page.script("return document.getElementById('message').open;", {}).toBool());
    // The page takes keys again once it is closed.
    page.send(textStep(Do::MouseFocus, {}, "txtName"));
    page.send(textStep(Do::Type, "x"));
    EXPECT_EQ(page.shown("txtName").text, "Rossix");
}

// A paste into a box keeps what typing would let in, and no more than the box holds: a box without
// a typing limit as many characters as a text box of the desktop holds.
TEST_F(WebPage, APasteIntoABoxKeepsWhatTypingWouldAndWhatTheBoxHolds)
{
    page.start(folder.path(), std::nullopt);
    page.prepareClipboard("1a8\t2 cm");
    page.send(textStep(Do::MouseFocus, {}, "txtAlt"));
    press(Key::V, {true, false, false});
    EXPECT_EQ(page.shown("txtAlt").text, "182");
    page.prepareClipboard(std::string(form::kTextBoxCapacity + 5000, 'z'));
    page.send(textStep(Do::MouseFocus, {}, "txtIntro"));
    press(Key::V, {true, false, false});
    EXPECT_EQ(page.shown("txtIntro").text, std::string(form::kTextBoxCapacity, 'z'));
}

// A roster paste too large to read is kept for a reload without its text: every later event
// rewrites the kept session, which must not carry a megabyte along.
TEST_F(WebPage, AClipboardTooLargeIsKeptForAReloadWithoutItsText)
{
    page.start(folder.path(), std::nullopt);
    page.prepareClipboard(std::string(editing::kMaxPasteBytes + 1, 'x'));
    page.send(textStep(Do::MouseFocus, {}, "listDat"));
    press(Key::V, {true, false, false});
    const QJsonArray boxes = page.messageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(utf8(boxes[0].toObject().value("text").toString()), editing::kMsgPasteTooLarge);
    page.send(textStep(Do::MouseFocus, {}, "txtName"));
    page.send(textStep(Do::Type, "rossi"));
    EXPECT_LT(page.script("return localStorage.getItem('rivlo.session').length;", {}).toInt(), 4096);
    page.reload();
    EXPECT_EQ(roster(), std::vector<std::string>{});
    EXPECT_EQ(page.shown("txtName").text, "rossi");
}

QJsonObject keyPress(const char* key, bool shift = false)
{
    return QJsonObject{{"key", key}, {"shift", shift}};
}

bool messageOpen(const WebView& page)
{
    return page.script("return document.getElementById('message').open;", {}).toBool();
}

// Tab and Shift+Tab keep the focus on a message's one button, and Enter closes it, as in a
// message box of the desktop; the focus then goes back where the window has it.
TEST_F(WebPage, AMessageKeepsTheFocusOnItsButton)
{
    page.start(folder.path(), std::nullopt);
    typeNameAndHeight999();
    page.keysAlone({keyPress("Enter")});
    ASSERT_TRUE(messageOpen(page));
    EXPECT_EQ(page.focused(), "messageOk");
    for (const auto& key :
         {keyPress("Tab"), keyPress("Tab"), keyPress("Tab", true), keyPress("Tab", true), keyPress("Tab")}) {
        page.keysAlone({key});
        EXPECT_EQ(page.focused(), "messageOk") << (key.value("shift").toBool() ? "Shift+Tab" : "Tab");
    }
    ASSERT_TRUE(messageOpen(page));
    page.keysAlone({keyPress("Enter")});
    EXPECT_FALSE(messageOpen(page));
    EXPECT_EQ(page.focused(), "cboRuolo");
}

// The window takes every Tab; F6 and Shift+F6 move between it and the page's bar, whose hint says
// so, and back to the window's own focus, which the window's keys then move on from as before.
TEST_F(WebPage, F6MovesBetweenTheWindowAndThePageBar)
{
    page.start(folder.path(), std::nullopt);
    ASSERT_FALSE(page.script("return document.getElementById('pageBar').hidden;", {}).toBool())
        << "Chromium lets a page pick a folder: the bar is shown";
    const QString hint = page.script("const el = document.getElementById('pageKeys');"
                                     "return el.offsetWidth > 0 ? el.textContent : '';",
                                     {})
                             .toString();
    EXPECT_TRUE(hint.contains("F6")) << utf8(hint);
    EXPECT_EQ(page.focused(), "cmdApri");
    page.keysAlone({keyPress("F6")});
    EXPECT_EQ(page.focused(), "teamFolder");
    page.keysAlone({keyPress("F6")});
    EXPECT_EQ(page.focused(), "cmdApri");
    press(Key::Tab);
    EXPECT_EQ(page.focused(), "cmdNew");
    for (const auto& back : {keyPress("Tab"), keyPress("Tab", true), keyPress("Escape"), keyPress("F6", true)}) {
        page.keysAlone({keyPress("F6", true)});
        EXPECT_EQ(page.focused(), "teamFolder");
        page.keysAlone({back});
        EXPECT_EQ(page.focused(), "cmdNew") << utf8(back.value("key").toString());
    }
    press(Key::Tab);
    EXPECT_EQ(page.focused(), "cmdEsci");
    EXPECT_EQ(page.messageBoxes(), QJsonArray());
}

// PageDown and PageUp in the roster move the selection a page less a line, as in a list box of the
// system, and show the player of the line reached.
TEST_F(WebPage, PageDownAndPageUpMoveThroughTheRoster)
{
    testing::writeBytes(folder.path() / "Tigri.DAT", testing::teamFileBytes(testing::exampleTeamLines(23)));
    page.start(folder.path(), std::nullopt);
    page.prepareFile(folder.path() / "Tigri.DAT");
    page.send(textStep(Do::Click, {}, "cmdApri"));
    Step line;
    line.what = Do::ClickLine;
    line.number = 6;
    page.send(line);
    ASSERT_EQ(page.shown("listDat").selection, 6);
    press(Key::PageUp);
    EXPECT_EQ(page.shown("listDat").selection, 0);
    press(Key::PageDown);
    const int reached = page.shown("listDat").selection;
    const int inSight = page.script("const list = document.getElementById('listDat');"
                                    "return Math.floor(list.clientHeight / list.querySelector('[role=option]')"
                                    ".getBoundingClientRect().height);",
                                    {})
                            .toInt();
    EXPECT_EQ(reached, inSight - 1);
    EXPECT_EQ(page.shown("lblPos").text, std::to_string(reached - 4));
    press(Key::PageDown);
    press(Key::PageDown);
    EXPECT_EQ(page.shown("listDat").selection, 27);
    EXPECT_EQ(page.messageBoxes(), QJsonArray());
}

// The largest file the window opens, in lines: the header, then empty lines up to the size a team
// file may have. It opens (a benchmark times it: bench/web_open.py), and the list shows its first
// lines and, scrolled to its end, its last, each known by its place among them all.
TEST_F(WebPage, TheLargestFileOpens)
{
    std::string bytes = "[data]\r\nintro=\r\nid=n1\r\nlongname=Grande\r\nshortname=GRA\r\n";
    const std::size_t lines = 5 + (core::kMaxTeamFileBytes - bytes.size());
    bytes.append(core::kMaxTeamFileBytes - bytes.size(), '\n');
    testing::writeBytes(folder.path() / "Grande.DAT", bytes);
    page.start(folder.path(), std::nullopt);
    page.send(textStep(Do::Drop, "Grande.DAT"));
    EXPECT_EQ(page.script("return window.__rivloWatch.errors;", {}).toArray(), QJsonArray());
    EXPECT_EQ(page.messageBoxes(), QJsonArray());
    EXPECT_EQ(page.shown("txtSquadra").text, "Grande");
    const char* const kLines = R"(
const list = document.getElementById('listDat');
if (arguments[0]) list.scrollTop = list.scrollHeight;
return new Promise((done) => requestAnimationFrame(() => setTimeout(() => {
  const shown = [...list.querySelectorAll('[role=option]')];
  done({count: shown.length, first: shown[0].textContent, firstAt: Number(shown[0].getAttribute('aria-posinset')),
        last: Number(shown[shown.length - 1].getAttribute('aria-posinset')),
        size: Number(shown[0].getAttribute('aria-setsize'))});
}, 0)));
)";
    const QJsonObject top = page.script(kLines, {false}).toObject();
    EXPECT_EQ(top.value("size").toInteger(), static_cast<qint64>(lines));
    EXPECT_EQ(top.value("first").toString(), "[data]");
    EXPECT_EQ(top.value("firstAt").toInteger(), 1);
    EXPECT_LT(top.value("count").toInteger(), 1000);
    const QJsonObject end = page.script(kLines, {true}).toObject();
    EXPECT_EQ(end.value("last").toInteger(), static_cast<qint64>(lines));
    EXPECT_LT(end.value("count").toInteger(), 1000);
}

// Files a user may drop or pick by mistake or that are damaged: each is read or refused with a
// message, and none stops the page: no uncaught error, and the page still takes what is typed.
TEST_F(WebPage, NoFileDroppedOrPickedStopsThePage)
{
    const std::filesystem::path corpus = std::filesystem::path(RIVLO_SOURCE_DIR) / "fuzz/corpus/team_file";
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        files.emplace_back(entry.path().filename().string(), testing::readBytes(entry.path()));
    }
    std::sort(files.begin(), files.end());
    std::string noise;
    for (std::size_t i = 0; i < 3 * 1024 * 1024; ++i) {
        noise += static_cast<char>((i * 2654435761U) >> 24U);
    }
    files.emplace_back("noise.DAT", noise);
    files.emplace_back("lines.DAT", std::string(200'000, '\n'));
    ASSERT_GT(files.size(), 4U);

    page.start(folder.path(), std::nullopt);
    bool byPicker = false;
    for (const auto& [name, bytes] : files) {
        testing::writeBytes(folder.path() / name, bytes);
        if (byPicker) {
            page.prepareFile(folder.path() / name);
            page.send(textStep(Do::Click, {}, "cmdApri"));
        } else {
            page.send(textStep(Do::Drop, name));
        }
        byPicker = !byPicker;
        EXPECT_EQ(page.script("return window.__rivloWatch.errors;", {}).toArray(), QJsonArray()) << name;
        EXPECT_FALSE(page.ended()) << name;
        // A new team between files, so that each is opened into an empty window.
        page.send(textStep(Do::AccessKey, "N"));
    }
    page.send(textStep(Do::MouseFocus, {}, "txtName"));
    page.send(textStep(Do::Retype, "ancora"));
    EXPECT_EQ(page.shown("txtName").text, "ancora");
    for (const QJsonValue box : page.messageBoxes()) {
        EXPECT_FALSE(box.toObject().value("text").toString().isEmpty());
        EXPECT_EQ(utf8(box.toObject().value("title").toString()), editing::kMessageTitle);
    }
}

// ---- Offline -----------------------------------------------------------------------------------

// Once the service worker is active, what its cache holds, as paths from the page's folder ("" for
// the page's own address).
const char* const kKept = R"(
return (async () => {
  await navigator.serviceWorker.ready;
  const names = (await caches.keys()).filter((name) => name.startsWith('rivlo-'));
  if (names.length !== 1) return {names};
  const folder = new URL('./', location.href).href;
  const cache = await caches.open(names[0]);
  const kept = (await cache.keys()).map((request) => request.url.startsWith(folder)
      ? request.url.slice(folder.length) : request.url);
  return {names, kept};
})();
)";

// A first visit leaves every file of the built page in one cache, under the build's own name, so
// the page opens with no network: each picture, icon and file of the page, and nothing else.
TEST_F(WebPage, AFirstVisitKeepsEveryFileOfThePageForOffline)
{
    const char* built = std::getenv("RIVLO_WEB_PAGE");
    ASSERT_NE(built, nullptr);
    const std::filesystem::path pageDir(built);
    std::set<std::string> expected{""};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pageDir)) {
        const std::string file = entry.path().lexically_relative(pageDir).generic_string();
        if (entry.is_regular_file() && file != "sw.js") {
            expected.insert(file);
        }
    }
    ASSERT_TRUE(expected.count("pictures/A.bmp") == 1 && expected.count("index.html") == 1) << built;

    page.start(folder.path(), std::nullopt);
    const QJsonObject cache = page.script(kKept, {}).toObject();
    const QJsonArray names = cache.value("names").toArray();
    ASSERT_EQ(names.size(), 1) << utf8(QString::fromUtf8(QJsonDocument(names).toJson()));
    // Named after the build, not as the page's sources name it.
    EXPECT_NE(utf8(names[0].toString()), "rivlo-v1");
    std::set<std::string> kept;
    for (const QJsonValue url : cache.value("kept").toArray()) {
        kept.insert(utf8(url.toString()));
    }
    std::vector<std::string> missing;
    std::set_difference(expected.begin(), expected.end(), kept.begin(), kept.end(), std::back_inserter(missing));
    std::vector<std::string> extra;
    std::set_difference(kept.begin(), kept.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_EQ(missing, std::vector<std::string>()) << "not kept";
    EXPECT_EQ(extra, std::vector<std::string>()) << "kept, not in the page";
}

// ---- Positions ----------------------------------------------------------------------------------

constexpr int kWindowWidth = form::kClientWidthTwips / 15;
constexpr int kWindowHeight = form::kClientHeightTwips / 15;

struct Box
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The control's place in CSS pixels from the window's client area, its frames' places added.
Box layoutBox(const form::ControlLayout& row)
{
    form::Twips at = row.place;
    for (std::string_view parent = row.parent; !parent.empty();) {
        const form::ControlLayout* frame = form::layoutOf(parent);
        at.left += frame->place.left;
        at.top += frame->place.top;
        parent = frame->parent;
    }
    return {at.left / 15.0, at.top / 15.0, at.width / 15.0, at.height / 15.0};
}

// Every shown control's drawn box against its layout place, and the window's own box, measured
// from the window's top-left corner. A combo box is its text and its drop button together.
const char* const kBoxes = R"(
const frame = document.getElementById('frmRivlo').getBoundingClientRect();
const out = {window: {left: frame.left, top: frame.top, width: frame.width, height: frame.height}};
for (const name of arguments[0]) {
  const el = document.getElementById(name);
  if (!el || el.getClientRects().length === 0) continue;
  let r = el.getBoundingClientRect();
  let box = {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
  const drop = document.getElementById(name + '-drop');
  if (drop && drop.getClientRects().length) {
    const d = drop.getBoundingClientRect();
    box = {left: Math.min(box.left, d.left), top: Math.min(box.top, d.top),
           right: Math.max(box.right, d.right), bottom: Math.max(box.bottom, d.bottom)};
  }
  out[name] = {left: box.left - frame.left, top: box.top - frame.top,
               width: box.right - box.left, height: box.bottom - box.top};
}
return out;
)";

TEST_F(WebPage, EveryControlIsDrawnWhereTheLayoutPlacesIt)
{
    // A screen larger than the window: the page draws it at its own size.
    page.start(folder.path(), 1024, 768);
    EXPECT_EQ(page.script("return document.body.dataset.scale;", {}).toString(), "1");
    QJsonArray names;
    for (const form::ControlLayout& row : form::windowLayout()) {
        names.append(QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size())));
    }
    QJsonArray args;
    args.append(names);
    const QJsonObject boxes = page.script(kBoxes, args).toObject();
    const QJsonObject window = boxes.value("window").toObject();
    // Drawn at one CSS pixel to a pixel: the window as large as its client area at 96 dpi.
    EXPECT_NEAR(window.value("width").toDouble(), kWindowWidth, 1.0);
    EXPECT_NEAR(window.value("height").toDouble(), kWindowHeight, 1.0);

    int measured = 0;
    for (const form::ControlLayout& row : form::windowLayout()) {
        const QString name = QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size()));
        if (!boxes.contains(name)) {
            EXPECT_FALSE(row.everShown && row.parent.empty()) << row.name << " is not drawn";
            continue;
        }
        ++measured;
        const QJsonObject drawn = boxes.value(name).toObject();
        const Box expected = layoutBox(row);
        EXPECT_NEAR(drawn.value("left").toDouble(), expected.left, 1.0) << row.name;
        EXPECT_NEAR(drawn.value("top").toDouble(), expected.top, 1.0) << row.name;
        EXPECT_NEAR(drawn.value("width").toDouble(), expected.width, 1.0) << row.name;
        EXPECT_NEAR(drawn.value("height").toDouble(), expected.height, 1.0) << row.name;
    }
    EXPECT_GT(measured, 0);

    // The pixels: where the screenshot's colour changes across each edge of a few boxes, within
    // a pixel of the layout's edge.
    const auto png = folder.path() / "page.png";
    page.screenshot(png);
    const QImage shot(QString::fromStdString(png.string()));
    ASSERT_FALSE(shot.isNull());
    const int originX = static_cast<int>(window.value("left").toDouble());
    const int originY = static_cast<int>(window.value("top").toDouble());
    // The first pixel from `from`, stepping by (dx, dy), whose colour is not `from`'s; -1 if none
    // within `reach` steps.
    const auto change = [&shot](int x, int y, int dx, int dy, int reach) {
        const QColor outside = shot.pixelColor(x, y);
        for (int i = 1; i <= reach; ++i) {
            if (shot.pixelColor(x + i * dx, y + i * dy) != outside) {
                return i;
            }
        }
        return -1;
    };
    for (const char* name : {"txtSquadra", "txtName", "txtEta", "txtAlt", "cmdApri", "listDat"}) {
        const form::ControlLayout* row = form::layoutOf(name);
        ASSERT_NE(row, nullptr) << name;
        const Box at = layoutBox(*row);
        const int left = originX + static_cast<int>(at.left + 0.5);
        const int top = originY + static_cast<int>(at.top + 0.5);
        const int right = originX + static_cast<int>(at.left + at.width + 0.5); // one past the last column
        const int bottom = originY + static_cast<int>(at.top + at.height + 0.5);
        const int midX = (left + right) / 2;
        const int midY = (top + bottom) / 2;
        // From three pixels outside each edge inwards, the colour first changes on the edge.
        EXPECT_NEAR(change(left - 3, midY, 1, 0, 6), 3, 1) << name << " left edge";
        EXPECT_NEAR(change(right + 2, midY, -1, 0, 6), 3, 1) << name << " right edge";
        EXPECT_NEAR(change(midX, top - 3, 0, 1, 6), 3, 1) << name << " top edge";
        EXPECT_NEAR(change(midX, bottom + 2, 0, -1, 6), 3, 1) << name << " bottom edge";
    }
}

} // namespace
} // namespace rivlo::parity
