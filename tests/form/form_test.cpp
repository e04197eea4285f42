// The window's description without a widget: the control table holds together, the focus order
// and the access keys follow it, and raw events reported through the bindings run the window's
// handlers in the order a user meets them.

#include "recording_port.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/guard.h"
#include "rivlo/ui/form/bindings.h"
#include "rivlo/ui/form/layout.h"
#include "team_fixture.h"
#include "test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace rivlo::ui::form {
namespace {

using editing::Control;
using editing::WindowModel;
using editing::testing::focus;
using editing::testing::message;
using editing::testing::RecordingPort;

std::vector<Control> allControls()
{
    std::vector<Control> controls;
    for (std::size_t i = 0; i < editing::kControlCount; ++i) {
        controls.push_back(static_cast<Control>(i));
    }
    return controls;
}

std::string nameOf(Control control)
{
    return std::string(editing::controlName(control));
}

// A window without widgets: the focus is a variable, and every move and press is reported
// through the form as a view reports it. Moves and presses land in the port's call list, so
// the order of focus moves, presses, messages and dialogs is checked in one place.
class HeadlessView final : public FocusTarget
{
public:
    // A port whose focus moves the view's focus, as a real window's does.
    class Port final : public RecordingPort
    {
    public:
        explicit Port(HeadlessView& view) : m_view(view) {}
        void setFocus(Control control) override
        {
            RecordingPort::setFocus(control);
            m_view.focused = control;
        }

    private:
        HeadlessView& m_view;
    };

    WindowModel model;
    Port port{*this};
    Control focused = Control::cmdApri;
    bool ended = false;

    bool canTakeFocus(Control control) const override { return form::canTakeFocus(model, control); }

    void moveFocus(Control control) override
    {
        port.calls.push_back("moved: " + nameOf(control));
        moveTo(control);
    }

    void moveFocusOn() override
    {
        const auto next = nextInFocusOrder(focused, true, [this](Control c) { return canTakeFocus(c); });
        ASSERT_TRUE(next.has_value());
        moveTo(*next);
    }

    void press(Control button) override
    {
        port.calls.push_back("pressed: " + nameOf(button));
        ended = buttonClicked(model, port, button) == Pressed::EndProgram;
    }

    // The user at the keyboard: a text typed into the focused box, Enter, an access key.
    void type(std::string_view text)
    {
        editing::setText(model, focused, editing::textOf(model, focused) + std::string(text));
    }
    void enter() { enterPressed(*this, focused); }
    void alt(char letter) { accessKeyPressed(*this, static_cast<char32_t>(letter)); }

private:
    void moveTo(Control control)
    {
        const Control left = focused;
        focused = control;
        if (left != control) {
            focusLost(model, port, left);
        }
    }
};

TEST(FormLayout, EveryControlSitsInAFrameMadeBeforeIt)
{
    std::map<std::string_view, const ControlLayout*> made;
    for (const ControlLayout& row : windowLayout()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_FALSE(made.contains(row.name)) << "a second row of the same name";
        if (!row.parent.empty()) {
            ASSERT_TRUE(made.contains(row.parent)) << "parent " << row.parent << " not made before it";
            EXPECT_EQ(made.at(row.parent)->kind, ControlKind::Frame);
        } else {
            EXPECT_EQ(row.kind, ControlKind::Frame) << "only the outer frames sit on the window";
        }
        EXPECT_GT(row.place.width, 0);
        EXPECT_GT(row.place.height, 0);
        EXPECT_EQ(!row.items.empty(), row.kind == ControlKind::ComboBox) << "items belong to combo boxes";
        made.emplace(row.name, &row);
    }
}

TEST(FormLayout, EveryControlOfTheModelHasItsOwnRow)
{
    for (const Control control : allControls()) {
        const ControlLayout& row = layoutOf(control);
        EXPECT_EQ(row.control, control) << nameOf(control);
        EXPECT_EQ(row.name, editing::controlName(control));
        EXPECT_EQ(layoutOf(row.name), &row);
    }
}

// The limits the window sets when it loads, in characters; every other box takes any length.
TEST(FormLayout, TypingLimitsAreTheWindowsOwn)
{
    const std::map<std::string_view, std::size_t> limits{
        {"txtName", 10}, {"txtAlt", 3}, {"txtEta", 3}, {"txtSquadra", 15}, {"txtAbbr", 3},
    };
    for (const ControlLayout& row : windowLayout()) {
        const auto limit = limits.find(row.name);
        EXPECT_EQ(row.typingLimit, limit == limits.end() ? std::nullopt : std::optional{limit->second}) << row.name;
    }
    WindowModel model;
    editing::setText(model, Control::txtSquadra, "Squadra Nazionale Italiana");
    editing::setText(model, Control::txtEta, "12345");
    EXPECT_EQ(model.txtSquadra, "Squadra Naziona");
    EXPECT_EQ(model.player.txtEta, "123");
}

TEST(FormLayout, CaptionsMarkEachAccessKeyOnceAndOnlyOnButtons)
{
    std::map<char, std::string_view> marked;
    for (const ControlLayout& row : windowLayout()) {
        const auto letter = accessKeyOf(row.caption);
        if (!letter) {
            continue;
        }
        EXPECT_EQ(row.kind, ControlKind::Button) << row.name;
        const auto [earlier, first] = marked.emplace(*letter, row.name);
        EXPECT_TRUE(first) << row.name << " and " << earlier->second << " both take Alt+" << *letter;
    }
    EXPECT_EQ(marked.size(), accessKeys().size());
    EXPECT_EQ(accessKeyOf("A&vanti -->"), 'V');
    EXPECT_EQ(accessKeyOf("Calcola Valori "), std::nullopt);
}

// Every box, bar and picture the user meets is named by a label of its own frame, placed above it
// or, for a bar, on its row to the left; only the roster list and txtOffset, which no label names,
// have names of their own.
TEST(FormLayout, EveryBoxBarAndPictureIsNamedByTheLabelBesideIt)
{
    for (const ControlLayout& row : windowLayout()) {
        SCOPED_TRACE(std::string(row.name));
        const bool needsLabel = row.kind == ControlKind::TextBox || row.kind == ControlKind::ComboBox ||
                                row.kind == ControlKind::ListBox || row.kind == ControlKind::ImageBox ||
                                row.kind == ControlKind::ProgressBar;
        if (!row.everShown || !needsLabel) {
            EXPECT_TRUE(row.ownName.empty());
            continue;
        }
        if (row.labelledBy.empty()) {
            EXPECT_FALSE(row.ownName.empty());
            EXPECT_TRUE(row.name == "listDat" || row.name == "txtOffset");
            continue;
        }
        const ControlLayout* label = layoutOf(row.labelledBy);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->kind, ControlKind::Label);
        EXPECT_EQ(label->parent, row.parent);
        EXPECT_FALSE(label->caption.empty());
        if (row.kind == ControlKind::ProgressBar) {
            EXPECT_EQ(label->place.top + 60, row.place.top);
            EXPECT_LT(label->place.left, row.place.left);
            const ControlLayout* percentage = layoutOf(row.valueLabel);
            ASSERT_NE(percentage, nullptr);
            EXPECT_EQ(percentage->place.top, label->place.top);
        } else {
            EXPECT_LT(label->place.top, row.place.top);
        }
    }
}

TEST(FormLayout, ControlsReadAsTheWindowShowsThem)
{
    const auto shown = [](std::string_view name) -> std::string {
        if (name == "lblPcSp") {
            return "56 %";
        }
        if (name == "lblPos") {
            return "12";
        }
        return std::string(layoutOf(name)->caption);
    };
    const struct
    {
        std::string_view control;
        std::string_view picture;
        Accessible read;
    } cases[] = {
        {"txtSquadra", {}, {"Nome Squadra", {}}},
        {"cboRuolo", {}, {"Ruolo", {}}},
        {"cboVel", {}, {"Velocità", {}}},
        {"txtEta", {}, {"Età", {}}},
        {"pbSpeed", {}, {"Speed", "56 %"}},
        {"imgStile", {}, {"Stile Capelli, nessuna immagine", {}}},
        {"imgStile", "J1", {"Stile Capelli J1", {}}},
        {"imgColBar", "DD1", {"Colore Barba D", {}}},
        {"imgScarpa", "FS", {"Colore Scarpa F", {}}},
        {"listDat", {}, {"Rosa della squadra", {}}},
        {"txtOffset", {}, {"Riga selezionata", {}}},
        {"cmdApri", {}, {"Apri File", {}}},
        {"cmdValori", {}, {"Calcola Valori", {}}},
        {"fraValori", {}, {"Valori Totali Squadra", {}}},
        {"Frame4", {}, {}},
        {"lblPos", {}, {"12", {}}},
        {"Label18", {}, {"Velocità", {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::string(c.picture));
        EXPECT_EQ(accessibleOf(*layoutOf(c.control), shown, c.picture), c.read);
    }
}

TEST(FormLayout, ACaptionReadsWithoutItsAccessKeyMarkOrOuterSpaces)
{
    EXPECT_EQ(readCaption("A&vanti -->"), "Avanti -->");
    EXPECT_EQ(readCaption("Calcola Valori "), "Calcola Valori");
    EXPECT_EQ(readCaption("Sale && &Pepe"), "Sale & Pepe");
    EXPECT_EQ(readCaption("  "), "");
    EXPECT_EQ(readCaption("fine&"), "fine&");
}

TEST(FormFocusOrder, IsTheWindowsOwnAndHoldsEveryControlThatCanTakeTheFocusOnce)
{
    const std::vector<std::string_view> expected{
        "cmdApri",   "cmdNew",    "cmdEsci",  "cmdSave",    "cboCurv",    "cboPosit",  "cboReaz",  "cboDribbl",
        "cboPot",    "cboElev",   "cboTesta", "cboTecn",    "cboPrec",    "cboDifesa", "cboEquil", "cboRes",
        "cboVel",    "cboAcc",    "cboPass",  "cboAttacco", "txtOffset",  "listDat",   "Text3",    "Text2",
        "Text1",     "txtID",     "txtAbbr",  "txtIntro",   "txtSquadra", "cmdUpDate", "cmdNext",  "cboOutSide",
        "cboPiede",  "cboScarpa", "txtEta",   "cboFisico",  "txtAlt",     "txtNum",    "cboRuolo", "txtName",
        "cboStlBar", "cboColBar", "cboPelle", "cboCapelli", "cboColCap",  "cmdValori",
    };
    std::vector<std::string_view> order;
    for (const Control control : focusOrder()) {
        order.push_back(editing::controlName(control));
    }
    EXPECT_EQ(order, expected);

    std::multiset<Control> inOrder(focusOrder().begin(), focusOrder().end());
    for (const ControlLayout& row : windowLayout()) {
        const bool focusable = row.kind == ControlKind::TextBox || row.kind == ControlKind::ComboBox ||
                               row.kind == ControlKind::ListBox || row.kind == ControlKind::Button;
        if (!focusable) {
            continue;
        }
        ASSERT_TRUE(row.control.has_value()) << row.name;
        EXPECT_EQ(inOrder.count(*row.control), 1U) << row.name;
    }
}

struct TabCase
{
    const char* name;
    Control from;
    bool forward;
    bool valoriEnabled;
    Control to;
};

class FormTab : public ::testing::TestWithParam<TabCase>
{
};

TEST_P(FormTab, SkipsWhatCannotTakeTheFocus)
{
    const TabCase& c = GetParam();
    WindowModel model;
    model.cmdValoriEnabled = c.valoriEnabled;
    const auto next =
        nextInFocusOrder(c.from, c.forward, [&](Control control) { return canTakeFocus(model, control); });
    EXPECT_EQ(next, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    AtStart, FormTab,
    ::testing::Values(TabCase{"cmdApriToCmdNew", Control::cmdApri, true, false, Control::cmdNew},
                      TabCase{"cmdEsciSkipsTheDisabledCmdSave", Control::cmdEsci, true, false, Control::cboCurv},
                      TabCase{"txtAltSkipsTheHiddenTxtNum", Control::txtAlt, true, false, Control::cboRuolo},
                      TabCase{"txtOffsetSkipsTheListAndHolders", Control::txtOffset, true, false, Control::txtID},
                      TabCase{"cboColCapWrapsToCmdApri", Control::cboColCap, true, false, Control::cmdApri},
                      TabCase{"cboColCapToAnEnabledCmdValori", Control::cboColCap, true, true, Control::cmdValori},
                      TabCase{"shiftTabFromCmdApriWrapsBack", Control::cmdApri, false, false, Control::cboColCap}),
    [](const ::testing::TestParamInfo<TabCase>& tab) { return std::string(tab.param.name); });

TEST(FormBindings, EachEventIsBoundOnceToAControlThatCanFireIt)
{
    const std::map<Event, ControlKind> firedBy{{Event::Click, ControlKind::Button},
                                               {Event::LineSelected, ControlKind::ListBox},
                                               {Event::ItemChosen, ControlKind::ComboBox},
                                               {Event::KeyPress, ControlKind::TextBox},
                                               {Event::LostFocus, ControlKind::TextBox}};
    std::set<std::pair<Control, Event>> seen;
    for (const Binding& binding : bindings()) {
        SCOPED_TRACE(nameOf(binding.control));
        EXPECT_TRUE(seen.emplace(binding.control, binding.event).second) << "bound twice";
        EXPECT_EQ(layoutOf(binding.control).kind, firedBy.at(binding.event));
        EXPECT_EQ(binding.keyPress != nullptr, binding.event == Event::KeyPress);
        EXPECT_EQ(binding.command != nullptr, binding.event != Event::KeyPress && !binding.endsProgram);
        EXPECT_EQ(bindingOf(binding.control, binding.event), &binding);
    }
    // Every button does something.
    for (const ControlLayout& row : windowLayout()) {
        if (row.kind == ControlKind::Button) {
            EXPECT_NE(bindingOf(*row.control, Event::Click), nullptr) << row.name;
        }
    }
}

TEST(FormKeys, EnterMovesOnInTextAndComboBoxesPressesButtonsAndLeavesTheList)
{
    for (const Control control : focusOrder()) {
        const ControlKind kind = layoutOf(control).kind;
        if (control == Control::cmdEsci || !layoutOf(control).everShown) {
            continue;
        }
        SCOPED_TRACE(nameOf(control));
        HeadlessView view;
        editing::testing::typeHeader(view.model);
        view.focused = control;
        const bool used = enterPressed(view, control);
        const auto calls = view.port.take();
        switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::ComboBox: {
            EXPECT_TRUE(used);
            const auto next = nextInFocusOrder(control, true, [&](Control c) { return canTakeFocus(view.model, c); });
            // A rule may have run on the way (txtAlt's default), but nothing was pressed.
            EXPECT_EQ(view.focused, next);
            for (const auto& call : calls) {
                EXPECT_FALSE(call.starts_with("pressed")) << call;
            }
            break;
        }
        case ControlKind::Button:
            EXPECT_TRUE(used);
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.front(), "pressed: " + nameOf(control));
            break;
        default:
            EXPECT_FALSE(used);
            EXPECT_EQ(view.focused, control);
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST(FormKeys, OnlyHeightAndAgeFilterTypedCharacters)
{
    const std::u32string digits = U"0123456789\b";
    const std::u32string others = U"a-., xè\x01\x16";
    for (const Control control : allControls()) {
        const bool filtered = control == Control::txtAlt || control == Control::txtEta;
        SCOPED_TRACE(nameOf(control));
        for (const char32_t c : digits) {
            EXPECT_TRUE(characterPasses(control, c));
        }
        for (const char32_t c : others) {
            EXPECT_EQ(characterPasses(control, c), !filtered) << static_cast<unsigned>(c);
        }
        EXPECT_TRUE(textPasses(control, U"185"));
        EXPECT_EQ(textPasses(control, U"18a"), !filtered);
    }
}

// The usual editing keys are no typed characters: they edit a box as in any text box, the digit
// boxes included.
TEST(FormKeys, TheUsualEditingKeysAreKnownByTheirChords)
{
    const Modifiers none{};
    const Modifiers ctrl{true, false, false};
    const Modifiers shift{false, true, false};
    const Modifiers ctrlShift{true, true, false};
    const Modifiers ctrlAlt{true, false, true};
    struct Case
    {
        Key key;
        Modifiers modifiers;
        std::optional<EditKey> edit;
    };
    const Case cases[] = {
        {Key::C, ctrl, EditKey::Copy},      {Key::Insert, ctrl, EditKey::Copy}, {Key::X, ctrl, EditKey::Cut},
        {Key::Delete, shift, EditKey::Cut}, {Key::V, ctrl, EditKey::Paste},     {Key::Insert, shift, EditKey::Paste},
        {Key::A, ctrl, EditKey::SelectAll}, {Key::Z, ctrl, EditKey::Undo},      {Key::Y, ctrl, EditKey::Redo},
        {Key::Z, ctrlShift, EditKey::Redo}, {Key::V, none, std::nullopt},       {Key::V, shift, std::nullopt},
        {Key::V, ctrlShift, std::nullopt},  {Key::V, ctrlAlt, std::nullopt},    {Key::Insert, none, std::nullopt},
        {Key::Delete, none, std::nullopt},  {Key::Delete, ctrl, std::nullopt},  {Key::Up, ctrl, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editKeyOf(c.key, c.modifiers), c.edit)
            << "key " << static_cast<int>(c.key) << " ctrl " << c.modifiers.ctrl << " shift " << c.modifiers.shift
            << " alt " << c.modifiers.alt;
    }
}

// A paste into the height or age box keeps what typing would have let in: the digits, in order, up
// to the typing limit once the selection is replaced.
TEST(FormKeys, APasteIntoADigitBoxKeepsWhatTypingWouldHave)
{
    struct Case
    {
        const char* pasted;
        std::size_t length;
        std::size_t selected;
        const char* kept;
    };
    const Case cases[] = {
        {"182", 0, 0, "182"},
        {"1,82 m", 0, 0, "182"},
        {" 1 8 2 ", 0, 0, "182"},
        {"18234", 0, 0, "182"},       // the typing limit: three digits
        {"95", 1, 0, "95"},           // "1" in the box: room for two
        {"95", 2, 0, "9"},            // room for one
        {"95", 3, 0, ""},             // full: nothing goes in
        {"95", 3, 1, "9"},            // one digit selected is replaced
        {"200", 3, 3, "200"},         // everything selected
        {"altezza", 0, 0, ""},        // nothing kept: the box stays as it was
        {"\b1\t2\r\n3", 0, 0, "123"}, // a pasted Backspace or line break types nothing
        {"１８２è½", 0, 0, ""},       // only the ten decimal digits
        {"", 0, 0, ""},
    };
    for (const Control control : {Control::txtAlt, Control::txtEta}) {
        EXPECT_TRUE(filtersTyping(control));
        for (const Case& c : cases) {
            EXPECT_EQ(pastedText(control, c.pasted, c.length, c.selected), c.kept)
                << nameOf(control) << " \"" << c.pasted << "\" " << c.length << " " << c.selected;
        }
    }
    for (const Control control : allControls()) {
        if (control != Control::txtAlt && control != Control::txtEta) {
            EXPECT_FALSE(filtersTyping(control)) << nameOf(control);
        }
    }
    // A box without a key-press handler keeps every character but control ones, up to its limit.
    EXPECT_EQ(pastedText(Control::txtName, "Bergè\tRossi Ugo", 0, 0), "BergèRossi");
    EXPECT_EQ(pastedText(Control::txtIntro, "Squadra di prova", 30, 0), "Squadra di prova");
    // A megabyte pasted keeps three digits, read no further than it needs.
    EXPECT_EQ(pastedText(Control::txtAlt, std::string(1U << 20U, '7'), 0, 0), "777");
}

TEST(FormKeys, AccessKeyLeavesTheFieldBeforeItPresses)
{
    for (const char letter : {'A', 'a'}) {
        HeadlessView view;
        view.focused = Control::txtAlt;
        view.type("154");
        view.alt(letter);
        EXPECT_EQ(view.port.take(),
                  (std::vector<std::string>{"moved: cmdApri", message(editing::kMsgHeightRange), "pressed: cmdApri",
                                            "open:  *.DAT", focus(Control::txtName)}));
        EXPECT_EQ(view.focused, Control::txtName);
    }
}

TEST(FormKeys, AccessKeyOfADisabledButtonDoesNothing)
{
    HeadlessView view;
    view.focused = Control::txtAlt;
    view.type("154");
    view.alt('V');
    EXPECT_TRUE(view.port.take().empty());
    EXPECT_EQ(view.focused, Control::txtAlt);
    EXPECT_FALSE(accessKeyPressed(view, U'Z'));
}

TEST(FormKeys, AccessKeyWhoseButtonTheLeftFieldDisablesOnlyMovesTheFocus)
{
    // A complete roster with Next enabled by hand: leaving the name disables it again.
    HeadlessView view;
    editing::testing::typeTeam(view.model, view.port, 23);
    view.model.cmdNextEnabled = true;
    view.port.take();
    view.focused = Control::txtName;
    view.type("rossi");
    view.alt('V');
    EXPECT_EQ(view.port.take(), std::vector<std::string>{"moved: cmdNext"});
    EXPECT_EQ(view.model.listDat.size(), core::kCompleteLineCount);
    EXPECT_EQ(view.model.player.txtName, "Rossi");
}

TEST(FormKeys, APlayerTypedWithEnterAndAltV)
{
    HeadlessView view;
    view.alt('N');
    EXPECT_EQ(view.focused, Control::txtName);
    view.type("ugo tenni");
    view.enter(); // the name rule capitalises and enables Next
    EXPECT_EQ(view.focused, Control::cboStlBar);
    EXPECT_EQ(view.model.player.txtName, "Ugo Tenni");
    view.focused = Control::txtEta;
    view.enter(); // to cboFisico: the empty age becomes 15
    view.enter(); // to txtAlt
    view.enter(); // past the hidden txtNum to cboRuolo: the empty height becomes 155
    EXPECT_EQ(view.focused, Control::cboRuolo);
    view.type("Portiere");
    view.port.take();
    view.alt('V');
    EXPECT_EQ(view.port.take(),
              (std::vector<std::string>{"moved: cmdNext", "pressed: cmdNext", focus(Control::txtName)}));
    ASSERT_EQ(view.model.listDat.size(), 6U);
    EXPECT_TRUE(view.model.listDat[5].starts_with("p1=")) << view.model.listDat[5];
    EXPECT_TRUE(view.model.listDat[5].ends_with(",Ugo Tenni")) << view.model.listDat[5];
    EXPECT_EQ(view.model.lblPos, 2);
    EXPECT_EQ(view.focused, Control::txtName);

    view.alt('E');
    EXPECT_TRUE(view.ended);
    EXPECT_EQ(view.model.listDat.size(), 6U);
}

struct FocusLostCase
{
    const char* name;
    Control control;
    std::string_view typed;
    std::string_view becomes;
    std::vector<std::string> calls;
    bool ran;
};

class FormFocusLost : public ::testing::TestWithParam<FocusLostCase>
{
};

TEST_P(FormFocusLost, RunsTheFieldsRule)
{
    const FocusLostCase& c = GetParam();
    HeadlessView view;
    editing::setText(view.model, c.control, c.typed);
    EXPECT_EQ(focusLost(view.model, view.port, c.control), c.ran);
    EXPECT_EQ(editing::textOf(view.model, c.control), c.becomes);
    EXPECT_EQ(view.port.take(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FormFocusLost,
    ::testing::Values(
        FocusLostCase{"heightOutOfRange", Control::txtAlt, "154", "154", {message(editing::kMsgHeightRange)}, true},
        FocusLostCase{"emptyHeight", Control::txtAlt, "", "155", {}, true},
        FocusLostCase{"ageOutOfRange", Control::txtEta, "47", "47", {message(editing::kMsgAgeRange)}, true},
        FocusLostCase{"emptyAge", Control::txtEta, "", "15", {}, true},
        FocusLostCase{"abbreviation", Control::txtAbbr, "xyz", "XYZ", {}, true},
        FocusLostCase{"name", Control::txtName, "de la rosa", "De La rosa", {}, true},
        FocusLostCase{"teamNameHasNoRule", Control::txtSquadra, "tigri", "tigri", {}, false},
        FocusLostCase{"comboBoxHasNoRule", Control::cboRuolo, "terzino", "terzino", {}, false}),
    [](const ::testing::TestParamInfo<FocusLostCase>& lost) { return std::string(lost.param.name); });

TEST(FormEvents, ChoosingAnItemShowsAPictureOnlyWhereOneIsBound)
{
    for (const ControlLayout& row : windowLayout()) {
        if (row.kind != ControlKind::ComboBox) {
            continue;
        }
        SCOPED_TRACE(std::string(row.name));
        HeadlessView view;
        view.model.player.cboStlBar = "B"; // a beard, so that its colour shows too
        const bool bound = bindingOf(*row.control, Event::ItemChosen) != nullptr;
        const std::string item(row.items.back());
        EXPECT_EQ(itemChosen(view.model, view.port, *row.control, item), bound);
        // Without a binding the typing already put the text in; nothing else happens.
        if (*row.control != Control::cboStlBar) {
            EXPECT_EQ(editing::textOf(view.model, *row.control), bound ? item : "");
        }
        EXPECT_EQ(view.model.pictures != core::PreviewPictures{}, bound);
        EXPECT_TRUE(view.port.take().empty());
    }
}

TEST(FormEvents, SelectingALineShowsIt)
{
    HeadlessView view;
    editing::testing::typeTeam(view.model, view.port, 3);
    view.port.take();
    EXPECT_FALSE(lineSelected(view.model, view.port, -1));
    ASSERT_TRUE(lineSelected(view.model, view.port, 6));
    EXPECT_EQ(view.model.lblPos, 2);
    EXPECT_EQ(view.model.txtOffset, view.model.listDat[6]);
    EXPECT_EQ(view.model.player.txtName, editing::testing::samplePlayer(2).txtName);
    EXPECT_TRUE(view.port.take().empty());
}

TEST(FormEvents, EveryButtonRunsItsOwnCommand)
{
    // Each button pressed over two players typed in and the team name emptied again, told apart
    // by what only its command does.
    struct Case
    {
        Control button;
        Pressed pressed;
        std::vector<std::string> calls;
        std::function<bool(const WindowModel&)> effect;
    };
    const std::vector<Case> cases{
        {Control::cmdApri,
         Pressed::CommandRan,
         {"open:  *.DAT", focus(Control::txtName)},
         [](const WindowModel& m) { return m.listDat.empty() && m.txtAbbr.empty(); }},
        {Control::cmdSave,
         Pressed::CommandRan,
         {editing::testing::infoMessage(editing::kMsgTeamNameMissing), focus(Control::txtSquadra)},
         [](const WindowModel& m) { return m.listDat.size() == 7; }},
        {Control::cmdNew,
         Pressed::CommandRan,
         {focus(Control::txtName)},
         [](const WindowModel& m) { return m.listDat.empty() && m.txtAbbr.empty(); }},
        {Control::cmdEsci, Pressed::EndProgram, {}, [](const WindowModel& m) { return m.listDat.size() == 7; }},
        {Control::cmdNext,
         Pressed::CommandRan,
         {focus(Control::txtName)},
         [](const WindowModel& m) { return m.listDat.size() == 8 && m.lblPos == 4; }},
        {Control::cmdUpDate,
         Pressed::CommandRan,
         {},
         [](const WindowModel& m) { return m.listDat[3] == "longname=" && m.cmdSaveEnabled; }},
        {Control::cmdValori,
         Pressed::CommandRan,
         {},
         [](const WindowModel& m) { return !m.lblPcSp.empty() && m.listDat.size() == 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.button));
        HeadlessView view;
        editing::testing::typeTeam(view.model, view.port, 2);
        view.model.txtSquadra.clear();
        view.port.take();
        EXPECT_EQ(buttonClicked(view.model, view.port, c.button), c.pressed);
        EXPECT_EQ(view.port.take(), c.calls);
        EXPECT_TRUE(c.effect(view.model));
    }
    HeadlessView view;
    EXPECT_EQ(buttonClicked(view.model, view.port, Control::txtName), Pressed::Nothing);
}

// --- The roster's keys, undo and drops ------------------------------------------------------

TEST(FormRosterKeys, ActOnlyWhereTheKeysDidNothingBefore)
{
    struct Case
    {
        Control focused;
        Key key;
        Modifiers modifiers;
        std::optional<RosterKey> action;
    };
    const Modifiers ctrl{true, false, false};
    const Modifiers ctrlShift{true, true, false};
    const Modifiers alt{false, false, true};
    const Modifiers ctrlAlt{true, false, true};
    const Modifiers none{};
    const Case cases[] = {
        {Control::listDat, Key::C, ctrl, RosterKey::Copy},
        {Control::listDat, Key::V, ctrl, RosterKey::Paste},
        {Control::listDat, Key::Z, ctrl, RosterKey::Undo},
        {Control::listDat, Key::Y, ctrl, RosterKey::Redo},
        {Control::listDat, Key::Z, ctrlShift, RosterKey::Redo},
        {Control::listDat, Key::Up, alt, RosterKey::MoveUp},
        {Control::listDat, Key::Down, alt, RosterKey::MoveDown},
        {Control::cmdNext, Key::V, ctrl, RosterKey::Paste},
        {Control::cmdApri, Key::Z, ctrl, RosterKey::Undo},
        {Control::cmdSave, Key::C, ctrl, RosterKey::Copy},
        // The text and combo boxes keep their own copy, paste and undo.
        {Control::txtName, Key::C, ctrl, std::nullopt},
        {Control::txtSquadra, Key::V, ctrl, std::nullopt},
        {Control::txtAlt, Key::Z, ctrl, std::nullopt},
        {Control::cboVel, Key::Y, ctrl, std::nullopt},
        // Moves belong to the list; other chords are no roster keys.
        {Control::cmdNext, Key::Up, alt, std::nullopt},
        {Control::txtName, Key::Down, alt, std::nullopt},
        {Control::listDat, Key::Up, none, std::nullopt},
        {Control::listDat, Key::Up, ctrl, std::nullopt},
        {Control::listDat, Key::C, none, std::nullopt},
        {Control::listDat, Key::C, ctrlShift, std::nullopt},
        {Control::listDat, Key::Y, ctrlShift, std::nullopt},
        {Control::listDat, Key::Z, ctrlAlt, std::nullopt},
        {Control::listDat, Key::V, alt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rosterKeyOf(c.focused, c.key, c.modifiers), c.action)
            << nameOf(c.focused) << " key " << static_cast<int>(c.key) << " ctrl " << c.modifiers.ctrl << " shift "
            << c.modifiers.shift << " alt " << c.modifiers.alt;
    }
}

// After Next, New, Open or a paste the focus is in the name box: with nothing of its own to take
// back there, Ctrl+Z takes back the roster, and Ctrl+Y (Ctrl+Shift+Z) makes it again.
TEST(FormRosterKeys, UndoInANameBoxWithNothingToUndoTakesBackTheRoster)
{
    const Modifiers ctrl{true, false, false};
    const Modifiers ctrlShift{true, true, false};
    const BoxEdits both{true, true};
    const BoxEdits nothing{false, false};
    const BoxEdits undoOnly{true, false};
    struct Case
    {
        Control focused;
        Key key;
        Modifiers modifiers;
        BoxEdits box;
        std::optional<RosterKey> action;
    };
    const Case cases[] = {
        {Control::txtName, Key::Z, ctrl, nothing, RosterKey::Undo},
        {Control::txtName, Key::Y, ctrl, nothing, RosterKey::Redo},
        {Control::txtName, Key::Z, ctrlShift, nothing, RosterKey::Redo},
        {Control::txtName, Key::Z, ctrl, both, std::nullopt},
        {Control::txtName, Key::Y, ctrl, both, std::nullopt},
        {Control::txtName, Key::Z, ctrl, undoOnly, std::nullopt},
        {Control::txtName, Key::Y, ctrl, undoOnly, RosterKey::Redo},
        {Control::txtName, Key::C, ctrl, nothing, std::nullopt},
        {Control::txtName, Key::V, ctrl, nothing, std::nullopt},
        {Control::txtName, Key::Z, Modifiers{true, false, true}, nothing, std::nullopt},
        // Every other box keeps its own undo, whatever it holds.
        {Control::txtSquadra, Key::Z, ctrl, nothing, std::nullopt},
        {Control::txtAlt, Key::Z, ctrl, nothing, std::nullopt},
        {Control::cboVel, Key::Y, ctrl, nothing, std::nullopt},
        {Control::listDat, Key::Z, ctrl, both, RosterKey::Undo},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rosterKeyOf(c.focused, c.key, c.modifiers, c.box), c.action)
            << nameOf(c.focused) << " key " << static_cast<int>(c.key) << " shift " << c.modifiers.shift << " undo "
            << c.box.canUndo << " redo " << c.box.canRedo;
    }

    // Ctrl+V in the list, then at once Ctrl+Z where the paste left the focus.
    HeadlessView view;
    editing::testing::typeTeam(view.model, view.port, 2);
    const WindowModel typed = view.model;
    view.port.clipboard = "Nome\nRossi\n";
    ASSERT_TRUE(rosterKeyPressed(view.model, view.port, RosterKey::Paste));
    EXPECT_EQ(view.focused, Control::txtName);
    EXPECT_EQ(view.model.listDat.size(), 8U);
    const auto undo = rosterKeyOf(view.focused, Key::Z, ctrl, nothing);
    ASSERT_EQ(undo, RosterKey::Undo);
    ASSERT_TRUE(rosterKeyPressed(view.model, view.port, *undo));
    EXPECT_TRUE(view.model == typed);
}

// A command that throws, from any event, gives one message and leaves the model as it was.
TEST(FormFailures, ACommandThatThrowsBecomesAMessage)
{
    class ShortOfMemory final : public RecordingPort
    {
    public:
        std::optional<std::string> clipboardText(std::size_t /*limit*/) override { throw std::bad_alloc(); }
        std::optional<std::filesystem::path> chooseFileToOpen(const std::filesystem::path& /*folder*/,
                                                              std::string_view /*filter*/) override
        {
            throw std::bad_alloc();
        }
    };
    HeadlessView view;
    ShortOfMemory port;
    editing::testing::typeTeam(view.model, port, 3);
    port.take();
    const WindowModel typed = view.model;

    EXPECT_TRUE(rosterKeyPressed(view.model, port, RosterKey::Paste)) << "shown again";
    EXPECT_EQ(port.take(), std::vector<std::string>{editing::testing::warning(editing::kMsgOutOfMemory)});
    EXPECT_TRUE(view.model == typed);

    // Open empties the window before it asks for the file: all of it comes back.
    EXPECT_EQ(buttonClicked(view.model, port, Control::cmdApri), Pressed::CommandRan);
    EXPECT_EQ(port.take(), std::vector<std::string>{editing::testing::warning(editing::kMsgOutOfMemory)});
    EXPECT_TRUE(view.model == typed);
    EXPECT_EQ(view.model.history.undoSteps(), 0U) << "no step kept for a command that did not run";
}

TEST(FormRosterKeys, UndoTakesBackExactlyTheCommandsThatChangeTheRoster)
{
    struct Case
    {
        Control button;
        bool undoable;
    };
    for (const Case c :
         {Case{Control::cmdNext, true}, Case{Control::cmdUpDate, true}, Case{Control::cmdNew, true},
          Case{Control::cmdApri, true}, Case{Control::cmdSave, false}, Case{Control::cmdValori, false}}) {
        SCOPED_TRACE(nameOf(c.button));
        HeadlessView view;
        editing::testing::typeHeader(view.model);
        view.model.player = editing::testing::samplePlayer(1);
        const WindowModel beforeFirst = view.model;
        ASSERT_EQ(buttonClicked(view.model, view.port, Control::cmdNext), Pressed::CommandRan);
        view.model.player = editing::testing::samplePlayer(2);
        // A new team name for Update to write; none for Save, which then writes no file.
        view.model.txtSquadra = c.button == Control::cmdSave ? "" : "Leoni";
        const WindowModel before = view.model;
        buttonClicked(view.model, view.port, c.button);
        const WindowModel after = view.model;
        view.port.take();

        EXPECT_EQ(rosterKeyPressed(view.model, view.port, RosterKey::Undo), true);
        // A command that is no roster change leaves the first Next the step to undo.
        EXPECT_TRUE(view.model == (c.undoable ? before : beforeFirst));
        EXPECT_EQ(rosterKeyPressed(view.model, view.port, RosterKey::Redo), true);
        EXPECT_TRUE(view.model == after);
        EXPECT_TRUE(view.port.take().empty());
    }
}

TEST(FormRosterKeys, PasteMoveAndCopyGoThroughTheClipboardAndUndoAsOneStepEach)
{
    HeadlessView view;
    editing::testing::typeTeam(view.model, view.port, 23);
    const WindowModel typed = view.model;
    ASSERT_FALSE(rosterKeyPressed(view.model, view.port, RosterKey::Copy));
    const std::string copied = view.port.clipboard;

    buttonClicked(view.model, view.port, Control::cmdNew);
    editing::testing::typeHeader(view.model);
    view.port.take();
    ASSERT_TRUE(rosterKeyPressed(view.model, view.port, RosterKey::Paste));
    EXPECT_EQ(view.port.take(),
              (std::vector<std::string>{focus(Control::txtName), message(editing::kMsgRosterComplete)}));
    EXPECT_EQ(view.model.listDat, typed.listDat);

    ASSERT_TRUE(lineSelected(view.model, view.port, 6));
    ASSERT_TRUE(rosterKeyPressed(view.model, view.port, RosterKey::MoveUp));
    EXPECT_EQ(view.model.selected, 5);
    EXPECT_NE(view.model.listDat, typed.listDat);
    EXPECT_FALSE(rosterKeyPressed(view.model, view.port, RosterKey::MoveUp)) << "the first player stays first";

    ASSERT_TRUE(rosterKeyPressed(view.model, view.port, RosterKey::Undo));
    EXPECT_EQ(view.model.listDat, typed.listDat);
    ASSERT_TRUE(rosterKeyPressed(view.model, view.port, RosterKey::Undo));
    EXPECT_TRUE(view.model.listDat.empty()) << "the paste as one step";
    EXPECT_EQ(view.model.txtSquadra, "Tigri");
    ASSERT_TRUE(rosterKeyPressed(view.model, view.port, RosterKey::Undo));
    EXPECT_EQ(view.model.listDat, typed.listDat) << "and New";
    EXPECT_EQ(view.port.clipboard, copied);
}

TEST(FormDrops, OneTeamFileIsOpenedAsOneUndoableStep)
{
    using Paths = std::vector<std::filesystem::path>;
    EXPECT_TRUE(dropAccepted(Paths{"/x/Tigri.DAT"}));
    EXPECT_FALSE(dropAccepted(Paths{}));
    EXPECT_FALSE(dropAccepted(Paths{"/x/Tigri.txt"}));
    EXPECT_FALSE(dropAccepted(Paths{"/x/Tigri.DAT", "/x/Leoni.DAT"}));

    rivlo::testing::TempDir folder;
    std::string bytes;
    for (const auto& line : editing::testing::teamLines(23)) {
        bytes += *core::toWindows1252(line) + "\r\n";
    }
    rivlo::testing::writeBytes(folder / "Tigri.DAT", bytes);

    HeadlessView view;
    editing::testing::typeTeam(view.model, view.port, 3);
    const WindowModel typed = view.model;
    EXPECT_FALSE(filesDropped(view.model, view.port, Paths{folder / "Tigri.txt"}));
    EXPECT_TRUE(view.model == typed);
    ASSERT_TRUE(filesDropped(view.model, view.port, Paths{folder / "Tigri.DAT"}));
    EXPECT_EQ(view.model.listDat, editing::testing::teamLines(23));
    ASSERT_TRUE(rosterKeyPressed(view.model, view.port, RosterKey::Undo));
    EXPECT_TRUE(view.model == typed);
}

} // namespace
} // namespace rivlo::ui::form
