#include "tool_dialogs.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace rivlo::ui {

namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QDialogButtonBox* buttons(QDialog& dialog, QDialogButtonBox::StandardButtons which)
{
    auto* box = new QDialogButtonBox(which, &dialog);
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
        ok->setText(QStringLiteral("OK"));
    }
    if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel)) {
        cancel->setText(QStringLiteral("Annulla"));
    }
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

} // namespace

std::unique_ptr<QMenu> makeRosterMenu(QWidget* parent, const std::vector<form::MenuItem>& items)
{
    auto menu = std::make_unique<QMenu>(parent);
    menu->setObjectName(kMenuName);
    menu->setAccessibleName(QStringLiteral("Elenco"));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const form::MenuItem& item = items[i];
        if (item.separatorBefore && i > 0) {
            menu->addSeparator();
        }
        // "\t" puts the key at the right of the item, as Qt draws a shortcut.
        QString text = qs(item.text);
        if (!item.keys.empty()) {
            text += u'\t' + qs(item.keys);
        }
        QAction* action = menu->addAction(text);
        action->setData(static_cast<int>(i));
        action->setEnabled(item.enabled);
    }
    return menu;
}

int menuItemOf(const QAction* action)
{
    if (action == nullptr) {
        return -1;
    }
    bool ok = false;
    const int index = action->data().toInt(&ok);
    return ok ? index : -1;
}

std::unique_ptr<QDialog> makeNumberDialog(QWidget* parent, const form::AskNumber& ask)
{
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setObjectName(kNumberDialogName);
    dialog->setWindowTitle(qs(ask.title));
    dialog->setAccessibleName(qs(ask.title));
    auto* layout = new QVBoxLayout(dialog.get());
    auto* prompt = new QLabel(qs(ask.prompt), dialog.get());
    auto* box = new QLineEdit(qs(ask.text), dialog.get());
    box->setObjectName(kNumberBoxName);
    box->setAccessibleName(qs(ask.read));
    box->setMaxLength(static_cast<int>(ask.maxLength));
    // Digits only, as the height and age boxes take them.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->selectAll();
    prompt->setBuddy(box);
    layout->addWidget(prompt);
    layout->addWidget(box);
    layout->addWidget(buttons(*dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    dialog->setFixedSize(dialog->sizeHint());
    return dialog;
}

QString numberTyped(const QDialog& dialog)
{
    const auto* box = dialog.findChild<QLineEdit*>(kNumberBoxName);
    return box != nullptr ? box->text() : QString();
}

std::unique_ptr<QDialog> makeListDialog(QWidget* parent, const form::ShowList& list)
{
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setObjectName(kListDialogName);
    dialog->setWindowTitle(qs(list.title));
    dialog->setAccessibleName(qs(list.title));
    auto* layout = new QVBoxLayout(dialog.get());
    auto* heading = new QLabel(qs(list.heading), dialog.get());
    auto* rows = new QListWidget(dialog.get());
    rows->setObjectName(kListName);
    rows->setAccessibleName(qs(list.read));
    for (const std::string& row : list.rows) {
        rows->addItem(qs(row));
    }
    heading->setBuddy(rows);
    layout->addWidget(heading);
    layout->addWidget(rows);
    layout->addWidget(buttons(*dialog, QDialogButtonBox::Ok));
    const int wide = rows->sizeHintForColumn(0) + 2 * rows->frameWidth() + 24;
    dialog->resize(std::clamp(wide, 420, 900), 360);
    return dialog;
}

} // namespace rivlo::ui
