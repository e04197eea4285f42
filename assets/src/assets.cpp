#include "rivlo/assets/assets.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLatin1StringView>
#include <algorithm>
#include <array>
#include <optional>

namespace rivlo::assets {
namespace {

// Pictures already read, by their place in kPictureNames. Dropped when the application object
// is destroyed, so that no pixmap outlives it.
struct Cache
{
    std::array<std::optional<QPixmap>, kPictureCount> pictures;
    std::optional<QIcon> icon;
};

Cache* g_cache = nullptr;

Cache& cache()
{
    if (g_cache == nullptr) {
        g_cache = new Cache;
        qAddPostRoutine([] {
            delete g_cache;
            g_cache = nullptr;
        });
    }
    return *g_cache;
}

std::optional<std::size_t> indexOf(std::string_view name)
{
    const auto it = std::find(kPictureNames.begin(), kPictureNames.end(), name);
    if (it == kPictureNames.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - kPictureNames.begin());
}

// Picture names are plain ASCII; any other text is no picture and maps to one that is none.
std::string asName(QStringView name)
{
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    return ascii ? name.toLatin1().toStdString() : std::string("?");
}

QString toQString(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// An image of a format Qt reads by itself (BMP, PNG). Told the format and kept from guessing it,
// the reader asks none of the image plugins, which it would otherwise load one after the other
// (and the libraries behind them) before reading the first picture.
QImage readImage(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

bool hasPicture(std::string_view name)
{
    return indexOf(name).has_value();
}

bool hasPicture(QStringView name)
{
    return hasPicture(asName(name));
}

QString picturePath(std::string_view name)
{
    if (!hasPicture(name)) {
        return {};
    }
    return QStringLiteral(":/pictures/") + toQString(name) + QStringLiteral(".bmp");
}

QPixmap picture(std::string_view name)
{
    const std::optional<std::size_t> i = indexOf(name);
    if (!i) {
        return {};
    }
    std::optional<QPixmap>& kept = cache().pictures[*i];
    if (!kept) {
        kept = QPixmap::fromImage(readImage(picturePath(name), "BMP"));
    }
    return *kept;
}

QPixmap picture(QStringView name)
{
    return picture(asName(name));
}

QIcon windowIcon()
{
    std::optional<QIcon>& kept = cache().icon;
    if (!kept) {
        QIcon icon;
        for (const std::string_view path : kIconPaths) {
            icon.addPixmap(QPixmap::fromImage(readImage(toQString(path), "PNG")));
        }
        kept = icon;
    }
    return *kept;
}

} // namespace rivlo::assets
