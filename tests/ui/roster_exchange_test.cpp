// The roster's additions in the real window: copy and paste through the system clipboard, undo
// and redo keys, a moved player, and a team file dropped on the window.

#include "rivlo/editing/exchange.h"
#include "rivlo/editing/guard.h"
#include "window_harness.h"
#include "worked_examples.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

using rivlo::editing::Control;
using rivlo::testing::WindowHarness;

namespace {

// Writes the worked examples' team of `players` into the program folder.
std::filesystem::path writeExampleTeam(WindowHarness& h, const char* name, int players)
{
    const auto file = h.programFolder / name;
    rivlo::testing::writeBytes(file, rivlo::testing::teamFileBytes(rivlo::testing::exampleTeamLines(players)));
    return file;
}

// Sends a drag of `files` over a widget and drops it there, as the window system does. Whether
// the drag was taken.
bool dropOn(QWidget* target, const QList<QUrl>& files)
{
    QMimeData data;
    data.setUrls(files);
    data.setText(files.isEmpty() ? QString() : files.front().toLocalFile());
    const QPointF at = target->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

class RosterExchangeTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        h = std::make_unique<WindowHarness>();
        QVERIFY(h->start());
    }
    void cleanup() { h.reset(); }

    void copyNewPasteSaveGivesTheSameBytes();
    void altArrowsMoveTheSelectedPlayer();
    void aDroppedTeamFileOpensAsOpenDoes();
    void digitBoxesCopyAndPasteWhatTypingLetsIn();
    void undoInTheNameBoxRightAfterAPasteOrNewTakesBackTheRoster();
    void aClipboardLargerThanAnImportIsRefused();
    void aCommandThatRunsOutOfMemoryLeavesTheWindowAsItWas();

private:
    std::unique_ptr<WindowHarness> h;
};

void RosterExchangeTest::copyNewPasteSaveGivesTheSameBytes()
{
    const auto file = writeExampleTeam(*h, "Tigri.DAT", 23);
    const std::string original = rivlo::testing::readBytes(file);
    h->dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));
    h->press(Qt::Key_A, Qt::AltModifier);
    QCOMPARE(h->window->model().listDat.size(), std::size_t{28});

    // A header line selected: every player is copied.
    auto* list = h->child<QListWidget>("listDat");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(h->focusName(), QStringLiteral("listDat"));
    QGuiApplication::clipboard()->clear();
    h->press(Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QStringLiteral("Giocatore\tNome\t")));
    QCOMPARE(copied.count(QLatin1Char('\n')), 24);

    // New keeps nothing; the header boxes are typed again and the rows pasted on a button.
    const auto header = h->window->model();
    h->press(Qt::Key_N, Qt::AltModifier);
    QVERIFY(h->window->model().listDat.empty());
    for (const auto& [box, text] : {std::pair{"txtIntro", header.txtIntro}, std::pair{"txtID", header.txtID},
                                    std::pair{"txtSquadra", header.txtSquadra}, std::pair{"txtAbbr", header.txtAbbr}}) {
        h->child(box)->setFocus();
        h->type(QString::fromStdString(text));
    }
    h->child("cmdNew")->setFocus();
    h->dialogs.events.clear();
    h->press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h->dialogs.events, QStringList{QStringLiteral("message: Ok dati completi salva il file")});
    QCOMPARE(h->focusName(), QStringLiteral("txtName"));
    QCOMPARE(list->count(), 28);
    QVERIFY(h->child("cmdSave")->isEnabled());

    // Undo takes the whole paste back, redo brings it again.
    h->child("cmdNew")->setFocus();
    h->press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(list->count(), 0);
    QVERIFY(!h->child("cmdSave")->isEnabled());
    QCOMPARE(h->child<QLineEdit>("txtSquadra")->text(), QString::fromStdString(header.txtSquadra));
    h->press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(list->count(), 28);

    std::filesystem::remove(file);
    h->child("cmdSave")->setFocus();
    h->press(Qt::Key_S, Qt::AltModifier);
    QCOMPARE(rivlo::testing::readBytes(file), original);
}

void RosterExchangeTest::altArrowsMoveTheSelectedPlayer()
{
    const auto file = writeExampleTeam(*h, "Tigri.DAT", 23);
    h->dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));
    h->press(Qt::Key_A, Qt::AltModifier);
    auto* list = h->child<QListWidget>("listDat");
    const QString fifth = list->item(9)->text();
    const QString fourth = list->item(8)->text();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(9)).center());

    h->press(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(list->currentRow(), 8);
    QCOMPARE(list->item(8)->text(), "p4" + fifth.mid(fifth.indexOf('=')));
    QCOMPARE(list->item(9)->text(), "p5" + fourth.mid(fourth.indexOf('=')));
    QCOMPARE(h->child<QLabel>("lblPos")->text(), QStringLiteral("4"));

    // Ctrl+Z in the list puts them back.
    h->press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(list->item(9)->text(), fifth);
    QCOMPARE(list->item(8)->text(), fourth);
    // A plain arrow still only selects.
    h->press(Qt::Key_Down);
    QCOMPARE(list->item(9)->text(), fifth);
}

void RosterExchangeTest::aDroppedTeamFileOpensAsOpenDoes()
{
    const auto file = writeExampleTeam(*h, "Leoni.DAT", 22);
    const auto other = h->programFolder / "note.txt";
    rivlo::testing::writeBytes(other, "x");
    auto* name = h->child<QLineEdit>("txtName");

    // Another file, or two files, are taken to say why they do not open, and open nothing; over a
    // text box too, which takes no path.
    QVERIFY(dropOn(h->window.get(), {QUrl::fromLocalFile(QString::fromStdString(other.string()))}));
    QVERIFY(dropOn(name, {QUrl::fromLocalFile(QString::fromStdString(file.string())),
                          QUrl::fromLocalFile(QString::fromStdString(file.string()))}));
    QVERIFY(h->window->model().listDat.empty());
    QCOMPARE(name->text(), QString());
    QCOMPARE(h->dialogs.events,
             (QStringList{QStringLiteral("message: Il file \"") + QString::fromStdString(other.string()) +
                              QStringLiteral("\" non è un file di squadra: si aprono solo i file .DAT."),
                          QStringLiteral("message: Sono stati trascinati 2 file: se ne apre uno solo alla volta, un "
                                         "file di squadra .DAT.")}));
    QCOMPARE(h->dialogs.messages.front().icon, rivlo::editing::MessageIcon::Warning);
    h->dialogs.events.clear();

    // Over a text box too: the file opens, the box takes no path.
    QVERIFY(dropOn(name, {QUrl::fromLocalFile(QString::fromStdString(file.string()))}));
    QCOMPARE(h->window->model().listDat.size(), std::size_t{27});
    QCOMPARE(h->dialogs.events,
             QStringList{QStringLiteral("message: Squadra di 22 giocatori,OK devi inserire il 23°")});
    QCOMPARE(name->text(), QString());
    QVERIFY(h->child("cmdNext")->isEnabled());

    // Dropped on the window itself, and undone.
    h->window->openFile(h->programFolder / "missing.DAT");
    h->dialogs.events.clear();
    QVERIFY(dropOn(h->window.get(), {QUrl::fromLocalFile(QString::fromStdString(file.string()))}));
    QCOMPARE(h->window->model().listDat.size(), std::size_t{27});
    h->child("cmdNew")->setFocus();
    h->press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(h->window->model().listDat.empty());
}

// The usual editing keys work in the height and age boxes; whatever way a paste comes, it brings in
// only what typing would have: the digits, up to the box's three.
void RosterExchangeTest::digitBoxesCopyAndPasteWhatTypingLetsIn()
{
    auto* height = h->child<QLineEdit>("txtAlt");
    auto* clipboard = QGuiApplication::clipboard();
    height->setFocus();
    h->type(QStringLiteral("182"));
    h->press(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(height->selectedText(), QStringLiteral("182"));
    clipboard->clear();
    h->press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("182"));
    h->press(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(height->text(), QString());
    h->press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(height->text(), QStringLiteral("182"));
    h->press(Qt::Key_Backspace);
    h->press(Qt::Key_V, Qt::ControlModifier); // room for one digit
    QCOMPARE(height->text(), QStringLiteral("181"));
    h->press(Qt::Key_Z, Qt::ControlModifier); // the paste is one step of the box's undo
    QCOMPARE(height->text(), QStringLiteral("18"));
    h->press(Qt::Key_B, Qt::ControlModifier); // no editing key: it types nothing
    QCOMPARE(height->text(), QStringLiteral("18"));

    struct Case
    {
        const char* how;
        QString pasted;
        QString before;
        QString after;
    };
    const Case cases[] = {
        {"Ctrl+V", QStringLiteral("1,75 m"), QString(), QStringLiteral("175")},
        {"Shift+Insert", QStringLiteral("alta 1 9 0 cm"), QString(), QStringLiteral("190")},
        {"Ctrl+V", QStringLiteral("12345"), QString(), QStringLiteral("123")},
        {"Shift+Insert", QStringLiteral("7 8"), QStringLiteral("1"), QStringLiteral("178")},
        {"Ctrl+V", QStringLiteral("nulla"), QStringLiteral("16"), QStringLiteral("16")},
        {"menu", QStringLiteral("a1b6c0d"), QString(), QStringLiteral("160")},
        {"menu", QStringLiteral("9x"), QStringLiteral("20"), QStringLiteral("209")},
        {"drop", QStringLiteral("x2y0z0w1"), QString(), QStringLiteral("200")},
    };
    for (const Control box : {Control::txtAlt, Control::txtEta}) {
        auto* edit = qobject_cast<QLineEdit*>(h->child(QString::fromUtf8(rivlo::editing::controlName(box).data())));
        for (const Case& c : cases) {
            const QString what = QString::fromUtf8(c.how) + " " + c.pasted + " into " + edit->objectName();
            edit->setFocus();
            edit->selectAll();
            h->press(Qt::Key_Backspace);
            h->type(c.before);
            clipboard->setText(c.pasted);
            if (QString::fromUtf8(c.how) == QStringLiteral("Ctrl+V")) {
                h->press(Qt::Key_V, Qt::ControlModifier);
            } else if (QString::fromUtf8(c.how) == QStringLiteral("Shift+Insert")) {
                h->press(Qt::Key_Insert, Qt::ShiftModifier);
            } else if (QString::fromUtf8(c.how) == QStringLiteral("menu")) {
                QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), edit->mapToGlobal(QPoint(4, 4)));
                QApplication::sendEvent(edit, &event);
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY2(menu != nullptr, qPrintable(what));
                QAction* paste = nullptr;
                for (QAction* action : menu->actions()) {
                    if (action->text().startsWith(QStringLiteral("&Paste"))) {
                        paste = action;
                    }
                }
                QVERIFY2(paste != nullptr && paste->isEnabled(), qPrintable(what));
                paste->trigger();
                menu->close();
            } else {
                QMimeData data;
                data.setText(c.pasted);
                const QPointF at(edit->width() - 2, edit->height() / 2.0);
                QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(edit, &enter);
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(edit, &drop);
            }
            QVERIFY2(edit->text() == c.after, qPrintable(what + ": " + edit->text()));
            QCOMPARE(QString::fromStdString(rivlo::editing::textOf(h->window->model(), box)), c.after);
        }
    }
    QVERIFY(h->dialogs.events.isEmpty());
}

// After a paste or New the focus is in the name box with nothing typed there: Ctrl+Z takes back the
// roster, Ctrl+Y makes it again. Once something is typed there, Ctrl+Z takes that back first.
void RosterExchangeTest::undoInTheNameBoxRightAfterAPasteOrNewTakesBackTheRoster()
{
    const auto file = writeExampleTeam(*h, "Tigri.DAT", 22);
    h->dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));
    h->press(Qt::Key_A, Qt::AltModifier);
    auto* list = h->child<QListWidget>("listDat");
    auto* name = h->child<QLineEdit>("txtName");
    QCOMPARE(list->count(), 27);

    // The last player copied and pasted as the 23rd, from the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(26)).center());
    h->press(Qt::Key_C, Qt::ControlModifier);
    h->press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(list->count(), 28);
    QCOMPARE(h->focusName(), QStringLiteral("txtName"));

    h->press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(list->count(), 27);
    QCOMPARE(h->focusName(), QStringLiteral("txtName"));
    h->press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(list->count(), 28);

    // Text typed in the name box is its own to take back, before the roster.
    h->type(QStringLiteral("ab"));
    h->press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(name->text(), QString());
    QCOMPARE(list->count(), 28);
    h->press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(list->count(), 27);

    // New, then Ctrl+Z at once.
    h->press(Qt::Key_N, Qt::AltModifier);
    QCOMPARE(list->count(), 0);
    QCOMPARE(h->focusName(), QStringLiteral("txtName"));
    h->press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(list->count(), 27);
    QCOMPARE(h->child<QLineEdit>("txtSquadra")->text(), QStringLiteral("Tigri"));
}

// More text on the clipboard than an import reads: one warning, and the roster as it was.
void RosterExchangeTest::aClipboardLargerThanAnImportIsRefused()
{
    const auto file = writeExampleTeam(*h, "Tigri.DAT", 22);
    h->dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));
    h->press(Qt::Key_A, Qt::AltModifier);
    const auto before = h->window->model();
    h->dialogs.events.clear();
    h->dialogs.messages.clear();

    QGuiApplication::clipboard()->setText(QString(static_cast<qsizetype>(rivlo::editing::kMaxPasteBytes) + 1, '\n'));
    h->child("cmdNew")->setFocus();
    h->press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h->dialogs.messages.size(), std::size_t{1});
    QCOMPARE(h->dialogs.messages.at(0).text,
             QString::fromUtf8(rivlo::editing::kMsgPasteTooLarge.data(), rivlo::editing::kMsgPasteTooLarge.size()));
    QCOMPARE(h->dialogs.messages.at(0).icon, rivlo::editing::MessageIcon::Warning);
    QVERIFY(h->window->model() == before);
    QCOMPARE(h->child<QListWidget>("listDat")->count(), 27);
    QGuiApplication::clipboard()->clear();
}

// A command that throws on the way (here memory running out while Open asks for the file) gives
// one warning and puts back what the window showed: the team it had, not the emptied window.
void RosterExchangeTest::aCommandThatRunsOutOfMemoryLeavesTheWindowAsItWas()
{
    const auto file = writeExampleTeam(*h, "Tigri.DAT", 23);
    h->dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));
    h->press(Qt::Key_A, Qt::AltModifier);
    const auto before = h->window->model();
    h->dialogs.events.clear();
    h->dialogs.messages.clear();

    h->dialogs.openRunsOutOfMemory = true;
    h->press(Qt::Key_A, Qt::AltModifier);
    QCOMPARE(h->dialogs.messages.size(), std::size_t{1});
    QCOMPARE(h->dialogs.messages.at(0).text,
             QString::fromUtf8(rivlo::editing::kMsgOutOfMemory.data(), rivlo::editing::kMsgOutOfMemory.size()));
    QCOMPARE(h->dialogs.messages.at(0).icon, rivlo::editing::MessageIcon::Warning);
    QVERIFY(h->window->model() == before);
    QCOMPARE(h->child<QListWidget>("listDat")->count(), 28);
    QCOMPARE(h->child<QLineEdit>("txtSquadra")->text(), QStringLiteral("Tigri"));
}

QTEST_MAIN(RosterExchangeTest)
#include "roster_exchange_test.moc"
