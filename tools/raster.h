// A very small software rasteriser for the asset generator.
//
// Shapes are inside-tests over model coordinates with a bounding box; they combine with
// |, & and -. A Canvas paints shapes into a supersampled buffer (each output pixel holds
// ss x ss samples) and resolves it to an image by averaging, which anti-aliases every edge.
// Everything is plain double arithmetic with no randomness, so the output is reproducible.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace rivlo::tools {

inline constexpr double kPi = 3.14159265358979323846;

struct Col
{
    double r = 0;
    double g = 0;
    double b = 0;
};

constexpr Col rgb(int r, int g, int b)
{
    return {double(r), double(g), double(b)};
}

inline Col mix(Col a, Col b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Towards black by the factor f (1 keeps the colour).
inline Col darker(Col a, double f)
{
    return {a.r * f, a.g * f, a.b * f};
}

// Towards white by t (0 keeps the colour).
inline Col lighter(Col a, double t)
{
    return mix(a, rgb(255, 255, 255), t);
}

inline double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

inline double smooth(double e0, double e1, double v)
{
    const double t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct Pt
{
    double x = 0;
    double y = 0;
};

struct Box
{
    double x0 = -1e9;
    double y0 = -1e9;
    double x1 = 1e9;
    double y1 = 1e9;
};

inline Box unite(Box a, Box b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

inline Box meet(Box a, Box b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

inline bool inBox(const Box& b, double x, double y)
{
    return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
}

struct Shape
{
    std::function<bool(double, double)> in;
    Box box;

    bool operator()(double x, double y) const { return inBox(box, x, y) && in(x, y); }
};

inline Shape operator|(const Shape& a, const Shape& b)
{
    return {[a, b](double x, double y) { return a(x, y) || b(x, y); }, unite(a.box, b.box)};
}

inline Shape operator&(const Shape& a, const Shape& b)
{
    return {[a, b](double x, double y) { return a(x, y) && b(x, y); }, meet(a.box, b.box)};
}

inline Shape operator-(const Shape& a, const Shape& b)
{
    return {[a, b](double x, double y) { return a(x, y) && !b(x, y); }, a.box};
}

inline Shape nothing()
{
    return {[](double, double) { return false; }, Box{0, 0, 0, 0}};
}

inline Shape unionAll(std::vector<Shape> parts)
{
    if (parts.empty()) {
        return nothing();
    }
    Box box = parts.front().box;
    for (const Shape& s : parts) {
        box = unite(box, s.box);
    }
    return {[parts = std::move(parts)](double x, double y) {
                return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s(x, y); });
            },
            box};
}

// Any inside-test, limited to a box.
inline Shape region(std::function<bool(double, double)> f, Box box = {})
{
    return {std::move(f), box};
}

// The part of the plane above (smaller y than) the curve y = f(x).
inline Shape above(std::function<double(double)> f, Box box = {})
{
    return {[f = std::move(f)](double x, double y) { return y < f(x); }, box};
}

// Ellipse centred on (cx, cy), radii rx and ry, turned by rotDeg degrees (clockwise on screen).
inline Shape ellipse(double cx, double cy, double rx, double ry, double rotDeg = 0)
{
    const double c = std::cos(rotDeg * kPi / 180);
    const double s = std::sin(rotDeg * kPi / 180);
    const double r = std::max(rx, ry);
    return {[=](double x, double y) {
                const double dx = x - cx;
                const double dy = y - cy;
                const double u = (dx * c + dy * s) / rx;
                const double v = (-dx * s + dy * c) / ry;
                return u * u + v * v <= 1;
            },
            Box{cx - r, cy - r, cx + r, cy + r}};
}

inline Shape circle(double cx, double cy, double r)
{
    return ellipse(cx, cy, r, r);
}

inline Shape rect(double x0, double y0, double x1, double y1)
{
    return {[](double, double) { return true; }, Box{x0, y0, x1, y1}};
}

// Polygon, even-odd rule.
inline Shape poly(std::vector<Pt> pts)
{
    Box box{1e9, 1e9, -1e9, -1e9};
    for (const Pt& p : pts) {
        box = unite(box, Box{p.x, p.y, p.x, p.y});
    }
    return {[pts = std::move(pts)](double x, double y) {
                bool inside = false;
                const std::size_t n = pts.size();
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const Pt& a = pts[i];
                    const Pt& b = pts[j];
                    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                        inside = !inside;
                    }
                }
                return inside;
            },
            box};
}

// Segment from a to b with round ends; the radius goes from r0 at a to r1 at b.
inline Shape capsule(Pt a, Pt b, double r0, double r1)
{
    const double r = std::max(r0, r1);
    const Box box{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
    return {[=](double x, double y) {
                const double dx = b.x - a.x;
                const double dy = b.y - a.y;
                const double len2 = dx * dx + dy * dy;
                const double t = len2 > 0 ? clamp01(((x - a.x) * dx + (y - a.y) * dy) / len2) : 0;
                const double px = a.x + dx * t - x;
                const double py = a.y + dy * t - y;
                const double rr = r0 + (r1 - r0) * t;
                return px * px + py * py <= rr * rr;
            },
            box};
}

// A thick polyline whose radius tapers from r0 at the first point to r1 at the last.
inline Shape stroke(const std::vector<Pt>& pts, double r0, double r1)
{
    std::vector<double> acc(pts.size(), 0.0);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        acc[i] = acc[i - 1] + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    }
    const double total = acc.empty() || acc.back() <= 0 ? 1 : acc.back();
    std::vector<Shape> parts;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        parts.push_back(
            capsule(pts[i - 1], pts[i], r0 + (r1 - r0) * acc[i - 1] / total, r0 + (r1 - r0) * acc[i] / total));
    }
    return unionAll(std::move(parts));
}

// Points along a cubic Bezier curve.
inline std::vector<Pt> bezier(Pt p0, Pt p1, Pt p2, Pt p3, int n = 16)
{
    std::vector<Pt> out;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / double(n);
        const double u = 1 - t;
        const double a = u * u * u;
        const double b = 3 * u * u * t;
        const double c = 3 * u * t * t;
        const double d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return out;
}

inline Shape curve(Pt p0, Pt p1, Pt p2, Pt p3, double r0, double r1)
{
    return stroke(bezier(p0, p1, p2, p3), r0, r1);
}

// The closed outline through p0, along the curve p0-p1-p2-p3 and back along q3-q2-q1-q0: a
// filled band between two Bezier curves that share their ends or not.
inline Shape band(Pt p0, Pt p1, Pt p2, Pt p3, Pt q0, Pt q1, Pt q2, Pt q3)
{
    std::vector<Pt> pts = bezier(p0, p1, p2, p3);
    std::vector<Pt> back = bezier(q0, q1, q2, q3);
    pts.insert(pts.end(), back.rbegin(), back.rend());
    return poly(std::move(pts));
}

// A deterministic hash of integer coordinates to [0, 1).
inline double hash01(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393U + static_cast<std::uint32_t>(y) * 668265263U +
                      static_cast<std::uint32_t>(seed) * 2246822519U;
    h = (h ^ (h >> 13)) * 1274126177U;
    h ^= h >> 16;
    return double(h & 0xFFFFFFU) / double(0x1000000);
}

// Smooth value noise in [0, 1) over a grid of the given cell size.
inline double noise(double x, double y, double cell, int seed)
{
    const double fx = x / cell;
    const double fy = y / cell;
    const double ix = std::floor(fx);
    const double iy = std::floor(fy);
    const int i = static_cast<int>(ix);
    const int j = static_cast<int>(iy);
    const double tx = smooth(0, 1, fx - ix);
    const double ty = smooth(0, 1, fy - iy);
    const double top = hash01(i, j, seed) + (hash01(i + 1, j, seed) - hash01(i, j, seed)) * tx;
    const double bottom = hash01(i, j + 1, seed) + (hash01(i + 1, j + 1, seed) - hash01(i, j + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

struct Image
{
    int w = 0;
    int h = 0;
    std::vector<Col> px;       // straight (not premultiplied) colour, 0..255
    std::vector<double> cover; // 0 = transparent, 1 = opaque

    std::size_t at(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    }
};

using Paint = std::function<Col(double, double)>;

// Maps a point of the picture back to the model point drawn there.
using Unwarp = std::function<Pt(double, double)>;

class Canvas
{
public:
    Canvas(int w, int h, int ss) : m_w(w), m_h(h), m_ss(ss), m_col(samples()), m_alpha(samples(), 0.0) {}

    int width() const { return m_w; }
    int height() const { return m_h; }

    // Model point (x, y) lands on pixel (ox + s * x, oy + s * y).
    void view(double s, double ox, double oy)
    {
        m_scale = s;
        m_ox = ox;
        m_oy = oy;
    }

    // Shows the model region [x0, x1] x [y0, y1] on the whole canvas, centred, cropping the
    // longer side so that the region covers the canvas.
    void frame(double x0, double y0, double x1, double y1)
    {
        const double s = std::max(double(m_w) / (x1 - x0), double(m_h) / (y1 - y0));
        view(s, (double(m_w) - s * (x0 + x1)) / 2, (double(m_h) - s * (y0 + y1)) / 2);
    }

    // Bends the model under the picture: every sample is looked up at unwarp(x, y). Shapes'
    // boxes are widened by margin model units, which must cover how far the warp moves a point.
    void warp(Unwarp unwarp, double margin)
    {
        m_unwarp = std::move(unwarp);
        m_margin = margin;
    }

    void unwarp()
    {
        m_unwarp = nullptr;
        m_margin = 0;
    }

    void clear(Col c)
    {
        std::fill(m_col.begin(), m_col.end(), c);
        std::fill(m_alpha.begin(), m_alpha.end(), 1.0);
    }

    // Paints a shape. With a line colour, samples within lineWidth (model units) of the
    // shape's border take the line colour, which draws an outline inside the shape.
    void paint(const Shape& s, const Paint& fill, double alpha = 1, std::optional<Col> line = std::nullopt,
               double lineWidth = 0.9)
    {
        const int sw = m_w * m_ss;
        const int sh = m_h * m_ss;
        const auto toSample = [&](double v, double o) { return (o + m_scale * v) * double(m_ss); };
        const auto lo = [](double v, int hi) { return std::clamp(static_cast<int>(std::floor(v)) - 1, 0, hi); };
        const auto up = [](double v, int hi) { return std::clamp(static_cast<int>(std::ceil(v)) + 1, 0, hi); };
        const int i0 = lo(toSample(s.box.x0 - m_margin, m_ox), sw);
        const int i1 = up(toSample(s.box.x1 + m_margin, m_ox), sw);
        const int j0 = lo(toSample(s.box.y0 - m_margin, m_oy), sh);
        const int j1 = up(toSample(s.box.y1 + m_margin, m_oy), sh);
        static constexpr std::array<std::array<double, 2>, 8> kDir{{{1, 0},
                                                                    {-1, 0},
                                                                    {0, 1},
                                                                    {0, -1},
                                                                    {0.7071, 0.7071},
                                                                    {-0.7071, 0.7071},
                                                                    {0.7071, -0.7071},
                                                                    {-0.7071, -0.7071}}};
        for (int j = j0; j < j1; ++j) {
            for (int i = i0; i < i1; ++i) {
                Pt p{((i + 0.5) / double(m_ss) - m_ox) / m_scale, ((j + 0.5) / double(m_ss) - m_oy) / m_scale};
                if (m_unwarp) {
                    p = m_unwarp(p.x, p.y);
                }
                if (!s(p.x, p.y)) {
                    continue;
                }
                bool edge = false;
                if (line) {
                    edge = std::any_of(kDir.begin(), kDir.end(), [&](const std::array<double, 2>& d) {
                        return !s(p.x + d[0] * lineWidth, p.y + d[1] * lineWidth);
                    });
                }
                const Col c = edge ? *line : fill(p.x, p.y);
                const std::size_t k = sample(i, j);
                m_col[k] = m_alpha[k] > 0 ? mix(m_col[k], c, alpha) : c;
                m_alpha[k] = m_alpha[k] + alpha * (1 - m_alpha[k]);
            }
        }
    }

    void fill(const Shape& s, Col c, double alpha = 1)
    {
        paint(
            s, [c](double, double) { return c; }, alpha);
    }

    void fillLined(const Shape& s, Col c, Col line, double lineWidth = 0.9, double alpha = 1)
    {
        paint(
            s, [c](double, double) { return c; }, alpha, line, lineWidth);
    }

    Image resolve() const
    {
        Image img;
        img.w = m_w;
        img.h = m_h;
        img.px.resize(static_cast<std::size_t>(m_w) * static_cast<std::size_t>(m_h));
        img.cover.resize(img.px.size());
        const double n = double(m_ss * m_ss);
        for (int y = 0; y < m_h; ++y) {
            for (int x = 0; x < m_w; ++x) {
                double r = 0;
                double g = 0;
                double b = 0;
                double a = 0;
                for (int j = 0; j < m_ss; ++j) {
                    for (int i = 0; i < m_ss; ++i) {
                        const std::size_t k = sample(x * m_ss + i, y * m_ss + j);
                        const double w = m_alpha[k];
                        r += m_col[k].r * w;
                        g += m_col[k].g * w;
                        b += m_col[k].b * w;
                        a += w;
                    }
                }
                const std::size_t o = img.at(x, y);
                img.px[o] = a > 0 ? Col{r / a, g / a, b / a} : Col{};
                img.cover[o] = a / n;
            }
        }
        return img;
    }

private:
    std::size_t samples() const
    {
        return static_cast<std::size_t>(m_w) * static_cast<std::size_t>(m_h) * static_cast<std::size_t>(m_ss * m_ss);
    }

    std::size_t sample(int i, int j) const
    {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(m_w * m_ss) + static_cast<std::size_t>(i);
    }

    int m_w;
    int m_h;
    int m_ss;
    double m_scale = 1;
    double m_ox = 0;
    double m_oy = 0;
    Unwarp m_unwarp;
    double m_margin = 0;
    std::vector<Col> m_col;
    std::vector<double> m_alpha;
};

} // namespace rivlo::tools
