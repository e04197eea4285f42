#pragma once

// The two modal dialogs the window opens for the commands: a message box and the file-open
// dialog. The window reaches them only through this interface, so tests put a recording fake in
// their place and never block on a real dialog.

#include "rivlo/editing/port.h"

#include <QString>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace rivlo::ui {

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A modal message box over `parent` with an OK button only; returns when it is closed.
    virtual void showMessage(QWidget* parent, const QString& title, const QString& text, editing::MessageIcon icon) = 0;

    // The modal file-open dialog starting in `folder` and offering the files matching `filter`
    // ("*.DAT"). The chosen file, or nullopt on cancel.
    virtual std::optional<QString> chooseFileToOpen(QWidget* parent, const QString& folder, const QString& filter) = 0;

protected:
    Dialogs() = default;
    Dialogs(const Dialogs&) = default;
    Dialogs& operator=(const Dialogs&) = default;
};

// The file-open dialog QtDialogs shows, not yet shown: titled "Apri", starting in `folder`,
// offering the files matching `filter`, choosing one existing file.
std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent, const QString& folder, const QString& filter);

// The real dialogs: QMessageBox and QFileDialog.
class QtDialogs final : public Dialogs
{
public:
    void showMessage(QWidget* parent, const QString& title, const QString& text, editing::MessageIcon icon) override;
    std::optional<QString> chooseFileToOpen(QWidget* parent, const QString& folder, const QString& filter) override;
};

} // namespace rivlo::ui
