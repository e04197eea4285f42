// The sessions, each a user's way through the window with what it must show on the way. The team
// of the worked examples, with the numbers of its lines written down by hand:
//  - every field empty but the name: "-2140143616,0,0";
//  - the worked example (hairstyle J1, role "Centrocampista Laterale", height 178…):
//    "31860084,1792252205,1223215576";
//  - the same with out of role "Si": "-2115623564,1792252205,1223215576".

#include "parity_table.h"

#include "rivlo/editing/commands.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/exchange.h"

#include <array>
#include <string>
#include <utility>

namespace rivlo::parity {

namespace {

using ui::form::Key;
using ui::form::Modifiers;

// ---- Steps --------------------------------------------------------------------------------------

Step press(Key key, Modifiers modifiers = {})
{
    // No control is named: the key goes to whatever has the focus, so a session has to bring the
    // focus there first.
    Step step;
    step.what = Do::Key;
    step.key = key;
    step.modifiers = modifiers;
    return step;
}

Step tab()
{
    return press(Key::Tab);
}

Step shiftTab()
{
    // The three flags are Ctrl, Shift and Alt, in the order that ctrl() and alt() below also rely
    // on.
    return press(Key::Tab, {false, true, false});
}

Step enter()
{
    return press(Key::Enter);
}

Step ctrl(Key key)
{
    return press(key, {true, false, false});
}

Step alt(Key key)
{
    return press(key, {false, false, true});
}

// The common builder. Which fields count depends on what: Click reads control as the button,
// NextFile reads text as the file's name, and ClickLine reads number as the row.
Step with(Do what, std::string control, std::string text = {}, int number = 0)
{
    Step step;
    step.what = what;
    step.control = std::move(control);
    step.text = std::move(text);
    step.number = number;
    return step;
}

Step accessKey(char letter)
{
    return with(Do::AccessKey, {}, std::string(1, letter));
}

Step type(std::string text)
{
    return with(Do::Type, {}, std::move(text));
}

// Replaces what the focused box holds, where type() is used for boxes that are still empty or to
// add to the text: "Mazzè" retyped as "nuovo nome" keeps nothing of the old name.
Step retype(std::string text)
{
    return with(Do::Retype, {}, std::move(text));
}

Step click(std::string button)
{
    return with(Do::Click, std::move(button));
}

Step mouseFocus(std::string box)
{
    return with(Do::MouseFocus, std::move(box));
}

Step choose(std::string combo, std::string item)
{
    return with(Do::ChooseItem, std::move(combo), std::move(item));
}

// Rows count from 0 over the whole list, the five header lines included, so player k is row k + 4
// and row 5 is player 1.
Step clickLine(int row)
{
    return with(Do::ClickLine, {}, {}, row);
}

// A full notch is 120; a negative delta turns the wheel towards the user.
Step wheel(std::string over, int delta)
{
    return with(Do::Wheel, std::move(over), {}, delta);
}

Step drop(std::string file)
{
    return with(Do::Drop, {}, std::move(file));
}

// Sets the answer to the file dialog, so it has to stand before the click that opens the dialog.
Step nextFile(std::string file)
{
    return with(Do::NextFile, {}, std::move(file));
}

Step clipboardHolds(std::string text)
{
    return with(Do::ClipboardHolds, {}, std::move(text));
}

// The content travels in expected, the field fileHolds() uses for the bytes to compare, and the
// runner writes it unchanged.
Step putFile(std::string name, std::string bytes)
{
    Step step = with(Do::PutFile, {}, std::move(name));
    step.expected = std::move(bytes);
    return step;
}

Step expect(std::string control, Property property, std::string value)
{
    Step step = with(Do::Expect, std::move(control));
    step.property = property;
    step.expected = std::move(value);
    return step;
}

Step text(std::string control, std::string value)
{
    return expect(std::move(control), Property::Text, std::move(value));
}

Step focusOn(std::string control)
{
    return with(Do::ExpectFocus, std::move(control));
}

// Names every message since the window started, not just the new ones, so a later call repeats the
// earlier texts. An empty list says that none has been shown.
Step messagesSoFar(std::vector<std::string> messages)
{
    Step step = with(Do::ExpectMessages, {});
    step.messages = std::move(messages);
    return step;
}

Step fileHolds(std::string name, std::string bytes)
{
    Step step = with(Do::ExpectFile, {}, std::move(name));
    step.expected = std::move(bytes);
    return step;
}

Step ended()
{
    return with(Do::ExpectEnded, {});
}

// Takes its own copy of the new steps, so moving the strings out of it leaves the caller's steps
// whole.
void append(std::vector<Step>& steps, std::vector<Step> more)
{
    steps.insert(steps.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// The mark has to match what the runner's messageLine() puts before a message with the information
// icon.
std::string info(std::string_view text)
{
    return "(i) " + std::string(text);
}

std::string warning(std::string_view text)
{
    return "(!) " + std::string(text);
}

// The runner replaces the mark in braces by the full path in the session's folder, which is not
// known before the session runs.
const std::string kFileCreated = info(std::string(editing::kMsgFileCreated) + "\n{file:Tigri.DAT}");
// Has no mark in front, so the expected message is one without an icon.
const std::string kHeightWarning(editing::kMsgHeightRange);

// ---- The team -----------------------------------------------------------------------------------

constexpr std::string_view kEmptyNumbers = "-2140143616,0,0";
constexpr std::string_view kWorkedNumbers = "31860084,1792252205,1223215576";
// Only the first number differs from the one above, and by exactly 2^31: 31860084 - 2147483648 =
// -2115623564. Out of role is thus the top bit of that 32-bit number, which makes it negative.
constexpr std::string_view kWorkedSiNumbers = "-2115623564,1792252205,1223215576";

// The name as typed and as the name rule leaves it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kNames{{
    {"ugo tenni", "Ugo Tenni"},
    {"ROSSI", "Rossi"},
    {"mazzè", "Mazzè"},
    {"de la rosa", "De La rosa"},
    {"bianchi", "Bianchi"},
    {"verdi", "Verdi"},
    {"neri", "Neri"},
    {"gialli", "Gialli"},
    {"conti", "Conti"},
    {"galli", "Galli"},
    {"ricci", "Ricci"},
    {"costa", "Costa"},
    {"greco", "Greco"},
    {"bruno", "Bruno"},
    {"rizzo", "Rizzo"},
    {"fabbri", "Fabbri"},
    {"moretti", "Moretti"},
    {"barbieri", "Barbieri"},
    {"lombardi", "Lombardi"},
    {"marini", "Marini"},
    {"leone", "Leone"},
    {"serra", "Serra"},
    {"", ""},
}};

// Player k (1–23): the worked example (out of role "No"), only a name, or the worked example with
// "Si", in turn; player 23 has nothing at all.
enum class Kind { Worked, NameOnly, WorkedSi };

// The turn gives 8 Worked players (1, 4, … 22), 7 WorkedSi (3, 6, … 21) and 8 NameOnly (2, 5, …
// 23). workedTeamValues() is computed from these counts, so another turn needs other values there.
Kind kindOf(std::size_t k)
{
    // The turn alone gives player 23 the same kind, as 22 % 3 is 1; the branch keeps that true
    // should the turn change.
    if (k == 23) {
        return Kind::NameOnly;
    }
    switch ((k - 1) % 3) {
    case 0:
        return Kind::Worked;
    case 1:
        return Kind::NameOnly;
    default:
        return Kind::WorkedSi;
    }
}

std::string_view numbersOf(std::size_t k)
{
    switch (kindOf(k)) {
    case Kind::Worked:
        return kWorkedNumbers;
    case Kind::NameOnly:
        return kEmptyNumbers;
    case Kind::WorkedSi:
        return kWorkedSiNumbers;
    }
    return {};
}

// The number in front comes from k, and so does the kind of the player. For a player who is not at
// the place of his kind, the line has to be written out, as movePlayers() does.
std::string playerLine(std::size_t k, std::string_view name)
{
    return "p" + std::to_string(k) + "=" + std::string(numbersOf(k)) + "," + std::string(name);
}

// The roster's lines (UTF-8, as the list shows them) of the header and players 1 to `players`.
std::vector<std::string> teamLines(std::size_t players)
{
    // Five header lines come first, so player k is at index k + 4, and the full team of 23 has 28
    // lines with 27 as the last index.
    std::vector<std::string> lines{"[data]", "intro=Squadra di prova", "id=n12", "longname=Tigri", "shortname=TIG"};
    for (std::size_t k = 1; k <= players; ++k) {
        // Uses the second name of the pair, the one the name rule leaves, while typePlayer() types
        // the first.
        lines.push_back(playerLine(k, kNames[k - 1].second));
    }
    return lines;
}

// Puts a newline after every line as the runner does when it reads a list, so the two texts can be
// compared directly.
std::string listed(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The file's bytes: Windows-1252 (the names hold only Latin-1 letters), CR LF after every line.
std::string fileBytes(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            // In UTF-8 these two lead bytes cover U+0080 to U+00BF and U+00C0 to U+00FF. Two bytes
            // become one, and ++i steps over the second, which would otherwise be written again by
            // the next round.
            if (c == 0xC2 || c == 0xC3) {
                const auto next = static_cast<unsigned char>(line[++i]);
                // The low two bits of the lead byte become the top two of the result. For the "è"
                // of "Mazzè", C3 A8 gives C0 | 28 = E8.
                bytes += static_cast<char>(((c & 0x03U) << 6U) | (next & 0x3FU));
            } else {
                bytes += static_cast<char>(c);
            }
        }
        bytes += "\r\n";
    }
    return bytes;
}

// The worked example's fields in the focus order from cboStlBar, where Enter leaves txtName; the
// skills are reached from cmdApri by Tab, the rest from cboOutSide.
struct Typed
{
    std::string_view control;
    std::string_view text;
};
// The order is that of the focus, since typePlayer() checks after each Enter that the next box
// listed here has it.
constexpr std::array<Typed, 5> kAppearance{{
    {"cboStlBar", "B"},
    {"cboColBar", "D"},
    {"cboPelle", "B - Giallo"},
    {"cboCapelli", "J1"},
    {"cboColCap", "C"},
}};
// The values for speed, attack, defence, power and technique also go into workedTeamValues(), and
// all of them are coded in kWorkedNumbers. A change here needs both of those changed too.
constexpr std::array<Typed, 16> kSkills{{
    {"cboCurv", "19"},
    {"cboPosit", "12"},
    {"cboReaz", "18"},
    {"cboDribbl", "17"},
    {"cboPot", "15"},
    {"cboElev", "14"},
    {"cboTesta", "13"},
    {"cboTecn", "16"},
    {"cboPrec", "19"},
    {"cboDifesa", "12"},
    {"cboEquil", "18"},
    {"cboRes", "13"},
    {"cboVel", "17"},
    {"cboAcc", "14"},
    {"cboPass", "16"},
    {"cboAttacco", "15"},
}};
// Follows cboOutSide, which is typed on its own because its text is what tells the two worked
// kinds apart. Age and height may already hold their defaults, so these are retyped and not added
// to.
constexpr std::array<Typed, 6> kBody{{
    {"cboPiede", "Sinistro"},
    {"cboScarpa", "B"},
    {"txtEta", "24"},
    {"cboFisico", "D 70÷75 Kg"},
    {"txtAlt", "178"},
    {"cboRuolo", "Centrocampista Laterale"},
}};

// Player k typed with the keyboard alone, from the name box (where Next leaves the focus) back to
// it, then Alt+V.
std::vector<Step> typePlayer(std::size_t k)
{
    std::vector<Step> steps;
    // A player with only a name skips the whole round: the focus is in the name box already.
    if (kindOf(k) != Kind::NameOnly) {
        for (const Typed& field : kAppearance) {
            steps.push_back(enter());
            steps.push_back(focusOn(std::string(field.control)));
            steps.push_back(retype(std::string(field.text)));
        }
        // cmdValori is disabled: Enter in the last box goes round to cmdApri, where Enter would
        // press it; Tab goes on past the disabled cmdSave.
        steps.push_back(enter());
        steps.push_back(focusOn("cmdApri"));
        // Three Tabs lead from cmdApri over two other controls to cboCurv, the first of the
        // skills.
        append(steps, {tab(), tab(), tab()});
        for (std::size_t i = 0; i < kSkills.size(); ++i) {
            // The Tabs above have already reached the first skill, so an Enter before it would go
            // one box too far.
            if (i > 0) {
                steps.push_back(enter());
            }
            steps.push_back(focusOn(std::string(kSkills[i].control)));
            steps.push_back(retype(std::string(kSkills[i].text)));
        }
        // txtOffset, then past the disabled list and the hidden holders to the header boxes, and
        // past the disabled cmdUpDate and cmdNext.
        append(steps, {enter(), focusOn("txtOffset"), enter(), focusOn("txtID"), enter(), enter(), enter(), enter(),
                       focusOn("cboOutSide")});
        // The focus is on cboOutSide here. Kind::NameOnly never gets this far, so whatever is not
        // Worked is WorkedSi.
        steps.push_back(retype(kindOf(k) == Kind::Worked ? "No" : "Si"));
        for (const Typed& field : kBody) {
            steps.push_back(enter());
            steps.push_back(focusOn(std::string(field.control)));
            steps.push_back(retype(std::string(field.text)));
        }
        // From cboRuolo, the last of kBody, back to the name box, which closes the round.
        steps.push_back(enter());
    }
    steps.push_back(focusOn("txtName"));
    // Player 23 has no name to type. Next must then be enabled already, which typeTeam() checks
    // after player 22.
    if (!kNames[k - 1].first.empty()) {
        // Leaving the name box enables Next; its access key does nothing while it is disabled.
        append(steps, {retype(std::string(kNames[k - 1].first)), accessKey('V'), focusOn("txtName"), enter(),
                       focusOn("cboStlBar")});
    }
    // Next adds the player. While the roster is not full it also puts the focus back into the name
    // box, where the next call begins.
    steps.push_back(accessKey('V'));
    return steps;
}

// The header and 23 players typed with the keyboard alone from a fresh window.
std::vector<Step> typeTeam()
{
    std::vector<Step> steps{focusOn("cmdApri")};
    // Backwards from cmdApri, past the disabled cmdValori, through the player's boxes and the
    // disabled cmdNext and cmdUpDate, to the team name.
    for (int i = 0; i < 14; ++i) {
        // The 14 stops are the five boxes of kAppearance, txtName, the six of kBody, cboOutSide
        // and txtSquadra.
        steps.push_back(shiftTab());
    }
    // The header is filled from its last box to its first. The abbreviation turns to capitals only
    // when its box is left, so "TIG" is checked from txtID.
    append(steps,
           {focusOn("txtSquadra"), type("Tigri"), shiftTab(), focusOn("txtIntro"), type("Squadra di prova"), shiftTab(),
            focusOn("txtAbbr"), type("tig"), shiftTab(), focusOn("txtID"), text("txtAbbr", "TIG"), type("12")});
    // On to the name: passing the empty age and height boxes fills their defaults silently.
    append(steps, {tab(), tab(), tab(), tab(), focusOn("cboOutSide")});
    // Seven Enters: one out of cboOutSide to cboPiede, five more through kBody to cboRuolo, and
    // one to the name box.
    for (int i = 0; i < 7; ++i) {
        steps.push_back(enter());
    }
    // The defaults appear although nothing was typed, and no height warning comes for a box that
    // was left empty.
    append(steps, {text("txtEta", "15"), text("txtAlt", "155"), messagesSoFar({})});
    for (std::size_t k = 1; k <= 23; ++k) {
        append(steps, typePlayer(k));
        // After the first player the list holds the five header lines and p1, and Next has emptied
        // the player's boxes. It is disabled again until another name has been typed and left.
        if (k == 1) {
            append(steps, {expect("listDat", Property::Lines, listed(teamLines(1))), text("lblPos", "2"),
                           focusOn("txtName"), text("txtAlt", ""), text("cboCapelli", ""),
                           expect("cmdNext", Property::Enabled, "no"), messagesSoFar({})});
        }
        // At the 23rd place Next is enabled without a name, which is why typePlayer() can add the
        // nameless player with Alt+V alone.
        if (k == 22) {
            append(steps, {text("lblPos", "23"), expect("cmdNext", Property::Enabled, "yes")});
        }
    }
    // The full roster shows its one message and opens Save, the list and the team values. The
    // number stays at 23 since there is no 24th place, and no line is selected yet.
    append(steps, {expect("listDat", Property::Lines, listed(teamLines(23))), text("lblPos", "23"),
                   messagesSoFar({std::string(editing::kMsgRosterComplete)}),
                   expect("cmdSave", Property::Enabled, "yes"), expect("listDat", Property::Enabled, "yes"),
                   expect("listDat", Property::Selection, "-1"), expect("fraValori", Property::Visible, "yes")});
    return steps;
}

// ---- Sessions -----------------------------------------------------------------------------------

Session keyboardTeam()
{
    Session s{"a team typed with the keyboard and saved", {}, std::nullopt, typeTeam()};
    // Saving adds its message behind the one of the full roster. The file is compared byte by
    // byte, so it also covers the conversion of "Mazzè" to Windows-1252.
    append(s.steps, {accessKey('S'), focusOn("cmdSave"), expect("cmdNext", Property::Enabled, "no"),
                     messagesSoFar({std::string(editing::kMsgRosterComplete), kFileCreated}),
                     fileHolds("Tigri.DAT", fileBytes(teamLines(23)))});
    return s;
}

Session listFocusSelectsNothing()
{
    Session s{"focus alone into the list selects nothing, Down then the first line", {}, std::nullopt, typeTeam()};
    // From the name box backwards to the list, by Tab alone.
    append(s.steps, {accessKey('S'), focusOn("cmdSave")});
    for (int i = 0; i < 18; ++i) {
        s.steps.push_back(tab());
    }
    append(s.steps, {focusOn("listDat"),
                     expect("listDat", Property::Selection, "-1"),
                     text("txtOffset", ""),
                     press(Key::Down),
                     expect("listDat", Property::Selection, "0"),
                     text("txtOffset", "[data]"),
                     press(Key::Down),
                     press(Key::Down),
                     expect("listDat", Property::Selection, "2"),
                     text("txtOffset", "id=n12"),
                     press(Key::End),
                     expect("listDat", Property::Selection, "27"),
                     text("lblPos", "23"),
                     press(Key::Up),
                     text("txtName", "Serra"),
                     text("lblPos", "22"),
                     press(Key::Home),
                     expect("listDat", Property::Selection, "0"),
                     press(Key::Up),
                     expect("listDat", Property::Selection, "0")});
    return s;
}

// A name typed and a height out of range, then the mouse pressed on Next: the warning takes the
// press's release, and Next runs once it is closed.
Session warningThenClick(std::string height, std::vector<Step> after)
{
    Session s{"height " + height + ", then a click on Avanti", {}, std::nullopt, {}};
    // Leaving the name box for the height puts the name right and enables Next, so that the click
    // finds an enabled button. The height is still being edited when the mouse goes down.
    append(s.steps, {mouseFocus("txtName"), type("rossi"), mouseFocus("txtAlt"), text("txtName", "Rossi"),
                     expect("cmdNext", Property::Enabled, "yes"), type(height), click("cmdNext")});
    // What follows depends on the height: an accepted player for 154, a refused one for 999.
    append(s.steps, std::move(after));
    return s;
}

Session openTeamOf22()
{
    Session s{"a file of 22 players opened and the 23rd added",
              {putFile("Tigri.DAT", fileBytes(teamLines(22)))},
              std::nullopt,
              {}};
    auto lines = teamLines(22);
    // With 22 players the window stands at the last of them but with an empty name box and Next
    // enabled, ready for the 23rd. The name is added straight from its box, without leaving it
    // first.
    append(s.steps, {nextFile("Tigri.DAT"), click("cmdApri"), messagesSoFar({std::string(editing::kMsgTeamOf22)}),
                     expect("listDat", Property::Lines, listed(lines)), text("txtSquadra", "Tigri"),
                     text("txtAbbr", "TIG"), text("lblPos", "22"), text("txtName", ""), focusOn("txtName"),
                     expect("cmdNext", Property::Enabled, "yes"), expect("cmdValori", Property::Enabled, "no"),
                     expect("fraValori", Property::Visible, "yes"), type("ultimo"), accessKey('V')});
    // Written by hand, because playerLine() would do for the numbers but the name is not one of
    // kNames.
    lines.push_back("p23=" + std::string(kEmptyNumbers) + ",Ultimo");
    append(s.steps,
           {expect("listDat", Property::Lines, listed(lines)), text("lblPos", "23"),
            messagesSoFar({std::string(editing::kMsgTeamOf22), std::string(editing::kMsgRosterComplete)}),
            click("cmdSave"),
            messagesSoFar({std::string(editing::kMsgTeamOf22), std::string(editing::kMsgRosterComplete), kFileCreated}),
            fileHolds("Tigri.DAT", fileBytes(lines))});
    return s;
}

// The team values of the worked team: 15 players of the worked example (speed 17, attack 15,
// defence 12, power 15, technique 16) and 8 of 12 everywhere, each sum divided by 22.
std::vector<Step> workedTeamValues()
{
    // Speed: 15 × 17 + 8 × 12 = 351, and 351 / 22 = 15.9545, shown as 1595 hundredths. Defence:
    // 276 / 22 = 12.545, rounded up to 1255. The percentages fit a scale from 12 to 19: 3.9545 / 7
    // is 56 % and 0.545 / 7 is 8 %.
    return {expect("fraValori", Property::Visible, "yes"),
            expect("pbSpeed", Property::Value, "1595"),
            text("lblPcSp", "56 %"),
            expect("pbAtt", Property::Value, "1459"),
            text("lblPcAtt", "37 %"),
            expect("pbDif", Property::Value, "1255"),
            text("lblPcDif", "8 %"),
            expect("pbPot", Property::Value, "1459"),
            text("lblPcPot", "37 %"),
            expect("pbTec", Property::Value, "1527"),
            text("lblPcTec", "47 %"),
            expect("lblPcSp", Property::Visible, "yes")};
}

Session selectRetypeUpdate()
{
    Session s{"a full file opened, a line selected, retyped and updated",
              {putFile("Tigri.DAT", fileBytes(teamLines(23)))},
              std::nullopt,
              {}};
    auto lines = teamLines(23);
    append(s.steps, {nextFile("Tigri.DAT"), click("cmdApri"), messagesSoFar({})});
    // The values are computed from the last player to the first, which stays shown.
    append(s.steps, workedTeamValues());
    // A file just opened has player 1 selected and nothing to save. Row 7 is player 3, a WorkedSi,
    // so his boxes must show the worked example again, decoded from the three numbers.
    append(s.steps, {expect("listDat", Property::Selection, "5"), text("lblPos", "1"), text("txtName", "Ugo Tenni"),
                     expect("cmdUpDate", Property::Enabled, "yes"), expect("cmdSave", Property::Enabled, "no"),
                     clickLine(7), text("lblPos", "3"), text("txtName", "Mazzè"), text("cboCapelli", "J1"),
                     expect("imgStile", Property::Picture, "J1"), expect("imgStBar", Property::Picture, "BB"),
                     expect("imgColBar", Property::Picture, "DD1"), text("cboOutSide", "Si"), text("txtAlt", "178"),
                     mouseFocus("txtName"), retype("nuovo nome"), click("cmdUpDate")});
    // Only the name changes: "nuovo nome" goes through the name rule although the box is left by
    // the click on cmdUpDate itself. The numbers must come back from the boxes exactly as they
    // were read.
    lines[7] = playerLine(3, "Nuovo Nome");
    append(s.steps, {expect("listDat", Property::Lines, listed(lines)), text("txtOffset", lines[7]),
                     expect("cmdSave", Property::Enabled, "yes"), click("cmdValori")});
    // The same values as before, since the update touched a name and no skill.
    append(s.steps, workedTeamValues());
    append(s.steps, {click("cmdSave"), messagesSoFar({kFileCreated}), fileHolds("Tigri.DAT", fileBytes(lines))});
    return s;
}

Session newEmptiesTheWindow()
{
    Session s{"New after a player", {}, std::nullopt, {}};
    // The six lines are the header and one player. New then drops the unsaved roster without
    // asking, as the empty message list shows, and clears texts, picture and number alike.
    append(s.steps,
           {mouseFocus("txtSquadra"), type("Tigri"), mouseFocus("txtName"), type("rossi"), choose("cboCapelli", "B2"),
            expect("imgStile", Property::Picture, "B2"), accessKey('V'), expect("listDat", Property::LineCount, "6"),
            accessKey('N'), expect("listDat", Property::Lines, ""), text("lblPos", "1"), text("txtSquadra", ""),
            focusOn("txtName"), expect("cmdNext", Property::Enabled, "no"), expect("imgStile", Property::Picture, ""),
            messagesSoFar({})});
    return s;
}

Session exitEndsAtOnce()
{
    Session s{"Exit with an unsaved roster", {}, std::nullopt, {}};
    // Enter leaves the name box and so enables Next. The roster then holds an unsaved player when
    // Exit is pressed, and still no message may appear.
    append(s.steps, {mouseFocus("txtName"), type("rossi"), enter(), accessKey('V'), text("lblPos", "2"), accessKey('E'),
                     ended(), messagesSoFar({})});
    return s;
}

Session closeBoxEndsAtOnce()
{
    Session s{"the close box", {}, std::nullopt, {}};
    // Here the name is still being typed when the window closes: the open edit must not hold up
    // the end or bring a message.
    append(s.steps, {mouseFocus("txtName"), type("rossi"), with(Do::Close, {}), ended(), messagesSoFar({})});
    return s;
}

Session pasteRows()
{
    Session s{
        "a player copied and pasted as the 23rd", {putFile("Tigri.DAT", fileBytes(teamLines(22)))}, std::nullopt, {}};
    auto lines = teamLines(22);
    // No clipboardHolds() here: Ctrl+C itself has to fill the clipboard with row 6, player 2.
    append(s.steps, {nextFile("Tigri.DAT"), click("cmdApri"), clickLine(6), text("txtName", "Rossi"), ctrl(Key::C),
                     ctrl(Key::V)});
    // The pasted line gets the number of its new place. playerLine(23, …) fits only because
    // players 2 and 23 are both NameOnly and so share their numbers.
    lines.push_back(playerLine(23, "Rossi"));
    // The paste completes the roster, so it shows the same message as Next would. Undo takes the
    // whole paste back and redo brings it again, with the focus in the name box throughout.
    append(s.steps, {expect("listDat", Property::Lines, listed(lines)),
                     messagesSoFar({std::string(editing::kMsgTeamOf22), std::string(editing::kMsgRosterComplete)}),
                     expect("cmdSave", Property::Enabled, "yes"), focusOn("txtName"),
                     // Undone and redone as one step.
                     ctrl(Key::Z), expect("listDat", Property::Lines, listed(teamLines(22))), focusOn("txtName"),
                     ctrl(Key::Y), expect("listDat", Property::Lines, listed(lines))});
    return s;
}

// A team opened shows its values; after New, a paste that completes the roster shows the pasted
// team's own (every group rated 19: 112 %), where Next would keep the frame as it was.
Session pasteCompletesTheRoster()
{
    Session s{"a paste that completes the roster after New",
              {putFile("Tigri.DAT", fileBytes(teamLines(23)))},
              std::nullopt,
              {}};
    std::string rows = "Nome\tVelocità\tAttacco\tDifesa\tPotenza Tiro\tTecnica\r\n";
    for (int k = 1; k <= 23; ++k) {
        rows += "G" + std::to_string(k) + "\t19\t19\t19\t19\t19\r\n";
    }
    append(s.steps, {nextFile("Tigri.DAT"), click("cmdApri")});
    append(s.steps, workedTeamValues());
    append(s.steps, {accessKey('N'), focusOn("txtName"), clipboardHolds(rows)});
    // From the name box to the first button: the boxes after it, then Calcola Valori (disabled).
    for (int i = 0; i < 6; ++i) {
        s.steps.push_back(tab());
    }
    append(s.steps,
           {focusOn("cmdApri"), ctrl(Key::V), expect("listDat", Property::LineCount, "28"),
            messagesSoFar({std::string(editing::kMsgRosterComplete)}), expect("fraValori", Property::Visible, "yes")});
    for (const char* bar : {"pbSpeed", "pbAtt", "pbDif", "pbPot", "pbTec"}) {
        s.steps.push_back(expect(bar, Property::Value, "1986"));
    }
    for (const char* label : {"lblPcSp", "lblPcAtt", "lblPcDif", "lblPcPot", "lblPcTec"}) {
        s.steps.push_back(text(label, "112 %"));
    }
    return s;
}

Session pasteTooLarge()
{
    Session s{"a paste of more than the limit", {}, std::nullopt, {}};
    // One byte over the limit is the smallest paste to be refused. It leaves the list and the
    // focus untouched.
    append(s.steps, {clipboardHolds(std::string(editing::kMaxPasteBytes + 1, 'x')), focusOn("cmdApri"), ctrl(Key::V),
                     messagesSoFar({warning(editing::kMsgPasteTooLarge)}), expect("listDat", Property::Lines, ""),
                     focusOn("cmdApri")});
    return s;
}

Session movePlayers()
{
    Session s{"a player moved up and down", {putFile("Tigri.DAT", fileBytes(teamLines(23)))}, std::nullopt, {}};
    auto lines = teamLines(23);
    // Row 6 is player 2, who trades places with player 1 above him.
    append(s.steps, {nextFile("Tigri.DAT"), click("cmdApri"), clickLine(6), alt(Key::Up)});
    // The numbers and the name move together while the "p2=" in front stays with the row. Players
    // 1 and 2 are of different kinds, so a name moved without its numbers would show.
    lines[6] = "p2=" + std::string(kWorkedNumbers) + ",Ugo Tenni";
    // Each line keeps its place's number; both numbers are one digit here.
    lines[5] = "p1=" + std::string(kEmptyNumbers) + ",Rossi";
    // The selection follows the moved player to row 5. A second Alt+Up has only the header above
    // it and changes nothing; Alt+Down then restores the first order.
    append(s.steps, {expect("listDat", Property::Lines, listed(lines)), expect("listDat", Property::Selection, "5"),
                     text("lblPos", "1"), text("txtName", "Rossi"), expect("cmdSave", Property::Enabled, "yes"),
                     alt(Key::Up), expect("listDat", Property::Lines, listed(lines)), alt(Key::Down),
                     expect("listDat", Property::Lines, listed(teamLines(23))),
                     expect("listDat", Property::Selection, "6"), messagesSoFar({})});
    return s;
}

Session undoRedo()
{
    Session s{"Next undone and redone", {}, std::nullopt, {}};
    // Undo brings back the name in its box as well as the number and the list. The header lines
    // are there even with all their boxes empty, the id as a bare "n". In the end Ctrl+Z takes
    // back only the "x", so the number stays at 2.
    append(s.steps,
           {mouseFocus("txtName"), type("rossi"), enter(), accessKey('V'), text("lblPos", "2"), focusOn("txtName"),
            ctrl(Key::Z), expect("listDat", Property::Lines, ""), text("lblPos", "1"), text("txtName", "Rossi"),
            ctrl(Key::Y),
            expect("listDat", Property::Lines,
                   "[data]\nintro=\nid=n\nlongname=\nshortname=\np1=" + std::string(kEmptyNumbers) + ",Rossi\n"),
            text("lblPos", "2"),
            // Typing in the name box gives its undo back to the box.
            type("x"), ctrl(Key::Z), text("lblPos", "2")});
    return s;
}

Session dropFile()
{
    Session s{"a team file dropped on the window",
              {putFile("Tigri.DAT", fileBytes(teamLines(23))), putFile("note.txt", "x\r\n")},
              std::nullopt,
              {}};
    // A file that is not a team file: the window says so, and nothing changes.
    const std::string notATeamFile =
        warning("Il file \"{file:note.txt}\" non è un file di squadra: si aprono solo i file .DAT.");
    append(s.steps, {mouseFocus("txtName"), type("rossi"), drop("note.txt"), messagesSoFar({notATeamFile}),
                     expect("listDat", Property::Lines, ""), text("txtName", "rossi"), drop("Tigri.DAT"),
                     expect("listDat", Property::Lines, listed(teamLines(23))), focusOn("txtName")});
    append(s.steps, workedTeamValues());
    append(s.steps, {ctrl(Key::Z), expect("listDat", Property::Lines, ""), messagesSoFar({notATeamFile})});
    return s;
}

Session fileOnCommandLine()
{
    Session s{"a file named on the command line", {putFile("Tigri.DAT", fileBytes(teamLines(22)))}, "Tigri.DAT", {}};
    append(s.steps, {messagesSoFar({std::string(editing::kMsgTeamOf22)}),
                     expect("listDat", Property::Lines, listed(teamLines(22))), text("lblPos", "22"),
                     focusOn("txtName"), expect("cmdNext", Property::Enabled, "yes")});
    // A page has no command line, and its address names no file: nothing from outside may hand it
    // a path. Its ways in are the picker and a drop, which the sessions above take.
    for (Step& step : s.steps) {
        step.notIn.push_back({"web", "a page is given no file when it starts; it opens one through the picker or "
                                     "a drop (\"a file of 22 players opened\", \"a team file dropped\")"});
    }
    return s;
}

Session wheelOverCombo()
{
    Session s{"the wheel over a combo box", {}, std::nullopt, {}};
    // The two turns of -60 add up to one notch of -120, so only the second moves from "A1" to
    // "A2". The 240 is two notches up from the second item and stops at the first.
    append(s.steps, {// Without the focus the wheel does nothing.
                     wheel("cboCapelli", -120), text("cboCapelli", ""),
                     // With it, a notch towards the user is Down: the first item, then the next.
                     mouseFocus("cboCapelli"), wheel("cboCapelli", -120), text("cboCapelli", "A1"),
                     expect("imgStile", Property::Picture, "A1"), wheel("cboCapelli", -60), text("cboCapelli", "A1"),
                     wheel("cboCapelli", -60), text("cboCapelli", "A2"), expect("imgStile", Property::Picture, "A2"),
                     wheel("cboCapelli", 240), text("cboCapelli", "A1"), expect("cboCapelli", Property::Selection, "0"),
                     // Half a notch, then the wheel over another box: the half is forgotten.
                     wheel("cboCapelli", -60), wheel("cboColCap", -60), wheel("cboCapelli", -60),
                     text("cboCapelli", "A1"), text("cboColCap", ""),
                     // The last half notch, then the focus elsewhere and back: forgotten too.
                     mouseFocus("txtName"), mouseFocus("cboCapelli"), wheel("cboCapelli", -60),
                     text("cboCapelli", "A1"), messagesSoFar({})});
    return s;
}

Session arrowsInComboBoxes()
{
    Session s{"Up and Down in a combo box choose", {}, std::nullopt, {}};
    // Up in an empty box chooses nothing, and Down takes the first item. Text that is no item
    // clears the picture, and the next choice must bring it back.
    append(s.steps,
           {mouseFocus("cboStlBar"), press(Key::Up), text("cboStlBar", ""), press(Key::Down), text("cboStlBar", "A"),
            expect("imgStBar", Property::Picture, "AA"), press(Key::Down), text("cboStlBar", "B"),
            mouseFocus("cboColBar"), press(Key::Down), expect("imgColBar", Property::Picture, "AA1"),
            // A text typed that is no item: Down chooses the first.
            mouseFocus("cboCapelli"), type("zz"), expect("imgStile", Property::Picture, ""), press(Key::Down),
            text("cboCapelli", "A1"), expect("imgStile", Property::Picture, "A1")});
    return s;
}

// ---- Keys in the roster list with no line selected ----------------------------------------------

// A full file opened, a line selected and updated, which leaves no line selected; then the list
// reached by Shift+Tab alone from Aggiorna. The focus selects nothing; Up, End or PageDown then
// selects the first line, as a list box of the system does.
Session keyWithNoLine(Key key, std::string name)
{
    Session s{name + " with no line", {putFile("Tigri.DAT", fileBytes(teamLines(23)))}, std::nullopt, {}};
    append(s.steps, {nextFile("Tigri.DAT"), click("cmdApri")});
    for (const int line : {6, 8}) {
        append(s.steps, {clickLine(line), click("cmdUpDate"), expect("listDat", Property::Selection, "-1"),
                         focusOn("cmdUpDate")});
        // Back past the header boxes (the hidden holders skipped) to the list.
        for (int i = 0; i < 5; ++i) {
            s.steps.push_back(shiftTab());
        }
        append(s.steps, {focusOn("listDat"), expect("listDat", Property::Selection, "-1"), press(key),
                         expect("listDat", Property::Selection, "0"), text("txtOffset", "[data]"),
                         text("lblPos", std::to_string(line - 4))});
    }
    // Once a line is selected, Up from the first stays there.
    append(s.steps, {press(Key::Up), expect("listDat", Property::Selection, "0"),
                     expect("listDat", Property::Lines, listed(teamLines(23))), messagesSoFar({})});
    return s;
}

std::vector<Session> keysWithNoLineSessions()
{
    return {keyWithNoLine(Key::Up, "Up"), keyWithNoLine(Key::End, "End"), keyWithNoLine(Key::PageDown, "PageDown")};
}

// ---- Typing through an item ---------------------------------------------------------------------
// A text typed character by character into a combo box passes through one of its items on the way
// ("A" on the way to "AB"): the scene that names the item leaves the box as the user types it, and
// the player is saved with the whole text.

struct TypedThrough
{
    std::string_view combo;
    std::string_view typed;
};
constexpr std::array<TypedThrough, 3> kTypedThroughItems{{
    {"cboColCap", "AB"},
    {"cboCapelli", "L32"},
    {"cboRuolo", "Terzino "},
}};

// The 23rd player of a file of 22 typed with the text in its box, then the team saved. None of the
// texts is an item, so the player's codes are those of an empty box.
Session typedThroughItem(const TypedThrough& typing)
{
    const std::string combo(typing.combo);
    const std::string typed(typing.typed);
    Session s{"\"" + typed + "\" typed in " + combo + " through an item",
              {putFile("Tigri.DAT", fileBytes(teamLines(22)))},
              std::nullopt,
              {}};
    auto lines = teamLines(22);
    lines.push_back("p23=" + std::string(kEmptyNumbers) + ",Ultimo");
    append(s.steps,
           {nextFile("Tigri.DAT"), click("cmdApri"), focusOn("txtName"), type("ultimo"), mouseFocus(combo), type(typed),
            text(combo, typed), focusOn(combo), enter(), text(combo, typed), accessKey('V'),
            expect("listDat", Property::Lines, listed(lines)), click("cmdSave"),
            messagesSoFar({std::string(editing::kMsgTeamOf22), std::string(editing::kMsgRosterComplete), kFileCreated}),
            fileHolds("Tigri.DAT", fileBytes(lines))});
    return s;
}

// ---- What assistive technology reads ------------------------------------------------------------

Step reads(std::string control, std::string line)
{
    Step step = with(Do::ExpectRead, std::move(control));
    step.expected = std::move(line);
    return step;
}

Step readAsLaid()
{
    return with(Do::ExpectReadAsLaid, {});
}

// Every control is read by what the window shows for it, never by its name in the layout: a box by
// the caption of its label, a picture by what it shows, the list and txtOffset by names of their
// own, and the combo boxes' parts by the box's name.
Session namesAsShown()
{
    Session s{"every control read by what the window shows", {}, std::nullopt, {}};
    append(s.steps,
           {readAsLaid(), reads("txtSquadra", "text box: Nome Squadra"), reads("txtID", "text box: N° Squadra"),
            reads("cboRuolo", "combo box: Ruolo"), reads("txtAlt", "text box: Altezza"),
            reads("cboVel", "combo box: Velocità"), reads("cboTesta", "combo box: Colpi di Testa"),
            reads("listDat", "list: Rosa della squadra"), reads("txtOffset", "text box: Riga selezionata"),
            reads("cmdValori", "button: Calcola Valori"), reads("cmdApri", "button: Apri File"),
            reads("cmdNext", "button: Avanti -->"), reads("Frame4", "frame: "), reads("lblPos", "label: 1"),
            reads("Label31", "label: Nome Squadra"), reads("Label65", "label: by Marrowdale"),
            reads("imgStile", "picture: Stile Capelli, nessuna immagine"),
            // A picture says which option it shows; a typed text that is no item shows none.
            choose("cboCapelli", "J1"), reads("imgStile", "picture: Stile Capelli J1"), choose("cboStlBar", "B"),
            reads("imgStBar", "picture: Stile Barba B"), choose("cboColBar", "D"),
            reads("imgColBar", "picture: Colore Barba D"), choose("cboStlBar", "A"),
            reads("imgColBar", "picture: Colore Barba, nessuna immagine"), readAsLaid()});
    return s;
}

// The bars read their group's caption and, as their value, the percentage shown beside them, also
// once Calcola Valori has changed them.
Session barsReadTheirPercentage()
{
    Session s{
        "the bars read their group and percentage", {putFile("Tigri.DAT", fileBytes(teamLines(23)))}, std::nullopt, {}};
    append(s.steps, {nextFile("Tigri.DAT"), click("cmdApri"), text("lblPcSp", "56 %"),
                     reads("fraValori", "frame: Valori Totali Squadra"), reads("pbSpeed", "progress bar: Speed = 56 %"),
                     reads("pbAtt", "progress bar: Offense = 37 %"), reads("pbDif", "progress bar: Defence = 8 %"),
                     reads("pbTec", "progress bar: Tecnica = 47 %"), reads("lblPcPot", "label: 37 %"), readAsLaid(),
                     // Player 1's speed down from 17 to 12, then the values again.
                     clickLine(5), choose("cboVel", "12"), click("cmdUpDate"), click("cmdValori"),
                     text("lblPcSp", "53 %"), reads("pbSpeed", "progress bar: Speed = 53 %"), readAsLaid()});
    return s;
}

// The window's look as each view draws it, against what the rules of look give over the view's own
// fonts: three digits in the height box and the longest role in its box take a smaller font that
// shows them whole; each drop-down list opens wide enough for its widest item and shows eight items
// (fewer when it holds fewer); the bars stand in their range.
Session lookAsTheRulesGive()
{
    Session s{"the look the rules give", {putFile("Tigri.DAT", fileBytes(teamLines(23)))}, std::nullopt, {}};
    const std::string byRule(kByRule);
    append(s.steps,
           {expect("txtAlt", Property::Font, "8.25"), mouseFocus("txtAlt"), type("182"), tab(), text("txtAlt", "182"),
            expect("txtAlt", Property::Font, byRule), choose("cboRuolo", "Centrocampista Difensivo"),
            expect("cboRuolo", Property::Font, byRule), expect("cboPiede", Property::Font, byRule)});
    for (const std::string_view combo : {"cboRuolo", "cboCapelli", "cboPiede", "cboVel", "cboFisico", "cboPelle"}) {
        append(s.steps, {expect(std::string(combo), Property::ListWidth, byRule)});
    }
    append(s.steps, {expect("cboCapelli", Property::ItemsShown, "8"), expect("cboRuolo", Property::ItemsShown, "8"),
                     expect("cboPiede", Property::ItemsShown, "3"), expect("pbSpeed", Property::Range, "1200..2000"),
                     expect("pbSpeed", Property::Value, "1200"), nextFile("Tigri.DAT"), click("cmdApri"),
                     expect("pbSpeed", Property::Range, "1200..2000"), expect("pbSpeed", Property::Value, "1595"),
                     expect("pbDif", Property::Value, "1255")});
    return s;
}

} // namespace

std::vector<Session> paritySessions()
{
    std::vector<Session> sessions;
    sessions.push_back(keyboardTeam());
    sessions.push_back(listFocusSelectsNothing());
    // Height 154: the warning, then Next adds the player (coded as 155).
    sessions.push_back(
        warningThenClick("154", {messagesSoFar({kHeightWarning}), expect("listDat", Property::LineCount, "6"),
                                 text("lblPos", "2"), focusOn("txtName"), expect("cmdNext", Property::Enabled, "no")}));
    // Height 999: the warning, then Next refuses the player and sends the focus to the height.
    sessions.push_back(warningThenClick(
        "999", {messagesSoFar({kHeightWarning, warning("Attenzione: \"Altezza\" vale \"999\", ma deve essere un "
                                                       "numero intero fino a 211 (sotto 155 vale 155)")}),
                expect("listDat", Property::Lines, ""), focusOn("txtAlt")}));
    sessions.push_back(openTeamOf22());
    sessions.push_back(selectRetypeUpdate());
    sessions.push_back(newEmptiesTheWindow());
    sessions.push_back(exitEndsAtOnce());
    sessions.push_back(closeBoxEndsAtOnce());
    sessions.push_back(pasteRows());
    sessions.push_back(pasteTooLarge());
    sessions.push_back(pasteCompletesTheRoster());
    sessions.push_back(movePlayers());
    sessions.push_back(undoRedo());
    sessions.push_back(dropFile());
    sessions.push_back(fileOnCommandLine());
    sessions.push_back(wheelOverCombo());
    sessions.push_back(arrowsInComboBoxes());
    // Typing through an item, one session a box.
    for (const TypedThrough& typing : kTypedThroughItems) {
        sessions.push_back(typedThroughItem(typing));
    }
    // What assistive technology reads.
    sessions.push_back(namesAsShown());
    sessions.push_back(barsReadTheirPercentage());
    sessions.push_back(lookAsTheRulesGive());
    for (Session& session : keysWithNoLineSessions()) {
        sessions.push_back(std::move(session));
    }
    return sessions;
}

} // namespace rivlo::parity
