// Rivlo: builds WE2K2 team files. One window; the program ends when it closes.

#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/frm_rivlo.h"

#include <QApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // No application display name: the platform would add it to the window's caption.

    rivlo::ui::QtDialogs dialogs;
    const std::filesystem::path programFolder(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    rivlo::ui::FrmRivlo window(dialogs, programFolder);
    window.show();
    return QApplication::exec();
}
