// What only the window knows: its controls' places and looks (as drawn), the focus order, Enter
// acting as Tab, the access keys, the digit filter, when a field has lost the focus, a click that
// comes after a warning, which combo-box events are a choice, and the mouse wheel.

#include "rivlo/ui/form/layout.h"
#include "window_harness.h"
#include "worked_examples.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QWindow>

using rivlo::testing::WindowHarness;
namespace form = rivlo::ui::form;

namespace {

const QString kHeightMessage = QStringLiteral("Attenzione l'altezza deve essere compresa fra 155÷210");
const QString kAgeMessage = QStringLiteral("Attenzione l'età deve essere compresa fra 15÷46");

QRect pixelsOfTwips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Where the table puts a control, in the window's pixels: its place plus those of its frames.
QRect placeInWindow(const form::ControlLayout& row)
{
    QRect place = pixelsOfTwips(row.place.left, row.place.top, row.place.width, row.place.height);
    for (const auto* frame = form::layoutOf(row.parent); frame != nullptr; frame = form::layoutOf(frame->parent)) {
        place.translate(frame->place.left / 15, frame->place.top / 15);
    }
    return place;
}

// The colour a look asks for; nullopt when it leaves the colour to the control.
std::optional<QColor> expectedColour(const form::Colour& colour)
{
    switch (colour.source) {
    case form::ColourSource::Given:
        return QColor(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
    case form::ColourSource::SystemWindow:
        return QApplication::palette().color(QPalette::Base);
    case form::ColourSource::SystemWindowText:
        return QApplication::palette().color(QPalette::Text);
    case form::ColourSource::ControlDefault:
        break;
    }
    return std::nullopt;
}

// The text a control shows, if any.
QString shownText(QWidget* widget)
{
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        return box->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        return list->count() > 0 ? list->item(0)->text() : QString();
    }
    return {};
}

// Whether a drawn pixel is of a colour, give or take the blending of anti-aliased text edges.
bool near(QColor pixel, QColor colour)
{
    constexpr int kTolerance = 24;
    return std::abs(pixel.red() - colour.red()) <= kTolerance &&
           std::abs(pixel.green() - colour.green()) <= kTolerance &&
           std::abs(pixel.blue() - colour.blue()) <= kTolerance;
}

// The widget as it is drawn on the screen.
QImage drawn(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

qsizetype pixelsOf(const QImage& image, QColor colour)
{
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += near(image.pixelColor(x, y), colour) ? 1 : 0;
        }
    }
    return count;
}

// The columns holding pixels of a colour, from the first to the last; empty when there are none.
QPair<int, int> columnsOf(const QImage& image, QColor colour)
{
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixelColor(x, y), colour)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// Opens a team file of the worked examples through Apri.
void openExampleTeam(WindowHarness& h, int players)
{
    const auto file = h.programFolder / "Tigri.DAT";
    rivlo::testing::writeBytes(file, rivlo::testing::teamFileBytes(rivlo::testing::exampleTeamLines(players)));
    h.dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));
    h.child("cmdApri")->setFocus();
    WindowHarness::press(Qt::Key_A, Qt::AltModifier);
}

} // namespace

class FrmRivloTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        h = std::make_unique<WindowHarness>();
        QVERIFY(h->start());
    }
    void cleanup() { h.reset(); }

    void startsOnApriAndTabSkipsWhatCannotTakeTheFocus();
    void enterMovesOnAsTab_data();
    void enterMovesOnAsTab();
    void enterTypesNothing();
    void enterOnAButtonPressesItAndOnTheListDoesNothing();
    void accessKeyLeavesTheFieldBeforeItPresses();
    void accessKeyOfADisabledButtonDoesNothing();
    void accessKeysMatchTheUnderlinedLetters();
    void digitFilter_data();
    void digitFilter();
    void typingLimits();
    void typedComboTextIsNoChoice_data();
    void typedComboTextIsNoChoice();
    void choosingAnItemShowsItsPicture();
    void selectingARosterLineShowsIt();
    void focusAloneSelectsNoRosterLine();
    void focusLostOnlyWhenAnotherControlTakesIt();
    void emptyHeightAndAgeTakeTheirDefaultsSilently();
    void geometry();
    void colours();
    void counterShowsTwoDigitsWhole();
    void clickAfterARangeWarningRunsItsCommand_data();
    void clickAfterARangeWarningRunsItsCommand();
    void wheelOverAComboBoxWithoutTheFocusDoesNothing();
    void wheelOnTheFocusedComboBoxActsAsTheArrowKeys();
    void teamValueRowsStayInsideTheFrame();
    void framesWithoutACaptionLookAsTheStyleDrawsThem();
    void dropDownListsFitTheirWidestItem();
    void fonts();
    void captionIconAndAccessibleNames();
    void hiddenControlsNeverShow();
    void exitClosesAtOnce();

private:
    std::unique_ptr<WindowHarness> h;
};

void FrmRivloTest::startsOnApriAndTabSkipsWhatCannotTakeTheFocus()
{
    QCOMPARE(h->focusName(), QStringLiteral("cmdApri"));

    // At start cmdSave, cmdUpDate, cmdNext, cmdValori and listDat are disabled and the holders
    // hidden: a whole round of Tab visits the rest and comes back to cmdApri.
    const QStringList round{
        "cmdNew",    "cmdEsci",    "cboCurv",    "cboPosit",  "cboReaz",  "cboDribbl", "cboPot",     "cboElev",
        "cboTesta",  "cboTecn",    "cboPrec",    "cboDifesa", "cboEquil", "cboRes",    "cboVel",     "cboAcc",
        "cboPass",   "cboAttacco", "txtOffset",  "txtID",     "txtAbbr",  "txtIntro",  "txtSquadra", "cboOutSide",
        "cboPiede",  "cboScarpa",  "txtEta",     "cboFisico", "txtAlt",   "cboRuolo",  "txtName",    "cboStlBar",
        "cboColBar", "cboPelle",   "cboCapelli", "cboColCap", "cmdApri",
    };
    QStringList visited;
    for (qsizetype i = 0; i < round.size(); ++i) {
        h->press(Qt::Key_Tab);
        visited.push_back(h->focusName());
    }
    QCOMPARE(visited, round);

    h->press(Qt::Key_Backtab);
    QCOMPARE(h->focusName(), QStringLiteral("cboColCap"));
}

void FrmRivloTest::enterMovesOnAsTab_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("valoriEnabled");
    QTest::addColumn<QString>("to");

    QTest::newRow("txtName to cboStlBar") << "txtName" << false << "cboStlBar";
    QTest::newRow("cboRuolo to txtName") << "cboRuolo" << false << "txtName";
    QTest::newRow("txtAlt skips the hidden txtNum") << "txtAlt" << false << "cboRuolo";
    QTest::newRow("cboColCap wraps to cmdApri") << "cboColCap" << false << "cmdApri";
    QTest::newRow("cboColCap to an enabled cmdValori") << "cboColCap" << true << "cmdValori";
    QTest::newRow("txtOffset skips the disabled list and hidden holders") << "txtOffset" << false << "txtID";
    QTest::newRow("keypad Enter in txtSquadra skips the disabled buttons") << "txtSquadra" << false << "cboOutSide";
}

void FrmRivloTest::enterMovesOnAsTab()
{
    QFETCH(QString, from);
    QFETCH(bool, valoriEnabled);
    QFETCH(QString, to);

    if (valoriEnabled) {
        openExampleTeam(*h, 23); // a complete team enables the team values
    }
    QCOMPARE(h->child("cmdValori")->isEnabled(), valoriEnabled);
    h->child(from)->setFocus();
    QCOMPARE(h->focusName(), from);
    h->press(QString(QTest::currentDataTag()).startsWith("keypad") ? Qt::Key_Enter : Qt::Key_Return);
    QCOMPARE(h->focusName(), to);
}

void FrmRivloTest::enterTypesNothing()
{
    auto* name = h->child<QLineEdit>("txtName");
    name->setFocus();
    h->type("ugo");
    h->press(Qt::Key_Return);
    QCOMPARE(name->text(), QStringLiteral("Ugo")); // the name rule ran, nothing was typed

    auto* role = h->child<QComboBox>("cboRuolo");
    role->setFocus();
    h->type("Terzino");
    h->press(Qt::Key_Return);
    QCOMPARE(role->currentText(), QStringLiteral("Terzino"));
    QCOMPARE(role->count(), 8);
    QCOMPARE(h->window->model().player.cboRuolo, std::string("Terzino"));
}

void FrmRivloTest::enterOnAButtonPressesItAndOnTheListDoesNothing()
{
    auto* team = h->child<QLineEdit>("txtSquadra");
    team->setFocus();
    h->type("Tigri");
    h->child("cmdNew")->setFocus();
    h->press(Qt::Key_Return);
    // New empties the window and sends the focus to the name; Tab would have gone to cmdEsci.
    QCOMPARE(team->text(), QString());
    QCOMPARE(h->focusName(), QStringLiteral("txtName"));

    // A complete team opened enables the list.
    const auto file = h->programFolder / "Tigri.DAT";
    rivlo::testing::writeBytes(file, rivlo::testing::teamFileBytes(rivlo::testing::exampleTeamLines(23)));
    h->dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));
    h->press(Qt::Key_A, Qt::AltModifier);
    auto* list = h->child<QListWidget>("listDat");
    QVERIFY(list->isEnabled());
    list->setFocus();
    h->press(Qt::Key_Return);
    QCOMPARE(h->focusName(), QStringLiteral("listDat"));
    QCOMPARE(h->child<QLineEdit>("txtName")->text(), QStringLiteral("Ugo Tenni"));
}

void FrmRivloTest::accessKeyLeavesTheFieldBeforeItPresses()
{
    auto* height = h->child<QLineEdit>("txtAlt");
    height->setFocus();
    h->type("154");
    h->press(Qt::Key_A, Qt::AltModifier);

    // The height rule runs as the focus leaves for cmdApri, then Apri asks for a file.
    QCOMPARE(h->dialogs.events, (QStringList{"message: " + kHeightMessage, "open: *.DAT"}));
    QCOMPARE(h->dialogs.openRequests.at(0).folder, QString::fromStdString(h->programFolder.path().string()));
}

void FrmRivloTest::accessKeyOfADisabledButtonDoesNothing()
{
    auto* next = h->child<QPushButton>("cmdNext");
    QSignalSpy clicked(next, &QPushButton::clicked);
    h->child("txtAlt")->setFocus();
    h->type("154");
    h->press(Qt::Key_V, Qt::AltModifier);
    QTest::qWait(150); // longer than an animated click
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(h->focusName(), QStringLiteral("txtAlt"));
    QVERIFY(h->dialogs.events.isEmpty()); // the field was not left
}

void FrmRivloTest::accessKeysMatchTheUnderlinedLetters()
{
    // Each button underlines the letter its caption marks, and no two buttons share a letter.
    QSet<char> taken;
    for (const form::ControlLayout& row : form::windowLayout()) {
        if (row.kind != form::ControlKind::Button) {
            continue;
        }
        const QKeySequence underlined = QKeySequence::mnemonic(h->child<QPushButton>(qs(row.name))->text());
        const auto letter = form::accessKeyOf(row.caption);
        if (!letter) {
            QVERIFY2(underlined.isEmpty(), row.name.data());
            continue;
        }
        QCOMPARE(underlined, QKeySequence(Qt::ALT | static_cast<Qt::Key>(*letter)));
        QVERIFY2(!taken.contains(*letter), row.name.data());
        taken.insert(*letter);
    }
    QVERIFY(!taken.isEmpty());
}

void FrmRivloTest::digitFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    for (const QString field : {"txtAlt", "txtEta"}) {
        const QByteArray f = field.toLatin1();
        QTest::newRow(f + ": letters, signs, point, comma, space dropped") << field << "1a-.,8 x0"
                                                                           << "180";
        QTest::newRow(f + ": a fourth digit does not fit") << field << "1857"
                                                           << "185";
        QTest::newRow(f + ": Backspace deletes") << field << "12\b3"
                                                 << "13";
    }
}

void FrmRivloTest::digitFilter()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    auto* box = h->child<QLineEdit>(field);
    box->setFocus();
    for (const QChar c : typed) {
        if (c == QLatin1Char('\b')) {
            h->press(Qt::Key_Backspace);
        } else {
            QTest::keyClick(box, c.toLatin1());
        }
    }
    QCOMPARE(box->text(), shown);
    QCOMPARE(QString::fromStdString(
                 rivlo::editing::textOf(h->window->model(), *rivlo::editing::controlByName(field.toStdString()))),
             shown);
}

void FrmRivloTest::typingLimits()
{
    // Every text box the user can reach takes as many characters as its limit, and one without
    // a limit takes all of them.
    constexpr int kTyped = 40;
    for (const form::ControlLayout& row : form::windowLayout()) {
        if (row.kind != form::ControlKind::TextBox || !row.everShown) {
            continue;
        }
        auto* box = h->child<QLineEdit>(qs(row.name));
        box->setFocus();
        h->type(QString(kTyped, QLatin1Char('7')));
        QCOMPARE(box->text().size(), row.typingLimit ? static_cast<qsizetype>(*row.typingLimit) : kTyped);
    }
}

void FrmRivloTest::typedComboTextIsNoChoice_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");

    QTest::newRow("an item's text typed in full") << "cboCapelli"
                                                  << "B2";
    QTest::newRow("a prefix of an item") << "cboCapelli"
                                         << "B";
    QTest::newRow("small letters stay small") << "cboRuolo"
                                              << "terzino";
    QTest::newRow("no stays no") << "cboOutSide"
                                 << "no";
    QTest::newRow("beard style typed") << "cboStlBar"
                                       << "A";
}

void FrmRivloTest::typedComboTextIsNoChoice()
{
    QFETCH(QString, combo);
    QFETCH(QString, typed);

    auto* box = h->child<QComboBox>(combo);
    const int items = box->count();
    box->setFocus();
    h->type(typed);
    h->press(Qt::Key_Tab);

    QCOMPARE(box->currentText(), typed);
    QCOMPARE(box->count(), items);
    const auto& model = h->window->model();
    QCOMPARE(QString::fromStdString(rivlo::editing::textOf(model, *rivlo::editing::controlByName(combo.toStdString()))),
             typed);
    QCOMPARE(model.pictures, rivlo::core::PreviewPictures{});
    for (const char* image : {"imgStile", "imgColCap", "imgStBar", "imgColBar", "imgScarpa"}) {
        QVERIFY2(h->child<QLabel>(image)->pixmap().isNull(), image);
    }
}

void FrmRivloTest::choosingAnItemShowsItsPicture()
{
    // Arrow keys choose: from no item, Down chooses the first.
    auto* hair = h->child<QComboBox>("cboCapelli");
    auto* hairPicture = h->child<QLabel>("imgStile");
    hair->setFocus();
    h->press(Qt::Key_Down);
    QCOMPARE(h->window->model().pictures.imgStile, std::string("A1"));
    QCOMPARE(h->window->model().player.cboCapelli, std::string("A1"));
    QVERIFY(!hairPicture->pixmap().isNull());
    QVERIFY(hairPicture->hasScaledContents());
    // Every item finds its own picture; the 24th is J1.
    for (int item = 1; item < hair->count(); ++item) {
        const QImage before = hairPicture->pixmap().toImage();
        h->press(Qt::Key_Down);
        QCOMPARE(QString::fromStdString(h->window->model().pictures.imgStile), hair->itemText(item));
        QVERIFY(!hairPicture->pixmap().isNull());
        QVERIFY(hairPicture->pixmap().toImage() != before);
    }
    QCOMPARE(hair->itemText(23), QStringLiteral("J1"));

    // The mouse chooses from the list.
    auto* style = h->child<QComboBox>("cboStlBar");
    style->showPopup();
    QAbstractItemView* view = style->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QCOMPARE(view->font().pointSizeF(), 6.75); // the list in the combo box's own font
    const QRect item = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_COMPARE(style->currentText(), QStringLiteral("B"));
    QCOMPARE(h->window->model().pictures.imgStBar, std::string("BB"));

    // Choosing the same item again shows the same picture again; a beard colour now shows.
    auto* colour = h->child<QComboBox>("cboColBar");
    colour->setFocus();
    h->press(Qt::Key_Down);
    QCOMPARE(h->window->model().pictures.imgColBar, std::string("AA1"));
    style->setFocus();
    h->press(Qt::Key_Up); // back to "A": no beard empties the colour picture
    QCOMPARE(h->window->model().pictures.imgStBar, std::string("AA"));
    QCOMPARE(h->window->model().pictures.imgColBar, std::string());
}

void FrmRivloTest::selectingARosterLineShowsIt()
{
    const auto file = h->programFolder / "Tigri.DAT";
    rivlo::testing::writeBytes(file, rivlo::testing::teamFileBytes(rivlo::testing::exampleTeamLines(23)));
    h->dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));
    h->press(Qt::Key_A, Qt::AltModifier);

    auto* list = h->child<QListWidget>("listDat");
    auto* name = h->child<QLineEdit>("txtName");
    auto* counter = h->child<QLabel>("lblPos");
    const auto clickRow = [list](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };

    // A click on player 2's line.
    clickRow(6);
    QCOMPARE(counter->text(), QStringLiteral("2"));
    QCOMPARE(name->text(), QStringLiteral("Rossi"));
    QCOMPARE(h->child<QLineEdit>("txtOffset")->text(), list->item(6)->text());

    // The arrow keys select too.
    QCOMPARE(h->focusName(), QStringLiteral("listDat"));
    h->press(Qt::Key_Down);
    QCOMPARE(counter->text(), QStringLiteral("3"));
    QCOMPARE(name->text(), QStringLiteral("Mazzè"));
    QCOMPARE(h->child<QComboBox>("cboRuolo")->currentText(), QStringLiteral("Centrocampista Laterale"));
    QCOMPARE(h->window->model().pictures.imgStile, std::string("J1"));
    QVERIFY(!h->child<QLabel>("imgStile")->pixmap().isNull());

    // A click on the line already selected shows it again, over what was typed since.
    name->setFocus();
    name->selectAll();
    h->type("xyz");
    clickRow(7);
    QCOMPARE(name->text(), QStringLiteral("Mazzè"));

    // A header line only shows its text.
    clickRow(3);
    QCOMPARE(h->child<QLineEdit>("txtOffset")->text(), QStringLiteral("longname=Tigri"));
    QCOMPARE(counter->text(), QStringLiteral("3"));
    QVERIFY(h->dialogs.events.size() == 1); // only the file dialog: no message
}

void FrmRivloTest::focusAloneSelectsNoRosterLine()
{
    openExampleTeam(*h, 23);
    auto* list = h->child<QListWidget>("listDat");
    auto* offset = h->child<QLineEdit>("txtOffset");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(6)).center());
    h->press(Qt::Key_O, Qt::AltModifier); // Update: the line is rebuilt and no line stays selected
    QTRY_VERIFY(list->selectedItems().isEmpty());
    const QString rebuilt = offset->text();
    QCOMPARE(rebuilt, list->item(6)->text());

    // Tab from txtOffset into the list: the focus arrives and nothing is chosen.
    h->click(offset);
    h->press(Qt::Key_Tab);
    QCOMPARE(h->focusName(), QStringLiteral("listDat"));
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(offset->text(), rebuilt);
    QCOMPARE(h->window->model().selected, -1);

    // The arrow key chooses, as a click does: the first line.
    h->press(Qt::Key_Down);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(offset->text(), QStringLiteral("[data]"));
}

void FrmRivloTest::focusLostOnlyWhenAnotherControlTakesIt()
{
    auto* height = h->child<QLineEdit>("txtAlt");
    height->setFocus();
    h->type("154");

    // Another window taking the activation is no focus loss, nor is a combo box's popup.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(h->window.get());
    QVERIFY(QTest::qWaitForWindowActive(h->window.get()));
    QCOMPARE(h->focusName(), QStringLiteral("txtAlt"));
    auto* role = h->child<QComboBox>("cboRuolo");
    role->showPopup();
    role->hidePopup();
    QVERIFY(h->dialogs.events.isEmpty());

    // Tab is: one warning, the text kept, the focus where the user sent it.
    h->press(Qt::Key_Tab);
    QCOMPARE(h->dialogs.events, QStringList{"message: " + kHeightMessage});
    QCOMPARE(h->dialogs.messages.at(0).title, QStringLiteral("Rivlo"));
    QCOMPARE(h->dialogs.messages.at(0).icon, rivlo::editing::MessageIcon::None);
    QCOMPARE(height->text(), QStringLiteral("154"));
    QCOMPARE(h->focusName(), QStringLiteral("cboRuolo"));
    h->press(Qt::Key_Tab);
    QCOMPARE(h->dialogs.events.size(), 1);

    // A click on another control is a focus loss too.
    height->setFocus();
    QTest::mouseClick(h->child("txtEta"), Qt::LeftButton);
    QCOMPARE(h->focusName(), QStringLiteral("txtEta"));
    QCOMPARE(h->dialogs.events.size(), 2);
}

void FrmRivloTest::emptyHeightAndAgeTakeTheirDefaultsSilently()
{
    h->child("txtEta")->setFocus();
    h->press(Qt::Key_Tab); // to cboFisico
    h->press(Qt::Key_Tab); // to txtAlt
    h->press(Qt::Key_Return);
    QCOMPARE(h->child<QLineEdit>("txtEta")->text(), QStringLiteral("15"));
    QCOMPARE(h->child<QLineEdit>("txtAlt")->text(), QStringLiteral("155"));
    QVERIFY(h->dialogs.events.isEmpty());

    // Leaving the abbreviation puts it in capitals; leaving the name capitalises it and enables Next.
    h->child("txtAbbr")->setFocus();
    h->type("xyz");
    h->child("txtName")->setFocus();
    QCOMPARE(h->child<QLineEdit>("txtAbbr")->text(), QStringLiteral("XYZ"));
    h->type("de la rosa");
    QVERIFY(!h->child("cmdNext")->isEnabled());
    h->press(Qt::Key_Tab);
    QCOMPARE(h->child<QLineEdit>("txtName")->text(), QStringLiteral("De La rosa"));
    QVERIFY(h->child("cmdNext")->isEnabled());
}

void FrmRivloTest::geometry()
{
    QCOMPARE(h->window->size(), QSize(794, 575));
    // A complete team opened shows the team values too, so every control but the never-shown
    // ones is drawn.
    openExampleTeam(*h, 23);
    const QImage window = drawn(h->window.get());

    for (const form::ControlLayout& row : form::windowLayout()) {
        const QString name = qs(row.name);
        QWidget* widget = h->child(name);
        QVERIFY2(widget != nullptr, qPrintable(name));
        QCOMPARE(widget->parentWidget()->objectName(),
                 row.parent.empty() ? QStringLiteral("frmRivlo") : qs(row.parent));
        const QRect place = placeInWindow(row);
        if (!row.everShown) {
            QVERIFY2(!widget->isVisible(), qPrintable(name));
            continue;
        }
        QVERIFY2(widget->isVisible(), qPrintable(name));

        // What the window shows at the table's place is the control as drawn on its own, but
        // where another control of the same frame overlaps it: the later one lies above, and the
        // earlier one shows through where this one draws nothing. Edges blended onto what lies
        // beneath differ a shade.
        QList<QRect> overlapping;
        for (const form::ControlLayout& other : form::windowLayout()) {
            if (&other != &row && other.parent == row.parent && h->child(qs(other.name))->isVisible()) {
                overlapping.push_back(placeInWindow(other));
            }
        }
        const QImage own = drawn(widget);
        QCOMPARE(own.size(), place.size());
        const QImage there = window.copy(place);
        qsizetype differing = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                const QPoint at = place.topLeft() + QPoint(x, y);
                const bool covered =
                    std::ranges::any_of(overlapping, [at](const QRect& rect) { return rect.contains(at); });
                differing += !covered && !near(own.pixelColor(x, y), there.pixelColor(x, y)) ? 1 : 0;
            }
        }
        QVERIFY2(
            differing == 0,
            qPrintable(
                QStringLiteral("%1: %2 of %3 pixels differ").arg(name).arg(differing).arg(own.width() * own.height())));
    }
}

void FrmRivloTest::colours()
{
    // A complete team opened fills the list and the team values; every text and combo box then
    // shows a text of upright strokes, which draw whole pixels even in the small font.
    openExampleTeam(*h, 23);
    for (const form::ControlLayout& row : form::windowLayout()) {
        if (!row.everShown) {
            continue;
        }
        const QString name = qs(row.name);
        QWidget* widget = h->child(name);
        if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            box->setText(QStringLiteral("B1"));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            combo->setEditText(QStringLiteral("B1"));
        }
        const QImage image = drawn(widget);
        if (const auto background = expectedColour(row.look.background)) {
            // A background fills much of the control (a combo box has its arrow besides).
            const qsizetype count = pixelsOf(image, *background);
            const qsizetype least = image.width() * image.height() / 3;
            QVERIFY2(count >= least, qPrintable(QStringLiteral("%1 background: %2 pixels of %3, at least %4 wanted")
                                                    .arg(name)
                                                    .arg(count)
                                                    .arg(background->name())
                                                    .arg(least)));
        }
        if (const auto text = expectedColour(row.look.text)) {
            QVERIFY2(!shownText(widget).isEmpty(), qPrintable(name + " shows no text"));
            // Text draws at least its strokes.
            const qsizetype count = pixelsOf(image, *text);
            QVERIFY2(count >= 3,
                     qPrintable(QStringLiteral("%1 text: %2 pixels of %3").arg(name).arg(count).arg(text->name())));
        }
    }
}

void FrmRivloTest::counterShowsTwoDigitsWhole()
{
    openExampleTeam(*h, 23);
    auto* list = h->child<QListWidget>("listDat");
    auto* counter = h->child<QLabel>("lblPos");
    const QColor blue(0, 0, 255);
    const QRect place = pixelsOfTwips(720, 1200, 285, 405);
    const int nameLeft = h->child("txtName")->x();

    for (int player = 1; player <= 23; ++player) {
        list->setCurrentRow(4 + player);
        const QString number = QString::number(player);
        QCOMPARE(counter->text(), number);

        // The same number drawn where nothing can cut it.
        QImage whole(counter->size() * 4, QImage::Format_RGB32);
        whole.fill(Qt::white);
        {
            QPainter painter(&whole);
            painter.setFont(counter->font());
            painter.setPen(blue);
            painter.drawText(whole.rect(), Qt::AlignCenter, number);
        }
        const auto [wholeFirst, wholeLast] = columnsOf(whole, blue);
        QVERIFY(wholeLast > wholeFirst);

        const QImage image = drawn(counter);
        const auto [first, last] = columnsOf(image, blue);
        QVERIFY2(first > 0 && last < image.width() - 1, qPrintable("N° " + number + " touches its sides"));
        // As wide as drawn uncut, give or take a column of anti-aliasing.
        QVERIFY2(last - first >= wholeLast - wholeFirst - 1, qPrintable("N° " + number + " is cut"));

        // In its place, and clear of the name box beside it.
        QCOMPARE(counter->pos(), place.topLeft());
        QVERIFY(counter->width() >= place.width());
        QVERIFY(counter->geometry().right() < nameLeft);
    }
}

namespace {

// What a command left behind, for comparing one way of pressing its button with another.
struct Outcome
{
    QStringList events;
    std::vector<std::string> roster;
    int counter = 0;
    QString focus;
    QString name;

    bool operator==(const Outcome&) const = default;
};

// One player added, a second one named, and an out-of-range value typed into `field`, which
// keeps the focus; then `act` presses the button.
template <class Act>
Outcome pressAfterRangeWarning(WindowHarness& h, const QString& field, const QString& value, Act act)
{
    h.child("txtName")->setFocus();
    WindowHarness::type("rossi");
    WindowHarness::press(Qt::Key_Tab); // the name rule enables Next
    WindowHarness::press(Qt::Key_V, Qt::AltModifier);
    WindowHarness::type("bianchi");
    h.child(field)->setFocus();
    WindowHarness::type(value);
    if (!h.dialogs.events.isEmpty() || h.window->model().listDat.size() != 6) {
        return {};
    }
    act();
    const auto& model = h.window->model();
    return {h.dialogs.events, model.listDat, model.lblPos, WindowHarness::focusName(),
            h.child<QLineEdit>("txtName")->text()};
}

} // namespace

void FrmRivloTest::clickAfterARangeWarningRunsItsCommand_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("accessKey");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("rosterLines");

    const QString ageRefused = QStringLiteral(
        "message: Attenzione: \"Età\" vale \"47\", ma deve essere un numero intero fra 15÷46 (0 vale 15)");
    // Next adds the player of height 154 and refuses the one of age 47; New empties the roster.
    QTest::newRow("height, Avanti") << "txtAlt"
                                    << "154"
                                    << "cmdNext" << Qt::Key_V << QStringList{"message: " + kHeightMessage} << 7;
    QTest::newRow("age, Avanti") << "txtEta"
                                 << "47"
                                 << "cmdNext" << Qt::Key_V << QStringList{"message: " + kAgeMessage, ageRefused} << 6;
    QTest::newRow("height, New") << "txtAlt"
                                 << "211"
                                 << "cmdNew" << Qt::Key_N << QStringList{"message: " + kHeightMessage} << 0;
    QTest::newRow("age, New") << "txtEta"
                              << "14"
                              << "cmdNew" << Qt::Key_N << QStringList{"message: " + kAgeMessage} << 0;
}

void FrmRivloTest::clickAfterARangeWarningRunsItsCommand()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, button);
    QFETCH(Qt::Key, accessKey);
    QFETCH(QStringList, events);
    QFETCH(int, rosterLines);

    // The access key: the warning, then the command.
    const Outcome byKey =
        pressAfterRangeWarning(*h, field, value, [accessKey] { WindowHarness::press(accessKey, Qt::AltModifier); });
    QCOMPARE(byKey.events, events);
    QCOMPARE(byKey.roster.size(), static_cast<std::size_t>(rosterLines));

    // The mouse on a fresh window does the same, and leaves the button up.
    h = std::make_unique<WindowHarness>();
    QVERIFY(h->start());
    auto* pressed = h->child<QPushButton>(button);
    const Outcome byMouse = pressAfterRangeWarning(*h, field, value, [&] { h->click(pressed); });
    QCOMPARE(byMouse.events, byKey.events);
    QCOMPARE(byMouse.roster, byKey.roster);
    QCOMPARE(byMouse.counter, byKey.counter);
    QCOMPARE(byMouse.focus, byKey.focus);
    QCOMPARE(byMouse.name, byKey.name);
    QVERIFY(!pressed->isDown());

    // A release that does reach the button (no box took it) runs nothing a second time.
    const std::size_t lines = h->window->model().listDat.size();
    QTest::mouseRelease(pressed, Qt::LeftButton);
    QCOMPARE(h->window->model().listDat.size(), lines);
    QCOMPARE(h->dialogs.events, byKey.events);
    QVERIFY(!pressed->isDown());
}

void FrmRivloTest::wheelOverAComboBoxWithoutTheFocusDoesNothing()
{
    // The name typed but not yet left: its rule has not run.
    auto* name = h->child<QLineEdit>("txtName");
    name->setFocus();
    h->type("rossi");
    for (const char* control : {"cboCapelli", "cboRuolo", "cboVel", "cboOutSide"}) {
        auto* box = h->child<QComboBox>(control);
        for (const int steps : {-1, 1, -3}) {
            h->wheel(box, steps);
            QCOMPARE(box->currentIndex(), -1);
            QCOMPARE(box->currentText(), QString());
        }
    }
    QCOMPARE(h->focusName(), QStringLiteral("txtName"));
    QCOMPARE(name->text(), QStringLiteral("rossi"));
    QVERIFY(!h->child("cmdNext")->isEnabled());
    QCOMPARE(h->window->model().pictures, rivlo::core::PreviewPictures{});
    QVERIFY(h->child<QLabel>("imgStile")->pixmap().isNull());
    QVERIFY(h->dialogs.events.isEmpty());

    // Nor does it over a box that has been given a value.
    auto* hair = h->child<QComboBox>("cboCapelli");
    hair->setFocus();
    h->press(Qt::Key_Down);
    name->setFocus();
    h->wheel(hair, -1);
    QCOMPARE(hair->currentText(), QStringLiteral("A1"));
    QCOMPARE(h->window->model().player.cboCapelli, std::string("A1"));
    QCOMPARE(h->focusName(), QStringLiteral("txtName"));
}

void FrmRivloTest::wheelOnTheFocusedComboBoxActsAsTheArrowKeys()
{
    auto* hair = h->child<QComboBox>("cboCapelli");
    auto* picture = h->child<QLabel>("imgStile");
    hair->setFocus();

    // Each turn of the wheel, then the arrow key of the same way on a fresh window: the same
    // item, field and picture.
    const QList<int> turns{-1, -1, -1, 1, -2, 3, 1};
    struct Seen
    {
        QString text;
        std::string field;
        std::string picture;
        QImage drawn;
    };
    QList<Seen> byWheel;
    for (const int steps : turns) {
        h->wheel(hair, steps);
        byWheel.push_back({hair->currentText(), h->window->model().player.cboCapelli,
                           h->window->model().pictures.imgStile, picture->pixmap().toImage()});
        QCOMPARE(h->focusName(), QStringLiteral("cboCapelli"));
    }
    QCOMPARE(byWheel.at(0).text, QStringLiteral("A1"));

    h = std::make_unique<WindowHarness>();
    QVERIFY(h->start());
    hair = h->child<QComboBox>("cboCapelli");
    picture = h->child<QLabel>("imgStile");
    hair->setFocus();
    for (qsizetype i = 0; i < turns.size(); ++i) {
        for (int step = 0; step < std::abs(turns[i]); ++step) {
            h->press(turns[i] > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(hair->currentText(), byWheel[i].text);
        QCOMPARE(h->window->model().player.cboCapelli, byWheel[i].field);
        QCOMPARE(h->window->model().pictures.imgStile, byWheel[i].picture);
        QCOMPARE(picture->pixmap().toImage(), byWheel[i].drawn);
    }
    QVERIFY(h->dialogs.events.isEmpty());
}

void FrmRivloTest::framesWithoutACaptionLookAsTheStyleDrawsThem()
{
    // The window draws these frames itself, quicker than the style; every pixel must stay the
    // style's. Each is drawn alone, without the controls on it, beside a plain group box.
    int compared = 0;
    for (const form::ControlLayout& row : form::windowLayout()) {
        if (row.kind != form::ControlKind::Frame || !row.caption.empty()) {
            continue;
        }
        auto* frame = h->child<QGroupBox>(qs(row.name));
        QGroupBox plain;
        plain.setPalette(frame->palette());
        plain.setFont(frame->font());
        plain.resize(frame->size());

        QImage drawnFrame(frame->size(), QImage::Format_RGB32);
        QImage drawnPlain(frame->size(), QImage::Format_RGB32);
        frame->render(&drawnFrame, {}, {}, QWidget::DrawWindowBackground);
        plain.render(&drawnPlain, {}, {}, QWidget::DrawWindowBackground);
        QVERIFY2(drawnFrame == drawnPlain, qPrintable(qs(row.name)));
        ++compared;
    }
    QVERIFY(compared > 0);
}

void FrmRivloTest::teamValueRowsStayInsideTheFrame()
{
    openExampleTeam(*h, 23);
    auto* frame = h->child<QGroupBox>("fraValori");
    QVERIFY(frame->isVisible());
    QVERIFY(h->child("lblPcSp")->isVisible());
    QVERIFY(!h->child<QLabel>("lblPcSp")->text().isEmpty());

    // The frame's top line: the first thing drawn from the top down, where no caption and no
    // row lies (between the first bar and its percentage).
    const QImage image = drawn(frame);
    const int clearColumn = (h->child("pbSpeed")->geometry().right() + h->child("lblPcSp")->x()) / 2;
    const QColor window = frame->palette().color(QPalette::Window);
    int lineTop = 0;
    while (lineTop < image.height() && image.pixelColor(clearColumn, lineTop) == window) {
        ++lineTop;
    }
    QVERIFY(lineTop < h->child("pbSpeed")->y());
    const QColor line = image.pixelColor(clearColumn, lineTop);

    // The line and the caption look the same with the rows as without them: no row covers them.
    const QList<QWidget*> rows = frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* row : rows) {
        QVERIFY2(row->y() > lineTop, qPrintable(row->objectName()));
        row->hide();
    }
    const QImage bare = drawn(frame);
    for (QWidget* row : rows) {
        row->show();
    }
    for (int y = 0; y <= lineTop; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QVERIFY2(image.pixelColor(x, y) == bare.pixelColor(x, y),
                     qPrintable(QStringLiteral("x %1, y %2").arg(x).arg(y)));
        }
    }
    QVERIFY(line != frame->palette().color(QPalette::Base));

    // The last row stays inside the bottom line too.
    const int lineBottom = frame->height() - 1;
    QCOMPARE(image.pixelColor(clearColumn, lineBottom), line);
    for (const char* control : {"Label44", "pbTec", "lblPcTec"}) {
        QVERIFY2(h->child(control)->geometry().bottom() < lineBottom, control);
    }
}

void FrmRivloTest::dropDownListsFitTheirWidestItem()
{
    for (const form::ControlLayout& row : form::windowLayout()) {
        if (row.kind != form::ControlKind::ComboBox) {
            continue;
        }
        const QString name = qs(row.name);
        auto* box = h->child<QComboBox>(name);
        box->showPopup();
        QAbstractItemView* list = box->view();
        QVERIFY2(QTest::qWaitForWindowExposed(list->window()), qPrintable(name));

        // Measured in the font the list draws its items in.
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (int i = 0; i < box->count(); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
        }
        const int room = metrics.horizontalAdvance(qs(form::kListItemRoom));
        QVERIFY2(list->window()->width() >= box->width(), qPrintable(name));
        QVERIFY2(list->viewport()->width() >= widest + 2 * room,
                 qPrintable(QStringLiteral("%1: items' column %2, widest item %3, room %4")
                                .arg(name)
                                .arg(list->viewport()->width())
                                .arg(widest)
                                .arg(room)));
        box->hidePopup();
    }
}

void FrmRivloTest::fonts()
{
    for (const form::ControlLayout& row : form::windowLayout()) {
        const QString name = qs(row.name);
        QWidget* widget = h->child(name);
        const QFont font = widget->font();
        QVERIFY2(font.families().contains(qs(form::kFontFamily)), qPrintable(name));
        QCOMPARE(font.pointSizeF(), row.look.font.points);
        QCOMPARE(font.bold(), row.look.font.bold);
        QCOMPARE(font.italic(), row.look.font.italic);

        const Qt::Alignment horizontal =
            row.look.align == form::Align::Centre ? Qt::AlignHCenter : Qt::Alignment(Qt::AlignLeft);
        if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && row.kind == form::ControlKind::Label) {
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, horizontal);
        } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, horizontal);
        }
    }
}

void FrmRivloTest::captionIconAndAccessibleNames()
{
    QCOMPARE(h->window->windowTitle(), QStringLiteral("Create File .DAT Team WE2K2"));
    QCOMPARE(h->window->windowHandle()->title(), QStringLiteral("Create File .DAT Team WE2K2"));
    const QList<QSize> iconSizes = h->window->windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)));
    QVERIFY(iconSizes.contains(QSize(32, 32)));
    QCOMPARE(h->child<QGroupBox>("fraValori")->title(), QStringLiteral("Valori Totali Squadra "));
    QCOMPARE(h->child<QPushButton>("cmdValori")->text(), QStringLiteral("Calcola Valori "));

    QCOMPARE(h->child("cmdNext")->accessibleName(), QStringLiteral("Avanti -->"));
    QCOMPARE(h->child("Label18")->accessibleName(), QStringLiteral("Velocità"));
    QCOMPARE(h->child("txtName")->accessibleName(), QStringLiteral("Nome"));
    // No control's name in the layout reaches assistive technology, from any widget or its parts.
    for (QWidget* widget : h->window->findChildren<QWidget*>()) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(read != nullptr);
        const QString name = read->text(QAccessible::Name);
        QVERIFY2(rivlo::ui::form::layoutOf(name.toStdString()) == nullptr,
                 qPrintable(widget->objectName() + " reads " + name));
    }
}

void FrmRivloTest::hiddenControlsNeverShow()
{
    const QStringList hidden{"Label2", "txtNum", "Text1", "Text2", "Text3"};
    const auto checkHidden = [&] {
        for (const QString& name : hidden) {
            QVERIFY2(!h->child(name)->isVisible(), qPrintable(name));
        }
    };
    checkHidden();
    QVERIFY(!h->child("fraValori")->isVisible());
    QVERIFY(!h->child("listDat")->isEnabled());
    QVERIFY(h->child<QLabel>("imgStile")->pixmap().isNull());
    QCOMPARE(h->child<QLabel>("lblPos")->text(), QStringLiteral("1"));

    h->child("txtName")->setFocus();
    h->type("rossi");
    h->press(Qt::Key_Tab); // the name rule enables Next
    h->press(Qt::Key_V, Qt::AltModifier);
    h->press(Qt::Key_N, Qt::AltModifier);
    checkHidden();
}

void FrmRivloTest::exitClosesAtOnce()
{
    h->child("txtName")->setFocus();
    h->type("rossi");
    h->press(Qt::Key_Tab);
    h->press(Qt::Key_V, Qt::AltModifier);
    QCOMPARE(h->window->model().listDat.size(), std::size_t{6});
    h->press(Qt::Key_E, Qt::AltModifier);
    QVERIFY(!h->window->isVisible());
    QVERIFY(h->dialogs.events.isEmpty());
}

QTEST_MAIN(FrmRivloTest)
#include "frm_rivlo_test.moc"
