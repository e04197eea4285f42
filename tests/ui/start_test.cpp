// A team file named on the command line: the window opens it as Open does with that file chosen,
// with the same messages, the same focus and the same controls afterwards, and stays usable.

#include "window_harness.h"
#include "worked_examples.h"

#include <QLineEdit>
#include <QPushButton>

using rivlo::testing::WindowHarness;

class StartTest : public QObject
{
    Q_OBJECT

private slots:
    void aFileOnTheCommandLineOpensAsOpenDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::newRow("22 players") << QByteArray::fromStdString(
            rivlo::testing::teamFileBytes(rivlo::testing::exampleTeamLines(22)));
        QTest::newRow("23 players") << QByteArray::fromStdString(
            rivlo::testing::teamFileBytes(rivlo::testing::exampleTeamLines(23)));
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a team file") << QByteArray("[data]\r\nintro=\r\n");
    }

    void aFileOnTheCommandLineOpensAsOpenDoes()
    {
        QFETCH(QByteArray, bytes);
        WindowHarness named;
        WindowHarness opened;
        // One file for both windows, so that the messages naming it compare equal.
        const std::filesystem::path file = named.programFolder / "Tigri.DAT";
        if (!bytes.isEmpty()) {
            rivlo::testing::writeBytes(file, bytes.toStdString());
        }

        QVERIFY(named.start());
        named.window->openFile(file);

        QVERIFY(opened.start());
        opened.dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));
        opened.click(opened.child<QPushButton>(QStringLiteral("cmdApri")));

        QStringList expected = opened.dialogs.events;
        QCOMPARE(expected.value(0), QStringLiteral("open: *.DAT"));
        expected.removeFirst();
        QCOMPARE(named.dialogs.events, expected);
        QVERIFY(named.window->model() == opened.window->model());

        // Still usable: Open works afterwards.
        named.dialogs.fileAnswers.push_back(QString::fromStdString(file.string()));
        named.click(named.child<QPushButton>(QStringLiteral("cmdApri")));
        QCOMPARE(named.dialogs.openRequests.size(), std::size_t{1});
    }
};

QTEST_MAIN(StartTest)
#include "start_test.moc"
