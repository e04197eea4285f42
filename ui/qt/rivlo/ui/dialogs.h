#pragma once

// The modal dialogs the window opens for the commands: a message box, the file-open dialog, the
// roster list's menu and the dialogs of its tools. The window reaches them only through this interface, so tests put a
// recording fake in their place and never block on a real dialog.

#include "rivlo/editing/port.h"

#include <QString>
#include <memory>
#include <optional>

class QAction;
class QDialog;
class QFileDialog;
class QMenu;
class QPoint;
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

    // The roster list's menu, built by the window, at `at` (global coordinates): the action
    // chosen, or nullptr when it is closed without one.
    virtual QAction* execMenu(QMenu& menu, const QPoint& at) = 0;

    // A modal dialog built by the window (the overall's input, the comparison's list): what it
    // ended with, QDialog::Accepted or QDialog::Rejected.
    virtual int execDialog(QDialog& dialog) = 0;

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
    QAction* execMenu(QMenu& menu, const QPoint& at) override;
    int execDialog(QDialog& dialog) override;
};

} // namespace rivlo::ui
