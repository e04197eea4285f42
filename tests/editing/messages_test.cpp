// Every kind of message the window shows, with its icon: the messages of the workflow and of the
// entry rules none, the two of saving the information icon, and every message the program adds
// (a file or a text it cannot take, a command that could not run) the warning icon. And where
// saving says the file went.

#include "rivlo/core/path_text.h"
#include "rivlo/editing/exchange.h"
#include "rivlo/editing/guard.h"
#include "rivlo/editing/history.h"
#include "team_fixture.h"
#include "test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace rivlo::editing {
namespace {

using namespace testing;
using Calls = std::vector<std::string>;

class Messages : public ::testing::Test
{
public:
    void writeTeam(const std::filesystem::path& file, const std::vector<std::string>& lines)
    {
        rivlo::testing::writeBytes(file, *core::encodeTeamFile(lines));
    }

    // The messages among the calls recorded so far, forgotten.
    Calls messages()
    {
        Calls shown;
        for (auto& call : port.take()) {
            if (call.rfind("message", 0) == 0) {
                shown.push_back(std::move(call));
            }
        }
        return shown;
    }

    rivlo::testing::TempDir program;
    rivlo::testing::TempDir elsewhere;
    WindowModel model;
    RecordingPort port{program.path()};
};

TEST_F(Messages, EachKindOfMessageCarriesItsIcon)
{
    enum class Icon : std::uint8_t { None, Information, Warning };
    struct Case
    {
        const char* what;
        std::function<void(Messages&)> action;
        Icon icon;
        std::string text; // the whole text, when the message is one the window always shows so
    };
    const auto complete = [](Messages& t) {
        typeTeam(t.model, t.port, 23);
        t.port.take();
    };
    const Case cases[] = {
        // The messages of the workflow and of the entry rules: no icon.
        {"roster complete", [](Messages& t) { typeTeam(t.model, t.port, 23); }, Icon::None,
         std::string(kMsgRosterComplete)},
        {"team of 22",
         [](Messages& t) {
             t.writeTeam(t.elsewhere / "Tigri.DAT", teamLines(22));
             openTeamFile(t.model, t.port, t.elsewhere / "Tigri.DAT");
         },
         Icon::None, std::string(kMsgTeamOf22)},
        {"height out of range",
         [](Messages& t) {
             t.model.player.txtAlt = "211";
             txtAlt_LostFocus(t.model, t.port);
         },
         Icon::None, std::string(kMsgHeightRange)},
        {"age out of range",
         [](Messages& t) {
             t.model.player.txtEta = "14";
             txtEta_LostFocus(t.model, t.port);
         },
         Icon::None, std::string(kMsgAgeRange)},
        // The two of saving: the information icon.
        {"team name missing", [](Messages& t) { cmdSave_Click(t.model, t.port); }, Icon::Information,
         std::string(kMsgTeamNameMissing)},
        {"file created",
         [&](Messages& t) {
             complete(t);
             cmdSave_Click(t.model, t.port);
         },
         Icon::Information, std::string(kMsgFileCreated) + "\n" + core::shownPath(program / "Tigri.DAT")},
        // What the program adds: the warning icon.
        {"a field that cannot be written",
         [](Messages& t) {
             typeHeader(t.model);
             t.model.player.txtAlt = "999";
             cmdNext_Click(t.model, t.port);
         },
         Icon::Warning, ""},
        {"a header character the file cannot hold",
         [](Messages& t) {
             typeHeader(t.model);
             t.model.txtIntro = "☺";
             cmdNext_Click(t.model, t.port);
         },
         Icon::Warning, ""},
        {"a team name that is no file name",
         [&](Messages& t) {
             complete(t);
             t.model.txtSquadra = "a/b";
             cmdSave_Click(t.model, t.port);
         },
         Icon::Warning, ""},
        {"a save that fails",
         [&](Messages& t) {
             complete(t);
             std::filesystem::create_directory(t.program / "Tigri.DAT");
             cmdSave_Click(t.model, t.port);
         },
         Icon::Warning, ""},
        {"a team folder that cannot be made",
         [&](Messages& t) {
             complete(t);
             rivlo::testing::writeBytes(t.elsewhere / "file", "");
             RecordingPort other{t.elsewhere / "file" / "Rivlo"};
             cmdSave_Click(t.model, other);
             t.port.calls = other.take();
         },
         Icon::Warning, ""},
        {"a file that cannot be read", [](Messages& t) { openTeamFile(t.model, t.port, t.elsewhere / "Nessuno.DAT"); },
         Icon::Warning, ""},
        {"a file of fewer lines than the header",
         [](Messages& t) {
             rivlo::testing::writeBytes(t.elsewhere / "Corto.DAT", "[data]\r\n");
             openTeamFile(t.model, t.port, t.elsewhere / "Corto.DAT");
         },
         Icon::Warning, ""},
        {"a header line shorter than its key",
         [](Messages& t) {
             rivlo::testing::writeBytes(t.elsewhere / "Chiave.DAT",
                                        "[data]\r\nintro\r\nid=n\r\nlongname=\r\nshortname=\r\n");
             openTeamFile(t.model, t.port, t.elsewhere / "Chiave.DAT");
         },
         Icon::Warning, ""},
        {"an unreadable line selected",
         [](Messages& t) {
             t.model.listDat = teamLines(3);
             t.model.listDat[6] = "p2=x";
             selectLine(t.model, t.port, 6);
         },
         Icon::Warning, ""},
        {"team values over an unreadable line",
         [](Messages& t) {
             t.model.listDat = teamLines(3);
             t.model.listDat[6] = "p2=x";
             cmdValori_Click(t.model, t.port);
         },
         Icon::Warning, ""},
        {"a copy that leaves out a line",
         [](Messages& t) {
             t.model.listDat = teamLines(3);
             t.model.listDat[6] = "p2=x";
             copyToClipboard(t.model, t.port);
         },
         Icon::Warning, ""},
        {"a paste of no player rows", [](Messages& t) { pasteRows(t.model, t.port, "spesa\n"); }, Icon::Warning,
         std::string(kMsgNoPlayerRows)},
        {"a paste of more players than there is room for",
         [&](Messages& t) {
             complete(t);
             pasteRows(t.model, t.port, "Nome\nRossi\n");
         },
         Icon::Warning, ""},
        {"a paste with wrong cells", [](Messages& t) { pasteRows(t.model, t.port, "Nome\tAltezza\nRossi\t300\n"); },
         Icon::Warning, ""},
        {"a paste too large",
         [](Messages& t) {
             t.port.clipboard.assign(kMaxPasteBytes + 1, '\n');
             pasteThroughClipboard(t.model, t.port);
         },
         Icon::Warning, std::string(kMsgPasteTooLarge)},
        {"a command that ran out of memory",
         [](Messages& t) { runGuarded(t.model, t.port, [] { throw std::bad_alloc(); }); }, Icon::Warning,
         std::string(kMsgOutOfMemory)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Messages& t = *this;
        t.model = {};
        t.port.take();
        std::filesystem::remove_all(t.program.path());
        std::filesystem::create_directories(t.program.path());
        c.action(t);
        const Calls shown = t.messages();
        ASSERT_EQ(shown.size(), 1U);
        const std::string prefix = c.icon == Icon::None          ? "message: "
                                   : c.icon == Icon::Information ? "message(i): "
                                                                 : "message(!): ";
        EXPECT_EQ(shown[0].rfind(prefix, 0), 0U) << shown[0];
        if (!c.text.empty()) {
            EXPECT_EQ(shown[0], prefix + c.text);
        }
    }
}

// A team opened from another folder is saved by the rule, in the program's folder, and the message
// says so: the full path of the file written, on its own line.
TEST_F(Messages, SavingATeamOpenedFromAnotherFolderNamesThePathItWentTo)
{
    writeTeam(elsewhere / "Tigri.DAT", teamLines(23));
    const std::string opened = rivlo::testing::readBytes(elsewhere / "Tigri.DAT");
    openTeamFile(model, port, elsewhere / "Tigri.DAT");
    port.take();
    cmdSave_Click(model, port);

    const std::string path = core::shownPath(std::filesystem::absolute(program / "Tigri.DAT"));
    EXPECT_EQ(port.take(), Calls{infoMessage("File creato con successo\n" + path)});
    EXPECT_EQ(rivlo::testing::readBytes(program / "Tigri.DAT"), opened);
    EXPECT_EQ(path.find(core::utf8FromPath(elsewhere.path())), std::string::npos);

    // A folder named relative to where the program runs is still shown whole.
    EXPECT_EQ(fileCreatedMessage(std::filesystem::path("Rivlo") / "Tigri.DAT"),
              "File creato con successo\n" + core::shownPath(std::filesystem::current_path() / "Rivlo" / "Tigri.DAT"));
}

// --- A command that throws ----------------------------------------------------------------

// A clipboard that cannot be read for want of memory, as a huge clipboard under a memory limit
// fails.
std::optional<std::string> clipboardShortOfMemory()
{
    throw std::bad_alloc();
}

TEST(FailedCommand, PutsTheModelBackAndSaysSoOnce)
{
    rivlo::testing::TempDir program;
    RecordingPort port{program.path()};
    WindowModel model;
    typeTeam(model, port, 3);
    recordChange(model, [&] { typePlayer(model, port, samplePlayer(4)); });
    port.take();
    const WindowModel before = model;

    // Half way through: the roster already changed when the failure comes.
    EXPECT_FALSE(runGuarded(model, port, [&] {
        model.listDat.clear();
        model.txtSquadra = "altro";
        pasteClipboard(model, port, clipboardShortOfMemory());
    }));
    EXPECT_EQ(port.take(), Calls{warning(kMsgOutOfMemory)});
    EXPECT_TRUE(model == before);
    EXPECT_EQ(model.history.undoSteps(), 1U) << "the undo history is kept";
    EXPECT_TRUE(undoRoster(model));
    EXPECT_EQ(model.listDat, teamLines(3));

    // Anything else unforeseen is named, cut as any quoted text.
    EXPECT_FALSE(runGuarded(model, port, [] { throw std::runtime_error(std::string(1000, 'e')); }));
    EXPECT_EQ(port.take(), Calls{warning("Comando non eseguito per un errore imprevisto: \"" + std::string(40, 'e') +
                                         "…\". Nella finestra non è cambiato nulla.")});
    EXPECT_TRUE(runGuarded(model, port, [] {}));
    EXPECT_EQ(port.take(), Calls{});
}

// A message that cannot be shown either is given up: the window goes on.
TEST(FailedCommand, AMessageThatCannotBeShownIsGivenUp)
{
    class NoMessagesPort final : public RecordingPort
    {
    public:
        void showMessage(std::string_view /*text*/, MessageIcon /*icon*/) override { throw std::bad_alloc(); }
    };
    NoMessagesPort port;
    WindowModel model;
    model.txtSquadra = "Tigri";
    EXPECT_FALSE(runGuarded(model, port, [&] {
        model.txtSquadra.clear();
        throw std::bad_alloc();
    }));
    EXPECT_EQ(model.txtSquadra, "Tigri");
}

} // namespace
} // namespace rivlo::editing
