// Rivlo: builds WE2K2 team files. One window; the program ends when it closes.
//
// rivlo [--cartella CARTELLA] [FILE.DAT]: the folder team files go to, and a team file to open at
// start. --help and --version answer without opening the window.

#include "rivlo/app/command_line.h"
#include "rivlo/editing/team_folder.h"
#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/form/key_help.h"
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

// Columns of a line of the help, and where the explanation of an option or key starts.
constexpr int kHelpWidth = 80;
constexpr int kHelpColumn = 28;

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text broken into lines of at most kHelpWidth columns at spaces; it starts at column
// `start` of a line already begun, and every further line is indented to column `indent`.
QString wrapped(const QString& text, int start, int indent)
{
    QString out;
    int column = start;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!out.isEmpty() && column + 1 + word.size() > kHelpWidth) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
        } else if (!out.isEmpty()) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += static_cast<int>(word.size());
    }
    return out + QLatin1Char('\n');
}

// The roster's keys and the dropping of a file, as the window's help lists them.
QString rosterKeysHelp()
{
    namespace form = rivlo::ui::form;
    QString text = qs(form::kRosterKeysTitle) + QStringLiteral(":\n");
    for (const form::KeyHelp& key : form::kRosterKeys) {
        const QString keys = QStringLiteral("  ") + qs(key.keys);
        text += keys.leftJustified(kHelpColumn) + wrapped(qs(key.what), kHelpColumn, kHelpColumn);
    }
    text += QStringLiteral("  ") + wrapped(qs(form::kRosterKeysWhere), 2, 2);
    return text + QLatin1Char('\n') + wrapped(qs(form::kDropHelp), 0, 0);
}

QString helpText()
{
    const QString rivloInDocuments =
        QDir(documentsFolder()).filePath(QString::fromUtf8(rivlo::editing::kDocumentsSubfolder));
    return QStringLiteral("Uso: rivlo [OPZIONI] [FILE.DAT]\n"
                          "\n"
                          "Crea i file di squadra .DAT per l'editor di squadre di WE2K2: una squadra di 23\n"
                          "giocatori alla volta, in una finestra.\n"
                          "\n"
                          "Argomenti:\n"
                          "  FILE.DAT                  apre questo file di squadra all'avvio, come \"Apri File\"\n"
                          "\n"
                          "Opzioni:\n"
                          "  --cartella CARTELLA, --folder CARTELLA\n"
                          "                            salva i file di squadra in CARTELLA (creata al primo\n"
                          "                            salvataggio); anche \"Apri File\" parte da lì\n"
                          "  -h, --help                mostra questo aiuto\n"
                          "  -v, --version             mostra la versione\n"
                          "\n"
                          "%2"
                          "\n"
                          "Dove vanno i file di squadra:\n"
                          "  nella cartella del programma, quando il programma può scriverci (una copia\n"
                          "  compilata o scompattata in una cartella dell'utente); altrimenti, come per una\n"
                          "  copia installata, nella cartella Rivlo dentro i documenti dell'utente, creata al\n"
                          "  primo salvataggio: %1\n"
                          "  Con --cartella, nella cartella indicata.\n")
        .arg(QDir::toNativeSeparators(rivloInDocuments), rosterKeysHelp());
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

// Where team files go: --cartella when given; the program's folder when the program can write
// there; otherwise the documents folder plus "Rivlo". A copy in the folder it is installed to
// counts as installed even where it could write (run by root), so it never fills a system folder.
std::filesystem::path teamFolder(const std::optional<QString>& chosen)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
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
    if (commandLine->help) {
        print(stdout, helpText());
        return 0;
    }
    if (commandLine->version) {
        print(stdout,
              QStringLiteral("rivlo %1\n").arg(QString::fromUtf8(rivlo::kVersion.data(), rivlo::kVersion.size())));
        return 0;
    }
    QStringList files;
    if (commandLine->file) {
        files << QString::fromLocal8Bit(*commandLine->file);
    }
    std::optional<QString> chosenFolder;
    if (commandLine->folder) {
        chosenFolder = QString::fromLocal8Bit(*commandLine->folder);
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
