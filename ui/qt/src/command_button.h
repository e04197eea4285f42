#pragma once

// A command button whose caption wraps onto a second line when it is wider than the button, as
// the window's narrow "Calcola Valori " button needs. The "&" of an access key is underlined.

#include <QPushButton>

namespace rivlo::ui {

class CommandButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rivlo::ui
