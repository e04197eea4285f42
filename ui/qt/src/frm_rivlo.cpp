#include "rivlo/ui/frm_rivlo.h"

#include "choice_box.h"
#include "command_button.h"
#include "frame_box.h"
#include "pictures.h"
#include "rivlo/editing/commands.h"
#include "rivlo/editing/entry_rules.h"
#include "rivlo/editing/port.h"
#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/form/bindings.h"
#include "rivlo/ui/form/layout.h"
#include "roster_list.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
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
#include <QShortcut>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>
#include <unordered_map>

namespace rivlo::ui {

namespace {

using editing::Control;
using form::ColourSource;
using form::ControlKind;
using form::ControlLayout;
using form::twipsToPixels;

// Pixels added to the width of a counter that outgrows its place, so no digit meets its edges.
constexpr int kCounterPadding = 2;

// The team-value bars run from 12 to 20 in hundredths, since a progress bar holds whole numbers.
constexpr int kBarScale = 100;

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont verdana(const form::Font& look)
{
    QFont font;
    // Where Verdana is missing, a close sans takes its place.
    font.setFamilies({qs(form::kFontFamily), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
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

constexpr std::array<std::string_view, 5> kImageBoxes{"imgStile", "imgColCap", "imgStBar", "imgColBar", "imgScarpa"};
constexpr std::array<std::string core::PreviewPictures::*, 5> kPictureOf{
    &core::PreviewPictures::imgStile, &core::PreviewPictures::imgColCap, &core::PreviewPictures::imgStBar,
    &core::PreviewPictures::imgColBar, &core::PreviewPictures::imgScarpa};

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

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const std::filesystem::path& path)
{
    return QFile::decodeName(path.native().c_str());
}

// A key of the roster's additions or of the usual editing, as the window's rules name it.
std::optional<form::Key> formKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_A:
        return form::Key::A;
    case Qt::Key_X:
        return form::Key::X;
    case Qt::Key_Insert:
        return form::Key::Insert;
    case Qt::Key_Delete:
        return form::Key::Delete;
    case Qt::Key_C:
        return form::Key::C;
    case Qt::Key_V:
        return form::Key::V;
    case Qt::Key_Y:
        return form::Key::Y;
    case Qt::Key_Z:
        return form::Key::Z;
    case Qt::Key_Up:
        return form::Key::Up;
    case Qt::Key_Down:
        return form::Key::Down;
    default:
        return std::nullopt;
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

} // namespace

// The window's side of the commands and of the keyboard rules. Each call of a command first
// shows the model as it stands, so that a message appears over the window the user expects and
// the focus can reach a control the command has just enabled.
class FrmRivlo::Port final : public editing::WindowPort, public form::FocusTarget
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

    std::filesystem::path teamFolder() override { return m_window.m_programFolder; }

    std::optional<std::string> clipboardText(std::size_t limit) override
    {
        const QString text = QGuiApplication::clipboard()->text();
        // UTF-8 takes at least one byte for every UTF-16 unit: a text of more units is too long
        // before it is converted.
        if (static_cast<std::size_t>(text.size()) > limit) {
            return std::nullopt;
        }
        std::string utf8 = text.toStdString();
        if (utf8.size() > limit) {
            return std::nullopt;
        }
        return utf8;
    }

    void setClipboardText(std::string_view text) override { QGuiApplication::clipboard()->setText(qs(text)); }

    bool canTakeFocus(Control control) const override
    {
        const QWidget* widget = m_window.widgetOf(control);
        return widget->isEnabled() && widget->isVisible();
    }

    void moveFocus(Control control) override { m_window.widgetOf(control)->setFocus(Qt::ShortcutFocusReason); }

    void moveFocusOn() override { m_window.focusNextPrevChild(true); }

    void press(Control button) override { static_cast<QPushButton*>(m_window.widgetOf(button))->click(); }

private:
    FrmRivlo& m_window;
};

FrmRivlo::FrmRivlo(Dialogs& dialogs, std::filesystem::path programFolder, QWidget* parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_programFolder(std::move(programFolder))
    , m_port(std::make_unique<Port>(*this))
{
    setObjectName(qs(form::kWindowName));
    setWindowTitle(qs(form::kWindowCaption));
    setWindowIcon(programIcon());
    setFont(verdana(form::kWindowFont));
    setFixedSize(twipsToPixels(form::kClientWidthTwips), twipsToPixels(form::kClientHeightTwips));

    buildControls();
    setFocusChain();
    connectControls();
    installAccessKeys();

    setAcceptDrops(true);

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
            box->addItems(itemsOf(row));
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
        const bool named = !row.caption.empty();
        widget->setAccessibleName(named ? caption.trimmed().remove(QLatin1Char('&')) : qs(row.name));
        applyLook(row, widget);
        if (!row.everShown) {
            widget->setVisible(false);
        }
        built.emplace(row.name, widget);

        if (row.control) {
            m_controls.at(static_cast<std::size_t>(*row.control)) = widget;
            if (auto* box = qobject_cast<QLineEdit*>(widget)) {
                m_textBoxes.emplace_back(*row.control, box);
                if (row.typingLimit) {
                    box->setMaxLength(static_cast<int>(*row.typingLimit));
                }
            } else if (auto* combo = qobject_cast<ChoiceBox*>(widget)) {
                m_comboBoxes.emplace_back(*row.control, combo);
            }
        }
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
    const auto order = form::focusOrder();
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(widgetOf(order[i - 1]), widgetOf(order[i]));
    }
}

void FrmRivlo::connectControls()
{
    // What the user types goes into the model as it is typed; what the program shows is set
    // with the signals blocked, so it never comes back as an edit.
    for (const auto& [control, box] : m_textBoxes) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this,
                [this, c = control](const QString& text) { form::textEdited(m_model, c, text.toStdString()); });
    }
    for (const auto& [control, combo] : m_comboBoxes) {
        combo->installEventFilter(this);
        connect(combo, &QComboBox::editTextChanged, this, [this, c = control](const QString& text) {
            if (!m_rendering) {
                form::textEdited(m_model, c, text.toStdString());
            }
        });
        connect(combo, &ChoiceBox::itemChosen, this, [this, c = control, combo = combo](int /*index*/) {
            if (form::itemChosen(m_model, *m_port, c, combo->currentText().toStdString())) {
                render();
            }
        });
    }
    for (std::size_t i = 0; i < editing::kControlCount; ++i) {
        auto* button = qobject_cast<QPushButton*>(m_controls.at(i));
        if (button == nullptr) {
            continue;
        }
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, control = static_cast<Control>(i)] {
            switch (form::buttonClicked(m_model, *m_port, control)) {
            case form::Pressed::EndProgram:
                // Exit ends the program at once: nothing is asked, nothing saved.
                close();
                break;
            case form::Pressed::CommandRan:
                render();
                break;
            case form::Pressed::Nothing:
                break;
            }
        });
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
    m_listDat->installEventFilter(this);
    m_listDat->viewport()->installEventFilter(this);
    // Every box that takes dropped text, a combo box's own included, lets a team file through to
    // the window.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        box->installEventFilter(this);
    }

    connect(qApp, &QApplication::focusChanged, this, &FrmRivlo::onFocusChanged);
}

void FrmRivlo::installAccessKeys()
{
    for (const form::AccessKey& key : form::accessKeys()) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(key.letter)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, letter = key.letter] { form::accessKeyPressed(*m_port, static_cast<char32_t>(letter)); });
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
    const auto left = controlOf(old);
    if (!left) {
        return;
    }
    // The rule runs at once. No field can lose the focus while a command runs: the commands that
    // move the focus start from a button, which every way of pressing takes the focus to first,
    // and the rest (choices, the list, the rules) never move it; moves to and from a message box
    // or the file dialog are no focus loss.
    const std::size_t shown = m_messagesShown;
    if (!form::focusLost(m_model, *m_port, *left)) {
        return;
    }
    render();
    auto* button = qobject_cast<QPushButton*>(now);
    if (button != nullptr && reason == Qt::MouseFocusReason && m_messagesShown != shown) {
        // The press that moved the focus reaches the button only now, after the message,
        // and its release went to the message box.
        m_clickTakenByMessage = button;
    }
}

void FrmRivlo::onRowSelected(int row)
{
    if (m_rendering) {
        return;
    }
    if (form::lineSelected(m_model, *m_port, row)) {
        render();
    }
}

bool FrmRivlo::eventFilter(QObject* watched, QEvent* event)
{
    // A text box would take a dropped file as its name typed in.
    if ((event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) &&
        takeDrop(static_cast<QDropEvent*>(event))) {
        return true;
    }
    if (watched != m_listDat->viewport() && !controlOf(qobject_cast<QWidget*>(watched))) {
        return QWidget::eventFilter(watched, event); // a combo box's own text box: only drops
    }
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
    const auto control = controlOf(qobject_cast<QWidget*>(watched));
    if (control && form::filtersTyping(*control) && filterPaste(*control, event)) {
        return true;
    }
    if (control && event->type() == QEvent::KeyPress) {
        if (filterKey(*control, static_cast<QKeyEvent*>(event))) {
            return true;
        }
    } else if (control && event->type() == QEvent::InputMethod) {
        // Text composed by an input method is typed text too.
        if (!form::textPasses(*control, static_cast<QInputMethodEvent*>(event)->commitString().toStdU32String())) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A key pressed in a control, turned into what the window's keyboard rules see: Enter, or the
// character typed. true when the key is used up here.
bool FrmRivlo::filterKey(Control control, QKeyEvent* event)
{
    if (const auto key = formKey(event); key && !(event->modifiers() & Qt::MetaModifier)) {
        const Qt::KeyboardModifiers held = event->modifiers();
        const form::Modifiers modifiers{(held & Qt::ControlModifier) != 0, (held & Qt::ShiftModifier) != 0,
                                        (held & Qt::AltModifier) != 0};
        form::BoxEdits edits;
        if (const auto* box = qobject_cast<const QLineEdit*>(widgetOf(control))) {
            edits = {box->isUndoAvailable(), box->isRedoAvailable()};
        }
        if (const auto action = form::rosterKeyOf(control, *key, modifiers, edits)) {
            if (form::rosterKeyPressed(m_model, *m_port, *action)) {
                render();
            }
            return true;
        }
        if (form::editKeyOf(*key, modifiers)) {
            // The usual editing keys edit the box, whatever its key-press handler: they type no
            // character. A paste into a digit box goes through filterPaste.
            return false;
        }
    }
    if (isEnterKey(event)) {
        return form::enterPressed(*m_port, control);
    }
    if (const auto typed = typedCharacter(event)) {
        return !form::characterPasses(control, *typed);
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

// Inserts what form::pastedText keeps of `text` where the box's cursor or selection is, as one
// edit the box can undo; nothing when nothing is kept. A huge text is read in pieces, and no
// further than the box has room.
void FrmRivlo::pasteInto(Control control, QLineEdit* box, const QString& text)
{
    constexpr qsizetype kPiece = 4096;
    const std::size_t length = static_cast<std::size_t>(box->text().toUcs4().size());
    const std::size_t selected = static_cast<std::size_t>(box->selectedText().toUcs4().size());
    const std::size_t limit = editing::typingLimit(control).value_or(static_cast<std::size_t>(box->maxLength()));
    std::string kept;
    std::size_t keptCharacters = 0;
    qsizetype at = 0;
    while (at < text.size() && length - selected + keptCharacters < limit) {
        qsizetype size = std::min(kPiece, text.size() - at);
        // A character of two UTF-16 units stays whole.
        if (at + size < text.size() && text.at(at + size - 1).isHighSurrogate()) {
            ++size;
        }
        const std::string piece =
            form::pastedText(control, text.mid(at, size).toStdString(), length + keptCharacters, selected);
        kept += piece;
        keptCharacters += static_cast<std::size_t>(qs(piece).toUcs4().size());
        at += size;
    }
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

std::optional<Control> FrmRivlo::controlOf(const QWidget* widget) const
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

void FrmRivlo::renderStates()
{
    m_listDat->setEnabled(m_model.listDatEnabled);
    widgetOf(Control::cmdNext)->setEnabled(m_model.cmdNextEnabled);
    widgetOf(Control::cmdUpDate)->setEnabled(m_model.cmdUpDateEnabled);
    widgetOf(Control::cmdValori)->setEnabled(m_model.cmdValoriEnabled);
    widgetOf(Control::cmdSave)->setEnabled(m_model.cmdSaveEnabled);
    m_fraValori->setVisible(m_model.fraValoriVisible);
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

// A drag over the window, wherever it is: one team file is taken, and dropped opens as Open does
// with that file chosen. Anything else is left to the control under it. true when taken.
bool FrmRivlo::takeDrop(QDropEvent* event)
{
    const auto files = droppedFiles(event->mimeData());
    if (!form::dropAccepted(files)) {
        return false;
    }
    event->acceptProposedAction();
    if (event->type() == QEvent::Drop && form::filesDropped(m_model, *m_port, files)) {
        render();
    }
    return true;
}

// A team file named when the program starts opens as Open does with that file chosen.
void FrmRivlo::openFile(const std::filesystem::path& file)
{
    form::fileNamedAtStart(m_model, *m_port, file);
    render();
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
    const QString counter = qs(editing::counterText(m_model.lblPos));
    if (m_lblPos->text() != counter) {
        m_lblPos->setText(counter);
        // Two digits at the counter's size are wider than its place: it then widens to the
        // right, towards the free space before the name, to show them whole.
        const int placeWidth = twipsToPixels(form::layoutOf("lblPos")->place.width);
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
