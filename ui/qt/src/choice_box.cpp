#include "choice_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

namespace rivlo::ui {

namespace {

// An edit box that comes with a completer of its own spares the combo box building the
// case-insensitive default one, which would only be thrown away: there is no completion. Each box
// lets go of this stand-in at once, so one serves them all: making a completer costs as much as
// the rest of the box.
QCompleter* standInCompleter()
{
    static QPointer<QCompleter> standIn;
    if (standIn == nullptr) {
        standIn = new QCompleter(QCoreApplication::instance());
    }
    return standIn;
}

// One palette of each set of colours the boxes are drawn in. The style keeps what it has drawn of
// a combo box by its palette and size; two equal palettes of two boxes are still two palettes to
// it, so each box would be drawn afresh. Drawn with the one palette of their colours, boxes of one
// size and state are drawn once.
const QPalette& sharedPalette(const QPalette& palette)
{
    static std::vector<QPalette> palettes;
    const auto same = std::ranges::find(palettes, palette);
    if (same != palettes.end()) {
        return *same;
    }
    // A few sets of colours in all: the box's look, enabled or not.
    constexpr std::size_t kMostKept = 16;
    if (palettes.size() == kMostKept) {
        palettes.erase(palettes.begin());
    }
    return palettes.emplace_back(palette);
}

// The room QLineEdit keeps inside its contents on either side.
constexpr int kLineEditMargin = 2;

} // namespace

int textRoomOf(const QLineEdit& box, QSize size)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = QRect(QPoint(), size);
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box).marginsRemoved(box.textMargins());
    const int caret = box.style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, &box);
    return contents.width() - 2 * kLineEditMargin - std::max(caret, 1);
}

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent)
{
    auto* edit = new QLineEdit(this);
    edit->setCompleter(standInCompleter());
    setLineEdit(edit);
    setCompleter(nullptr);
    // Only a click or Tab gives the focus: a wheel turned over the box does not.
    setFocusPolicy(Qt::StrongFocus);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!m_leaving) {
            emit itemChosen(index);
        }
    });
}

void ChoiceBox::showText(const QString& text)
{
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index != currentIndex()) {
        setCurrentIndex(index);
    }
    if (currentText() != text) {
        setEditText(text);
    }
}

void ChoiceBox::showPopup()
{
    if (!m_listBuilt) {
        m_listBuilt = true;
        view()->window()->setFont(font());
        view()->setAccessibleName(m_readName);
    }
    // The popup holds the list inside a frame of its own.
    view()->setMinimumWidth(m_listWidth - 2 * popupFrame());
    QComboBox::showPopup();
}

void ChoiceBox::setReadName(const QString& name)
{
    m_readName = name;
    lineEdit()->setAccessibleName(name);
    if (m_listBuilt) {
        view()->setAccessibleName(name);
    }
}

void ChoiceBox::setListLook(int width, int itemsShown)
{
    m_listWidth = width;
    if (maxVisibleItems() != itemsShown) {
        setMaxVisibleItems(itemsShown);
    }
}

int ChoiceBox::popupFrame() const
{
    const auto* popup = qobject_cast<const QFrame*>(view()->parentWidget());
    return popup != nullptr ? popup->frameWidth() : 0;
}

int ChoiceBox::listBorder() const
{
    return 2 * (popupFrame() + view()->frameWidth());
}

int ChoiceBox::textRoom() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return textRoomOf(*lineEdit(), field.size());
}

// As QComboBox draws itself, with the palette shared by the boxes of the same colours.
void ChoiceBox::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.palette = sharedPalette(option.palette);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ChoiceBox::changeEvent(QEvent* event)
{
    // A combo box builds its drop-down list whenever its font changes, to pass the font on. Until
    // the list is first opened there is nothing to pass it to (showPopup does), and building the
    // lists of all the window's combo boxes would only slow its start.
    if (event->type() == QEvent::FontChange && !m_listBuilt) {
        QWidget::changeEvent(event); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    QComboBox::changeEvent(event);
}

void ChoiceBox::wheelEvent(QWheelEvent* event)
{
    // What the wheel does is the window's; left to the frame beneath, which does nothing with it.
    event->ignore();
}

void ChoiceBox::focusOutEvent(QFocusEvent* event)
{
    const QScopedValueRollback leaving(m_leaving, true);
    QComboBox::focusOutEvent(event);
}

} // namespace rivlo::ui
