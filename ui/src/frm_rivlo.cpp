#include "rivlo/ui/frm_rivlo.h"

#include "choice_box.h"
#include "command_button.h"
#include "frame_box.h"
#include "pictures.h"
#include "rivlo/editing/commands.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/port.h"
#include "rivlo/editing/previews.h"
#include "rivlo/ui/dialogs.h"
#include "window_layout.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>
#include <unordered_map>

namespace rivlo::ui {

namespace {

using editing::Control;
using editing::WindowModel;

// Colours of the window's controls (red, green, blue).
const QColor kPaleCyan(192, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kPaleYellow(255, 255, 192);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kListCyan(128, 255, 255);

// Font sizes in points.
constexpr qreal kWindowFontSize = 8.25;
constexpr qreal kSmallFontSize = 6.75;
constexpr qreal kCounterFontSize = 15.75;

// Pixels added to the width of a counter that outgrows its place, so no digit meets its edges.
constexpr int kCounterPadding = 2;

// The team-value bars run from 12 to 20 in hundredths, since a progress bar holds whole numbers.
constexpr int kBarScale = 100;

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont verdana(qreal points, bool bold = false, bool italic = false)
{
    QFont font;
    // Where Verdana is missing, a close sans takes its place.
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void setColours(QWidget* widget, QPalette::ColorRole backgroundRole, const std::optional<QColor>& background,
                QPalette::ColorRole textRole, const std::optional<QColor>& text)
{
    QPalette palette = widget->palette();
    if (background) {
        palette.setColor(backgroundRole, *background);
    }
    if (text) {
        palette.setColor(textRole, *text);
    }
    widget->setPalette(palette);
}

bool isCaptionLabel(const ControlLayout& row)
{
    return row.kind == ControlKind::Label && (row.parent == "Frame4" || row.parent == "Frame2") &&
           row.name != "Label34" && row.name != "lblPos";
}

bool isPercentLabel(std::string_view name)
{
    return name.starts_with("lblPc");
}

// Colours, fonts and alignment of one control.
void applyLook(const ControlLayout& row, QWidget* widget)
{
    const std::string_view name = row.name;
    switch (row.kind) {
    case ControlKind::TextBox: {
        static constexpr std::array<std::string_view, 7> kCyanBoxes{"txtName",  "txtEta",  "txtNum", "txtSquadra",
                                                                    "txtIntro", "txtAbbr", "txtID"};
        static constexpr std::array<std::string_view, 5> kCentred{"txtNum", "txtAlt", "txtEta", "txtAbbr", "txtID"};
        if (std::ranges::find(kCyanBoxes, name) != kCyanBoxes.end()) {
            setColours(widget, QPalette::Base, kPaleCyan, QPalette::Text, kNavy);
        } else if (name == "txtOffset") {
            setColours(widget, QPalette::Base, kPaleYellow, QPalette::Text, std::nullopt);
        }
        auto* box = static_cast<QLineEdit*>(widget);
        box->setAlignment(std::ranges::find(kCentred, name) != kCentred.end() ? Qt::AlignCenter
                                                                              : Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
    case ControlKind::ComboBox:
        if (row.parent == "Frame4") {
            setColours(widget, QPalette::Base, kPaleCyan, QPalette::Text, kNavy);
        } else {
            setColours(widget, QPalette::Base, kPaleCyan, QPalette::Text, std::nullopt);
        }
        if (name != "cboRuolo" && name != "cboFisico") {
            widget->setFont(verdana(kSmallFontSize));
        }
        break;
    case ControlKind::ListBox:
        setColours(widget, QPalette::Base, kListCyan, QPalette::Text, kNavy);
        widget->setFont(verdana(kSmallFontSize));
        break;
    case ControlKind::Label: {
        auto* label = static_cast<QLabel*>(widget);
        Qt::Alignment horizontal = Qt::AlignLeft;
        if (isCaptionLabel(row)) {
            label->setAutoFillBackground(true);
            setColours(label, QPalette::Window, kPaleYellow, QPalette::WindowText, kNavy);
            horizontal = Qt::AlignHCenter;
        } else if (name == "Label34" || name == "lblPos") {
            // On the system's window colour: the colour text boxes are drawn on. Text on that
            // background is drawn in the Text colour, so that is where the red or blue goes.
            label->setAutoFillBackground(true);
            label->setBackgroundRole(QPalette::Base);
            label->setForegroundRole(QPalette::Text);
            setColours(label, QPalette::Base, std::nullopt, QPalette::Text, name == "lblPos" ? kBlue : kRed);
            label->setFont(verdana(kCounterFontSize, true));
            if (name == "lblPos") {
                horizontal = Qt::AlignHCenter;
            }
        } else if (row.parent == "fraValori") {
            label->setAutoFillBackground(true);
            label->setBackgroundRole(QPalette::Base);
            label->setForegroundRole(QPalette::Text);
            if (isPercentLabel(name)) {
                horizontal = Qt::AlignHCenter;
            }
        } else if (name == "Label65") {
            setColours(label, QPalette::Window, std::nullopt, QPalette::WindowText, kNavy);
            label->setFont(verdana(kWindowFontSize, true, true));
            horizontal = Qt::AlignHCenter;
        }
        label->setAlignment(horizontal | Qt::AlignTop);
        break;
    }
    default:
        break;
    }
}

// The player field's list items, in list order.
QStringList itemsOf(core::PlayerField field)
{
    QStringList items;
    for (const std::string_view item : core::fieldInfo(field).items) {
        items.push_back(qs(item));
    }
    return items;
}

constexpr std::array<std::string_view, 5> kImageBoxes{"imgStile", "imgColCap", "imgStBar", "imgColBar", "imgScarpa"};
constexpr std::array<std::string core::PreviewPictures::*, 5> kPictureOf{
    &core::PreviewPictures::imgStile, &core::PreviewPictures::imgColCap, &core::PreviewPictures::imgStBar,
    &core::PreviewPictures::imgColBar, &core::PreviewPictures::imgScarpa};

// Controls that never show, whatever happens in the window.
constexpr std::array<std::string_view, 5> kNeverShown{"Label2", "txtNum", "Text1", "Text2", "Text3"};

using Handler = void (*)(WindowModel&, editing::WindowPort&);

// What runs when the focus leaves a field.
Handler focusLostRule(Control control)
{
    switch (control) {
    case Control::txtAlt:
        return editing::txtAlt_LostFocus;
    case Control::txtEta:
        return editing::txtEta_LostFocus;
    case Control::txtAbbr:
        return editing::txtAbbr_LostFocus;
    case Control::txtName:
        return editing::txtName_LostFocus;
    default:
        return nullptr;
    }
}

// What runs when an item is chosen from a combo box's list.
Handler choiceHandler(Control control)
{
    switch (control) {
    case Control::cboCapelli:
        return editing::cboCapelli_Click;
    case Control::cboColCap:
        return editing::cboColCap_Click;
    case Control::cboStlBar:
        return editing::cboStlBar_Click;
    case Control::cboColBar:
        return editing::cboColBar_Click;
    case Control::cboScarpa:
        return editing::cboScarpa_Click;
    default:
        return nullptr;
    }
}

// What runs when a button is pressed (cmdEsci closes the window instead).
Handler buttonHandler(Control control)
{
    switch (control) {
    case Control::cmdNext:
        return editing::cmdNext_Click;
    case Control::cmdNew:
        return editing::cmdNew_Click;
    case Control::cmdSave:
        return editing::cmdSave_Click;
    case Control::cmdUpDate:
        return editing::cmdUpDate_Click;
    case Control::cmdValori:
        return editing::cmdValori_Click;
    case Control::cmdApri:
        return editing::cmdApri_Click;
    default:
        return nullptr;
    }
}

bool isEnterKey(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The character a key press types, as the window's key-press handlers see it: Ctrl with a
// letter types the control character of that letter. nullopt for keys that type nothing
// (arrows, Home, Delete, function keys…), and for Tab, which moves the focus.
std::optional<char32_t> typedCharacter(const QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete) {
        return std::nullopt;
    }
    if (key == Qt::Key_Backspace) {
        return editing::kBackspace;
    }
    if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<char32_t>(key - Qt::Key_A + 1);
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<char32_t>(text.toUcs4().value(0));
}

bool digitsOnly(const QString& text)
{
    return std::ranges::all_of(text.toUcs4(), [](char32_t c) { return editing::digitFilterPasses(c); });
}

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const std::filesystem::path& path)
{
    return QFile::decodeName(path.native().c_str());
}

} // namespace

// The window's side of the commands: each call first shows the model as it stands, so that a
// message appears over the window the user expects and the focus can reach a control the
// command has just enabled.
class FrmRivlo::Port final : public editing::WindowPort
{
public:
    explicit Port(FrmRivlo& window) : m_window(window) {}

    void showMessage(std::string_view text, editing::MessageIcon icon) override
    {
        m_window.render();
        ++m_window.m_messagesShown;
        m_window.m_dialogs.showMessage(&m_window, qs(editing::kMessageTitle), qs(text), icon);
    }

    void setFocus(Control control) override
    {
        // Only whether controls can take the focus: the texts and pictures follow at the end.
        m_window.renderStates();
        if (QWidget* widget = m_window.widgetOf(control)) {
            widget->setFocus(Qt::OtherFocusReason);
        }
    }

    std::optional<std::filesystem::path> chooseFileToOpen(const std::filesystem::path& folder,
                                                          std::string_view filter) override
    {
        m_window.render();
        const auto chosen = m_window.m_dialogs.chooseFileToOpen(&m_window, fromPath(folder), qs(filter));
        if (!chosen) {
            return std::nullopt;
        }
        return toPath(*chosen);
    }

    std::filesystem::path programFolder() override { return m_window.m_programFolder; }

private:
    FrmRivlo& m_window;
};

FrmRivlo::FrmRivlo(Dialogs& dialogs, std::filesystem::path programFolder, QWidget* parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_programFolder(std::move(programFolder))
    , m_port(std::make_unique<Port>(*this))
{
    setObjectName(qs(kWindowName));
    setWindowTitle(qs(kWindowCaption));
    setWindowIcon(programIcon());
    setFont(verdana(kWindowFontSize));
    setFixedSize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips));

    buildControls();
    setFocusChain();
    connectControls();
    installAccessKeys();

    editing::Form_Load(m_model);
    render();
    // Given when the window first becomes active.
    widgetOf(Control::cmdApri)->setFocus(Qt::OtherFocusReason);
}

FrmRivlo::~FrmRivlo()
{
    // No rule runs while the controls go away.
    disconnect(qApp, nullptr, this, nullptr);
}

void FrmRivlo::buildControls()
{
    std::unordered_map<std::string_view, QWidget*> built;
    for (const ControlLayout& row : windowLayout()) {
        QWidget* parent = row.parent.empty() ? this : built.at(row.parent);
        QWidget* widget = nullptr;
        const QString caption = qs(row.caption);
        switch (row.kind) {
        case ControlKind::Frame:
            widget = new FrameBox(caption, parent);
            break;
        case ControlKind::Label:
            widget = new QLabel(caption, parent);
            break;
        case ControlKind::TextBox:
            widget = new QLineEdit(parent);
            break;
        case ControlKind::ComboBox: {
            auto* box = new ChoiceBox(parent);
            box->addItems(itemsOf(*row.field));
            box->setCurrentIndex(-1);
            widget = box;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(parent);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setUniformItemSizes(true);
            widget = list;
            m_listDat = list;
            break;
        }
        case ControlKind::ImageBox: {
            auto* box = new QLabel(parent);
            box->setScaledContents(true);
            widget = box;
            const auto slot = std::ranges::find(kImageBoxes, row.name);
            m_images.at(static_cast<std::size_t>(slot - kImageBoxes.begin())) = box;
            break;
        }
        case ControlKind::Button: {
            auto* button = new CommandButton(caption, parent);
            // The access keys are the window's own (installAccessKeys), not Qt's: they move the
            // focus before they press.
            button->setShortcut(QKeySequence());
            widget = button;
            break;
        }
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setRange(core::kTeamValueBarMinimum * kBarScale, core::kTeamValueBarMaximum * kBarScale);
            bar->setValue(bar->minimum());
            bar->setTextVisible(false);
            widget = bar;
            break;
        }
        }
        widget->setObjectName(qs(row.name));
        widget->setGeometry(twipsToPixels(row.place.left), twipsToPixels(row.place.top), twipsToPixels(row.place.width),
                            twipsToPixels(row.place.height));
        const bool named = !row.caption.empty() && row.name != "lblPos";
        widget->setAccessibleName(named ? caption.trimmed().remove(QLatin1Char('&')) : qs(row.name));
        applyLook(row, widget);
        built.emplace(row.name, widget);

        if (const auto control = editing::controlByName(row.name)) {
            m_controls.at(static_cast<std::size_t>(*control)) = widget;
            if (auto* box = qobject_cast<QLineEdit*>(widget)) {
                m_textBoxes.emplace_back(*control, box);
                if (const auto limit = editing::typingLimit(*control)) {
                    box->setMaxLength(static_cast<int>(*limit));
                }
            } else if (auto* combo = qobject_cast<ChoiceBox*>(widget)) {
                m_comboBoxes.emplace_back(*control, combo);
            }
        }
    }
    for (const std::string_view name : kNeverShown) {
        built.at(name)->setVisible(false);
    }
    m_lblPos = static_cast<QLabel*>(built.at("lblPos"));
    m_fraValori = built.at("fraValori");
    std::size_t i = 0;
    for (const auto& row : editing::teamValueRows()) {
        m_bars.at(i) = static_cast<QProgressBar*>(built.at(row.bar));
        m_percentLabels.at(i) = static_cast<QLabel*>(built.at(row.label));
        ++i;
    }
}

void FrmRivlo::setFocusChain()
{
    const auto order = focusOrder();
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(findChild<QWidget*>(qs(order[i - 1])), findChild<QWidget*>(qs(order[i])));
    }
}

void FrmRivlo::connectControls()
{
    // What the user types goes into the model as it is typed; what the program shows is set
    // with the signals blocked, so it never comes back as an edit.
    for (const auto& [control, box] : m_textBoxes) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this,
                [this, c = control](const QString& text) { editing::setText(m_model, c, text.toStdString()); });
    }
    for (const auto& [control, combo] : m_comboBoxes) {
        combo->installEventFilter(this);
        connect(combo, &QComboBox::editTextChanged, this, [this, c = control](const QString& text) {
            if (!m_rendering) {
                editing::setText(m_model, c, text.toStdString());
            }
        });
        if (const Handler handler = choiceHandler(control)) {
            connect(combo, &ChoiceBox::itemChosen, this, [this, c = control, combo = combo, handler](int /*index*/) {
                editing::setText(m_model, c, combo->currentText().toStdString());
                run(handler);
            });
        }
    }
    for (std::size_t i = 0; i < editing::kControlCount; ++i) {
        const auto control = static_cast<Control>(i);
        auto* button = qobject_cast<QPushButton*>(m_controls.at(i));
        if (button == nullptr) {
            continue;
        }
        button->installEventFilter(this);
        if (control == Control::cmdEsci) {
            // Exit ends the program at once: nothing is asked, nothing saved.
            connect(button, &QPushButton::clicked, this, &QWidget::close);
        } else if (const Handler handler = buttonHandler(control)) {
            connect(button, &QPushButton::clicked, this, [this, handler] { run(handler); });
        }
    }

    connect(m_listDat, &QListWidget::currentRowChanged, this, [this](int row) {
        m_rowChangedByPress = true;
        onRowSelected(row);
    });
    // A click on the line already selected shows it again.
    connect(m_listDat, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!m_rowChangedByPress) {
            onRowSelected(m_listDat->row(item));
        }
        m_rowChangedByPress = false;
    });
    m_listDat->viewport()->installEventFilter(this);

    connect(qApp, &QApplication::focusChanged, this, &FrmRivlo::onFocusChanged);
}

void FrmRivlo::installAccessKeys()
{
    for (const AccessKey& key : accessKeys()) {
        auto* button = findChild<QPushButton*>(qs(key.button));
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(key.letter)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, button] { pressButton(button); });
    }
}

void FrmRivlo::pressButton(QPushButton* button)
{
    if (!button->isEnabled() || !button->isVisible()) {
        return;
    }
    // The focus moves first, so the field being left runs its rule before the button's command.
    button->setFocus(Qt::ShortcutFocusReason);
    if (button->isEnabled()) {
        button->click();
    }
}

void FrmRivlo::run(const Command& command)
{
    {
        const QScopedValueRollback depth(m_commandDepth, m_commandDepth + 1);
        command(m_model, *m_port);
    }
    render();
    if (m_commandDepth == 0) {
        while (!m_pendingFocusLost.empty()) {
            const Control control = m_pendingFocusLost.front();
            m_pendingFocusLost.erase(m_pendingFocusLost.begin());
            run(focusLostRule(control));
        }
    }
}

void FrmRivlo::onFocusChanged(QWidget* old, QWidget* now)
{
    // Only a move to another control of this window is a focus loss: the window losing
    // activation (a message box, another program) or a combo box's popup is not.
    if (old == nullptr || now == nullptr || now->window() != this || old->window() != this) {
        return;
    }
    m_clickTakenByMessage = nullptr;
    // Taken now: a message box shown by the rule moves the focus away and back.
    const Qt::FocusReason reason = m_focusInReason;
    for (const auto& [control, box] : m_textBoxes) {
        if (box != old) {
            continue;
        }
        if (focusLostRule(control) == nullptr) {
            return;
        }
        if (m_commandDepth > 0) {
            m_pendingFocusLost.push_back(control);
            return;
        }
        const std::size_t shown = m_messagesShown;
        run(focusLostRule(control));
        auto* button = qobject_cast<QPushButton*>(now);
        if (button != nullptr && reason == Qt::MouseFocusReason && m_messagesShown != shown) {
            // The press that moved the focus reaches the button only now, after the message,
            // and its release went to the message box.
            m_clickTakenByMessage = button;
        }
        return;
    }
}

void FrmRivlo::onRowSelected(int row)
{
    if (m_rendering || row < 0) {
        return;
    }
    m_model.selected = row;
    run(editing::listDat_Click);
}

bool FrmRivlo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listDat->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_rowChangedByPress = false;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        m_focusInReason = static_cast<QFocusEvent*>(event)->reason();
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_clickTakenByMessage) {
        QPushButton* button = m_clickTakenByMessage;
        m_clickTakenByMessage = nullptr;
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The click ends here, as its access key would end it: the command runs after the
            // message, and the button, whose release will never come, is not left down.
            if (button->isEnabled()) {
                button->click();
            }
            return true;
        }
    }
    auto* control = qobject_cast<QWidget*>(watched);
    if (control != nullptr && event->type() == QEvent::KeyPress) {
        if (filterKey(control, static_cast<QKeyEvent*>(event))) {
            return true;
        }
    } else if (event->type() == QEvent::InputMethod &&
               (watched == widgetOf(Control::txtAlt) || watched == widgetOf(Control::txtEta))) {
        // Text composed by an input method is typed text too.
        if (!digitsOnly(static_cast<QInputMethodEvent*>(event)->commitString())) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Form_KeyPress and the key-press handlers of height and age: true when the key is used up here.
bool FrmRivlo::filterKey(QWidget* control, QKeyEvent* event)
{
    if (isEnterKey(event)) {
        if (qobject_cast<QLineEdit*>(control) != nullptr || qobject_cast<QComboBox*>(control) != nullptr) {
            // Enter in a text or combo box moves on as Tab does and types nothing.
            focusNextPrevChild(true);
            return true;
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            // Enter on a focused button presses it.
            button->click();
            return true;
        }
        return false;
    }
    const bool digitsField = control == widgetOf(Control::txtAlt) || control == widgetOf(Control::txtEta);
    if (digitsField) {
        if (const auto typed = typedCharacter(event)) {
            const char32_t passed = control == widgetOf(Control::txtAlt) ? editing::txtAlt_KeyPress(*typed)
                                                                         : editing::txtEta_KeyPress(*typed);
            return passed == 0;
        }
    }
    return false;
}

QWidget* FrmRivlo::widgetOf(Control control) const
{
    return m_controls.at(static_cast<std::size_t>(control));
}

void FrmRivlo::renderStates()
{
    m_listDat->setEnabled(m_model.listDatEnabled);
    widgetOf(Control::cmdNext)->setEnabled(m_model.cmdNextEnabled);
    widgetOf(Control::cmdUpDate)->setEnabled(m_model.cmdUpDateEnabled);
    widgetOf(Control::cmdValori)->setEnabled(m_model.cmdValoriEnabled);
    widgetOf(Control::cmdSave)->setEnabled(m_model.cmdSaveEnabled);
    m_fraValori->setVisible(m_model.fraValoriVisible);
}

void FrmRivlo::render()
{
    const QScopedValueRollback rendering(m_rendering, true);

    for (const auto& [control, box] : m_textBoxes) {
        const QString text = qs(editing::textOf(m_model, control));
        if (box->text() != text) {
            const QSignalBlocker blocker(box);
            box->setText(text);
        }
    }
    for (const auto& [control, combo] : m_comboBoxes) {
        const QString text = qs(editing::textOf(m_model, control));
        if (combo->currentText() != text) {
            const QSignalBlocker blocker(combo);
            combo->showText(text);
        }
    }
    const QString counter = qs(m_model.lblPos);
    if (m_lblPos->text() != counter) {
        m_lblPos->setText(counter);
        // Two digits at the counter's size are wider than its place: it then widens to the
        // right, towards the free space before the name, to show them whole.
        const int placeWidth = twipsToPixels(layoutOf("lblPos")->place.width);
        m_lblPos->resize(std::max(placeWidth, m_lblPos->sizeHint().width() + kCounterPadding), m_lblPos->height());
    }

    {
        const QSignalBlocker blocker(m_listDat);
        const auto& lines = m_model.listDat;
        const int count = static_cast<int>(lines.size());
        if (count == 0) {
            m_listDat->clear();
        }
        while (m_listDat->count() > count) {
            delete m_listDat->takeItem(m_listDat->count() - 1);
        }
        for (int row = 0; row < m_listDat->count(); ++row) {
            const QString text = qs(lines[static_cast<std::size_t>(row)]);
            if (m_listDat->item(row)->text() != text) {
                m_listDat->item(row)->setText(text);
            }
        }
        if (m_listDat->count() < count) {
            QStringList added;
            for (auto row = static_cast<std::size_t>(m_listDat->count()); row < lines.size(); ++row) {
                added.push_back(qs(lines[row]));
            }
            m_listDat->addItems(added);
        }
        if (const auto selected = editing::selectedIndex(m_model)) {
            if (m_listDat->currentRow() != static_cast<int>(*selected) || m_listDat->selectedItems().isEmpty()) {
                m_listDat->setCurrentRow(static_cast<int>(*selected));
            }
        } else if (m_listDat->currentRow() != -1 || !m_listDat->selectedItems().isEmpty()) {
            m_listDat->setCurrentRow(-1);
            m_listDat->clearSelection();
        }
    }

    renderStates();

    std::size_t i = 0;
    for (const auto& row : editing::teamValueRows()) {
        QProgressBar* bar = m_bars.at(i);
        const int value = std::clamp(qRound(m_model.*(row.barValue) * kBarScale), bar->minimum(), bar->maximum());
        if (bar->value() != value) {
            // A progress bar repaints itself at once on a new value; drawn with the rest instead.
            bar->setUpdatesEnabled(false);
            bar->setValue(value);
            bar->setUpdatesEnabled(true);
        }
        QLabel* label = m_percentLabels.at(i);
        const QString text = qs(m_model.*(row.labelText));
        if (label->text() != text) {
            label->setText(text);
        }
        label->setVisible(m_model.percentLabelsVisible);
        ++i;
    }

    for (std::size_t box = 0; box < kImageBoxes.size(); ++box) {
        const std::string& name = m_model.pictures.*(kPictureOf.at(box));
        if (m_shownPictures.at(box) == name) {
            continue;
        }
        m_shownPictures.at(box) = name;
        if (name.empty()) {
            m_images.at(box)->clear();
        } else {
            m_images.at(box)->setPixmap(previewPicture(name));
        }
    }
}

} // namespace rivlo::ui
