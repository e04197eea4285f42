#pragma once

// The roster list's menu and the dialogs of its tools as Qt shows them, built from the
// controller's effects: a QMenu, a small input for the overall, and a list of the differences.

#include "rivlo/ui/form/controller.h"

#include <QDialog>
#include <QMenu>
#include <memory>

namespace rivlo::ui {

// The object names tests and assistive technology find them by.
inline constexpr auto kMenuName = "mnuRoster";
inline constexpr auto kNumberDialogName = "frmMedia";
inline constexpr auto kNumberBoxName = "txtMedia";
inline constexpr auto kListDialogName = "frmConfronto";
inline constexpr auto kListName = "lstDifferenze";

// The menu's actions in the items' order, each holding its item's index as its data, enabled as
// the item is; a separator before an item that starts a group.
std::unique_ptr<QMenu> makeRosterMenu(QWidget* parent, const std::vector<form::MenuItem>& items);

// The item's index an action of makeRosterMenu() stands for, or -1.
int menuItemOf(const QAction* action);

// The overall's input: the question over a box of digits only, OK and Annulla.
std::unique_ptr<QDialog> makeNumberDialog(QWidget* parent, const form::AskNumber& ask);
// What the input's box holds.
QString numberTyped(const QDialog& dialog);

// The comparison's list: the heading, one line per row, and OK.
std::unique_ptr<QDialog> makeListDialog(QWidget* parent, const form::ShowList& list);

} // namespace rivlo::ui
