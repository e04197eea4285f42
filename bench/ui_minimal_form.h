#pragma once

// The floor of the window's start-up benchmarks: the least any form of the toolkit costs, one
// label, one text box and one editable combo box in an empty window of frmRivlo's size and
// caption, since it loads fonts, text layout and styles. Without `controls`, the empty window.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <memory>

namespace rivlo::bench {

inline std::unique_ptr<QWidget> makeMinimalForm(bool controls = true)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Create File .DAT Team WE2K2"));
    window->setFixedSize(794, 575);
    if (controls) {
        (new QLabel(QStringLiteral("Nome"), window.get()))->setGeometry(8, 8, 120, 17);
        (new QLineEdit(window.get()))->setGeometry(8, 30, 145, 19);
        auto* combo = new QComboBox(window.get());
        combo->setEditable(true);
        combo->addItems({QStringLiteral("Destro"), QStringLiteral("Sinistro")});
        combo->setGeometry(8, 60, 89, 20);
    }
    return window;
}

} // namespace rivlo::bench
