// A user at the keyboard: the header and the players typed through real key events, Tab and
// Enter between the fields, Alt+V for Next, Alt+S to save; the team file compared byte for byte
// with the file the worked examples give.

#include "window_harness.h"
#include "worked_examples.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSet>

namespace core = rivlo::core;
using rivlo::testing::ExamplePlayer;
using rivlo::testing::WindowHarness;

namespace {

const QString kRosterComplete = QStringLiteral("Ok dati completi salva il file");
const QString kFileCreated = QStringLiteral("File creato con successo");
const QString kTeamOf22 = QStringLiteral("Squadra di 22 giocatori,OK devi inserire il 23°");

// Fields the user fills by choosing from the list with the arrow keys rather than by typing.
const QSet<QString> kChosenWithArrows{"cboCapelli", "cboFisico", "cboPiede"};

} // namespace

class TeamEntryTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        h = std::make_unique<WindowHarness>();
        QVERIFY(h->start());
    }
    void cleanup() { h.reset(); }

    void typeTwentyThreePlayersAndSave();
    void openTwentyTwoPlayersAddTheLastAndSave();

private:
    // Walks the focus to a control as a user does: Enter in text and combo boxes, Tab elsewhere.
    bool moveTo(const QString& control);
    void fill(const QString& control, const QString& text);
    void typePlayer(const ExamplePlayer& player);
    // The message of a save: its first line, then the saved file's full path.
    QString fileCreated() const
    {
        return kFileCreated + '\n' + QString::fromStdString(core::utf8FromPath(h->programFolder / "Tigri.DAT"));
    }
    QByteArray savedTeamFile() const
    {
        return QByteArray::fromStdString(rivlo::testing::readBytes(h->programFolder / "Tigri.DAT"));
    }
    static QByteArray expectedFile(const QStringList& lines)
    {
        return QByteArray::fromStdString(rivlo::testing::teamFileBytes(lines));
    }

    std::unique_ptr<WindowHarness> h;
};

bool TeamEntryTest::moveTo(const QString& control)
{
    for (int step = 0; step < 60 && h->focusName() != control; ++step) {
        const QWidget* focus = QApplication::focusWidget();
        const bool enterMoves = qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QComboBox*>(focus);
        h->press(enterMoves && step % 2 == 0 ? Qt::Key_Return : Qt::Key_Tab);
    }
    return h->focusName() == control;
}

void TeamEntryTest::fill(const QString& control, const QString& text)
{
    QVERIFY2(moveTo(control), qPrintable(control));
    if (kChosenWithArrows.contains(control)) {
        auto* combo = h->child<QComboBox>(control);
        const int item = combo->findText(text);
        QVERIFY(item >= 0);
        for (int i = 0; i <= item; ++i) { // from no item chosen, Down reaches item 0 first
            h->press(Qt::Key_Down);
        }
        QCOMPARE(combo->currentText(), text);
    } else {
        h->type(text);
    }
}

void TeamEntryTest::typePlayer(const ExamplePlayer& player)
{
    fill("txtName", player.typedName);
    for (const auto& field : player.fields) {
        fill(field.control, field.text);
    }
    if (player.fields.isEmpty()) {
        h->press(Qt::Key_Return); // leave the name, so that Next becomes available
    }
    h->press(Qt::Key_V, Qt::AltModifier);
}

void TeamEntryTest::typeTwentyThreePlayersAndSave()
{
    const rivlo::testing::ExampleHeader header;
    // The header boxes, in the order Tab reaches them from cmdApri.
    fill("txtID", header.txtID);
    fill("txtAbbr", header.typedAbbr);
    fill("txtIntro", header.txtIntro);
    fill("txtSquadra", header.txtSquadra);

    const auto team = rivlo::testing::exampleTeam();
    for (qsizetype i = 0; i < team.size(); ++i) {
        typePlayer(team[i]);
        const qsizetype lines = 5 + i + 1;
        QCOMPARE(h->window->model().listDat.size(), static_cast<std::size_t>(lines));
        if (lines < 28) {
            QCOMPARE(h->focusName(), QStringLiteral("txtName"));
            QVERIFY(h->child<QLineEdit>("txtName")->text().isEmpty());
        }
    }
    QCOMPARE(h->dialogs.events, QStringList{"message: " + kRosterComplete});
    QVERIFY(!h->child("cmdNext")->isEnabled());
    QVERIFY(h->child("cmdSave")->isEnabled());
    QVERIFY(h->child("fraValori")->isVisible());

    h->press(Qt::Key_S, Qt::AltModifier);
    QCOMPARE(h->dialogs.events.size(), 2);
    QCOMPARE(h->dialogs.messages.at(1).text, fileCreated());
    QCOMPARE(h->dialogs.messages.at(1).icon, rivlo::editing::MessageIcon::Information);
    QCOMPARE(savedTeamFile(), expectedFile(rivlo::testing::exampleTeamLines(23)));
}

void TeamEntryTest::openTwentyTwoPlayersAddTheLastAndSave()
{
    const auto file = h->programFolder / "Tigri.DAT";
    rivlo::testing::writeBytes(file, rivlo::testing::teamFileBytes(rivlo::testing::exampleTeamLines(22)));
    h->dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));

    h->press(Qt::Key_A, Qt::AltModifier);
    QCOMPARE(h->dialogs.events, (QStringList{"open: *.DAT", "message: " + kTeamOf22}));
    QCOMPARE(h->dialogs.openRequests.at(0).folder, QString::fromStdString(h->programFolder.path().string()));
    QCOMPARE(h->child<QLineEdit>("txtSquadra")->text(), QStringLiteral("Tigri"));
    QVERIFY(h->child("cmdNext")->isEnabled());

    // Player 23: the worked example, whatever the file's own 23rd would have been.
    auto player = rivlo::testing::exampleTeam().at(0);
    typePlayer(player);
    QCOMPARE(h->dialogs.events.last(), "message: " + kRosterComplete);

    h->press(Qt::Key_S, Qt::AltModifier);
    QCOMPARE(h->dialogs.events.last(), "message: " + fileCreated());
    QStringList expected = rivlo::testing::exampleTeamLines(22);
    expected.push_back("p23=" + rivlo::testing::kWorkedExampleNumbers + ",Ugo Tenni");
    QCOMPARE(savedTeamFile(), expectedFile(expected));
}

QTEST_MAIN(TeamEntryTest)
#include "team_entry_test.moc"
