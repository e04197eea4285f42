/*
 * Drives the roster through the window's handlers for Next, New and Save on a plain WindowModel,
 * then checks the lines in listDat, the recorded port calls and, for Save, the bytes on disk. Next
 * turns the typed fields into a line of listDat, with five header lines ahead of player 1; Save
 * writes listDat to a file named after txtSquadra. Some tests type a team with typeTeam(), others
 * put teamLines() straight into listDat to start from a given state. The recorder keeps its lines
 * until take(), so a test drops those of its preparation before the step it checks.
 */
#include "rivlo/core/path_text.h"
#include "team_fixture.h"
#include "test_support.h"

#include <functional>
#include <gtest/gtest.h>

namespace rivlo::editing {
namespace {

using namespace testing;
using Calls = std::vector<std::string>;

// Empty, Entering, 22 players added and Complete, as the roster's states.
constexpr RosterState kEmpty{0, 1, false, false, false, false, false, false};
// The first two values are the number of lines in listDat and the position shown: five header
// lines and one player make 6, and the window already stands at player 2.
constexpr RosterState kAfterFirst{6, 2, false, false, false, false, false, false};
// 5 + 22 = 27 lines, at position 23. The one flag set goes with Next staying enabled, which lets
// the last player be added without a name.
constexpr RosterState kAfter22{27, 23, true, false, false, false, false, false};
// One more line makes 28, but the position stays at 23, since no player follows.
constexpr RosterState kComplete{28, 23, false, true, true, true, true, true};

class Roster : public ::testing::Test
{
protected:
    // Declared before port, whose initializer reads folder.path(): members are built in the order
    // of their declaration.
    rivlo::testing::TempDir folder;
    WindowModel model;
    RecordingPort port{folder.path()};
};

// --- Next ---------------------------------------------------------------------------------

TEST_F(Roster, FirstNextAddsTheHeaderLinesAndThePlayerThenWaitsForTheNextName)
{
    EXPECT_EQ(stateOf(model), kEmpty);
    typeHeader(model);
    model.player = samplePlayer(1);
    // Filled in so that the comparison with an empty PreviewPictures below shows that Next clears
    // the pictures too.
    model.pictures = {"A1", "B", "CC", "DD1", "ES"};
    txtName_LostFocus(model, port);
    EXPECT_TRUE(model.cmdNextEnabled);
    cmdNext_Click(model, port);

    EXPECT_EQ(model.listDat, (std::vector<std::string>{"[data]", "intro=Squadra di prova", "id=n12", "longname=Tigri",
                                                       "shortname=TIG", playerLine(1, samplePlayer(1))}));
    EXPECT_EQ(stateOf(model), kAfterFirst);
    EXPECT_EQ(model.player, core::PlayerFields{});
    EXPECT_EQ(model.pictures, core::PreviewPictures{});
    EXPECT_EQ(port.take(), Calls{focus(Control::txtName)});
}

TEST_F(Roster, NextWritesTheDefaultsAndNumbersByTheCounter)
{
    typeHeader(model);
    model.player.txtName = "Rossi";
    cmdNext_Click(model, port);
    // Blank fields still give a full line: the same three numbers stand before the name here, for
    // "x" and for the unnamed player 23 further down.
    EXPECT_EQ(model.listDat.back(), "p1=-2140143616,0,0,Rossi");
    model.player.txtName = "x";
    cmdNext_Click(model, port);
    EXPECT_EQ(model.listDat.size(), 7U) << "the header lines come only with player 1";
    EXPECT_EQ(model.listDat.back(), "p2=-2140143616,0,0,x");
}

TEST_F(Roster, AHeaderChangedAfterTheFirstPlayerDoesNotReachTheRoster)
{
    typeTeam(model, port, 1);
    model.txtSquadra = "Leoni";
    typePlayer(model, port, samplePlayer(2));
    // Index 3 is the longname line, written by the first Next. Save takes the file name from
    // txtSquadra instead, so after such a change the two differ.
    EXPECT_EQ(model.listDat[3], "longname=Tigri");
}

TEST_F(Roster, The22ndPlayerLeavesNextEnabledAndAnEmptyNameCompletesTheRoster)
{
    typeTeam(model, port, 22);
    EXPECT_EQ(stateOf(model), kAfter22);
    port.take();

    cmdNext_Click(model, port); // no name typed
    EXPECT_EQ(model.listDat.back(), "p23=-2140143616,0,0,");
    // The order matters: the focus goes back to the name first, then the message appears.
    EXPECT_EQ(port.take(), (Calls{focus(Control::txtName), message(kMsgRosterComplete)}));
    EXPECT_EQ(stateOf(model), kComplete);
    EXPECT_EQ(model.player, core::PlayerFields{});
}

TEST_F(Roster, ATypedTeamGivesTheLinesOfItsPlayersInOrder)
{
    typeTeam(model, port, 23);
    // This equality is what lets other tests assign teamLines(n) to listDat instead of typing n
    // players.
    EXPECT_EQ(model.listDat, teamLines(23));
    EXPECT_EQ(stateOf(model), kComplete);
}

// A field that cannot be written refuses the player: a message naming it, the focus on it, and
// nothing added or advanced, the typed texts kept.
struct Refusal
{
    // Becomes the test's name through the generator below, so it has to be unique and made of
    // letters and digits only, as GoogleTest requires.
    const char* what;
    Control field;
    const char* text;
    const char* inMessage;
};

class NextRefuses : public Roster, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(NextRefuses, AFieldThatCannotBeWritten)
{
    typeHeader(model);
    model.player = samplePlayer(1);
    // Overwrites one field after a valid player and header are in place, so the refusal can come
    // only from that field.
    setText(model, GetParam().field, GetParam().text);
    // Copied after the bad text is set: the final comparison then also proves that this text is
    // still in its field for the user to correct.
    const WindowModel before = model;
    cmdNext_Click(model, port);

    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_NE(calls[0].find(GetParam().inMessage), std::string::npos) << calls[0];
    EXPECT_EQ(calls[0].rfind("message(!): ", 0), 0U) << "the warning icon";
    EXPECT_EQ(calls[1], focus(GetParam().field));
    EXPECT_EQ(model, before);
}

// The last case puts the bad character in a header field: the first Next writes the header too, so
// it has to check it and send the focus there, not to the player.
INSTANTIATE_TEST_SUITE_P(, NextRefuses,
                         ::testing::Values(Refusal{"PastedHeight", Control::txtAlt, "1a8", "Altezza"},
                                           Refusal{"HeightTooLarge", Control::txtAlt, "999", "Altezza"},
                                           Refusal{"AgeOutsideTheBits", Control::txtEta, "50", "Età"},
                                           Refusal{"RatingTyped", Control::cboVel, "20", "Velocità"},
                                           Refusal{"RatingWord", Control::cboTecn, "alto", "Tecnica"},
                                           Refusal{"ShirtNumber", Control::txtNum, "40", "Maglia"},
                                           Refusal{"NameCharacter", Control::txtName, "Łukasz", "Ł"},
                                           Refusal{"HeaderCharacter", Control::txtIntro, "Squadra ☺", "☺"}),
                         [](const auto& c) { return std::string(c.param.what); });

TEST_F(Roster, ARefusedPlayerWithAdvancePendingKeepsTheFlag)
{
    // The state that opening a team of 22 leaves: 27 lines, position 22, and the move to 23 still
    // to be made. A refusal must not use up the flag, or a corrected second try would start from
    // the wrong place.
    model.listDat = teamLines(22);
    model.lblPos = 22;
    model.AdvancePending = true;
    model.player.txtAlt = "abc";
    cmdNext_Click(model, port);
    EXPECT_TRUE(model.AdvancePending);
    EXPECT_EQ(model.lblPos, 22);
    EXPECT_EQ(model.listDat.size(), 27U);
}

TEST_F(Roster, SelectingALineWhileEnteringLeavesTheNextPlayerItsOwnNumber)
{
    typeTeam(model, port, 3);
    // Indexes start at 0 and the header takes 0 to 4, so player 1 is at 5 and player 2 at 6.
    selectLine(model, port, 6); // player 2
    // Selecting moves the shown position back to 2, so lblPos alone cannot number the next player:
    // the line added below must still be p4, after which the position jumps to 5.
    EXPECT_EQ(model.lblPos, 2);
    typePlayer(model, port, samplePlayer(4));
    EXPECT_EQ(model.listDat, teamLines(4)) << "player 4 after player 3, not a second player 2";
    EXPECT_EQ(model.lblPos, 5);
    typePlayer(model, port, samplePlayer(5));
    EXPECT_EQ(model.listDat, teamLines(5));
}

// --- New ----------------------------------------------------------------------------------

TEST_F(Roster, NewAfterACompleteRosterEmptiesItButKeepsTheListEnabledAndTheTeamValues)
{
    typeTeam(model, port, 23);
    cmdValori_Click(model, port);
    // Taken after cmdValori_Click(), so the comparisons at the end cover the values that handler
    // left, which New has to keep.
    const WindowModel complete = model;
    // Gives two of the fields checked below some text, so that finding them empty means New
    // cleared them.
    model.Text1 = "1";
    model.txtOffset = "x";
    port.take();

    cmdNew_Click(model, port);
    EXPECT_EQ(port.take(), Calls{focus(Control::txtName)});
    // Equal to kEmpty but for the last flag, the list staying enabled.
    EXPECT_EQ(stateOf(model), (RosterState{0, 1, false, false, false, false, false, true}));
    EXPECT_EQ(model.selected, -1);
    EXPECT_EQ(model.player, core::PlayerFields{});
    EXPECT_EQ(model.pictures, core::PreviewPictures{});
    for (const auto control : {Control::txtSquadra, Control::txtAbbr, Control::txtID, Control::txtIntro, Control::Text1,
                               Control::Text2, Control::Text3, Control::txtOffset}) {
        EXPECT_EQ(textOf(model, control), "") << controlName(control);
    }
    EXPECT_EQ(model.pbAtt, complete.pbAtt);
    EXPECT_EQ(model.lblPcAtt, complete.lblPcAtt);
    EXPECT_EQ(model.percentLabelsVisible, complete.percentLabelsVisible);
}

TEST_F(Roster, NewAfterOpeningATeamOf22ClearsAdvancePending)
{
    model.AdvancePending = true;
    model.lblPos = 22;
    cmdNew_Click(model, port);
    EXPECT_FALSE(model.AdvancePending);
    typeTeam(model, port, 1);
    EXPECT_EQ(model.listDat.size(), 6U);
    // Numbering restarts at 1, with no trace of the 22 set above.
    EXPECT_EQ(model.listDat[5].substr(0, 3), "p1=");
}

// --- Save ---------------------------------------------------------------------------------

TEST_F(Roster, SaveWithoutATeamNameAsksForItAndWritesNothing)
{
    typeTeam(model, port, 23);
    // Only the field is emptied; listDat still holds its longname line, which Save does not fall
    // back on.
    model.txtSquadra.clear();
    port.take();
    cmdSave_Click(model, port);
    EXPECT_EQ(port.take(), (Calls{infoMessage(kMsgTeamNameMissing), focus(Control::txtSquadra)}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(Roster, SaveWritesTheRosterAsTheTeamFileAndChangesNothingInTheWindow)
{
    typeTeam(model, port, 23);
    port.take();
    const WindowModel before = model;
    cmdSave_Click(model, port);
    EXPECT_EQ(port.take(), Calls{fileCreated(folder / "Tigri.DAT")});
    EXPECT_EQ(model, before);

    // Built line by line here rather than with encodeTeamFile(), so the CRLF after each line, the
    // last included, is checked independently.
    std::string expected;
    for (const auto& line : teamLines(23)) {
        expected += *core::toWindows1252(line) + "\r\n";
    }
    EXPECT_EQ(rivlo::testing::readBytes(folder / "Tigri.DAT"), expected);
    // Guards the sample data: with ASCII names alone, UTF-8 and Windows-1252 would give the same
    // bytes and the comparison above could not tell them apart.
    EXPECT_NE(expected.find("Berg\xE8"), std::string::npos) << "è is the single byte 232";
}

TEST_F(Roster, SavingTwiceLeavesTheSecondContentAndTheFirstAsItsBackup)
{
    model.listDat = {"[data]", "intro=", "id=n", "longname=Tigri", "shortname="};
    model.txtSquadra = "Tigri";
    cmdSave_Click(model, port);
    model.listDat.push_back("p1=-2140143616,0,0,");
    cmdSave_Click(model, port);
    EXPECT_EQ(port.take(), (Calls{fileCreated(folder / "Tigri.DAT"), fileCreated(folder / "Tigri.DAT")}));
    EXPECT_EQ(rivlo::testing::readBytes(folder / "Tigri.DAT"),
              "[data]\r\nintro=\r\nid=n\r\nlongname=Tigri\r\nshortname=\r\np1=-2140143616,0,0,\r\n");
    EXPECT_EQ(rivlo::testing::readBytes(folder / "Tigri.DAT.bak"),
              "[data]\r\nintro=\r\nid=n\r\nlongname=Tigri\r\nshortname=\r\n");
    // The file and its backup, so no temporary stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

// A save that cannot replace the earlier file keeps it as it was and says why: a team file the user
// made read-only (on Linux, for root too, as on Windows), or a folder where the backup should go.
TEST_F(Roster, SaveRefusedKeepsTheEarlierFile)
{
    namespace fs = std::filesystem;
    const fs::path file = folder / "Tigri.DAT";
    const fs::path backup = folder / "Tigri.DAT.bak";
    struct Case
    {
        const char* what;
        // Puts the obstacle in place. It runs only after a first save has succeeded, so there is
        // an earlier file to keep.
        std::function<void()> block;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"a read-only team file", [&] { fs::permissions(file, fs::perms::owner_read); }, "il file è di sola lettura"},
        {"a folder in the backup's place", [&] { fs::create_directory(backup); },
         "la copia di sicurezza \"" + core::shownPath(backup) + "\" non si può scrivere: è una cartella, non un file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.txtSquadra = "Tigri";
        model.listDat = teamLines(22);
        cmdSave_Click(model, port);
        const std::string earlier = rivlo::testing::readBytes(file);
        // In the second round the first save replaces the file left by the round before and makes
        // a backup, which would be in the way of the folder to create.
        fs::remove(backup);
        port.take();
        c.block();

        model.listDat = teamLines(23);
        cmdSave_Click(model, port);
        EXPECT_EQ(port.take(), Calls{warning("Impossibile salvare il file \"" + core::shownPath(file) +
                                             "\": " + c.reason + ". Il file precedente è rimasto com'era.")});
        EXPECT_EQ(rivlo::testing::readBytes(file), earlier);
        // True when there is no backup at all or when it is still the folder made by the case: a
        // refused save must not leave a backup file.
        EXPECT_EQ(fs::is_directory(backup), fs::exists(backup));
        // Undoes the read-only case, or the next round's first save would be refused as well.
        fs::permissions(file, fs::perms::owner_all);
        fs::remove_all(backup);
    }
}

class SaveRefusesTeamName : public Roster, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SaveRefusesTeamName, ThatCannotBeAFileNameInTheProgramFolder)
{
    model.listDat = teamLines(23);
    model.txtSquadra = GetParam();
    cmdSave_Click(model, port);
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_NE(calls[0].find(GetParam()), std::string::npos) << calls[0];
    EXPECT_EQ(calls[0].rfind("message(!): ", 0), 0U);
    EXPECT_EQ(calls[1], focus(Control::txtSquadra));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    // "../x" would end up beside the temporary folder, where the emptiness check above cannot see
    // it.
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "x.DAT"));
}

// No name generator here, as these strings are not valid test names; GoogleTest numbers the cases
// instead. The list has no platform condition, so Windows device names and separators are refused
// on Linux too.
INSTANTIATE_TEST_SUITE_P(, SaveRefusesTeamName,
                         ::testing::Values("../x", "a/b", "a\\b", "C:x", "..", "CON", "lpt1", "a*b", "CONIN$", "lpt0"));

// A C1 control character (U+0080–U+009F) is a control character as a C0 one is: no file name, with
// the message rivlo-dat import --name gives, the character named by its code.
TEST_F(Roster, SaveRefusesATeamNameWithAC1ControlCharacter)
{
    model.listDat = teamLines(23);
    // C2 81 is U+0081 in UTF-8. The escape stops at "g" because that is not a hex digit; a letter
    // from a to f there would be read as part of it.
    model.txtSquadra = "Ti\xC2\x81gri";
    cmdSave_Click(model, port);
    EXPECT_EQ(port.take(), (Calls{warning("Il nome della squadra \"TiU+0081gri\" non si può usare come nome di file: "
                                          "contiene U+0081, che un nome di file non può contenere"),
                                  focus(Control::txtSquadra)}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// ".DAT" always follows the name: a name ending in a dot or a space is a sound file name.
class SaveAcceptsTeamName : public Roster, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SaveAcceptsTeamName, EndingInADotOrASpace)
{
    model.listDat = teamLines(23);
    model.txtSquadra = GetParam();
    cmdSave_Click(model, port);
    // "Inter F.C." gives "Inter F.C..DAT" and "Lazio " gives "Lazio .DAT": nothing is trimmed.
    const std::string fileName = std::string(GetParam()) + ".DAT";
    EXPECT_EQ(port.take(), Calls{fileCreated(folder / fileName)});
    EXPECT_EQ(rivlo::testing::readBytes(folder / fileName), core::encodeTeamFile(teamLines(23)).value());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(, SaveAcceptsTeamName, ::testing::Values("Inter F.C.", "Lazio "));

TEST_F(Roster, SaveRefusesACharacterTheFileCannotHoldAndKeepsTheEarlierFile)
{
    model.txtSquadra = "Tigri";
    model.listDat = teamLines(23);
    cmdSave_Click(model, port);
    const std::string earlier = rivlo::testing::readBytes(folder / "Tigri.DAT");
    port.take();

    // Set directly in listDat, since Next refuses this character; Save must therefore check the
    // lines itself.
    model.listDat[1] = "intro=Squadra ☺";
    cmdSave_Click(model, port);
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_NE(calls[0].find("☺"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[0].find(kMsgFileCreated), std::string::npos);
    EXPECT_EQ(rivlo::testing::readBytes(folder / "Tigri.DAT"), earlier);
    // The first save had no earlier file to back up, so the team file is the only entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary left";
}

// A team that nearly fills the largest file Open reads, and then one more player: Save refuses
// what could not be opened again, naming the limit, and writes nothing.
TEST_F(Roster, SaveRefusesAFileTooLargeToOpenAgain)
{
    std::vector<std::string> lines = teamLines(22);
    const std::size_t size = core::encodeTeamFile(lines).value().size();
    // Pads the intro line, one byte for each x, until the file is 10 bytes under the limit: still
    // readable, but with no room for another player.
    lines[1] += std::string(core::kMaxTeamFileBytes - size - 10, 'x');
    // Written through the core, not with Save, so the folder holds one file and the count at the
    // end can rule out a backup.
    ASSERT_TRUE(core::writeTeamFile(folder / "Tigri.DAT", lines).ok());
    const std::string earlier = rivlo::testing::readBytes(folder / "Tigri.DAT");
    openTeamFile(model, port, folder / "Tigri.DAT");
    ASSERT_EQ(model.listDat, lines);
    port.take();

    model.listDat.push_back(playerLine(23, samplePlayer(23)));
    // The 10 bytes short of the limit, plus the new line and its CRLF. size() counts UTF-8 bytes,
    // so the sum matches the file only while player 23's line is plain ASCII.
    const std::size_t wouldBe = core::kMaxTeamFileBytes - 10 + model.listDat.back().size() + 2;
    cmdSave_Click(model, port);
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_TRUE(calls[0].ends_with(": Il file sarebbe di " + std::to_string(wouldBe) +
                                   " byte, più dei 1024 KB che un file di squadra può avere per essere riaperto. Il "
                                   "file non è stato scritto."))
        << calls[0];
    EXPECT_EQ(rivlo::testing::readBytes(folder / "Tigri.DAT"), earlier);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no backup, no temporary";
}

TEST(Save, AFailedWriteSaysWhatFailedAndNeverReportsSuccess)
{
    rivlo::testing::TempDir folder;
    std::filesystem::create_directory(folder / "Tigri.DAT"); // a folder where the file should go
    RecordingPort port{folder.path()};
    WindowModel model;
    model.txtSquadra = "Tigri";
    model.listDat = teamLines(23);
    cmdSave_Click(model, port);
    const Calls calls = port.take();
    // One call only: a failed write moves no focus, unlike a refused team name, which records two.
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_NE(calls[0].find("Tigri.DAT"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[0].find(kMsgFileCreated), std::string::npos);
}

} // namespace
} // namespace rivlo::editing
