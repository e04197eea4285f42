// Starts a window the way the program does and ends as soon as it has been painted once: with
// --window the real frmRivlo, with --minimal-form the floor (ui_minimal_form.h: one label, one
// text box and one editable combo box in an empty window of the same size), with --plain-form every
// control of the window's layout built by Qt the plain way (ui_plain_form.h), with --bare that
// empty window alone. The start-up benchmark runs it as a fresh process, timing it and reading its peak
// resident memory.

#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/frm_rivlo.h"
#include "ui_minimal_form.h"
#include "ui_plain_form.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class SilentDialogs final : public rivlo::ui::Dialogs
{
public:
    void showMessage(QWidget*, const QString&, const QString&, rivlo::editing::MessageIcon) override {}
    std::optional<QString> chooseFileToOpen(QWidget*, const QString&, const QString&) override { return {}; }
    QAction* execMenu(QMenu&, const QPoint&) override { return nullptr; }
    int execDialog(QDialog&) override { return QDialog::Rejected; }
};

// Ends the program once the window's first paint has gone through. Start-up ends there: the
// process leaves at once, without tearing the window and the application down.
class FirstPaint final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
    const bool minimalForm = argc > 1 && std::strcmp(argv[1], "--minimal-form") == 0;
    const bool plainForm = argc > 1 && std::strcmp(argv[1], "--plain-form") == 0;
    QApplication app(argc, argv);

    SilentDialogs dialogs;
    std::unique_ptr<QWidget> window;
    if (bare || minimalForm) {
        window = rivlo::bench::makeMinimalForm(minimalForm);
    } else if (plainForm) {
        window = rivlo::bench::makePlainForm();
    } else {
        window = std::make_unique<rivlo::ui::FrmRivlo>(
            dialogs, std::filesystem::path(QFile::encodeName(QDir::tempPath()).toStdString()));
    }
    FirstPaint firstPaint;
    window->installEventFilter(&firstPaint);
    window->show();
    return QApplication::exec();
}
