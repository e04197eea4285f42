// The effect pump between a real controller and a recording surface: the order it applies outputs
// in, answers given at once or later, failures, messages asked while one is open; and the paste's
// pieces and the clipboard's limit that every view uses.

#include "rivlo/core/text.h"
#include "rivlo/editing/exchange.h"
#include "rivlo/editing/guard.h"
#include "rivlo/ui/form/effect_pump.h"
#include "team_fixture.h"
#include "test_support.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace rivlo::ui::form {
namespace {

using editing::Control;

std::string describe(const Scene& scene)
{
    return "scene " + std::string(editing::controlName(scene.focus)) + " " +
           std::to_string(scene.of(Control::listDat).items.size());
}

std::string describe(const Effect& effect)
{
    if (const auto* message = std::get_if<ShowMessage>(&effect)) {
        return "message: " + message->text;
    }
    if (const auto* choose = std::get_if<ChooseFile>(&effect)) {
        return "choose: " + choose->filter;
    }
    if (std::holds_alternative<ReadClipboard>(effect)) {
        return "read";
    }
    if (const auto* write = std::get_if<WriteClipboard>(&effect)) {
        return "write: " + std::to_string(core::characterCount(write->text));
    }
    return "quit";
}

// How a recording surface answers a call that waits.
enum class Answer : std::uint8_t {
    AtOnce, // before the call returns, as a modal dialog does
    Later,  // from a callback after it returned, as the page does
    Throw,  // the call fails (memory running out)
};

// A view's surface that records every call, in order, and answers as told.
class RecordingSurface final : public EffectSurface
{
public:
    EffectPump* pump = nullptr;
    std::vector<std::string> calls;
    Answer messages = Answer::AtOnce;
    Answer files = Answer::AtOnce;
    Answer clipboardReads = Answer::AtOnce;
    bool writesFail = false;
    std::deque<std::optional<std::filesystem::path>> fileAnswers;
    std::u16string clipboard;
    // The answer of the call made Later, to give when the test says.
    std::function<void()> pending;

    void showScene(const Scene& scene) override { calls.push_back(describe(scene)); }
    void showMessage(const ShowMessage& message) override
    {
        calls.push_back("message: " + message.text);
        answer(messages, [this] { pump->messageClosed(); });
    }
    void chooseFile(const ChooseFile& request) override
    {
        calls.push_back("choose: " + request.filter);
        answer(files, [this] {
            std::optional<std::filesystem::path> file;
            if (!fileAnswers.empty()) {
                file = fileAnswers.front();
                fileAnswers.pop_front();
            }
            pump->fileChosen(file);
        });
    }
    void readClipboard(const ReadClipboard& /*request*/) override
    {
        calls.push_back("read");
        answer(clipboardReads, [this] { pump->clipboardRead(Utf16View(clipboard)); });
    }
    void writeClipboard(const std::string& text) override
    {
        if (writesFail) {
            throw std::bad_alloc();
        }
        calls.push_back("write: " + std::to_string(core::characterCount(text)));
        clipboard = core::toUtf16(text);
    }
    void quit() override { calls.push_back("quit"); }

    // Gives the answer held back; then the ones its outputs held back, until none is.
    void answerNext() { std::exchange(pending, nullptr)(); }
    void answerPending()
    {
        while (pending) {
            answerNext();
        }
    }

private:
    void answer(Answer how, std::function<void()> given)
    {
        switch (how) {
        case Answer::AtOnce:
            given();
            break;
        case Answer::Later:
            pending = std::move(given);
            break;
        case Answer::Throw:
            throw std::bad_alloc();
        }
    }
};

class EffectPumpTest : public ::testing::Test
{
protected:
    EffectPumpTest() { surface.pump = &pump; }

    std::filesystem::path teamFile(std::size_t players)
    {
        std::string bytes;
        for (const auto& line : editing::testing::teamLines(players)) {
            bytes += line + "\r\n";
        }
        const auto file = folder / ("Team" + std::to_string(players) + ".DAT");
        testing::writeBytes(file, bytes);
        return file;
    }

    testing::TempDir folder;
    FixedWidthMeasure measure;
    Controller controller{folder.path(), measure};
    RecordingSurface surface;
    EffectPump pump{controller, surface};
};

// The order a view applied outputs in before the pump: each in turn, a waiting effect answered at
// once and what the answer returns applied there and then.
void applyByHand(Controller& controller, const Outputs& outputs, std::vector<std::string>& calls,
                 std::deque<std::optional<std::filesystem::path>>& files, std::u16string& clipboard)
{
    for (const Output& output : outputs) {
        if (const auto* scene = std::get_if<Scene>(&output)) {
            calls.push_back(describe(*scene));
            continue;
        }
        const Effect& effect = std::get<Effect>(output);
        calls.push_back(describe(effect));
        if (std::holds_alternative<ShowMessage>(effect)) {
            applyByHand(controller, controller.messageClosed(), calls, files, clipboard);
        } else if (std::holds_alternative<ChooseFile>(effect)) {
            std::optional<std::filesystem::path> file;
            if (!files.empty()) {
                file = files.front();
                files.pop_front();
            }
            applyByHand(controller, controller.fileChosen(file), calls, files, clipboard);
        } else if (const auto* read = std::get_if<ReadClipboard>(&effect)) {
            applyByHand(controller, controller.clipboardRead(clipboardText(Utf16View(clipboard), read->limit)), calls,
                        files, clipboard);
        } else if (const auto* write = std::get_if<WriteClipboard>(&effect)) {
            clipboard = core::toUtf16(write->text);
        }
    }
}

struct Session
{
    const char* name;
    std::size_t teamPlayers; // the file the first file dialog answers; 0: cancelled
    std::u16string clipboard;
    std::vector<std::function<Outputs(Controller&)>> events;
};

Outputs press(Controller& c, Key key, Modifiers modifiers = {})
{
    return c.key(key, modifiers).outputs;
}

const Modifiers kCtrl{true, false, false};

std::vector<Session> sessions()
{
    return {
        {"a team of 22 opened: the dialog, its message, the scenes between", 22, {}, {[](Controller& c) {
             return c.click(Control::cmdApri);
         }}},
        {"the dialog cancelled, then a height warning and a click after it",
         0,
         {},
         {[](Controller& c) { return c.click(Control::cmdApri); },
          [](Controller& c) { return c.focusGained(Control::txtAlt, FocusCause::MousePress); },
          [](Controller& c) { return c.textEdited(Control::txtAlt, "999"); },
          [](Controller& c) { return c.focusGained(Control::cmdNew, FocusCause::MousePress); },
          [](Controller& c) { return c.click(Control::cmdNew); }}},
        {"a player copied and pasted back, then the window closed",
         22,
         {},
         {[](Controller& c) { return c.click(Control::cmdApri); }, [](Controller& c) { return c.lineClicked(6); },
          [](Controller& c) { return press(c, Key::C, kCtrl); }, [](Controller& c) { return press(c, Key::V, kCtrl); },
          [](Controller& c) { return c.closeRequested(); }, [](Controller& c) { return c.click(Control::cmdNew); }}},
        {"a clipboard of no player rows",
         0,
         u"nessun giocatore\tqui",
         {[](Controller& c) { return c.focusGained(Control::listDat, FocusCause::MousePress); },
          [](Controller& c) { return press(c, Key::V, kCtrl); }}},
    };
}

// Whether answered before the call returns or later, the pump applies the outputs in the order a
// view applying them by hand did, and the controller ends where it did.
TEST_F(EffectPumpTest, OutputsAreAppliedInOrderWhetherAnsweredAtOnceOrLater)
{
    for (const Answer how : {Answer::AtOnce, Answer::Later}) {
        for (const Session& session : sessions()) {
            SCOPED_TRACE(std::string(session.name) + (how == Answer::Later ? " (answered later)" : ""));
            const auto file = session.teamPlayers == 0 ? std::nullopt : std::optional{teamFile(session.teamPlayers)};

            Controller byHand{folder.path(), measure};
            std::vector<std::string> expected;
            std::deque<std::optional<std::filesystem::path>> files{file};
            std::u16string clipboard = session.clipboard;
            applyByHand(byHand, byHand.start(), expected, files, clipboard);

            Controller pumped{folder.path(), measure};
            RecordingSurface recorded;
            EffectPump pumpOf{pumped, recorded};
            recorded.pump = &pumpOf;
            recorded.messages = recorded.files = recorded.clipboardReads = how;
            recorded.fileAnswers = {file};
            recorded.clipboard = session.clipboard;
            pumpOf.apply(pumped.start());

            for (const auto& event : session.events) {
                applyByHand(byHand, event(byHand), expected, files, clipboard);
                pumpOf.apply(event(pumped));
                EXPECT_EQ(pumpOf.waiting(), how == Answer::Later && recorded.pending != nullptr);
                recorded.answerPending();
                EXPECT_FALSE(pumpOf.waiting());
            }
            EXPECT_EQ(recorded.calls, expected);
            EXPECT_TRUE(pumped.model() == byHand.model());
            EXPECT_EQ(pumped.waiting(), byHand.waiting());
        }
    }
}

// An answer that comes later: until it does, the window holds, whatever else the view hands over;
// then the command goes on from there, and a second answer, or one of another kind, is ignored.
TEST_F(EffectPumpTest, AnAnswerThatComesLaterResumesTheCommandThatAsked)
{
    surface.files = Answer::Later;
    surface.fileAnswers = {teamFile(22)};
    pump.apply(controller.start());
    pump.apply(controller.click(Control::cmdApri));
    ASSERT_TRUE(pump.waiting());
    EXPECT_EQ(surface.calls.back(), "choose: *.DAT");

    const std::size_t asked = surface.calls.size();
    pump.apply(controller.click(Control::cmdNew));
    pump.apply(controller.key(Key::Tab).outputs);
    pump.messageClosed();
    pump.clipboardRead(Utf16View(u"x"));
    EXPECT_EQ(surface.calls.size(), asked);
    EXPECT_TRUE(pump.waiting());

    surface.answerPending();
    EXPECT_EQ(controller.model().listDat.size(), 27U);
    EXPECT_EQ(surface.calls.at(asked + 1), "message: " + std::string(editing::kMsgTeamOf22));
    EXPECT_EQ(surface.calls.back(), "scene txtName 27");
    EXPECT_FALSE(pump.waiting());
    pump.fileChosen(std::nullopt);
    EXPECT_EQ(controller.model().listDat.size(), 27U);
}

struct FailureCase
{
    const char* name;
    Answer RecordingSurface::*call;
    std::function<Outputs(Controller&)> event;
    std::vector<std::string> messages; // what the window then says, in order
};

// A call that waits and throws before its answer: the controller's answerFailed(). The file dialog
// and the clipboard say the command did not run and leave the window as before; a message that
// cannot be shown is given up as if closed, and what followed it goes on.
TEST_F(EffectPumpTest, ACallThatFailsIsAnsweredAsFailedAndTheWindowGoesOn)
{
    const std::string outOfMemory = "message: " + std::string(editing::kMsgOutOfMemory);
    const auto missing = folder / "missing.DAT";
    const FailureCase cases[] = {
        {"the file dialog",
         &RecordingSurface::files,
         [](Controller& c) { return c.click(Control::cmdApri); },
         {"choose: *.DAT", outOfMemory}},
        {"the clipboard",
         &RecordingSurface::clipboardReads,
         [](Controller& c) { return press(c, Key::V, kCtrl); },
         {"read", outOfMemory}},
        {"a message", &RecordingSurface::messages, [missing](Controller& c) { return c.openNamed(missing); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Controller window{folder.path(), measure};
        RecordingSurface recorded;
        EffectPump pumpOf{window, recorded};
        recorded.pump = &pumpOf;
        recorded.fileAnswers = {teamFile(23)};
        pumpOf.apply(window.start());
        pumpOf.apply(window.click(Control::cmdApri));
        const editing::WindowModel before = window.model();
        ASSERT_EQ(before.listDat.size(), 28U);
        pumpOf.apply(window.focusGained(Control::listDat, FocusCause::MousePress));

        recorded.*(c.call) = Answer::Throw;
        recorded.calls.clear();
        pumpOf.apply(c.event(window));
        std::vector<std::string> effects;
        for (const auto& call : recorded.calls) {
            if (!call.starts_with("scene")) {
                effects.push_back(call);
            }
        }
        if (c.call == &RecordingSurface::messages) {
            // The message of the missing file, shown and failed; nothing waits after it.
            ASSERT_EQ(effects.size(), 1U);
            EXPECT_TRUE(effects[0].starts_with("message: "));
        } else {
            EXPECT_EQ(effects, c.messages);
            EXPECT_TRUE(window.model() == before);
        }
        EXPECT_FALSE(pumpOf.waiting());
        EXPECT_FALSE(window.waiting());
        // The window goes on.
        pumpOf.apply(window.click(Control::cmdNew));
        EXPECT_TRUE(window.model().listDat.empty());
    }
}

// A call that waits for nothing and fails is the view's fault: it reaches the view's caller, and
// the pump applies what comes next.
TEST_F(EffectPumpTest, ACallThatWaitsForNothingFailsToTheViewAndThePumpGoesOn)
{
    surface.fileAnswers = {teamFile(23)};
    pump.apply(controller.start());
    pump.apply(controller.click(Control::cmdApri));
    pump.apply(controller.focusGained(Control::listDat, FocusCause::MousePress));
    pump.apply(controller.lineClicked(6));
    surface.writesFail = true;
    EXPECT_THROW(pump.apply(press(controller, Key::C, kCtrl)), std::bad_alloc);
    EXPECT_FALSE(pump.waiting());
    surface.writesFail = false;
    surface.calls.clear();
    pump.apply(press(controller, Key::C, kCtrl));
    ASSERT_EQ(surface.calls.size(), 1U);
    EXPECT_TRUE(surface.calls[0].starts_with("write: "));
}

// One message box at a time: the view's own message asked while the controller's is open waits for
// it, and the controller's waits for the view's; closing the view's answers nothing to the
// controller, and a close nobody waits for is ignored.
TEST_F(EffectPumpTest, AMessageAskedWhileOneIsOpenIsShownOnceItCloses)
{
    surface.messages = Answer::Later;
    surface.files = Answer::Later;
    surface.fileAnswers = {teamFile(22)};
    pump.apply(controller.start());

    // The controller's message first, the view's asked over it.
    pump.apply(controller.click(Control::cmdApri));
    surface.answerNext(); // the file: its message opens and waits
    ASSERT_TRUE(pump.messageOpen());
    const std::string team22 = "message: " + std::string(editing::kMsgTeamOf22);
    EXPECT_EQ(surface.calls.back(), team22);
    pump.showOwnMessage({"Il file non si può leggere.", editing::MessageIcon::Warning, "Rivlo"});
    EXPECT_EQ(surface.calls.back(), team22);
    surface.answerNext(); // the controller's closes: the view's opens
    EXPECT_EQ(surface.calls.back(), "message: Il file non si può leggere.");
    EXPECT_FALSE(controller.waiting());
    EXPECT_TRUE(pump.messageOpen());
    const std::size_t shown = surface.calls.size();
    surface.answerPending();
    EXPECT_EQ(surface.calls.size(), shown);
    EXPECT_FALSE(pump.waiting());
    pump.messageClosed();
    EXPECT_EQ(surface.calls.size(), shown);

    // The view's first, while the file dialog's answer is still to come; the controller's message
    // that the answer brings waits for it.
    pump.apply(controller.click(Control::cmdApri));
    auto chosen = std::exchange(surface.pending, nullptr);
    ASSERT_TRUE(chosen);
    surface.fileAnswers = {teamFile(22)};
    pump.showOwnMessage({"Scelta non riuscita.", editing::MessageIcon::Warning, "Rivlo"});
    auto ownClosed = std::exchange(surface.pending, nullptr);
    EXPECT_EQ(surface.calls.back(), "message: Scelta non riuscita.");
    chosen();
    EXPECT_EQ(surface.calls.back(), "message: Scelta non riuscita.");
    EXPECT_TRUE(controller.waiting());
    ownClosed();
    EXPECT_EQ(std::count(surface.calls.begin(), surface.calls.end(), team22), 2);
    EXPECT_EQ(surface.calls.back(), team22);
    surface.answerPending();
    EXPECT_FALSE(pump.waiting());
    EXPECT_FALSE(controller.waiting());
}

// After the program ended nothing more is applied or answered.
TEST_F(EffectPumpTest, NothingIsAppliedOnceTheProgramEnded)
{
    pump.apply(controller.start());
    pump.apply(controller.closeRequested());
    EXPECT_TRUE(pump.ended());
    EXPECT_EQ(surface.calls.back(), "quit");
    const std::size_t calls = surface.calls.size();
    pump.showOwnMessage({"tardi", editing::MessageIcon::None, "Rivlo"});
    pump.apply({controller.scene()});
    EXPECT_EQ(surface.calls.size(), calls);
}

// A text that counts the units read of it.
class CountedText final : public Utf16Text
{
public:
    explicit CountedText(std::u16string text) : m_text(std::move(text)) {}
    std::u16string units(std::size_t from, std::size_t most) const override
    {
        const std::u16string read = Utf16View(m_text).units(from, most);
        unitsRead += read.size();
        return read;
    }
    mutable std::size_t unitsRead = 0;

private:
    std::u16string m_text;
};

std::u16string repeated(std::u16string_view piece, std::size_t times)
{
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// A paste into a box judged piece by piece: only what typing lets in, no further than the box has
// room for (its typing limit, or what a box without one holds), a character of two units whole at
// the edge of a piece, and a huge text read no further than that.
TEST(PastedIntoBox, KeepsWhatTypingWouldAndReadsNoFurtherThanTheBoxHasRoom)
{
    const std::u16string pair = u"\U0001F600";
    const std::u16string edge = repeated(u"a", kPastePieceUnits - 1) + pair + u"b";
    const std::string edgeKept = std::string(kPastePieceUnits - 1, 'a') + "\xF0\x9F\x98\x80" + "b";
    struct Case
    {
        const char* name;
        Control box;
        std::u16string pasted;
        std::size_t length;
        std::size_t selected;
        std::string kept;
        std::size_t mostUnitsRead;
    };
    const Case cases[] = {
        {"digits among other characters", Control::txtAlt, u"1a8\t2cm", 0, 0, "182", 8},
        {"no room left", Control::txtAlt, u"99", 3, 0, "", 0},
        {"room a selection makes", Control::txtAlt, u"7", 3, 1, "7", 1},
        {"a million digits: one piece read", Control::txtEta, repeated(u"4", 1U << 20U), 0, 0, "444",
         kPastePieceUnits + 1},
        {"digits only after many pieces", Control::txtEta, repeated(u"x", 3 * kPastePieceUnits) + u"12", 0, 0, "12",
         3 * (kPastePieceUnits + 1) + 2},
        {"a pair of units at a piece's edge", Control::txtIntro, edge, 0, 0, edgeKept, edge.size()},
        {"a box without a typing limit", Control::txtIntro, repeated(u"z", 100000), 10, 4,
         std::string(kTextBoxCapacity - 6, 'z'), 9 * (kPastePieceUnits + 1)},
        {"control characters dropped", Control::txtName, u"Ber\tg\u00E8\r\nRossi Ugo", 0, 0, "Berg\xC3\xA8Rossi", 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CountedText text(c.pasted);
        EXPECT_EQ(pastedIntoBox(c.box, text, c.length, c.selected), c.kept);
        EXPECT_LE(text.unitsRead, c.mostUnitsRead);
    }
}

// The clipboard's text against a request's limit in bytes: UTF-8 of at most the limit, read no
// further than one unit past it.
TEST(ClipboardText, MoreBytesThanTheLimitIsTooLarge)
{
    constexpr std::size_t kLimit = 10;
    struct Case
    {
        const char* name;
        std::u16string held;
        std::optional<std::string> read;
    };
    const Case cases[] = {
        {"nothing", u"", std::string()},
        {"the limit exactly", u"0123456789", std::string("0123456789")},
        {"a unit more", u"0123456789a", std::nullopt},
        {"few units, more bytes", u"\u00E8\u00E8\u00E8\u00E8\u00E8\u00E8", std::nullopt},
        {"a pair is four bytes", u"123456\U0001F600", std::string("123456\xF0\x9F\x98\x80")},
        {"huge", repeated(u"x", 1U << 20U), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CountedText text(c.held);
        EXPECT_EQ(clipboardText(text, kLimit), c.read);
        EXPECT_LE(text.unitsRead, kLimit + 1);
    }
}

// Through the pump, a clipboard over the controller's limit is the paste's message "too large",
// and a clipboard holding nothing pastes nothing.
TEST_F(EffectPumpTest, AClipboardOverTheLimitIsTooLargeToPaste)
{
    pump.apply(controller.start()); // the focus on a button: Ctrl+V pastes players
    surface.clipboard = repeated(u"x", editing::kMaxPasteBytes + 1);
    pump.apply(press(controller, Key::V, kCtrl));
    EXPECT_NE(
        std::find(surface.calls.begin(), surface.calls.end(), "message: " + std::string(editing::kMsgPasteTooLarge)),
        surface.calls.end());
    EXPECT_TRUE(controller.model().listDat.empty());

    surface.clipboard = repeated(u"\u00E8", editing::kMaxPasteBytes / 2 + 1);
    surface.calls.clear();
    pump.apply(press(controller, Key::V, kCtrl));
    EXPECT_NE(
        std::find(surface.calls.begin(), surface.calls.end(), "message: " + std::string(editing::kMsgPasteTooLarge)),
        surface.calls.end());
}

} // namespace
} // namespace rivlo::ui::form
