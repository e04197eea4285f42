/*
 * Holds the window's geometry and keyboard data as tables that FrmRivlo reads to create its
 * controls, so no widget is made here. One row per control gives its name, kind, parent, caption
 * and place in twips. The rows are built on the first request and then shared, both as a whole
 * list and through a lookup by name. Focus order and access keys are separate constant tables tied
 * to the rows only by control name, so a renamed control must be changed in each of them.
 */
#include "window_layout.h"

#include "rivlo/core/team_values.h"

#include <algorithm>
#include <array>
#include <vector>

namespace rivlo::ui {

namespace {

using F = core::PlayerField;
using K = ControlKind;

// Returns a view rather than a copy, so the field's caption text must outlive the rows that keep
// it.
std::string_view captionOf(F field)
{
    return core::fieldInfo(field).caption;
}

// A label captioning a player field, and the field's control below it.
struct FieldPair
{
    std::string_view label;
    int labelLeft;
    int labelWidth;
    F field;
    int fieldLeft;
    int fieldWidth;
};

// Row order matters: buildControls creates the widgets in this order and finds each parent with
// at(), which throws if the parent's row has not come yet. Names must be unique, since a second
// row of the same name would not replace the first in that lookup. Places are relative to the
// parent: cmdApri at 120, 240 inside Frame1 at 360, 7680 lies at 480, 7920 in the window.
std::vector<ControlLayout> buildLayout()
{
    std::vector<ControlLayout> rows;
    // The field may be left out except for a combo box, because buildControls dereferences it
    // there to fill the list.
    const auto add = [&rows](std::string_view name, K kind, std::string_view parent, std::string_view caption,
                             Twips place, std::optional<F> field = std::nullopt) {
        rows.push_back({name, kind, parent, caption, place, field});
    };
    const auto fieldName = [](F field) { return core::fieldInfo(field).control; };
    // A field with a fixed list of items becomes a combo box; one with no items is typed freely
    // and becomes a text box.
    const auto kindOf = [](F field) { return core::fieldInfo(field).items.empty() ? K::TextBox : K::ComboBox; };

    // The outer frames.
    add("Frame4", K::Frame, {}, {}, {120, 0, 11775, 4095});
    add("Frame2", K::Frame, {}, {}, {360, 4080, 5415, 3615});
    add("Frame3", K::Frame, {}, {}, {6000, 4080, 5775, 4455});
    add("Frame1", K::Frame, {}, {}, {360, 7680, 5415, 855});

    // Roster commands.
    add("cmdUpDate", K::Button, "Frame4", "Aggi&orna", {120, 360, 1215, 495});
    add("cmdNext", K::Button, "Frame4", "A&vanti -->", {1440, 360, 1215, 495});

    // Team header: labels above their boxes.
    add("Label31", K::Label, "Frame4", "Nome Squadra", {3180, 240, 1815, 255});
    add("txtSquadra", K::TextBox, "Frame4", {}, {2820, 600, 2535, 285});
    add("Label33", K::Label, "Frame4", "Abbreviazione", {5340, 240, 1455, 255});
    add("txtAbbr", K::TextBox, "Frame4", {}, {5760, 600, 615, 285});
    add("Label35", K::Label, "Frame4", "N° Squadra", {6960, 240, 1095, 255});
    add("txtID", K::TextBox, "Frame4", {}, {7200, 600, 615, 285});
    add("Label32", K::Label, "Frame4", "Descrizione", {9000, 240, 1815, 255});
    add("txtIntro", K::TextBox, "Frame4", {}, {8160, 600, 3375, 285});

    // Player counter.
    add("Label34", K::Label, "Frame4", "N°", {120, 1200, 495, 405});
    // Render reads this row's width back through layoutOf without a null check, so the row must
    // stay. The place ends at 720 + 285 = 1005 and txtName starts at 1200, which leaves 195 twips
    // for a wider counter.
    add("lblPos", K::Label, "Frame4", "1", {720, 1200, 285, 405});

    // Player data: labels at top 960, fields at top 1320.
    struct DataField
    {
        std::string_view label;
        int labelLeft, labelWidth;
        F field;
        int left, width, height;
    };
    static constexpr std::array<DataField, 6> kData{{
        {"Label1", 1380, 1815, F::txtName, 1200, 2175, 285},
        {"Label3", 3720, 2535, F::cboRuolo, 3720, 2535, 315},
        {"Label4", 6720, 1095, F::cboPelle, 6600, 1335, 300},
        {"Label9", 8160, 855, F::txtAlt, 8400, 375, 285},
        {"Label10", 9360, 1215, F::cboFisico, 9240, 1455, 315},
        {"Label11", 10800, 855, F::txtEta, 11040, 375, 285},
    }};
    for (const auto& d : kData) {
        add(d.label, K::Label, "Frame4", captionOf(d.field), {d.labelLeft, 960, d.labelWidth, 255});
        add(fieldName(d.field), kindOf(d.field), "Frame4", {}, {d.left, 1320, d.width, d.height}, d.field);
    }

    // Shirt number: never shown.
    add("Label2", K::Label, "Frame4", captionOf(F::txtNum), {10560, 1920, 855, 255});
    // The window hides this box and its label by name after building, and that lookup throws if
    // either row is gone.
    add("txtNum", K::TextBox, "Frame4", {}, {10800, 2280, 375, 285}, F::txtNum);

    // Appearance and foot: labels at 1800, combo boxes at 2160, pictures at 2640.
    struct Appearance
    {
        std::string_view label;
        int labelLeft, labelWidth;
        F field;
        int left, width;
        // Must also be listed in kImageBoxes, whose position there decides which preview picture
        // the box shows. Empty for a field without a picture, and imageLeft is then not read.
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
        add(a.label, K::Label, "Frame4", captionOf(a.field), {a.labelLeft, 1800, a.labelWidth, 255});
        add(fieldName(a.field), K::ComboBox, "Frame4", {}, {a.left, 2160, a.width, 300}, a.field);
        if (!a.image.empty()) {
            add(a.image, K::ImageBox, "Frame4", {}, {a.imageLeft, 2640, 1095, 1410});
        }
    }

    // Team values.
    add("cmdValori", K::Button, "Frame4", "Calcola Valori ", {10800, 1800, 855, 615});
    // Added before the loop below, whose rows name it as their parent. Showing or hiding this
    // frame shows or hides all of them together.
    add("fraValori", K::Frame, "Frame4", "Valori Totali Squadra ", {7080, 2520, 4575, 1530});
    struct ValueRow
    {
        std::string_view label;
        int labelWidth;
        std::string_view bar;
        std::string_view percent;
    };
    // Entry i takes its caption from entry i of skillGroupTable, so both must keep the same order.
    static constexpr std::array<ValueRow, core::kSkillGroupCount> kValues{{
        {"Label36", 615, "pbSpeed", "lblPcSp"},
        {"Label38", 735, "pbAtt", "lblPcAtt"},
        {"Label40", 735, "pbDif", "lblPcDif"},
        {"Label42", 735, "pbPot", "lblPcPot"},
        {"Label44", 735, "pbTec", "lblPcTec"},
    }};
    for (std::size_t i = 0; i < kValues.size(); ++i) {
        const auto& v = kValues[i];
        // Rows are 240 twips apart: the first starts at 240 and the fifth at 240 + 240 * 4 = 1200.
        const int top = 240 + 240 * static_cast<int>(i);
        add(v.label, K::Label, "fraValori", core::skillGroupTable()[i].caption, {480, top, v.labelWidth, 255});
        // The bar is centred on its label: 60 + 135 / 2 and 255 / 2 both give 127.5 twips below
        // top.
        add(v.bar, K::ProgressBar, "fraValori", {}, {1320, top + 60, 2175, 135});
        add(v.percent, K::Label, "fraValori", {}, {3600, top, 615, 255});
    }

    // Hidden holders of a decoded line's three numbers.
    add("Text1", K::TextBox, "Frame4", {}, {11040, 120, 3375, 285});
    add("Text2", K::TextBox, "Frame4", {}, {11040, 360, 3375, 285});
    add("Text3", K::TextBox, "Frame4", {}, {11040, 600, 3375, 285});

    // Skills: a grid of four rows and four columns.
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
            // The position in kSkills alone places a pair: cboPass, in row 1 and column 2, gets
            // its label at 2760, 1080 and its box at 3060, 1440.
            const auto& [label, field] = kSkills[row][col];
            add(label, K::Label, "Frame2", captionOf(field), {kLabelLefts[col], kLabelTops[row], 1215, 255});
            add(fieldName(field), K::ComboBox, "Frame2", {}, {kComboLefts[col], kComboTops[row], 615, 300}, field);
        }
    }

    // Roster list.
    add("listDat", K::ListBox, "Frame3", {}, {240, 240, 5295, 3450});
    add("txtOffset", K::TextBox, "Frame3", {}, {240, 3840, 5295, 285});
    add("Label65", K::Label, "Frame3", "by Marrowdale", {3360, 4200, 2175, 225});

    // File commands.
    add("cmdApri", K::Button, "Frame1", "&Apri File", {120, 240, 1215, 495});
    add("cmdSave", K::Button, "Frame1", "&Salva File", {1440, 240, 1215, 495});
    add("cmdNew", K::Button, "Frame1", "&New", {2760, 240, 1215, 495});
    add("cmdEsci", K::Button, "Frame1", "&Esci", {4080, 240, 1215, 495});
    return rows;
}

// Holds every button, text box, combo box and list of the layout, hidden ones included.
// setFocusChain links each name to the next, so moving one entry changes the Tab key's path on
// both sides of it. The size is fixed: removing a name without lowering 46 still compiles and
// leaves an empty name at the end.
constexpr std::array<std::string_view, 46> kFocusOrder{
    "cmdApri",   "cmdNew",    "cmdEsci",  "cmdSave",    "cboCurv",    "cboPosit",  "cboReaz",  "cboDribbl",
    "cboPot",    "cboElev",   "cboTesta", "cboTecn",    "cboPrec",    "cboDifesa", "cboEquil", "cboRes",
    "cboVel",    "cboAcc",    "cboPass",  "cboAttacco", "txtOffset",  "listDat",   "Text3",    "Text2",
    "Text1",     "txtID",     "txtAbbr",  "txtIntro",   "txtSquadra", "cmdUpDate", "cmdNext",  "cboOutSide",
    "cboPiede",  "cboScarpa", "txtEta",   "cboFisico",  "txtAlt",     "txtNum",    "cboRuolo", "txtName",
    "cboStlBar", "cboColBar", "cboPelle", "cboCapelli", "cboColCap",  "cmdValori",
};

// Letters are capitals because they are cast to Qt::Key, whose letter codes equal the capital
// ASCII codes. Each matches the letter after the ampersand in its button's caption; the caption
// only underlines it, and the shortcut comes from this table. Two buttons sharing a letter would
// make the shortcut ambiguous.
constexpr std::array<AccessKey, 6> kAccessKeys{{
    {'O', "cmdUpDate"},
    {'V', "cmdNext"},
    {'A', "cmdApri"},
    {'S', "cmdSave"},
    {'N', "cmdNew"},
    {'E', "cmdEsci"},
}};

} // namespace

std::span<const ControlLayout> windowLayout()
{
    // Built once and never changed afterwards, so spans and row pointers handed out stay valid
    // while the program runs.
    static const std::vector<ControlLayout> rows = buildLayout();
    return rows;
}

const ControlLayout* layoutOf(std::string_view name)
{
    const auto rows = windowLayout();
    const auto it =
        std::find_if(rows.begin(), rows.end(), [name](const ControlLayout& row) { return row.name == name; });
    // An unknown name gives null. The match is exact, including upper and lower case.
    return it == rows.end() ? nullptr : &*it;
}

std::span<const std::string_view> focusOrder()
{
    return kFocusOrder;
}

std::span<const AccessKey> accessKeys()
{
    return kAccessKeys;
}

} // namespace rivlo::ui
