#include "rivlo/ui/form/layout.h"

#include "rivlo/core/pictures.h"
#include "rivlo/core/team_values.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace rivlo::ui::form {

namespace {

using editing::Control;
using F = core::PlayerField;
using K = ControlKind;

// Colours of the window's controls.
constexpr Colour kPaleCyan = given(192, 255, 255);
constexpr Colour kNavy = given(0, 0, 128);
constexpr Colour kPaleYellow = given(255, 255, 192);
constexpr Colour kRed = given(255, 0, 0);
constexpr Colour kBlue = given(0, 0, 255);
constexpr Colour kListCyan = given(128, 255, 255);
// The source names a system colour, so the colour value beside it is left empty.
constexpr Colour kSystemWindow{ColourSource::SystemWindow, {}};
constexpr Colour kSystemWindowText{ColourSource::SystemWindowText, {}};

// Fonts other than the window's.
constexpr Font kSmallFont{6.75, false, false};
// At 15.75 points the em is 315 twips, from which the width of the counter's digits is estimated.
constexpr Font kCounterFont{15.75, true, false};
constexpr Font kCreditFont{8.25, true, true};

// Header boxes, player text boxes and combo boxes of Frame4: navy on pale cyan.
constexpr Look kEntryLook{kPaleCyan, kNavy, kWindowFont, Align::Left};
// A label captioning a field: navy on pale yellow, centred.
constexpr Look kCaptionLook{kPaleYellow, kNavy, kWindowFont, Align::Centre};

// Works on a copy, so a shared look such as kEntryLook stays as it is.
Look centred(Look look)
{
    look.align = Align::Centre;
    return look;
}

Look withFont(Look look, Font font)
{
    look.font = font;
    return look;
}

std::string_view captionOf(F field)
{
    return core::fieldInfo(field).caption;
}

std::vector<ControlLayout> buildLayout()
{
    std::vector<ControlLayout> rows;
    const auto add = [&rows](std::string_view name, K kind, std::string_view parent, std::string_view caption,
                             Twips place, Look look = {}) -> ControlLayout& {
        ControlLayout& row = rows.emplace_back();
        row.name = name;
        row.kind = kind;
        row.parent = parent;
        row.caption = caption;
        row.place = place;
        row.look = look;
        return row;
    };
    // A control the model knows: a header box, a player field, a holder, the list or a button.
    const auto addControl = [&add](Control control, K kind, std::string_view parent, std::string_view caption,
                                   Twips place, Look look = {}) -> ControlLayout& {
        ControlLayout& row = add(editing::controlName(control), kind, parent, caption, place, look);
        row.control = control;
        row.typingLimit = editing::typingLimit(control);
        return row;
    };
    const auto addField = [&addControl](F field, std::string_view parent, Twips place, Look look) -> ControlLayout& {
        const auto& info = core::fieldInfo(field);
        ControlLayout& row = addControl(editing::controlOf(field), info.items.empty() ? K::TextBox : K::ComboBox,
                                        parent, {}, place, look);
        row.items = info.items;
        return row;
    };

    // The outer frames.
    add("Frame4", K::Frame, {}, {}, {120, 0, 11775, 4095});
    add("Frame2", K::Frame, {}, {}, {360, 4080, 5415, 3615});
    add("Frame3", K::Frame, {}, {}, {6000, 4080, 5775, 4455});
    add("Frame1", K::Frame, {}, {}, {360, 7680, 5415, 855});

    // Roster commands.
    addControl(Control::cmdUpDate, K::Button, "Frame4", "Aggi&orna", {120, 360, 1215, 495});
    addControl(Control::cmdNext, K::Button, "Frame4", "A&vanti -->", {1440, 360, 1215, 495});

    // Team header: labels above their boxes.
    add("Label31", K::Label, "Frame4", editing::headerCaption(Control::txtSquadra), {3180, 240, 1815, 255},
        kCaptionLook);
    addControl(Control::txtSquadra, K::TextBox, "Frame4", {}, {2820, 600, 2535, 285}, kEntryLook).labelledBy =
        "Label31";
    add("Label33", K::Label, "Frame4", editing::headerCaption(Control::txtAbbr), {5340, 240, 1455, 255}, kCaptionLook);
    addControl(Control::txtAbbr, K::TextBox, "Frame4", {}, {5760, 600, 615, 285}, centred(kEntryLook)).labelledBy =
        "Label33";
    add("Label35", K::Label, "Frame4", editing::headerCaption(Control::txtID), {6960, 240, 1095, 255}, kCaptionLook);
    addControl(Control::txtID, K::TextBox, "Frame4", {}, {7200, 600, 615, 285}, centred(kEntryLook)).labelledBy =
        "Label35";
    add("Label32", K::Label, "Frame4", editing::headerCaption(Control::txtIntro), {9000, 240, 1815, 255}, kCaptionLook);
    addControl(Control::txtIntro, K::TextBox, "Frame4", {}, {8160, 600, 3375, 285}, kEntryLook).labelledBy = "Label32";

    // Player counter: large, on the system's window colour.
    add("Label34", K::Label, "Frame4", "N°", {120, 1200, 495, 405}, {kSystemWindow, kRed, kCounterFont, Align::Left});
    // Its digits are the model's counter (editing::counterText), drawn on every refresh.
    add("lblPos", K::Label, "Frame4", {}, {720, 1200, 285, 405}, {kSystemWindow, kBlue, kCounterFont, Align::Centre});

    // Player data: labels at top 960, fields at top 1320.
    struct DataField
    {
        std::string_view label;
        int labelLeft, labelWidth;
        F field;
        int left, width, height;
        Look look;
    };
    const std::array<DataField, 6> data{{
        {"Label1", 1380, 1815, F::txtName, 1200, 2175, 285, kEntryLook},
        {"Label3", 3720, 2535, F::cboRuolo, 3720, 2535, 315, kEntryLook},
        {"Label4", 6720, 1095, F::cboPelle, 6600, 1335, 300, withFont(kEntryLook, kSmallFont)},
        {"Label9", 8160, 855, F::txtAlt, 8400, 375, 285, {{}, {}, kWindowFont, Align::Centre}},
        {"Label10", 9360, 1215, F::cboFisico, 9240, 1455, 315, kEntryLook},
        {"Label11", 10800, 855, F::txtEta, 11040, 375, 285, centred(kEntryLook)},
    }};
    for (const auto& d : data) {
        add(d.label, K::Label, "Frame4", captionOf(d.field), {d.labelLeft, 960, d.labelWidth, 255}, kCaptionLook);
        addField(d.field, "Frame4", {d.left, 1320, d.width, d.height}, d.look).labelledBy = d.label;
    }

    // Shirt number: never shown.
    add("Label2", K::Label, "Frame4", captionOf(F::txtNum), {10560, 1920, 855, 255}, kCaptionLook).everShown = false;
    ControlLayout& txtNum = addField(F::txtNum, "Frame4", {10800, 2280, 375, 285}, centred(kEntryLook));
    txtNum.everShown = false;
    txtNum.labelledBy = "Label2";

    // Appearance and foot: labels at 1800, combo boxes at 2160, pictures at 2640.
    struct Appearance
    {
        std::string_view label;
        int labelLeft, labelWidth;
        F field;
        int left, width;
        std::string_view image;
        int imageLeft;
    };
    static constexpr std::array<Appearance, 7> kAppearance{{
        {"Label5", 120, 1215, F::cboCapelli, 420, 615, "imgStile", 120},
        {"Label6", 1455, 1335, F::cboColCap, 1815, 615, "imgColCap", 1560},
        {"Label8", 2880, 1215, F::cboStlBar, 3180, 615, "imgStBar", 2880},
        {"Label7", 4200, 1335, F::cboColBar, 4560, 615, "imgColBar", 4320},
        {"Label12", 5640, 1335, F::cboScarpa, 6000, 615, "imgScarpa", 5760},
        {"Label13", 7800, 1335, F::cboPiede, 7800, 1335, {}, 0},
        {"Label14", 9240, 1335, F::cboOutSide, 9600, 735, {}, 0},
    }};
    for (const auto& a : kAppearance) {
        add(a.label, K::Label, "Frame4", captionOf(a.field), {a.labelLeft, 1800, a.labelWidth, 255}, kCaptionLook);
        addField(a.field, "Frame4", {a.left, 2160, a.width, 300}, withFont(kEntryLook, kSmallFont)).labelledBy =
            a.label;
        if (!a.image.empty()) {
            ControlLayout& image = add(a.image, K::ImageBox, "Frame4", {}, {a.imageLeft, 2640, 1095, 1410});
            image.picture = core::fieldInfo(a.field).picture.box;
            image.labelledBy = a.label;
            image.previews = a.field;
        }
    }

    // Team values.
    addControl(Control::cmdValori, K::Button, "Frame4", "Calcola Valori ", {10800, 1800, 855, 615});
    add("fraValori", K::Frame, "Frame4", "Valori Totali Squadra ", {7080, 2520, 4575, 1530});
    static constexpr std::array<int, core::kSkillGroupCount> kValueLabelWidths{615, 735, 735, 735, 735};
    static constexpr std::array<std::string_view, core::kSkillGroupCount> kValueLabels{"Label36", "Label38", "Label40",
                                                                                       "Label42", "Label44"};
    for (std::size_t i = 0; i < core::kSkillGroupCount; ++i) {
        const auto& value = editing::teamValueRows()[i];
        const int top = 240 + 240 * static_cast<int>(i);
        add(kValueLabels[i], K::Label, "fraValori", core::skillGroupTable()[i].caption,
            {480, top, kValueLabelWidths[i], 255}, {kSystemWindow, kSystemWindowText, kWindowFont, Align::Left});
        ControlLayout& bar = add(value.bar, K::ProgressBar, "fraValori", {}, {1320, top + 60, 2175, 135});
        bar.labelledBy = kValueLabels[i];
        bar.valueLabel = value.label;
        add(value.label, K::Label, "fraValori", {}, {3600, top, 615, 255},
            {kSystemWindow, kSystemWindowText, kWindowFont, Align::Centre});
    }

    // Hidden holders of a decoded line's three numbers.
    addControl(Control::Text1, K::TextBox, "Frame4", {}, {11040, 120, 3375, 285}).everShown = false;
    addControl(Control::Text2, K::TextBox, "Frame4", {}, {11040, 360, 3375, 285}).everShown = false;
    addControl(Control::Text3, K::TextBox, "Frame4", {}, {11040, 600, 3375, 285}).everShown = false;

    // Skills: a grid of four rows and four columns; navy is left to the system here.
    static constexpr std::array<std::array<std::pair<std::string_view, F>, 4>, 4> kSkills{{
        {{{"Label15", F::cboAttacco}, {"Label21", F::cboDifesa}, {"Label20", F::cboEquil}, {"Label19", F::cboRes}}},
        {{{"Label18", F::cboVel}, {"Label17", F::cboAcc}, {"Label16", F::cboPass}, {"Label26", F::cboPot}}},
        {{{"Label22", F::cboPrec}, {"Label25", F::cboElev}, {"Label24", F::cboTesta}, {"Label23", F::cboTecn}}},
        {{{"Label27", F::cboDribbl}, {"Label30", F::cboCurv}, {"Label29", F::cboPosit}, {"Label28", F::cboReaz}}},
    }};
    static constexpr std::array<int, 4> kLabelLefts{120, 1440, 2760, 4080};
    static constexpr std::array<int, 4> kComboLefts{420, 1740, 3060, 4380};
    static constexpr std::array<int, 4> kLabelTops{240, 1080, 1920, 2760};
    static constexpr std::array<int, 4> kComboTops{600, 1440, 2280, 3120};
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t col = 0; col < 4; ++col) {
            const auto& [label, field] = kSkills[row][col];
            add(label, K::Label, "Frame2", captionOf(field), {kLabelLefts[col], kLabelTops[row], 1215, 255},
                kCaptionLook);
            addField(field, "Frame2", {kComboLefts[col], kComboTops[row], 615, 300},
                     {kPaleCyan, {}, kSmallFont, Align::Left})
                .labelledBy = label;
        }
    }

    // Roster list.
    // Nothing on the window names these two: they have names of their own.
    addControl(Control::listDat, K::ListBox, "Frame3", {}, {240, 240, 5295, 3450},
               {kListCyan, kNavy, kSmallFont, Align::Left})
        .ownName = "Rosa della squadra";
    addControl(Control::txtOffset, K::TextBox, "Frame3", {}, {240, 3840, 5295, 285},
               {kPaleYellow, {}, kWindowFont, Align::Left})
        .ownName = "Riga selezionata";
    add("Label65", K::Label, "Frame3", "by Marrowdale", {3360, 4200, 2175, 225},
        {{}, kNavy, kCreditFont, Align::Centre});

    // File commands.
    addControl(Control::cmdApri, K::Button, "Frame1", "&Apri File", {120, 240, 1215, 495});
    addControl(Control::cmdSave, K::Button, "Frame1", "&Salva File", {1440, 240, 1215, 495});
    addControl(Control::cmdNew, K::Button, "Frame1", "&New", {2760, 240, 1215, 495});
    addControl(Control::cmdEsci, K::Button, "Frame1", "&Esci", {4080, 240, 1215, 495});
    return rows;
}

// Differs from the order of the rows above. The size has to follow the number of entries: with
// fewer than 46 the rest would silently become the control whose value is 0. At the start the
// focus goes to the first entry that can take it.
constexpr std::array<Control, 46> kFocusOrder{
    Control::cmdApri,   Control::cmdNew,     Control::cmdEsci,   Control::cmdSave,    Control::cboCurv,
    Control::cboPosit,  Control::cboReaz,    Control::cboDribbl, Control::cboPot,     Control::cboElev,
    Control::cboTesta,  Control::cboTecn,    Control::cboPrec,   Control::cboDifesa,  Control::cboEquil,
    Control::cboRes,    Control::cboVel,     Control::cboAcc,    Control::cboPass,    Control::cboAttacco,
    Control::txtOffset, Control::listDat,    Control::Text3,     Control::Text2,      Control::Text1,
    Control::txtID,     Control::txtAbbr,    Control::txtIntro,  Control::txtSquadra, Control::cmdUpDate,
    Control::cmdNext,   Control::cboOutSide, Control::cboPiede,  Control::cboScarpa,  Control::txtEta,
    Control::cboFisico, Control::txtAlt,     Control::txtNum,    Control::cboRuolo,   Control::txtName,
    Control::cboStlBar, Control::cboColBar,  Control::cboPelle,  Control::cboCapelli, Control::cboColCap,
    Control::cmdValori,
};

} // namespace

// The table is a static local, built on first use. Its rows must keep their addresses, because
// other code stores pointers to them and works out indexes from them.
std::span<const ControlLayout> windowLayout()
{
    static const std::vector<ControlLayout> rows = buildLayout();
    return rows;
}

const ControlLayout* layoutOf(std::string_view name)
{
    const auto rows = windowLayout();
    const auto it =
        std::find_if(rows.begin(), rows.end(), [name](const ControlLayout& row) { return row.name == name; });
    return it == rows.end() ? nullptr : &*it;
}

// Relies on every control having a row: the entry of one that buildLayout leaves out would stay
// null. A new value in Control therefore needs a row as well.
const ControlLayout& layoutOf(Control control)
{
    // Files the rows once under the control's numeric value, so later calls need no search. A
    // value of kControlCount or more makes at throw.
    static const auto rowsByControl = [] {
        std::array<const ControlLayout*, editing::kControlCount> rows{};
        for (const ControlLayout& row : windowLayout()) {
            if (row.control) {
                rows.at(static_cast<std::size_t>(*row.control)) = &row;
            }
        }
        return rows;
    }();
    return *rowsByControl.at(static_cast<std::size_t>(control));
}

std::span<const Control> focusOrder()
{
    return kFocusOrder;
}

std::string readCaption(std::string_view caption)
{
    std::string read;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        // "&&" stands for an "&" itself; a lone "&" only marks the letter after it.
        if (caption[at] == '&' && at + 1 < caption.size()) {
            ++at;
        }
        read += caption[at];
    }
    const auto first = read.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return read.substr(first, read.find_last_not_of(' ') - first + 1);
}

std::string_view optionPictured(core::PlayerField field, std::string_view picture)
{
    if (picture.empty()) {
        return {};
    }
    for (const std::string_view item : core::fieldInfo(field).items) {
        if (core::pictureName(field, item) == picture) {
            return item;
        }
    }
    return {};
}

// Takes the character after the first ampersand, so A&vanti --> gives V. A caption without an
// ampersand, or with one as its last character, has no access key.
std::optional<char> accessKeyOf(std::string_view caption)
{
    const auto mark = caption.find('&');
    if (mark == std::string_view::npos || mark + 1 >= caption.size()) {
        return std::nullopt;
    }
    const char letter = caption[mark + 1];
    if (letter >= 'a' && letter <= 'z') {
        return static_cast<char>(letter - 'a' + 'A');
    }
    // Characters outside a to z, such as capitals and digits, are returned as they stand.
    return letter;
}

} // namespace rivlo::ui::form
