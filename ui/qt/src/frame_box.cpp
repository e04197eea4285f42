#include "frame_box.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <optional>
#include <qdrawutil.h>

namespace rivlo::ui {

namespace {

// Pixels from the frame's left edge to its caption, and of line left open each side of it.
constexpr int kCaptionIndent = 6;
constexpr int kCaptionGap = 2;

// How much darker than the window the border line is.
constexpr int kLineDarkness = 125;

// Qt 6.4's Fusion style draws a frame without a caption from this picture: its corners of this size
// kept, its edges stretched between them, from a little below the frame's top.
constexpr int kFusionFrameCorner = 6;
constexpr int kFusionFrameTop = 3;

// The Fusion style's frame picture, read as the PNG it is. The style reads it by its name alone,
// and to learn its format the image reader loads every image plugin there is (and the libraries
// behind them) before the window's first paint. Kept in the pixmap cache, which lets go of it
// with the application.
std::optional<QPixmap> fusionFramePicture()
{
    static const QString key = QStringLiteral("rivlo-fusion-frame");
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) {
        return picture;
    }
    QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    picture = QPixmap::fromImage(image);
    QPixmapCache::insert(key, picture);
    return picture;
}

// The colour of the frame picture's middle, which is the same all over.
QColor middleColour(const QPixmap& picture, const QMargins& corners)
{
    static const QColor colour = picture.toImage().pixelColor(picture.rect().marginsRemoved(corners).center());
    return colour;
}

} // namespace

void FrameBox::paintEvent(QPaintEvent* event)
{
    if (title().isEmpty()) {
        // Drawn as Qt 6.4's Fusion style draws it, from the same picture. Any other style, or a later
        // Fusion that may draw it otherwise, draws it itself.
        constexpr bool kKnownFusion = QT_VERSION < QT_VERSION_CHECK(6, 5, 0);
        const bool fusion = kKnownFusion && style()->name() == QLatin1String("fusion");
        const std::optional<QPixmap> picture =
            fusion && !isCheckable() && !isFlat() ? fusionFramePicture() : std::nullopt;
        if (!picture) {
            QGroupBox::paintEvent(event);
            return;
        }
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect frame = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QMargins corners(kFusionFrameCorner, kFusionFrameCorner, kFusionFrameCorner, kFusionFrameCorner);
        const QRect target = frame.adjusted(0, kFusionFrameTop, 0, 0);
        // The picture's middle is one colour. Stretched over the frame, it would be scaled pixel by
        // pixel (on a pool of threads, for a frame this size); filled, it gives the same pixels.
        const QRect middle = target.marginsRemoved(corners);
        painter.fillRect(middle, middleColour(*picture, corners));
        painter.setClipRegion(QRegion(target) - QRegion(middle));
        qDrawBorderPixmap(&painter, target, corners, *picture);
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
