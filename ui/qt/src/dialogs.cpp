#include "rivlo/ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace rivlo::ui {

namespace {

// The file-open dialog's title, as the user's system names it in Italian.
constexpr auto kOpenDialogTitle = "Apri";

} // namespace

void QtDialogs::showMessage(QWidget* parent, const QString& title, const QString& text, editing::MessageIcon icon)
{
    const QMessageBox::Icon shown =
        icon == editing::MessageIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon;
    QMessageBox box(shown, title, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::optional<QString> QtDialogs::chooseFileToOpen(QWidget* parent, const QString& folder, const QString& filter)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, QString::fromUtf8(kOpenDialogTitle), folder, filter);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

} // namespace rivlo::ui
