// The roster's additions in the real window: copy and paste through the system clipboard, undo
// and redo keys, a moved player, and a team file dropped on the window.

#include "window_harness.h"
#include "worked_examples.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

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

    // Other files are no drop for the window (a text box may still take their names as text).
    QVERIFY(!dropOn(h->window.get(), {QUrl::fromLocalFile(QString::fromStdString(other.string()))}));
    QVERIFY(!dropOn(h->window.get(), {QUrl::fromLocalFile(QString::fromStdString(file.string())),
                                      QUrl::fromLocalFile(QString::fromStdString(file.string()))}));
    QVERIFY(h->window->model().listDat.empty());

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

QTEST_MAIN(RosterExchangeTest)
#include "roster_exchange_test.moc"
