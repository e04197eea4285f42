// rivlo_make_assets OUTDIR: draws the 62 preview pictures (<NAME>.bmp), the window icon
// (rivlo.ico) and the same icon as PNG for the desktop at each size (rivlo-<SIZE>.png) into OUTDIR. The output depends
// on nothing but this program and zlib (which packs the PNGs), so the pictures committed under assets/ can be made
// again byte for byte.

#include "figures.h"
#include "image_files.h"
#include "rivlo/assets/picture_names.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>

namespace {

using namespace rivlo::tools;
using rivlo::assets::PictureGroup;
using rivlo::assets::PictureGroupInfo;

constexpr int kSupersample = 4;

// Hair colours "A" … "H".
constexpr std::array<Col, 8> kHairColours{
    rgb(30, 28, 32),    // black
    rgb(98, 56, 30),    // dark brown
    rgb(160, 106, 58),  // light brown
    rgb(208, 82, 28),   // red
    rgb(200, 156, 76),  // dark blond
    rgb(244, 218, 142), // light blond
    rgb(138, 138, 142), // grey
    rgb(238, 236, 228), // white
};

// Beard colours "A" … "G".
constexpr std::array<Col, 7> kBeardColours{
    rgb(30, 28, 32),    // black
    rgb(98, 56, 30),    // dark brown
    rgb(160, 106, 58),  // light brown
    rgb(208, 82, 28),   // red
    rgb(236, 200, 116), // blond
    rgb(138, 138, 142), // grey
    rgb(238, 236, 228), // white
};

// Boot colours "A" … "H".
constexpr std::array<Col, 8> kBootColours{
    rgb(34, 34, 38),    // black
    rgb(244, 244, 242), // white
    rgb(212, 30, 38),   // red
    rgb(30, 92, 214),   // blue
    rgb(250, 212, 30),  // yellow
    rgb(38, 162, 62),   // green
    rgb(246, 112, 18),  // orange
    rgb(132, 62, 182),  // purple
};

// The beard styles "A" … "G".
constexpr std::array<Beard, 7> kBeards{Beard::None,      Beard::Stubble, Beard::Moustache, Beard::Goatee,
                                       Beard::ChinStrap, Beard::Full,    Beard::Long};

// The hair and beard of the style pictures.
constexpr Col kDarkBrown = rgb(76, 46, 28);

bool writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "rivlo_make_assets: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// The picture, or nothing when the figures cannot draw it.
std::optional<Image> drawPicture(const PictureGroupInfo& group, std::size_t index)
{
    Canvas canvas(group.width, group.height, kSupersample);
    bool drawn = true;
    switch (group.group) {
    case PictureGroup::Hairstyle:
        canvas.frame(10, 5, 90, 107);
        drawn = drawHead(canvas, HeadLook{true, group.names[index], kDarkBrown, Beard::None, {}});
        break;
    case PictureGroup::HairColour:
        canvas.frame(12, 12, 88, 98);
        drawn = drawHead(canvas, HeadLook{false, "B1", kHairColours[index], Beard::None, {}});
        break;
    case PictureGroup::BeardStyle:
        canvas.frame(12, 16, 88, 108);
        drawn = drawHead(canvas, HeadLook{false, "A1", kDarkBrown, kBeards[index], kDarkBrown});
        break;
    case PictureGroup::BeardColour:
        canvas.frame(14, 18, 86, 110);
        drawn = drawHead(canvas, HeadLook{false, "A2", kBeardColours[index], Beard::Full, kBeardColours[index]});
        break;
    case PictureGroup::ShoeColour:
        canvas.frame(6, 24, 94, 124);
        drawLegs(canvas, kBootColours[index]);
        break;
    }
    if (!drawn) {
        return std::nullopt;
    }
    return canvas.resolve();
}

Bytes makeIcon()
{
    // Sixteen colours chosen for the shirt and the ball, with greys and blues for soft edges.
    const Palette16 palette{
        rgb(0, 0, 0),       rgb(255, 255, 255), rgb(222, 222, 222), rgb(170, 170, 170),
        rgb(110, 110, 110), rgb(50, 50, 50),    rgb(20, 40, 110),   rgb(35, 75, 170),
        rgb(50, 110, 220),  rgb(120, 160, 235), rgb(190, 210, 245), rgb(86, 100, 150),
        rgb(150, 160, 190), rgb(30, 30, 60),    rgb(200, 30, 40),   rgb(250, 210, 50),
    };
    std::vector<Image> images;
    for (const int size : {32, 16}) {
        Canvas canvas(size, size, 8);
        canvas.view(double(size) / 32, 0, 0);
        drawIcon(canvas, size < 32);
        images.push_back(canvas.resolve());
    }
    return encodeIco16(images, palette);
}

// The desktop's icon sizes. The drawing is the window icon's, in full colour and with soft edges;
// up to 16 pixels it takes the small icon's simpler shape, as the .ico does.
constexpr std::array<int, 6> kDesktopIconSizes{16, 32, 48, 64, 128, 256};

std::optional<Bytes> makeDesktopIcon(int size)
{
    Canvas canvas(size, size, std::clamp(256 / size, 2, 8));
    canvas.view(double(size) / 32, 0, 0);
    drawIcon(canvas, size < 32);
    return encodePng(canvas.resolve());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rivlo_make_assets OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "rivlo_make_assets: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const PictureGroupInfo& group : rivlo::assets::kPictureGroups) {
        for (std::size_t i = 0; i < group.names.size(); ++i) {
            const std::string name(group.names[i]);
            const std::optional<Image> image = drawPicture(group, i);
            if (!image) {
                std::fprintf(stderr, "rivlo_make_assets: no drawing for %s\n", name.c_str());
                return 1;
            }
            if (!writeFile(dir / (name + ".bmp"), encodeBmp24(*image))) {
                return 1;
            }
        }
    }
    if (!writeFile(dir / "rivlo.ico", makeIcon())) {
        return 1;
    }
    for (const int size : kDesktopIconSizes) {
        const std::string name = "rivlo-" + std::to_string(size) + ".png";
        const std::optional<Bytes> png = makeDesktopIcon(size);
        if (!png) {
            std::fprintf(stderr, "rivlo_make_assets: zlib could not compress %s\n", name.c_str());
            return 1;
        }
        if (!writeFile(dir / name, *png)) {
            return 1;
        }
    }
    return 0;
}
