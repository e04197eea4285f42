// Writers for the picture formats the program ships: 24-bit BMP and a 16-colour ICO (both
// little-endian Windows formats), and PNG with transparency for the desktop's icons. Every field
// is written byte by byte, so the output does not depend on the host; zlib compresses the PNG's
// pixels and sums its chunks.
#pragma once

#include "raster.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>
#include <zlib.h>

namespace rivlo::tools {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFFU));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFU));
}

inline void put32(Bytes& out, std::uint32_t v)
{
    put16(out, v & 0xFFFFU);
    put16(out, v >> 16);
}

inline std::uint8_t toByte(double v)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255));
}

inline std::uint32_t u32(int v)
{
    return static_cast<std::uint32_t>(v);
}

// BITMAPINFOHEADER (40 bytes) of an uncompressed bitmap with the given height field and depth.
inline void putInfoHeader(Bytes& out, int w, int heightField, std::uint32_t bits, std::uint32_t imageSize,
                          std::uint32_t colours)
{
    put32(out, 40);
    put32(out, u32(w));
    put32(out, u32(heightField));
    put16(out, 1); // planes
    put16(out, bits);
    put32(out, 0); // BI_RGB: uncompressed
    put32(out, imageSize);
    put32(out, 3780); // 96 dpi in pixels per metre
    put32(out, 3780);
    put32(out, colours);
    put32(out, 0); // all colours matter
}

// Uncompressed 24-bit BMP: file header, BITMAPINFOHEADER, then the rows bottom-up, each in
// blue-green-red order and padded to a multiple of four bytes.
inline Bytes encodeBmp24(const Image& img)
{
    const std::uint32_t stride = (u32(img.w) * 3 + 3) & ~3U;
    const std::uint32_t imageSize = stride * u32(img.h);
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    put32(out, 14 + 40 + imageSize);
    put32(out, 0);
    put32(out, 14 + 40);
    putInfoHeader(out, img.w, img.h, 24, imageSize, 0);
    for (int y = img.h - 1; y >= 0; --y) {
        for (int x = 0; x < img.w; ++x) {
            const Col& c = img.px[img.at(x, y)];
            out.push_back(toByte(c.b));
            out.push_back(toByte(c.g));
            out.push_back(toByte(c.r));
        }
        for (std::uint32_t p = u32(img.w) * 3; p < stride; ++p) {
            out.push_back(0);
        }
    }
    return out;
}

using Palette16 = std::array<Col, 16>;

inline std::uint8_t nearestIndex(const Palette16& pal, Col c)
{
    std::size_t best = 0;
    double bestD = 1e30;
    for (std::size_t i = 0; i < pal.size(); ++i) {
        const double dr = pal[i].r - c.r;
        const double dg = pal[i].g - c.g;
        const double db = pal[i].b - c.b;
        // Weighted towards green, as the eye is.
        const double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// An icon file holding the given square images (at most 255 pixels a side), each stored as a
// 4-bit palette bitmap: BITMAPINFOHEADER with the height doubled, the 16-entry palette, the
// colour bits bottom-up, then the 1-bit AND mask bottom-up (set = transparent). Pixels less than
// half covered are transparent and hold palette entry 0.
inline Bytes encodeIco16(const std::vector<Image>& images, const Palette16& pal)
{
    std::vector<Bytes> blobs;
    for (const Image& img : images) {
        const std::uint32_t xorStride = ((u32(img.w) * 4 + 31) / 32) * 4;
        const std::uint32_t andStride = ((u32(img.w) + 31) / 32) * 4;
        const std::uint32_t imageSize = (xorStride + andStride) * u32(img.h);
        Bytes b;
        putInfoHeader(b, img.w, img.h * 2, 4, imageSize, 16);
        for (const Col& c : pal) {
            b.push_back(toByte(c.b));
            b.push_back(toByte(c.g));
            b.push_back(toByte(c.r));
            b.push_back(0);
        }
        for (int y = img.h - 1; y >= 0; --y) {
            Bytes row(xorStride, 0);
            for (int x = 0; x < img.w; ++x) {
                const std::size_t k = img.at(x, y);
                const std::uint8_t idx = img.cover[k] >= 0.5 ? nearestIndex(pal, img.px[k]) : 0;
                row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? idx << 4 : idx);
            }
            b.insert(b.end(), row.begin(), row.end());
        }
        for (int y = img.h - 1; y >= 0; --y) {
            Bytes row(andStride, 0);
            for (int x = 0; x < img.w; ++x) {
                if (img.cover[img.at(x, y)] < 0.5) {
                    row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
                }
            }
            b.insert(b.end(), row.begin(), row.end());
        }
        blobs.push_back(std::move(b));
    }
    Bytes out;
    put16(out, 0); // reserved
    put16(out, 1); // type: icon
    put16(out, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(images[i].w));
        out.push_back(static_cast<std::uint8_t>(images[i].h));
        out.push_back(16); // colours in the palette
        out.push_back(0);  // reserved
        put16(out, 1);     // planes
        put16(out, 4);     // bits per pixel
        put32(out, static_cast<std::uint32_t>(blobs[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(blobs[i].size());
    }
    for (const Bytes& b : blobs) {
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// --- PNG ------------------------------------------------------------------------------------

inline void putBig32(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>((v >> 16) & 0xFFU));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFU));
    out.push_back(static_cast<std::uint8_t>(v & 0xFFU));
}

// A PNG of the image: 8-bit RGBA, straight alpha from the coverage, each row Sub-filtered; nothing
// when zlib cannot compress it (out of memory).
inline std::optional<Bytes> encodePng(const Image& img)
{
    Bytes raw;
    const std::size_t stride = static_cast<std::size_t>(img.w) * 4;
    for (int y = 0; y < img.h; ++y) {
        Bytes row;
        for (int x = 0; x < img.w; ++x) {
            const std::size_t k = img.at(x, y);
            const std::uint8_t alpha = toByte(img.cover[k] * 255);
            const Col c = alpha == 0 ? Col{} : img.px[k];
            row.insert(row.end(), {toByte(c.r), toByte(c.g), toByte(c.b), alpha});
        }
        raw.push_back(1); // filter: Sub
        for (std::size_t i = 0; i < stride; ++i) {
            raw.push_back(static_cast<std::uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0)));
        }
    }

    // zlib's best compression; its output depends on nothing but its input and the library.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return std::nullopt;
    }
    packed.resize(packedSize);

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&out](const char* type, const Bytes& data) {
        putBig32(out, static_cast<std::uint32_t>(data.size()));
        const std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        putBig32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
    };
    Bytes header;
    putBig32(header, u32(img.w));
    putBig32(header, u32(img.h));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

} // namespace rivlo::tools
