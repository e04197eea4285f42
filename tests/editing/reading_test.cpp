/*
 * Exercises the way from the lines of a team file to the texts, pictures, bars and labels of the
 * window, and back. A test puts lines into the model or opens a file through the dialog, runs a
 * command, and then compares the model and the calls the port recorded. Taking the calls also
 * forgets them, so a test that cares only about a later step takes them just before it. Places
 * count from 0 and start with five header lines, so player k stands at index k + 4, while messages
 * count lines from 1. The parts follow the user's work: selecting, correcting, computing the team
 * values, opening, and a round trip that must give back the same bytes.
 */
#include "rivlo/core/path_text.h"
#include "team_fixture.h"
#include "test_support.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace rivlo::editing {
namespace {

using namespace testing;
using Calls = std::vector<std::string>;

// A player's texts once it is written: the empty fields hold the defaults the encoder read.
core::PlayerFields encodedTexts(core::PlayerFields player)
{
    // Only the list of defaulted fields is used here; the line encoded along with it is dropped,
    // so the number "1" has no effect on the result. The player is a copy, and the caller's texts
    // stay as they were.
    core::applyDefaults(player, core::EncodePlayer("1", player).defaulted);
    return player;
}

// Kept without its "pN=" part so that tests can put it behind different prefixes. The name has 12
// characters, two more than the name box holds.
constexpr const char* kP10Numbers = "-1509677419,-1477767790,-1402655683,ABCDEFGHIJKL";

// The texts expected from kP10Numbers. The shirt is part of the encoded numbers and does not
// follow the line's place: the same data at place 9 still gives shirt 10.
core::PlayerFields p10Fields(const char* shirt)
{
    core::PlayerFields f;
    f.txtName = "ABCDEFGHIJ";
    f.cboOutSide = "Si";
    f.txtNum = shirt;
    f.txtAlt = "180";
    f.cboColBar = "C";
    f.cboStlBar = "B";
    f.cboColCap = "D";
    f.cboCapelli = "C1";
    f.cboRuolo = "Trequartista";
    f.cboAttacco = "17";
    f.cboAcc = "13";
    f.cboVel = "19";
    f.cboDribbl = "18";
    f.cboRes = "17";
    f.cboEquil = "16";
    f.cboReaz = "15";
    f.txtEta = "27";
    f.cboFisico = "E 75÷80 Kg";
    f.cboPelle = "C - Marrone";
    f.cboPiede = "Ambidestro";
    f.cboScarpa = "F";
    f.cboPosit = "16";
    f.cboCurv = "15";
    f.cboElev = "13";
    f.cboTesta = "14";
    f.cboTecn = "14";
    f.cboPass = "18";
    f.cboPrec = "12";
    f.cboPot = "19";
    f.cboDifesa = "17";
    return f;
}

// Keeps two folders apart: saving writes into the program's folder, while the files to open lie in
// the other, so a saved file never overwrites the one it is compared with.
class Reading : public ::testing::Test
{
protected:
    // Writes the lines as a team file beside the program and lets the dialog choose it.
    void openLines(const std::vector<std::string>& lines, const char* name = "Squadra.DAT")
    {
        // Each line ends in CR LF, the last one too, so an empty string at the end of the list
        // becomes a line of its own in the file. Lines are given in UTF-8 and must be expressible
        // in Windows-1252, because the converted text is used unchecked.
        std::string bytes;
        for (const auto& line : lines) {
            bytes += *core::toWindows1252(line) + "\r\n";
        }
        openBytes(bytes, name);
    }
    // Takes raw bytes so that a test can give content no list of lines would produce, such as zero
    // bytes or a byte order mark.
    void openBytes(std::string_view bytes, const char* name = "Squadra.DAT")
    {
        rivlo::testing::writeBytes(files / name, bytes);
        port.fileToOpen = files / name;
        openThroughDialog(model, port);
    }
    // The dialog is expected to start in the program's folder, even though the chosen file lies in
    // another one.
    std::string openCall() const { return "open: " + core::utf8FromPath(program.path()) + " *.DAT"; }

    rivlo::testing::TempDir program;
    rivlo::testing::TempDir files;
    WindowModel model;
    // Built from the path of the program folder, so it has to be declared after it: members are
    // initialised in the order of their declaration.
    RecordingPort port{program.path()};
};

// --- Showing a selected line --------------------------------------------------------------

TEST_F(Reading, APlayerLineFillsEveryFieldTheCounterTheHoldersAndThePictures)
{
    struct Case
    {
        // Place in the roster, four more than the player's number: 14 is player 10 and 13 is
        // player 9.
        std::size_t index;
        std::string prefix;
        int counter;
    };
    // One prefix of four characters and one of three, with the same numbers behind them:
    // everything decoded must be equal, and only the counter, which follows the place, differs.
    for (const auto& c : {Case{14, "p10=", 10}, Case{13, "p9=", 9}}) {
        // Starts from an empty window, otherwise the second case could pass on values left by the
        // first.
        model = {};
        model.listDat = teamLines(10);
        model.listDat[c.index] = c.prefix + kP10Numbers;
        selectLine(model, port, c.index);
        EXPECT_EQ(model.lblPos, c.counter);
        EXPECT_EQ(model.Text1, "-1509677419");
        EXPECT_EQ(model.Text2, "-1477767790");
        EXPECT_EQ(model.Text3, "-1402655683");
        EXPECT_EQ(model.txtOffset, model.listDat[c.index]);
        EXPECT_EQ(model.player, p10Fields("10"));
        EXPECT_EQ(model.pictures,
                  (core::PreviewPictures{
                      .imgColBar = "CC1", .imgStBar = "BB", .imgColCap = "D", .imgStile = "C1", .imgScarpa = "FS"}));
    }
    // Selecting a readable line is silent: no message and no change of focus.
    EXPECT_TRUE(port.calls.empty());
}

TEST_F(Reading, AHeaderLineChangesOnlyTxtOffset)
{
    // Player 2 is shown first, so that the comparison of whole models proves the header line
    // leaves that player's fields, counter and pictures standing.
    model.listDat = teamLines(3);
    selectLine(model, port, 6);
    WindowModel expected = model;
    selectLine(model, port, 3);
    // The selection itself moves as well; it is the one other difference allowed.
    expected.selected = 3;
    expected.txtOffset = "longname=Tigri";
    EXPECT_EQ(model, expected);
}

TEST_F(Reading, EveryWrittenPlayerShowsItsOwnValuesAgain)
{
    model.listDat = teamLines(23);
    // Expected texts go through encodedTexts because a field left empty in the sample comes back
    // from the line as its default, not as an empty text.
    for (std::size_t k = 1; k <= 23; ++k) {
        selectLine(model, port, k + 4);
        EXPECT_EQ(model.player, encodedTexts(samplePlayer(k))) << "player " << k;
    }
}

TEST_F(Reading, AnUnreadablePlayerLineIsReportedAndShowsNoValues)
{
    model.listDat = teamLines(5);
    model.listDat[8] = "p4=12,abc,3,Rossi";
    selectLine(model, port, 7); // a good player first
    selectLine(model, port, 8);
    EXPECT_EQ(port.take(), Calls{warning("Attenzione: la riga 9 dell'elenco (giocatore 4) non è una riga di giocatore "
                                         "leggibile: il secondo numero \"abc\" non è un numero intero fra "
                                         "-2147483648 e 2147483647.")});
    core::PlayerFields nameOnly;
    nameOnly.txtName = "Rossi";
    EXPECT_EQ(model.player, nameOnly) << "no values of the player shown before, and only the name of this one";
    EXPECT_EQ(model.pictures, core::PreviewPictures{});
    EXPECT_EQ(model.lblPos, 4);
    EXPECT_EQ(model.txtOffset, "p4=12,abc,3,Rossi");
    EXPECT_EQ(model.listDat[8], "p4=12,abc,3,Rossi") << "the line itself stays as it is";
}

// An unreadable player line shows its name part, the text after its third comma, cut to the
// first 10 characters as the name box holds them; the line changes only when Update is pressed,
// and Update keeps that name.
struct UnreadableLine
{
    const char* what;
    // Put at index 8, the place of player 4, whatever the text itself says.
    const char* line;
    const char* shownName;
};

// Found by GoogleTest through the parameter's namespace; a failing case then prints its line
// instead of the raw bytes of the struct.
void PrintTo(const UnreadableLine& c, std::ostream* os)
{
    *os << c.line;
}

class UnreadableLineName : public Reading, public ::testing::WithParamInterface<UnreadableLine>
{
};

TEST_P(UnreadableLineName, IsShownAndKeptByUpdate)
{
    model.listDat = teamLines(23);
    model.listDat[8] = GetParam().line;
    selectLine(model, port, 7); // a readable player first
    selectLine(model, port, 8);
    const Calls calls = port.take();
    // The readable line before it adds no call, so the single one must come from the unreadable
    // line.
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_NE(calls[0].find("riga 9 dell'elenco (giocatore 4)"), std::string::npos) << calls[0];
    core::PlayerFields shown;
    shown.txtName = GetParam().shownName;
    EXPECT_EQ(model.player, shown);
    EXPECT_EQ(model.listDat[8], GetParam().line) << "selecting changes no line";

    // Update encodes what the fields show: the name is kept and each empty field takes its
    // default, which turns the unreadable line into a proper line for player 4.
    cmdUpDate_Click(model, port);
    EXPECT_EQ(model.listDat[8], core::EncodePlayer("4", shown).line);
    // 5 header lines and 23 players: the line was replaced, not added.
    EXPECT_EQ(model.listDat.size(), 28U);
}

// The name starts after the third comma and later commas belong to it, as in "Rossi, A.". The cut
// counts characters and not bytes: "Àèìòùabcde" is 10 characters but 15 bytes in UTF-8. Without an
// equals sign there is no name, even when three commas follow. The first member of each case
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    , UnreadableLineName,
    ::testing::Values(UnreadableLine{"NumberThatIsNoNumber", "p4=12,abc,3,Rossi", "Rossi"},
                      UnreadableLine{"NumberOutOfRange", "p4=1,2,99999999999,Ugo Tenni", "Ugo Tenni"},
                      UnreadableLine{"LongNameCutByCharacters", "p4=x,y,z,Àèìòùabcdefgh", "Àèìòùabcde"},
                      UnreadableLine{"NameWithCommas", "p4=,,,Rossi, A.", "Rossi, A."},
                      UnreadableLine{"EmptyNamePart", "p4=a,b,c,", ""}, UnreadableLine{"NoNamePart", "p4=12,13", ""},
                      UnreadableLine{"NoEqualsSign", "p4 12,13,14,Rossi", ""}, UnreadableLine{"EmptyLine", "", ""}),
    [](const auto& c) { return std::string(c.param.what); });

TEST_F(Reading, ALineNumberedOutOfPlaceIsCutAtItsEqualsSign)
{
    model.listDat = teamLines(10);
    // The prefix is one character longer than that of player 10, so dropping a length worked out
    // from the place would leave "=" before the first number. The counter still comes from the
    // place: 14 - 4 = 10.
    model.listDat[14] = std::string("p100=") + kP10Numbers;
    selectLine(model, port, 14);
    EXPECT_TRUE(port.calls.empty());
    EXPECT_EQ(model.player, p10Fields("10"));
    EXPECT_EQ(model.lblPos, 10);
}

// --- Update -------------------------------------------------------------------------------

class Correcting : public Reading
{
protected:
    // The roster is typed through the window's own handlers, then the calls of that typing are
    // forgotten, so each test sees only what its own commands cause.
    void SetUp() override
    {
        typeTeam(model, port, 23);
        port.take();
    }
};

TEST_F(Correcting, UpdateRebuildsTheSelectedPlayerInPlace)
{
    const auto before = model.listDat;
    selectLine(model, port, 10);
    model.player.txtName = "Nuovo";
    // Left empty on purpose: Update must write the default 12 and also show it in the field.
    model.player.cboVel.clear();
    cmdUpDate_Click(model, port);

    auto corrected = samplePlayer(6);
    corrected.txtName = "Nuovo";
    corrected.cboVel = "12";
    auto expected = before;
    expected[10] = playerLine(6, corrected);
    EXPECT_EQ(model.listDat, expected);
    EXPECT_EQ(model.listDat[10].substr(0, 3), "p6=");
    // Update ends the selection, which decides what pressing it again does: with no player
    // selected it works on the header.
    EXPECT_EQ(model.selected, -1);
    EXPECT_EQ(model.txtOffset, expected[10]);
    EXPECT_EQ(model.player.cboVel, "12") << "the default stays visible";
    EXPECT_TRUE(model.cmdSaveEnabled);
    EXPECT_TRUE(port.calls.empty());
}

TEST_F(Correcting, UpdateTwiceRewritesTheHeaderLinesTheSecondTime)
{
    selectLine(model, port, 10);
    // Rewrites player 6 with unchanged values and leaves nothing selected; that state is what
    // sends the next Update to the header lines.
    cmdUpDate_Click(model, port);
    const auto players = std::vector<std::string>(model.listDat.begin() + 5, model.listDat.end());
    model.txtSquadra = "Leoni";
    // An empty ID still writes the whole key, "id=n", so the line keeps the length that opening a
    // file asks for.
    model.txtID = "";
    cmdUpDate_Click(model, port);
    EXPECT_EQ(
        std::vector<std::string>(model.listDat.begin(), model.listDat.begin() + 5),
        (std::vector<std::string>{"[data]", "intro=Squadra di prova", "id=n", "longname=Leoni", "shortname=TIG"}));
    EXPECT_EQ(std::vector<std::string>(model.listDat.begin() + 5, model.listDat.end()), players);
}

TEST_F(Correcting, UpdateWithLine0SelectedRewritesLines1To4)
{
    model.listDat[0] = "[other]";
    selectLine(model, port, 0);
    model.txtIntro = "nuova";
    cmdUpDate_Click(model, port);
    EXPECT_EQ(model.listDat[0], "[other]");
    EXPECT_EQ(model.listDat[1], "intro=nuova");
    EXPECT_EQ(model.listDat.size(), 28U);
    EXPECT_TRUE(model.cmdSaveEnabled);
}

TEST_F(Correcting, UpdateRefusesAFieldThatCannotBeWrittenAndChangesNothing)
{
    selectLine(model, port, 10);
    model.player.txtAlt = "2x0";
    // Taken after the wrong height is typed, so the final comparison also demands that the wrong
    // text and the selection survive, ready to be corrected.
    const WindowModel before = model;
    cmdUpDate_Click(model, port);
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 2U);
    // The message comes first and names the field by its label; only then does the focus go to it.
    EXPECT_NE(calls[0].find("Altezza"), std::string::npos);
    EXPECT_EQ(calls[1], focus(Control::txtAlt));
    EXPECT_EQ(model, before);
}

TEST_F(Reading, ALongNameKeepsItsFirst10CharactersAfterUpdate)
{
    auto lines = teamLines(23);
    // Keeps the encoded numbers up to the last comma and puts a name of 15 letters behind them, as
    // a file made elsewhere may hold.
    lines[7] = playerLine(3, samplePlayer(3)).substr(0, lines[7].rfind(',') + 1) + "Abcdefghijklmno";
    openLines(lines);
    selectLine(model, port, 7);
    EXPECT_EQ(model.player.txtName, "Abcdefghij");
    cmdUpDate_Click(model, port);
    // Opening and selecting leave the long line alone; Update writes the shown name, so exactly 15
    // - 10 = 5 characters go from its end.
    EXPECT_EQ(model.listDat[7], lines[7].substr(0, lines[7].size() - 5));
}

// --- Team values --------------------------------------------------------------------------

// Speed 12, Offense 16, Defence 19, Power 15 for every player; Tecnica 13.
core::PlayerFields valuesPlayer(std::size_t k)
{
    auto p = samplePlayer(k);
    p.cboVel = "12";
    p.cboAttacco = "16";
    p.cboDifesa = "19";
    p.cboPot = "15";
    p.cboTecn = "13";
    return p;
}

void expectValues(const WindowModel& m)
{
    // Each sum of 23 ratings is divided by 22: 23 × 12 / 22 = 12.545454. The labels put 12 at 0 %
    // and 19 at 100 %, so this gives 0.545454 / 7 = 7.8, shown as 8 %. With one player more than
    // the divisor a label can pass 100: 23 × 19 / 22 = 19.863636 gives 112 %.
    EXPECT_NEAR(m.pbSpeed, 12.5454545f, 1e-5f);
    EXPECT_NEAR(m.pbAtt, 16.7272727f, 1e-5f);
    EXPECT_NEAR(m.pbDif, 19.8636363f, 1e-5f);
    EXPECT_NEAR(m.pbPot, 15.6818181f, 1e-5f);
    EXPECT_NEAR(m.pbTec, 13.5909090f, 1e-5f);
    EXPECT_EQ(m.lblPcSp, "8 %");
    EXPECT_EQ(m.lblPcAtt, "68 %");
    EXPECT_EQ(m.lblPcDif, "112 %");
    EXPECT_EQ(m.lblPcPot, "53 %");
    EXPECT_EQ(m.lblPcTec, "23 %");
    EXPECT_TRUE(m.percentLabelsVisible);
}

TEST_F(Reading, TeamValuesSumEachGroupOverThe23PlayersAndDivideBy22)
{
    model.listDat = teamLines(23, valuesPlayer);
    cmdValori_Click(model, port);
    expectValues(model);
    // The computation selects the lines one after the other and does not restore the earlier
    // selection, so player 23 is the one left on show.
    EXPECT_EQ(model.selected, 27);
    EXPECT_EQ(model.lblPos, 23);
    EXPECT_EQ(model.player, encodedTexts(valuesPlayer(23)));

    const WindowModel once = model;
    cmdValori_Click(model, port);
    EXPECT_EQ(model, once) << "the sums start from 0 each time";
    EXPECT_TRUE(port.calls.empty());
}

// Ratings that differ from player to player, summed by hand over 23 players:
//   Velocità: players 1-10 at 19, 11-23 at 12: 190 + 156 = 346 / 22 = 15.727272… -> 53.25 -> 53 %
//   Attacco: odd players (12 of them) at 12, even ones (11) at 19: 144 + 209 = 353 = 16.045454… -> 58 %
//   Difesa: all at 13 but player 23 at 19: 286 + 19 = 305 / 22 = 13.863636… -> 26.62 -> 27 %
//   Potenza Tiro all at 19: 437 / 22 = 19.863636… -> 112 %; Tecnica all at 12: 276 / 22 = 12.545454… -> 8 %
// A roster of 22 divides by the same 22: all at 19 give 19 and 100 %, all at 12 give 12 and 0 %.
TEST_F(Reading, TeamValuesOfHandWorkedRosters)
{
    const auto mixed = [](std::size_t k) {
        auto p = samplePlayer(k);
        p.cboVel = k <= 10 ? "19" : "12";
        p.cboAttacco = k % 2 == 0 ? "19" : "12";
        p.cboDifesa = k == 23 ? "19" : "13";
        p.cboPot = "19";
        p.cboTecn = "12";
        return p;
    };
    model.listDat = teamLines(23, mixed);
    cmdValori_Click(model, port);
    EXPECT_NEAR(model.pbSpeed, 15.727272f, 1e-5f);
    EXPECT_NEAR(model.pbAtt, 16.045454f, 1e-5f);
    EXPECT_NEAR(model.pbDif, 13.863636f, 1e-5f);
    EXPECT_NEAR(model.pbPot, 19.863636f, 1e-5f);
    EXPECT_NEAR(model.pbTec, 12.545454f, 1e-5f);
    EXPECT_EQ((std::vector<std::string>{model.lblPcSp, model.lblPcAtt, model.lblPcDif, model.lblPcPot, model.lblPcTec}),
              (std::vector<std::string>{"53 %", "58 %", "27 %", "112 %", "8 %"}));

    // The two ends of the percentage scale. With 22 players the divisor equals the count, so each
    // bar is the rating itself and can be compared without the wider tolerance used above.
    for (const char* rating : {"19", "12"}) {
        const auto same = [rating](std::size_t k) {
            auto p = samplePlayer(k);
            p.cboVel = p.cboAttacco = p.cboDifesa = p.cboPot = p.cboTecn = rating;
            return p;
        };
        SCOPED_TRACE(rating);
        model = {};
        model.listDat = teamLines(22, same);
        cmdValori_Click(model, port);
        const float bar = std::string(rating) == "19" ? 19.0f : 12.0f;
        const std::string label = std::string(rating) == "19" ? "100 %" : "0 %";
        for (const float value : {model.pbSpeed, model.pbAtt, model.pbDif, model.pbPot, model.pbTec}) {
            EXPECT_FLOAT_EQ(value, bar);
        }
        for (const std::string& text :
             {model.lblPcSp, model.lblPcAtt, model.lblPcDif, model.lblPcPot, model.lblPcTec}) {
            EXPECT_EQ(text, label);
        }
    }
}

TEST_F(Reading, TeamValuesOverFiveLinesOrFewerChangeNothing)
{
    // Only the five header lines. The label text set next is a marker: it would be lost if the
    // computation ran or cleared the labels.
    model.listDat = teamLines(0);
    model.lblPcAtt = "40 %";
    cmdValori_Click(model, port);
    EXPECT_EQ(model.lblPcAtt, "40 %");
    EXPECT_EQ(model.selected, -1);
}

TEST_F(Reading, TeamValuesOverAnUnreadableLineNameItAndShowNoValue)
{
    model.listDat = teamLines(23, valuesPlayer);
    // Two numbers where three and a name are needed. One such line withholds all five values,
    // since a sum without that player would look like a valid result.
    model.listDat[10] = "p6=1,2";
    model.lblPcAtt = "40 %";
    cmdValori_Click(model, port);
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 1U) << "one message for the whole computation";
    EXPECT_NE(calls[0].find("riga 11 dell'elenco (giocatore 6)"), std::string::npos) << calls[0];
    // The labels keep their former text, while the bars go back to the empty value.
    EXPECT_EQ(model.lblPcAtt, "40 %");
    EXPECT_EQ(model.pbAtt, kEmptyBarValue);
    EXPECT_EQ(model.selected, 27) << "every line is still visited";
    EXPECT_EQ(model.listDat[10], "p6=1,2");
}

// --- Opening a team file ------------------------------------------------------------------

TEST_F(Reading, CancelAfterATypedRosterDiscardsIt)
{
    typeTeam(model, port, 5);
    model.listDatEnabled = true;
    port.take();
    // No file was given to the port, so the dialog returns without a choice. The roster, the
    // header texts and the player's fields are emptied all the same.
    openThroughDialog(model, port);
    EXPECT_EQ(port.take(), (Calls{openCall(), focus(Control::txtName)}));
    EXPECT_EQ(stateOf(model), (RosterState{0, 1, false, false, false, false, false, true}));
    EXPECT_EQ(model.txtSquadra, "");
    EXPECT_EQ(model.player, core::PlayerFields{});
    EXPECT_FALSE(model.percentLabelsVisible);
}

TEST_F(Reading, ATeamOf22PreparesPlayer23)
{
    openLines(teamLines(22));
    EXPECT_EQ(port.take(), (Calls{openCall(), focus(Control::txtName), message(kMsgTeamOf22)}));
    EXPECT_EQ(stateOf(model), (RosterState{27, 22, true, false, false, false, true, true}));
    // Player 22 stays selected, with its line and pictures on show, but the fields are empty for
    // typing player 23. AdvancePending marks that the counter, still at 22, has yet to move on.
    EXPECT_EQ(model.selected, 26);
    EXPECT_TRUE(model.AdvancePending);
    EXPECT_EQ(model.player, core::PlayerFields{});
    EXPECT_EQ(model.txtOffset, model.listDat[26]);
    EXPECT_EQ(model.pictures, core::DecodePlayer(core::parsePlayerLine(model.listDat[26]).value().numbers).pictures);
    EXPECT_EQ(model.txtSquadra, "Tigri");
    EXPECT_EQ(model.txtIntro, "Squadra di prova");
    EXPECT_EQ(model.txtID, "12");
    EXPECT_EQ(model.txtAbbr, "TIG");
    EXPECT_FALSE(model.percentLabelsVisible);

    // Typing the missing player completes the roster: it lands at index 27 as number 23, the
    // completion message follows, and the pending advance is used up.
    typePlayer(model, port, samplePlayer(23));
    EXPECT_EQ(model.listDat, teamLines(23));
    EXPECT_EQ(port.take(), (Calls{focus(Control::txtName), message(kMsgRosterComplete)}));
    EXPECT_EQ(stateOf(model), (RosterState{28, 23, false, true, true, true, true, true}));
    EXPECT_FALSE(model.AdvancePending);
}

TEST_F(Reading, ACompleteTeamShowsItsValuesAndTheFirstPlayer)
{
    openLines(teamLines(23, valuesPlayer));
    EXPECT_EQ(port.take(), (Calls{openCall(), focus(Control::txtName)}));
    EXPECT_EQ(stateOf(model), (RosterState{28, 1, false, true, false, true, true, true}));
    EXPECT_EQ(model.selected, 5);
    EXPECT_EQ(model.player, encodedTexts(valuesPlayer(1)));
    expectValues(model);
    EXPECT_FALSE(model.AdvancePending);
}

TEST_F(Reading, OtherLineCountsAreShownWithoutEditing)
{
    // One player too few for the team of 22 and one too many for a complete team. The header texts
    // are still filled in, but no player is selected and no values are computed.
    for (const std::size_t players : {21U, 24U}) {
        model = {};
        // A value left from an earlier team, so that the bar's return to empty can be seen.
        model.pbAtt = 15;
        openLines(teamLines(players));
        EXPECT_EQ(stateOf(model), (RosterState{players + 5, 1, false, false, false, false, true, false}));
        EXPECT_EQ(model.txtSquadra, "Tigri");
        EXPECT_EQ(model.selected, -1);
        EXPECT_EQ(model.pbAtt, kEmptyBarValue);
        EXPECT_FALSE(model.percentLabelsVisible);
    }
}

TEST_F(Reading, NextAfterSelectingAPlayerOfATeamOf22AddsPlayer23)
{
    openLines(teamLines(22));
    // Moves the counter away from the end of the roster. Counting on from it would give number 6;
    // the number must come from the 27 lines present: index 27 - 4 = 23.
    selectLine(model, port, 9); // player 5
    EXPECT_EQ(model.lblPos, 5);
    port.take();

    typePlayer(model, port, samplePlayer(23));
    EXPECT_EQ(model.listDat, teamLines(23)) << "the added player is number 23, not a second number 6";
    EXPECT_EQ(port.take(), (Calls{focus(Control::txtName), message(kMsgRosterComplete)}));
    EXPECT_EQ(stateOf(model), (RosterState{28, 23, false, true, true, true, true, true}));
    EXPECT_FALSE(model.AdvancePending);
}

TEST_F(Reading, NextAfterOpeningATeamOf21NumbersByPlaceAndCompletesOnlyWith23Players)
{
    openLines(teamLines(21));
    EXPECT_EQ(model.lblPos, 1);
    // The counter stands at 1 here, as it does before a first player, when Next also writes the
    // header lines. The 26 lines already present must decide instead: index 26 - 4 = 22.
    typePlayer(model, port, samplePlayer(22));
    EXPECT_EQ(model.listDat, teamLines(22)) << "player 22 on line 27, no second set of header lines";
    EXPECT_EQ(port.take(), (Calls{openCall(), focus(Control::txtName), focus(Control::txtName)}));
    EXPECT_EQ(stateOf(model), (RosterState{27, 23, true, false, false, false, true, false}));

    typePlayer(model, port, samplePlayer(23));
    EXPECT_EQ(model.listDat, teamLines(23));
    // The message belongs to the 23rd player: the Next before it, with 22 players reached, gave
    // only a change of focus.
    EXPECT_EQ(port.take(), (Calls{focus(Control::txtName), message(kMsgRosterComplete)}));
    EXPECT_EQ(stateOf(model), (RosterState{28, 23, false, true, true, true, true, true}));
}

TEST_F(Reading, ARosterOf23PlayersOrMoreTakesNoFurtherPlayer)
{
    for (const std::size_t players : {23U, 24U}) {
        openLines(teamLines(players));
        port.take();
        const auto before = model.listDat;

        typePlayer(model, port, samplePlayer(1));
        EXPECT_FALSE(model.cmdNextEnabled) << players << " players: leaving the name does not enable Next";
        // Calls the command past its disabled button, so the limit has to hold in the command
        // itself. It refuses silently, with no message and no focus.
        cmdNext_Click(model, port); // as if the button were pressed all the same
        EXPECT_EQ(model.listDat, before) << players << " players: no player 24 or 25 is written";
        EXPECT_EQ(port.take(), Calls{});
    }
}

TEST_F(Reading, HeaderValuesAreCutByCountAndToTheTypingLimits)
{
    auto lines = teamLines(21);
    lines[1] = "intro=";
    // The first four characters, the length of "id=n", are dropped without being compared, so "12"
    // remains. The name is then cut to 15 characters and the abbreviation to 3.
    lines[2] = "XXXX12";
    lines[3] = "longname=Squadra lunghissima";
    lines[4] = "shortname=abcd";
    openLines(lines);
    EXPECT_EQ(model.txtIntro, "");
    EXPECT_EQ(model.txtID, "12");
    EXPECT_EQ(model.txtSquadra, "Squadra lunghis");
    EXPECT_EQ(model.txtAbbr, "abc");
    EXPECT_EQ(model.listDat[3], "longname=Squadra lunghissima") << "the roster keeps the line";
}

TEST_F(Reading, AnEmptyLineIsAnEntryAndCounts)
{
    auto lines = teamLines(21);
    // 21 players and an empty line make 27 entries, so the file is treated as a team of 22 whose
    // last player cannot be read.
    lines.push_back("");
    openLines(lines);
    EXPECT_EQ(model.listDat.size(), 27U);
    EXPECT_EQ(model.listDat[26], "");
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 4U);
    EXPECT_EQ(calls[2], message(kMsgTeamOf22));
    // The unreadable line is reported after the team's own message, and the counter still counts
    // it as player 22.
    EXPECT_NE(calls[3].find("riga 27 dell'elenco (giocatore 22)"), std::string::npos) << calls[3];
    EXPECT_EQ(model.lblPos, 22);
    EXPECT_EQ(model.pictures, core::PreviewPictures{});
}

struct Malformed
{
    const char* what;
    // A std::string and not a plain pointer, so that a case can contain zero bytes.
    std::string bytes;
    const char* inMessage;
};

class OpeningMalformed : public Reading, public ::testing::WithParamInterface<Malformed>
{
};

TEST_P(OpeningMalformed, IsReportedAndNothingIsLoaded)
{
    // A roster is typed first, so the empty state at the end shows that a refused file does not
    // leave the old team in place.
    typeTeam(model, port, 3);
    port.take();
    openBytes(GetParam().bytes, "Rotto.DAT");
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[1], focus(Control::txtName));
    EXPECT_NE(calls[2].find("Rotto.DAT"), std::string::npos) << calls[2];
    EXPECT_NE(calls[2].find(GetParam().inMessage), std::string::npos) << calls[2];
    EXPECT_EQ(stateOf(model), (RosterState{0, 1, false, false, false, false, false, false}));
    EXPECT_EQ(model.txtSquadra, "");
}

INSTANTIATE_TEST_SUITE_P(
    , OpeningMalformed,
    ::testing::Values(Malformed{"Empty", "", "0 righe"},
                      Malformed{"FourLines", "[data]\r\nintro=\r\nid=n\r\nlongname=\r\n", "4 righe"},
                      Malformed{"ShortHeaderLine", "[data]\r\nintro=\r\nid=\r\nlongname=\r\nshortname=\r\n", "riga 3"},
                      Malformed{"Binary", std::string("MZ\x90\0\x03\0\0\0", 8) + "\r\n\r\n\r\n\r\n\r\n", "binari"},
                      // Saved by a text editor as "UTF-8": it would show "ï»¿[data]" as its first line.
                      Malformed{"Utf8ByteOrderMark",
                                "\xEF\xBB\xBF[data]\r\nintro=\r\nid=n1\r\nlongname=Tigri\r\nshortname=TIG\r\n",
                                "non è un file di squadra: il file inizia con un BOM UTF-8 (i byte EF BB BF), mentre "
                                "l'editor del gioco vuole testo Windows-1252 senza BOM"}),
    [](const auto& c) { return std::string(c.param.what); });

// Messages cut a text the user gave after 40 characters, but a file's path is the program's own
// naming of where it looked: it is quoted whole, however deep the folder.
TEST_F(Reading, AFileThatIsNoTeamFileIsNamedByItsWholePath)
{
    // Longer than the 40 characters at which quoted user text is cut, so a shortened path would
    // make the comparison fail.
    const std::filesystem::path folder = files.path() / "una cartella dal nome molto lungo, più di quaranta caratteri";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Corto.DAT";
    rivlo::testing::writeBytes(file, "[data]\r\n");
    port.fileToOpen = file;
    openThroughDialog(model, port);
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[2], warning("Il file \"" + core::shownPath(file) +
                                "\" non è un file di squadra: ha 1 riga, mentre le righe d'intestazione sono 5."));
}

TEST_F(Reading, AFileThatCannotBeReadIsReported)
{
    // The file is never written; the dialog returns a path that leads to nothing.
    port.fileToOpen = files / "Sparito.DAT";
    openThroughDialog(model, port);
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_NE(calls[2].find("Sparito.DAT"), std::string::npos) << calls[2];
    EXPECT_TRUE(model.listDat.empty());
}

TEST_F(Reading, ACompleteTeamWithAnUnreadableLineNamesItAndStillShowsTheFirstPlayer)
{
    auto lines = teamLines(23, valuesPlayer);
    // Three numbers but no third comma, so the name part is missing and the line is unreadable.
    lines[10] = "p6=1,2,3";
    openLines(lines);
    const Calls calls = port.take();
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_NE(calls[2].find("riga 11 dell'elenco (giocatore 6)"), std::string::npos) << calls[2];
    // The failed computation does not stop the opening: the first player is selected and shown,
    // and only the bars and the percentages stay empty.
    EXPECT_EQ(model.selected, 5);
    EXPECT_EQ(model.player, encodedTexts(valuesPlayer(1)));
    EXPECT_EQ(model.pbAtt, kEmptyBarValue);
    EXPECT_FALSE(model.percentLabelsVisible);
}

// --- Round trip ---------------------------------------------------------------------------

TEST_F(Reading, OpeningUpdatingEveryPlayerAndSavingGivesTheSameBytes)
{
    const auto lines = teamLines(23);
    openLines(lines, "Originale.DAT");
    for (std::size_t i = 5; i < 28; ++i) {
        // Needed on every turn, because Update ends the selection; without it the next Update
        // would rewrite the header instead of a player.
        selectLine(model, port, i);
        txtName_LostFocus(model, port); // the user passes through the name box
        cmdUpDate_Click(model, port);
    }
    selectLine(model, port, 2);
    cmdUpDate_Click(model, port);
    port.take();
    cmdSave_Click(model, port);
    EXPECT_EQ(port.take(), Calls{fileCreated(program / "Tigri.DAT")});
    // Equal bytes need every step to lose nothing: decoding and encoding each player, the header
    // texts, the Windows-1252 conversion and the line ends. The saved file is named after the
    // team, not after the file opened.
    EXPECT_EQ(rivlo::testing::readBytes(program / "Tigri.DAT"), rivlo::testing::readBytes(files / "Originale.DAT"));
}

} // namespace
} // namespace rivlo::editing
