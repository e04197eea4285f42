#include "rivlo/ui/frm_rivlo.h"

#include "choice_box.h"
#include "command_button.h"
#include "frame_box.h"
#include "pictures.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/port.h"
#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/form/bindings.h"
#include "rivlo/ui/form/layout.h"
#include "roster_list.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_map>
#include <variant>

namespace rivlo::ui {

namespace {

using editing::Control;
using form::ColourSource;
using form::ControlKind;
using form::ControlLayout;
using form::twipsToPixels;

// The dots per inch the window's twips are turned into pixels at.
constexpr int kLayoutDpi = 96;

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The families the window's text is drawn in: Verdana, and where it is missing a close sans
// instead. Looked up once, and the family the machine has goes first: a missing family named first
// sends every font of the window through a search of its own, and of what would stand in for it,
// before the next family is tried.
const QStringList& windowFamilies()
{
    static const QStringList families = [] {
        const QString wanted = qs(form::kFontFamily);
        const QString standIn = QStringLiteral("DejaVu Sans");
        if (!QFontDatabase::hasFamily(wanted) && QFontDatabase::hasFamily(standIn)) {
            return QStringList{standIn, wanted};
        }
        return QStringList{wanted, standIn};
    }();
    return families;
}

// Whether a font shows only the window's own captions: fonts of no box the user types into or
// picks from. Those captions are Windows-1252 text the window's family has every character of, so
// no other family is looked up to stand in for missing ones; a box shows whatever is typed, in
// whatever family has it.
bool onlyCaptions(const form::Font& look)
{
    if (look == form::kWindowFont) {
        return false;
    }
    return std::none_of(form::windowLayout().begin(), form::windowLayout().end(), [&](const ControlLayout& row) {
        return row.kind != ControlKind::Label && row.kind != ControlKind::Frame && row.look.font == look;
    });
}

QFont verdana(const form::Font& look)
{
    QFont font;
    font.setFamilies(windowFamilies());
    font.setStyleHint(QFont::SansSerif);
    if (onlyCaptions(look)) {
        font.setStyleStrategy(QFont::NoFontMerging);
    }
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    return font;
}

QColor colourOf(const form::Colour& colour)
{
    return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

// Colours, fonts and alignment of one control. Qt's Base and Text roles are the system's window
// colour and the text drawn on it; Window and WindowText those of frames and labels.
void applyLook(const ControlLayout& row, QWidget* widget)
{
    const form::Look& look = row.look;
    QPalette palette = widget->palette();
    if (row.kind == ControlKind::Label) {
        auto* label = static_cast<QLabel*>(widget);
        QPalette::ColorRole textRole = QPalette::WindowText;
        if (look.background.source == ColourSource::SystemWindow) {
            // Text on that background is drawn in the Text colour, so that is where its colour goes.
            label->setAutoFillBackground(true);
            label->setBackgroundRole(QPalette::Base);
            label->setForegroundRole(QPalette::Text);
            textRole = QPalette::Text;
        } else if (look.background.source == ColourSource::Given) {
            label->setAutoFillBackground(true);
            palette.setColor(QPalette::Window, colourOf(look.background));
        }
        if (look.text.source == ColourSource::Given) {
            palette.setColor(textRole, colourOf(look.text));
        }
        label->setAlignment((look.align == form::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    } else {
        if (look.background.source == ColourSource::Given) {
            palette.setColor(QPalette::Base, colourOf(look.background));
        }
        if (look.text.source == ColourSource::Given) {
            palette.setColor(QPalette::Text, colourOf(look.text));
        }
        if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            box->setAlignment(look.align == form::Align::Centre ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (look.background.source == ColourSource::Given || look.text.source == ColourSource::Given) {
        widget->setPalette(palette);
    }
    if (look.font != form::kWindowFont) {
        widget->setFont(verdana(look.font));
    }
}

// The list items of a combo box, in list order.
QStringList itemsOf(const ControlLayout& row)
{
    QStringList items;
    for (const std::string_view item : row.items) {
        items.push_back(qs(item));
    }
    return items;
}

QRect pixelsOf(const form::Twips& place)
{
    return {twipsToPixels(place.left), twipsToPixels(place.top), twipsToPixels(place.width),
            twipsToPixels(place.height)};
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

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const std::filesystem::path& path)
{
    return QFile::decodeName(path.native().c_str());
}

// A text's UTF-16 units as they are, for the pump to read in pieces.
form::Utf16View utf16Of(const QString& text)
{
    const QStringView units(text);
    return form::Utf16View({units.utf16(), static_cast<std::size_t>(units.size())});
}

// A key as the controller names it; nullopt for a key it has no name for.
std::optional<form::Key> formKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_A:
        return form::Key::A;
    case Qt::Key_X:
        return form::Key::X;
    case Qt::Key_C:
        return form::Key::C;
    case Qt::Key_V:
        return form::Key::V;
    case Qt::Key_Y:
        return form::Key::Y;
    case Qt::Key_Z:
        return form::Key::Z;
    case Qt::Key_Insert:
        return form::Key::Insert;
    case Qt::Key_Delete:
        return form::Key::Delete;
    case Qt::Key_Up:
        return form::Key::Up;
    case Qt::Key_Down:
        return form::Key::Down;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return form::Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return form::Key::Enter;
    case Qt::Key_Escape:
        return form::Key::Escape;
    case Qt::Key_Left:
        return form::Key::Left;
    case Qt::Key_Right:
        return form::Key::Right;
    case Qt::Key_Home:
        return form::Key::Home;
    case Qt::Key_End:
        return form::Key::End;
    case Qt::Key_PageUp:
        return form::Key::PageUp;
    case Qt::Key_PageDown:
        return form::Key::PageDown;
    default:
        return std::nullopt;
    }
}

form::Modifiers modifiersOf(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers();
    // Qt reports Shift+Tab as Backtab, with or without Shift held.
    const bool shift = (held & Qt::ShiftModifier) != 0 || event->key() == Qt::Key_Backtab;
    return {(held & Qt::ControlModifier) != 0, shift, (held & Qt::AltModifier) != 0};
}

// The letter of Alt with a letter, or nullopt.
std::optional<char32_t> accessLetter(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (held != Qt::AltModifier && held != (Qt::AltModifier | Qt::ShiftModifier)) {
        return std::nullopt;
    }
    if (event->key() < Qt::Key_A || event->key() > Qt::Key_Z) {
        return std::nullopt;
    }
    return U'A' + static_cast<char32_t>(event->key() - Qt::Key_A);
}

form::FocusCause causeOf(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
        return form::FocusCause::MousePress;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return form::FocusCause::Keyboard;
    default:
        return form::FocusCause::Program;
    }
}

// The local files a drag carries; empty when it carries anything else.
std::vector<std::filesystem::path> droppedFiles(const QMimeData* data)
{
    std::vector<std::filesystem::path> files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        files.push_back(toPath(url.toLocalFile()));
    }
    return files;
}

// The property of a progress bar that holds what it reads as its value.
constexpr const char* kReadValueProperty = "readValue";

// A bar reads as its value the percentage its label shows, not one worked out from its range; its
// number stays what the value interface gives.
class BarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit BarAccessible(QProgressBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return widget()->property(kReadValueProperty).toString();
        }
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    QProgressBar* bar() const { return static_cast<QProgressBar*>(widget()); }
};

// The window's pictures read as pictures whether they show one or not (a label without a pixmap
// would read as text), and its bars as above.
QAccessibleInterface* windowAccessible(const QString& /*className*/, QObject* object)
{
    if (auto* bar = qobject_cast<QProgressBar*>(object);
        bar != nullptr && bar->property(kReadValueProperty).isValid()) {
        return new BarAccessible(bar);
    }
    auto* box = qobject_cast<QLabel*>(object);
    if (box != nullptr && box->property(FrmRivlo::kPictureProperty).isValid()) {
        return new QAccessibleWidget(box, QAccessible::Graphic);
    }
    return nullptr;
}

// What assistive technology reads of a control: its name, and a bar's value. A combo box's edit
// box and drop-down list are read by the box's name.
void showReading(QWidget* widget, const form::Accessible& read)
{
    const QString name = qs(read.name);
    widget->setAccessibleName(name);
    if (auto* combo = qobject_cast<ChoiceBox*>(widget)) {
        combo->setReadName(name);
    } else if (qobject_cast<QProgressBar*>(widget) != nullptr) {
        widget->setProperty(kReadValueProperty, qs(read.value));
        QAccessibleValueChangeEvent changed(widget, qs(read.value));
        QAccessible::updateAccessibility(&changed);
    }
}

// The reason Qt gives a focus change of that cause: a text box reached by the keyboard selects its
// text whole.
Qt::FocusReason reasonOf(form::FocusCause cause)
{
    switch (cause) {
    case form::FocusCause::Keyboard:
        return Qt::TabFocusReason;
    case form::FocusCause::MousePress:
        return Qt::MouseFocusReason;
    case form::FocusCause::Program:
        break;
    }
    return Qt::OtherFocusReason;
}

} // namespace

int QtTextMeasure::widthInTwips(std::string_view text, const form::Font& font) const
{
    const QFontMetrics metrics(verdana(font));
    return metrics.horizontalAdvance(qs(text)) * form::kTwipsPerInch / kLayoutDpi;
}

FrmRivlo::FrmRivlo(Dialogs& dialogs, std::filesystem::path programFolder, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_controller(std::move(programFolder), m_measure)
{
    setObjectName(qs(form::kWindowName));
    setWindowTitle(qs(form::kWindowCaption));
    setWindowIcon(programIcon());
    setFont(verdana(form::kWindowFont));
    setFixedSize(twipsToPixels(form::kClientWidthTwips), twipsToPixels(form::kClientHeightTwips));

    static const bool picturesRead = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    (void)picturesRead;
    buildControls();
    m_measure.setChrome(measureChrome());
    connectControls();
    setAcceptDrops(true);

    apply(m_controller.start());
}

FrmRivlo::~FrmRivlo()
{
    // Nothing is reported while the controls go away.
    m_applying = true;
}

void FrmRivlo::buildControls()
{
    std::unordered_map<std::string_view, QWidget*> built;
    for (const ControlLayout& row : form::windowLayout()) {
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
            {
                // A combo box that gains its first items makes the first one current, putting
                // its text into the edit box only to have it taken out again below. Filled
                // unheard, the box starts with none current.
                const QSignalBlocker unheard(box->model());
                box->addItems(itemsOf(row));
            }
            box->setCurrentIndex(-1);
            widget = box;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new RosterList(parent);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setUniformItemSizes(true);
            widget = list;
            m_listDat = list;
            break;
        }
        case ControlKind::ImageBox: {
            auto* box = new QLabel(parent);
            box->setScaledContents(true);
            box->setProperty(kPictureProperty, QString());
            widget = box;
            break;
        }
        case ControlKind::Button: {
            auto* button = new CommandButton(caption, parent);
            // The access keys go to the controller, which moves the focus before it presses.
            button->setShortcut(QKeySequence());
            widget = button;
            break;
        }
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setTextVisible(false);
            bar->setProperty(kReadValueProperty, QString());
            widget = bar;
            break;
        }
        }
        widget->setObjectName(qs(row.name));
        widget->setGeometry(pixelsOf(row.place));
        applyLook(row, widget);
        if (!row.everShown) {
            widget->setVisible(false);
        }
        // The label naming a box, which Qt reads for it where a box is read by its text.
        if (!row.labelledBy.empty() && row.kind != ControlKind::ImageBox) {
            static_cast<QLabel*>(built.at(row.labelledBy))->setBuddy(widget);
        }
        built.emplace(row.name, widget);
        m_rows.push_back(widget);

        if (row.control) {
            m_controls.at(static_cast<std::size_t>(*row.control)) = widget;
            if (auto* box = qobject_cast<QLineEdit*>(widget); box != nullptr && row.typingLimit) {
                box->setMaxLength(static_cast<int>(*row.typingLimit));
            }
        }
    }
}

void FrmRivlo::connectControls()
{
    for (std::size_t i = 0; i < editing::kControlCount; ++i) {
        QWidget* widget = m_controls.at(i);
        const auto control = static_cast<Control>(i);
        widget->installEventFilter(this);
        // What the user types goes to the controller as it is typed; what a scene puts in is set
        // with the signals blocked, so it never comes back as an edit.
        if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            connect(box, &QLineEdit::textEdited, this, [this, control](const QString& text) {
                apply(m_controller.textEdited(control, text.toStdString()));
            });
        } else if (auto* combo = qobject_cast<ChoiceBox*>(widget)) {
            connect(combo, &QComboBox::editTextChanged, this, [this, control](const QString& text) {
                if (!m_applying) {
                    apply(m_controller.textEdited(control, text.toStdString()));
                }
            });
            connect(combo, &ChoiceBox::itemChosen, this, [this, control](int index) {
                if (index >= 0) {
                    apply(m_controller.itemChosen(control, static_cast<std::size_t>(index)));
                }
            });
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            connect(button, &QPushButton::clicked, this, [this, control] {
                if (!m_applying) {
                    apply(m_controller.click(control));
                }
            });
        }
    }

    // A line chosen by the user: the mouse, or a key the list moves with itself.
    connect(m_listDat, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_applying) {
            return;
        }
        m_rowChangedByPress = true;
        lineChosen(row);
    });
    // A click on the line already selected shows it again.
    connect(m_listDat, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!m_rowChangedByPress) {
            lineChosen(m_listDat->row(item));
        }
        m_rowChangedByPress = false;
    });
    m_listDat->viewport()->installEventFilter(this);
    // Every box that takes dropped text, a combo box's own included, lets a team file through to
    // the window.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        box->installEventFilter(this);
    }
}

void FrmRivlo::lineChosen(int row)
{
    if (row >= 0) {
        apply(m_controller.lineClicked(row));
    }
}

void FrmRivlo::apply(form::Outputs outputs)
{
    m_pump.apply(std::move(outputs));
}

void FrmRivlo::showMessage(const form::ShowMessage& message)
{
    m_dialogs.showMessage(this, qs(message.title), qs(message.text), message.icon);
    m_pump.messageClosed();
}

void FrmRivlo::chooseFile(const form::ChooseFile& request)
{
    const auto chosen = m_dialogs.chooseFileToOpen(this, fromPath(request.folder), qs(request.filter));
    m_pump.fileChosen(chosen ? std::optional{toPath(*chosen)} : std::nullopt);
}

void FrmRivlo::readClipboard(const form::ReadClipboard& /*request*/)
{
    const QString held = QGuiApplication::clipboard()->text();
    m_pump.clipboardRead(utf16Of(held));
}

void FrmRivlo::writeClipboard(const std::string& text)
{
    QGuiApplication::clipboard()->setText(qs(text));
}

void FrmRivlo::quit()
{
    // Nothing is asked, nothing saved.
    m_ended = true;
    close();
}

void FrmRivlo::showScene(const form::Scene& scene)
{
    {
        const QScopedValueRollback applying(m_applying, true);
        const bool first = m_shown.controls.empty();
        for (const std::size_t row : scene.changedSince(m_shown)) {
            showRow(row, scene.controls[row], first ? nullptr : &m_shown.controls[row]);
        }
        m_shown = scene;
        // Last, once the control can take it.
        QWidget* focus = widgetOf(scene.focus);
        if (focusWidget() != focus || QApplication::focusWidget() != focus) {
            focus->setFocus(reasonOf(scene.focusCause));
        }
    }
}

void FrmRivlo::showRow(std::size_t row, const form::ControlScene& now, const form::ControlScene* before)
{
    const ControlLayout& layout = form::windowLayout()[row];
    QWidget* widget = m_rows.at(row);
    switch (layout.kind) {
    case ControlKind::Frame:
    case ControlKind::Button:
        break;
    case ControlKind::Label:
        if (auto* label = static_cast<QLabel*>(widget); label->text() != qs(now.text)) {
            label->setText(qs(now.text));
        }
        break;
    case ControlKind::TextBox:
        if (auto* box = static_cast<QLineEdit*>(widget); box->text() != qs(now.text)) {
            const QSignalBlocker blocker(box);
            box->setText(qs(now.text));
        }
        showFont(static_cast<QLineEdit*>(widget), now.font);
        break;
    case ControlKind::ComboBox:
        if (auto* combo = static_cast<ChoiceBox*>(widget);
            combo->currentText() != qs(now.text) || combo->currentIndex() != now.selection) {
            const QSignalBlocker blocker(combo);
            combo->showText(qs(now.text));
        }
        showFont(static_cast<ChoiceBox*>(widget)->lineEdit(), now.font);
        static_cast<ChoiceBox*>(widget)->setListLook(twipsToPixels(now.listWidth), now.itemsShown);
        break;
    case ControlKind::ListBox:
        showLines(now);
        break;
    case ControlKind::ImageBox:
        if (before == nullptr || before->picture != now.picture) {
            auto* box = static_cast<QLabel*>(widget);
            box->setProperty(kPictureProperty, qs(now.picture));
            if (now.picture.empty()) {
                box->clear();
            } else {
                box->setPixmap(previewPicture(now.picture));
            }
        }
        break;
    case ControlKind::ProgressBar:
        if (auto* bar = static_cast<QProgressBar*>(widget);
            bar->minimum() != now.minimum || bar->maximum() != now.maximum) {
            // Its range first: the value stands in it.
            bar->setRange(now.minimum, now.maximum);
        }
        if (auto* bar = static_cast<QProgressBar*>(widget); bar->value() != now.value) {
            // A progress bar repaints itself at once on a new value; drawn with the rest instead.
            bar->setUpdatesEnabled(false);
            bar->setValue(now.value);
            bar->setUpdatesEnabled(true);
        }
        break;
    }
    if (before == nullptr || before->read != now.read) {
        showReading(widget, now.read);
    }
    if (widget->isEnabled() != now.enabled && (before == nullptr || before->enabled != now.enabled)) {
        widget->setEnabled(now.enabled);
    }
    if (widget->isHidden() == now.visible) {
        widget->setVisible(now.visible);
    }
    if (now.place != (before != nullptr ? before->place : layout.place)) {
        widget->setGeometry(pixelsOf(now.place));
    }
}

// A box's text in the font the scene gives it: its own, or a smaller one its text fits in.
void FrmRivlo::showFont(QLineEdit* box, const form::Font& font)
{
    const QFont wanted = verdana(font);
    if (box->font() != wanted) {
        box->setFont(wanted);
    }
}

// What the window's boxes and lists keep of their width for themselves, measured on the first text
// box and combo box: the room each leaves its text, a drop-down list's frame and scroll bar.
form::ControlChrome FrmRivlo::measureChrome() const
{
    const auto twips = [](int pixels) { return pixels * form::kTwipsPerInch / kLayoutDpi; };
    form::ControlChrome chrome;
    bool box = false;
    bool combo = false;
    for (QWidget* widget : m_rows) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit != nullptr && !box) {
            chrome.textBox = twips(edit->width() - textRoomOf(*edit, edit->size()));
            box = true;
        } else if (auto* choice = qobject_cast<ChoiceBox*>(widget); choice != nullptr && !combo) {
            chrome.comboBox = twips(choice->width() - choice->textRoom());
            chrome.listBorder = twips(choice->listBorder());
            chrome.scrollBar = twips(choice->view()->verticalScrollBar()->sizeHint().width());
            combo = true;
        }
    }
    return chrome;
}

void FrmRivlo::showLines(const form::ControlScene& now)
{
    const QSignalBlocker blocker(m_listDat);
    const auto& lines = now.items;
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
    if (now.selection >= 0) {
        if (m_listDat->currentRow() != now.selection || m_listDat->selectedItems().isEmpty()) {
            m_listDat->setCurrentRow(now.selection);
        }
    } else if (m_listDat->currentRow() != -1 || !m_listDat->selectedItems().isEmpty()) {
        m_listDat->setCurrentRow(-1);
        m_listDat->clearSelection();
    }
}

bool FrmRivlo::eventFilter(QObject* watched, QEvent* event)
{
    // A text box would take a dropped file as its name typed in.
    if ((event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) &&
        takeDrop(static_cast<QDropEvent*>(event))) {
        return true;
    }
    if (watched == m_listDat->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_rowChangedByPress = false;
        }
        return QWidget::eventFilter(watched, event);
    }
    const auto control = controlOf(watched);
    if (!control) {
        return QWidget::eventFilter(watched, event); // a combo box's own text box: only drops
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!m_applying) {
            apply(m_controller.focusGained(*control, causeOf(static_cast<QFocusEvent*>(event)->reason())));
        }
        break;
    case QEvent::MouseButtonPress:
        // A press the controller has answered already, after the message its field's rule showed:
        // it goes nowhere, and the button, whose release went to the message box, is not left down.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_controller.takePress(*control)) {
            return true;
        }
        break;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        form::KeyResult result = m_controller.wheel(*control, wheel->angleDelta().y());
        if (result.usedUp) {
            wheel->accept();
            apply(std::move(result.outputs));
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (filterKey(*control, static_cast<QKeyEvent*>(event))) {
            return true;
        }
        break;
    case QEvent::InputMethod:
        // Text composed by an input method is typed text too.
        if (!form::Controller::textPasses(*control,
                                          static_cast<QInputMethodEvent*>(event)->commitString().toStdU32String())) {
            return true;
        }
        break;
    default:
        break;
    }
    if (form::Controller::filtersTyping(*control) && filterPaste(*control, event)) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A key pressed in a control: the controller's when it uses it up, else the native control's,
// with what it types let through only when the control's typing rule lets it in. true when the
// key is used up here.
bool FrmRivlo::filterKey(Control control, QKeyEvent* event)
{
    if (event->modifiers() & Qt::MetaModifier) {
        return false;
    }
    if (const auto letter = accessLetter(event)) {
        form::KeyResult result = m_controller.accessKey(*letter);
        if (result.usedUp) {
            apply(std::move(result.outputs));
            return true;
        }
    }
    if (const auto key = formKey(event)) {
        const auto* box = qobject_cast<const QLineEdit*>(widgetOf(control));
        if (const auto* combo = qobject_cast<const QComboBox*>(widgetOf(control))) {
            box = combo->lineEdit();
        }
        form::BoxEdits edits;
        if (box != nullptr) {
            edits = {box->isUndoAvailable(), box->isRedoAvailable()};
        }
        form::KeyResult result = m_controller.key(*key, modifiersOf(event), edits);
        if (result.usedUp) {
            apply(std::move(result.outputs));
            return true;
        }
        if (*key == form::Key::Tab) {
            return true; // Tab moves the focus only as the controller says
        }
        if (form::editKeyOf(*key, modifiersOf(event))) {
            // The usual editing keys edit the box, whatever its typing rule: they type no
            // character. A paste into a digit box goes through filterPaste.
            return false;
        }
    }
    if (const auto typed = typedCharacter(event)) {
        return !form::Controller::characterPasses(control, *typed);
    }
    return false;
}

// What a paste brings into a box whose key-press handler filters typing: only what typing would
// have let in (form::pastedText), whichever way it comes: a paste key, the context menu's Paste,
// the middle button's paste of the selection, or text dropped on the box. true when the event is
// used up here.
bool FrmRivlo::filterPaste(Control control, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(widgetOf(control));
    if (box == nullptr) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held = key->modifiers();
        const form::Modifiers modifiers{(held & Qt::ControlModifier) != 0, (held & Qt::ShiftModifier) != 0,
                                        (held & Qt::AltModifier) != 0};
        const auto formKeyPressed = formKey(key);
        const bool paste = (formKeyPressed && !(held & Qt::MetaModifier) &&
                            form::editKeyOf(*formKeyPressed, modifiers) == form::EditKey::Paste) ||
                           key->matches(QKeySequence::Paste);
        if (!paste) {
            return false;
        }
        pasteInto(control, box, QGuiApplication::clipboard()->text());
        return true;
    }
    case QEvent::ContextMenu: {
        // The box's own menu, with its Paste going through the filter.
        QMenu* menu = box->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : menu->actions()) {
            // The Paste item is the one that calls the box's paste (connected by name or not).
            const bool paste = disconnect(action, SIGNAL(triggered()), box, SLOT(paste())) ||
                               disconnect(action, &QAction::triggered, box, &QLineEdit::paste);
            if (paste) {
                connect(action, &QAction::triggered, this,
                        [this, control, box] { pasteInto(control, box, QGuiApplication::clipboard()->text()); });
            }
        }
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection()) {
            return false;
        }
        box->deselect();
        pasteInto(control, box, QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText()) {
            return false;
        }
        box->setCursorPosition(box->cursorPositionAt(drop->position().toPoint()));
        pasteInto(control, box, drop->mimeData()->text());
        // Copied, never moved: the text stays where it was dragged from.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return false;
    }
}

// Inserts what a paste into the box keeps of `text` (form::pastedIntoBox) where the box's cursor or
// selection is, as one edit the box can undo; nothing when nothing is kept.
void FrmRivlo::pasteInto(Control control, QLineEdit* box, const QString& text)
{
    const std::size_t length = static_cast<std::size_t>(box->text().toUcs4().size());
    const std::size_t selected = static_cast<std::size_t>(box->selectedText().toUcs4().size());
    const std::string kept = form::pastedIntoBox(control, utf16Of(text), length, selected);
    if (kept.empty()) {
        return;
    }
    if (!box->hasSelectedText() && !box->text().isEmpty()) {
        // A step of its own for the box's undo, as its own paste is: a move of the cursor ends the
        // step before. (Replacing a selection ends it anyway.)
        const int cursor = box->cursorPosition();
        box->setCursorPosition(cursor == 0 ? 1 : 0);
        box->setCursorPosition(cursor);
    }
    box->insert(qs(kept));
}

QWidget* FrmRivlo::widgetOf(Control control) const
{
    return m_controls.at(static_cast<std::size_t>(control));
}

std::optional<Control> FrmRivlo::controlOf(const QObject* widget) const
{
    if (widget == nullptr) {
        return std::nullopt;
    }
    const auto it = std::ranges::find(m_controls, widget);
    if (it == m_controls.end()) {
        return std::nullopt;
    }
    return static_cast<Control>(it - m_controls.begin());
}

void FrmRivlo::dragEnterEvent(QDragEnterEvent* event)
{
    takeDrop(event);
}

void FrmRivlo::dragMoveEvent(QDragMoveEvent* event)
{
    takeDrop(event);
}

void FrmRivlo::dropEvent(QDropEvent* event)
{
    takeDrop(event);
}

// A drag over the window, wherever it is: files the controller takes are taken, and dropped go to
// it. Anything else is left to the control under it. true when taken.
bool FrmRivlo::takeDrop(QDropEvent* event)
{
    const auto files = droppedFiles(event->mimeData());
    if (!form::Controller::dropAccepted(files)) {
        return false;
    }
    event->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        apply(m_controller.filesDropped(files));
    }
    return true;
}

void FrmRivlo::closeEvent(QCloseEvent* event)
{
    if (!m_ended) {
        apply(m_controller.closeRequested());
    }
    if (m_ended) {
        event->accept();
    } else {
        event->ignore();
    }
}

void FrmRivlo::openFile(const std::filesystem::path& file)
{
    apply(m_controller.openNamed(file));
}

} // namespace rivlo::ui
