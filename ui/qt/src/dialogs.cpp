#include "rivlo/ui/dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

namespace rivlo::ui {

namespace {

// The file-open dialog's title, as the user's system names it in Italian.
constexpr auto kOpenDialogTitle = "Apri";

} // namespace

void QtDialogs::showMessage(QWidget* parent, const QString& title, const QString& text, editing::MessageIcon icon)
{
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    switch (icon) {
    case editing::MessageIcon::None:
        break;
    case editing::MessageIcon::Information:
        shown = QMessageBox::Information;
        break;
    case editing::MessageIcon::Warning:
        shown = QMessageBox::Warning;
        break;
    }
    QMessageBox box(shown, title, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent, const QString& folder, const QString& filter)
{
    // The team folder is made by the first save: until then the dialog starts in the nearest
    // folder above it that exists (the documents folder).
    QDir start(folder);
    while (!start.exists() && start.cdUp()) {
    }
    auto dialog = std::make_unique<QFileDialog>(parent, QString::fromUtf8(kOpenDialogTitle),
                                                start.exists() ? start.path() : folder, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::optional<QString> QtDialogs::chooseFileToOpen(QWidget* parent, const QString& folder, const QString& filter)
{
    const auto dialog = makeOpenDialog(parent, folder, filter);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString chosen = dialog->selectedFiles().constFirst();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

QAction* QtDialogs::execMenu(QMenu& menu, const QPoint& at)
{
    return menu.exec(at);
}

int QtDialogs::execDialog(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace rivlo::ui
