// Rivlo: builds WE2K2 team files. One window; the program ends when it closes.
//
// rivlo [--cartella CARTELLA] [FILE.DAT]: the folder team files go to, and a team file to open at
// start. --help and --version answer without opening the window.

#include "rivlo/app/command_line.h"
#include "rivlo/app/help.h"
#include "rivlo/editing/team_folder.h"
#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/frm_rivlo.h"
#include "rivlo/ui/translations.h"
#include "rivlo/version.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kExitUsage = 2;

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString helpText(const std::filesystem::path& folder)
{
    const QString shown = QDir::toNativeSeparators(QFile::decodeName(folder.native().c_str()));
    const std::string text =
        rivlo::app::helpText({shown.toStdString(), rivlo::app::Spelling::Unix, rivlo::app::HelpLayout::Terminal});
    return QString::fromStdString(text);
}

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

int usageError(const QString& message)
{
    print(stderr, QStringLiteral("rivlo: ") + message + QStringLiteral("\nPer l'aiuto: rivlo --help\n"));
    return kExitUsage;
}

// Why the window cannot open for want of a display, in Italian; empty when it can. Qt would stop
// with its own English message: a desktop platform (X11, or Qt's choice between it and Wayland)
// without the variable that names its display. Any other platform (offscreen, Wayland named
// outright) is Qt's to start.
QString missingDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool x11 = qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    QString unset;
    if (platform.isEmpty() && x11 && wayland) {
        unset = QStringLiteral("DISPLAY e WAYLAND_DISPLAY sono vuote");
    } else if (platform == QLatin1String("xcb") && x11) {
        unset = QStringLiteral("DISPLAY è vuota");
    } else {
        return {};
    }
    return QStringLiteral("nessuno schermo trovato su cui aprire la finestra (%1). Avvia rivlo da una "
                          "sessione grafica (X11 o Wayland), o da remoto con ssh -X. Le opzioni --help "
                          "e --version rispondono anche senza schermo")
        .arg(unset);
}

// Where team files go: --cartella when given; the program's folder when the program can write
// there; otherwise the documents folder plus "Rivlo". A copy in the folder it is installed to
// counts as installed even where it could write (run by root), so it never fills a system folder.
std::filesystem::path teamFolder(const std::optional<QString>& chosen)
{
    // The program's own file, as the system started it: known before the application exists.
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QFileInfo program(programFolder);
    const bool installed =
        program.canonicalFilePath() == QFileInfo(QStringLiteral(RIVLO_INSTALL_BINDIR)).canonicalFilePath();
    rivlo::editing::TeamFolderChoice choice;
    if (chosen) {
        choice.chosen = toPath(QFileInfo(*chosen).absoluteFilePath());
    }
    choice.programFolder = toPath(programFolder);
    choice.programFolderWritable = !installed && program.isWritable();
    choice.documentsFolder = toPath(documentsFolder());
    return rivlo::editing::teamFolder(choice);
}

} // namespace

int main(int argc, char* argv[])
{
    // The command line is read before the window's application exists, so that --help and
    // --version answer without a display.
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto commandLine = rivlo::app::readCommandLine(words, rivlo::app::Spelling::Unix);
    if (!commandLine) {
        return usageError(QString::fromUtf8(commandLine.error()));
    }
    std::optional<QString> chosenFolder;
    if (commandLine->folder) {
        chosenFolder = QString::fromLocal8Bit(*commandLine->folder);
    }
    if (commandLine->help) {
        print(stdout, helpText(teamFolder(chosenFolder)));
        return 0;
    }
    if (commandLine->version) {
        print(stdout,
              QStringLiteral("rivlo %1\n").arg(QString::fromUtf8(rivlo::kVersion.data(), rivlo::kVersion.size())));
        return 0;
    }
    if (const QString missing = missingDisplay(); !missing.isEmpty()) {
        return usageError(missing);
    }
    QStringList files;
    if (commandLine->file) {
        files << QString::fromLocal8Bit(*commandLine->file);
    }

    QApplication app(argc, argv);
    // No application display name: the platform would add it to the window's caption.
    // Qt's own texts (file dialog, context menus) in Italian; without the file they stay English.
    rivlo::ui::installItalianTranslations(app);

    rivlo::ui::QtDialogs dialogs;
    rivlo::ui::FrmRivlo window(dialogs, teamFolder(chosenFolder));
    window.show();
    if (!files.isEmpty()) {
        const std::filesystem::path file = toPath(QFileInfo(files.constFirst()).absoluteFilePath());
        // Once the window is on the screen, as if Open had been pressed and the file chosen.
        QTimer::singleShot(0, &window, [&window, file] { window.openFile(file); });
    }
    return QApplication::exec();
}
