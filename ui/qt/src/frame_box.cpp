#include "frame_box.h"

#include <QPainter>
#include <QStyle>

namespace rivlo::ui {

namespace {

// Pixels from the frame's left edge to its caption, and of line left open each side of it.
constexpr int kCaptionIndent = 6;
constexpr int kCaptionGap = 2;

// How much darker than the window the border line is.
constexpr int kLineDarkness = 125;

} // namespace

void FrameBox::paintEvent(QPaintEvent* event)
{
    if (title().isEmpty()) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionGap, metrics.height());

    painter.save();
    painter.setClipRegion(QRegion(rect()) - caption);
    painter.setPen(palette().color(QPalette::Window).darker(kLineDarkness));
    painter.drawRect(QRect(0, caption.center().y(), width() - 1, height() - 1 - caption.center().y()));
    painter.restore();

    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), title(),
                          QPalette::WindowText);
}

} // namespace rivlo::ui
