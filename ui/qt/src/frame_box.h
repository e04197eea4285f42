#pragma once

// A frame of the window: a bordered group of controls. A frame with a caption draws its top
// line through the middle of the caption, which breaks the line a little in from the corner,
// so the controls placed inside from the frame's top-left corner sit below the line. A frame
// without a caption is drawn as the style draws it.

#include <QGroupBox>

namespace rivlo::ui {

class FrameBox final : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rivlo::ui
