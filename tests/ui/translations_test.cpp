// Qt's own texts in the window are Italian: the file-open dialog the program shows and the text
// boxes' context menu. Without the translation file they stay English and nothing fails. Every
// dialog and menu here is opened without a modal loop and closed by the test.

#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/translations.h"
#include "window_harness.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using rivlo::testing::WindowHarness;

namespace {

// A text as the user reads it: without the access-key "&" and without a shortcut after a tab.
QString shown(QString text)
{
    text = text.left(text.indexOf(QLatin1Char('\t')));
    return text.remove(QLatin1Char('&'));
}

// Every button and label text of the file-open dialog the program shows, opened and closed again.
QStringList openDialogTexts(const QString& folder)
{
    const auto dialog = rivlo::ui::makeOpenDialog(nullptr, folder, QStringLiteral("*.DAT"));
    dialog->setOption(QFileDialog::DontUseNativeDialog); // the texts are Qt's own only then
    dialog->open();
    QStringList texts;
    if (QTest::qWaitForWindowExposed(dialog.get())) {
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            texts << shown(button->text());
        }
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            texts << shown(label->text());
        }
    }
    dialog->reject();
    return texts;
}

// The texts of a text box's own right-click menu.
QStringList contextMenuTexts(QLineEdit* box)
{
    QStringList texts;
    QMenu* menu = box->createStandardContextMenu();
    menu->popup(box->mapToGlobal(QPoint(4, 4)));
    for (const QAction* action : menu->actions()) {
        texts << shown(action->text());
    }
    menu->close();
    delete menu;
    return texts;
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing is translated yet.
    void withoutTheFileQtStaysEnglishAndNothingFails()
    {
        rivlo::testing::TempDir empty;
        QVERIFY(!rivlo::ui::installItalianTranslations(*qApp, QString::fromStdString(empty.path().string())));
        const QStringList dialog = openDialogTexts(QString::fromStdString(empty.path().string()));
        QVERIFY2(dialog.contains(QStringLiteral("Cancel")), qPrintable(dialog.join(QStringLiteral(" | "))));

        WindowHarness h;
        QVERIFY(h.start());
        const QStringList menu = contextMenuTexts(h.child<QLineEdit>(QStringLiteral("txtName")));
        QVERIFY2(menu.contains(QStringLiteral("Paste")), qPrintable(menu.join(QStringLiteral(" | "))));
        QVERIFY(h.dialogs.events.isEmpty());
    }

    void theFileDialogAndTheContextMenuSpeakItalian()
    {
        QVERIFY2(rivlo::ui::installItalianTranslations(*qApp),
                 qPrintable(QStringLiteral("qtbase_it.qm not found in ") + rivlo::ui::qtTranslationsFolder()));
        rivlo::testing::TempDir folder;
        const QStringList dialog = openDialogTexts(QString::fromStdString(folder.path().string()));
        const QString dialogTexts = dialog.join(QStringLiteral(" | "));
        for (const char* text : {"Annulla", "Apri"}) {
            QVERIFY2(dialog.contains(QString::fromUtf8(text)),
                     qPrintable(QString::fromUtf8(text) + " in " + dialogTexts));
        }
        QVERIFY2(!dialog.contains(QStringLiteral("Cancel")), qPrintable(dialogTexts));
        QVERIFY2(dialogTexts.contains(QStringLiteral("Nome")), qPrintable(dialogTexts)); // the file name's label

        WindowHarness h;
        QVERIFY(h.start());
        const QStringList menu = contextMenuTexts(h.child<QLineEdit>(QStringLiteral("txtName")));
        const QString menuTexts = menu.join(QStringLiteral(" | "));
        for (const char* text : {"Incolla", "Copia", "Annulla"}) {
            QVERIFY2(menu.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + " in " + menuTexts));
        }
        QVERIFY2(!menu.contains(QStringLiteral("Paste")), qPrintable(menuTexts));
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
