#include "rivlo/assets/assets.h"
#include "rivlo/core/pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

namespace {

using namespace rivlo::assets;

// The sizes the pictures of each group may have, in pixels.
struct GroupRule
{
    PictureGroup group;
    const char* label;
    int minWidth;
    int maxWidth;
    int minHeight;
    int maxHeight;
};

constexpr std::array<GroupRule, 5> kRules{{
    {PictureGroup::Hairstyle, "Hairstyle", 72, 80, 90, 101},
    {PictureGroup::HairColour, "HairColour", 72, 75, 80, 86},
    {PictureGroup::BeardStyle, "BeardStyle", 66, 76, 80, 91},
    {PictureGroup::BeardColour, "BeardColour", 60, 71, 78, 87},
    {PictureGroup::ShoeColour, "ShoeColour", 78, 91, 97, 107},
}};

void PrintTo(const GroupRule& rule, std::ostream* out)
{
    *out << rule.label;
}

std::span<const std::string_view> namesOf(PictureGroup group)
{
    for (const PictureGroupInfo& g : kPictureGroups) {
        if (g.group == group) {
            return g.names;
        }
    }
    return {};
}

QByteArray resourceBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::uint32_t le16(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}

std::uint32_t le32(const QByteArray& b, qsizetype at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

// How two same-sized pictures differ: the share of pixels whose colour changes (by more than a
// few levels, on average over the channels) and how much they change there, 0 … 255.
struct Difference
{
    double changedShare = 0;
    double meanChange = 0;
};

Difference differenceOf(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int changed = 0;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            const double d =
                (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))) / 3.0;
            if (d > 6) {
                ++changed;
                sum += d;
            }
        }
    }
    return {double(changed) / (double(x.width()) * x.height()), changed > 0 ? sum / changed : 0};
}

class PictureGroupTest : public ::testing::TestWithParam<GroupRule>
{
};

TEST_P(PictureGroupTest, EveryPictureIsAnUncompressed24BitBitmapOfTheGroupsSize)
{
    const GroupRule& rule = GetParam();
    for (const std::string_view name : namesOf(rule.group)) {
        SCOPED_TRACE(std::string(name));
        const QByteArray b = resourceBytes(picturePath(name));
        ASSERT_GE(b.size(), 54);
        EXPECT_EQ(b.left(2), QByteArray("BM"));
        EXPECT_EQ(le32(b, 2), static_cast<std::uint32_t>(b.size())); // file size
        EXPECT_EQ(le32(b, 10), 54U);                                 // pixels right after the headers
        EXPECT_EQ(le32(b, 14), 40U);                                 // BITMAPINFOHEADER
        const auto width = static_cast<std::int32_t>(le32(b, 18));
        const auto height = static_cast<std::int32_t>(le32(b, 22)); // positive: rows bottom-up
        EXPECT_EQ(le16(b, 26), 1U);                                 // planes
        EXPECT_EQ(le16(b, 28), 24U);                                // bits per pixel
        EXPECT_EQ(le32(b, 30), 0U);                                 // uncompressed
        EXPECT_GE(width, rule.minWidth);
        EXPECT_LE(width, rule.maxWidth);
        EXPECT_GE(height, rule.minHeight);
        EXPECT_LE(height, rule.maxHeight);
        const qsizetype stride = (width * 3 + 3) / 4 * 4;
        EXPECT_EQ(b.size(), 54 + stride * height);

        const QPixmap shown = picture(name);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.size(), QSize(width, height));
    }
}

// Two pictures of a group must not be mistaken for each other: a visible part of the picture
// (at least 1 % of it: a moustache, a fringe, the hair or the boots) changes clearly (by 20 levels
// on average), a shape or a colour.
TEST_P(PictureGroupTest, SiblingsDifferVisibly)
{
    const std::span<const std::string_view> names = namesOf(GetParam().group);
    std::vector<QImage> images;
    for (const std::string_view name : names) {
        images.emplace_back(picturePath(name));
        ASSERT_FALSE(images.back().isNull()) << name;
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        for (std::size_t j = i + 1; j < images.size(); ++j) {
            const Difference d = differenceOf(images[i], images[j]);
            EXPECT_GE(d.changedShare, 0.01) << names[i] << " and " << names[j];
            EXPECT_GE(d.meanChange, 20.0) << names[i] << " and " << names[j];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, PictureGroupTest, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<GroupRule>& param) { return param.param.label; });

// Every item of a field with a picture names a picture, and together the items name all 62.
TEST(AssetNames, EveryListItemNamesAPictureAndEveryPictureIsNamed)
{
    std::set<std::string> named;
    for (const auto& info : rivlo::core::playerFieldTable()) {
        if (!info.hasPicture()) {
            continue;
        }
        for (const std::string_view item : info.items) {
            const std::string name = rivlo::core::pictureName(info.field, item);
            EXPECT_TRUE(hasPicture(name)) << info.control << " " << item << ": " << name;
            EXPECT_FALSE(picture(name).isNull()) << name;
            named.insert(name);
        }
    }
    const std::set<std::string> all(kPictureNames.begin(), kPictureNames.end());
    EXPECT_EQ(named, all);
    EXPECT_EQ(all.size(), 62U);
}

TEST(AssetNames, OtherTextsAreNoPicture)
{
    for (const char* text : {"", "a1", "A1 ", " A1", "I", "HH", "HH1", "IS", "Q1", "A1.bmp", "rivlo"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(hasPicture(text));
        EXPECT_TRUE(picturePath(text).isEmpty());
        EXPECT_TRUE(picture(text).isNull());
        EXPECT_FALSE(hasPicture(QString::fromLatin1(text)));
    }
    EXPECT_FALSE(hasPicture(QStringLiteral("A\u00B91"))); // not ASCII
}

TEST(AssetNames, APictureIsReadOnceAndSharedByBothKindsOfName)
{
    const QPixmap first = picture("B2");
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(picture("B2").cacheKey(), first.cacheKey());
    EXPECT_EQ(picture(QStringLiteral("B2")).cacheKey(), first.cacheKey());
    EXPECT_EQ(picturePath("B2"), QStringLiteral(":/pictures/B2.bmp"));
}

// rivlo.exe's icon file.
TEST(AssetIcon, TheIconFileHoldsA32AndA16ImageOf16Colours)
{
    const QByteArray b = resourceBytes(QStringLiteral(RIVLO_ICON_FILE));
    ASSERT_GE(b.size(), 6 + 2 * 16);
    EXPECT_EQ(le16(b, 2), 1U); // an icon
    ASSERT_EQ(le16(b, 4), 2U); // two images
    for (const qsizetype entry : {6, 22}) {
        EXPECT_EQ(static_cast<std::uint8_t>(b[entry + 2]), 16); // colours
        EXPECT_EQ(le16(b, entry + 6), 4U);                      // bits per pixel
    }
}

TEST(AssetIcon, TheWindowIconHoldsA32AndA16ImageWithTransparency)
{
    const QIcon icon = windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    for (const int size : {32, 16}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, size - 1)), 0);              // the corner beside the shirt
        EXPECT_EQ(qAlpha(image.pixel(size / 3, size * 2 / 3)), 255); // the shirt
    }
}

// The image plugins (and the libraries behind them) are loaded by nothing the window shows: the
// pictures and the icon are of formats Qt reads by itself.
TEST(AssetIcon, NoImagePluginIsLoadedForTheIconOrThePictures)
{
    ASSERT_FALSE(windowIcon().pixmap(QSize(32, 32)).isNull());
    for (const std::string_view name : kPictureNames) {
        ASSERT_FALSE(picture(name).isNull()) << name;
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "no /proc/self/maps to read the loaded libraries from";
    }
    std::set<std::string> plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/")) {
            plugins.insert(line.mid(line.indexOf('/')).toStdString());
        }
    }
    EXPECT_TRUE(plugins.empty()) << "loaded: " << testing::PrintToString(plugins);
}

// The desktop's icons: each a PNG of its size with a transparent corner, an opaque shirt, and the
// same picture as the window icon at 32 pixels, apart from the icon's 16 colours.
TEST(DesktopIcons, ArePngsOfTheirSizeDrawnAsTheWindowIcon)
{
    const QImage windowIcon32 = windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QString path = QStringLiteral(RIVLO_ICONS_DIR "/rivlo-%1.png").arg(size);
        QImage image;
        ASSERT_TRUE(image.load(path, "PNG")) << path.toStdString();
        image = image.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, size - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 3, size * 2 / 3)), 255);
        if (size == 32) {
            int differing = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb a = image.pixel(x, y);
                    const QRgb b = windowIcon32.pixel(x, y);
                    const bool opaqueA = qAlpha(a) >= 128;
                    const bool opaqueB = qAlpha(b) >= 128;
                    if (opaqueA != opaqueB ||
                        (opaqueA && (std::abs(qRed(a) - qRed(b)) > 60 || std::abs(qGreen(a) - qGreen(b)) > 60 ||
                                     std::abs(qBlue(a) - qBlue(b)) > 60))) {
                        ++differing;
                    }
                }
            }
            EXPECT_LE(differing, size * size / 50) << "pixels that differ from the window icon";
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
