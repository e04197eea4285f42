/*
 * Paints the button in layers from one style option: the style's bevel, the wrapped caption, then
 * the focus frame on top.
 */
#include "command_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace rivlo::ui {

void CommandButton::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The bevel alone: CE_PushButton would draw the style's own label too, under the wrapped one.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A pressed or checked button's caption shifts by the style's offsets, which may be zero.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        textArea.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // With the hint off, the "&" is still removed from the caption but nothing is underlined.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) {
        flags |= Qt::TextHideMnemonic;
    }
    style()->drawItemText(&painter, textArea, flags, palette(), isEnabled(), text(), QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace rivlo::ui
