/*
 * Draws a head portrait, a pair of legs in boots and a shirt-and-ball icon on a canvas. A shape is
 * a test of a point together with a bounding box; shapes are joined, cut and subtracted with
 * operators, and colour functions work out the shade of a point from its position. drawHead turns
 * a hairstyle name into layers for behind and over the head, then paints from back to front, so
 * the order of the calls decides what covers what. A turned head uses nearly the same shapes under
 * a warp set on the canvas. y grows downwards throughout.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace rivlo::tools {
namespace {

// Many point pairs below are written out as mirror images whose x values add up to 100, so
// changing this constant alone would pull the features apart.
constexpr double kCx = 50; // the head's middle line

constexpr Col kSkin = rgb(230, 178, 140);
constexpr Col kShirt = rgb(30, 84, 176);
// Shared by the shirt collar, the shorts, the sock hoops, the headband and the icon's collar and
// cuffs, so a new value recolours them all.
constexpr Col kTrim = rgb(246, 246, 242);
constexpr Col kIris = rgb(92, 62, 40);
constexpr Col kLip = rgb(196, 112, 100);

double sq(double v)
{
    return v * v;
}

// The weights add up to 1, so white gives 255. The limits that choose between dark and light
// treatment (60, 80, 150, 170, 200) are on this scale.
double luminance(Col c)
{
    return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}

// A triangle wave of period 1 between 0 and 1, 0 at whole numbers.
double tri(double v)
{
    // floor(v + 0.5) is the nearest whole number, so this is twice the distance to it: 0.25 gives
    // 0.5, and 0.5 gives the peak, 1.
    return 2 * std::abs(v - std::floor(v + 0.5));
}

// Tests the reflected point against a copy of s. The box edges change places as well as sides, so
// that x0 stays the smaller: a box from 44 to 47 becomes one from 53 to 56.
Shape mirrored(const Shape& s)
{
    return {[s](double x, double y) { return s(2 * kCx - x, y); },
            Box{2 * kCx - s.box.x1, s.box.y0, 2 * kCx - s.box.x0, s.box.y1}};
}

Shape bothSides(const Shape& s)
{
    return s | mirrored(s);
}

// An ellipse whose radius swings by amp (a fraction) lobes times around it: a tousled or
// curly outline. With sharp, the swing is a triangle wave, which gives spikes.
Shape blob(double cx, double cy, double rx, double ry, double amp, double lobes, bool sharp = false, double phase = 0)
{
    // The largest factor the swing can put on the radius; the box is scaled by it so that the tips
    // of the lobes are not cut off.
    const double k = 1 + std::abs(amp);
    return region(
        [=](double x, double y) {
            const double dx = (x - cx) / rx;
            const double dy = (y - cy) / ry;
            // Measured after scaling by the radii. The angle jumps by a full turn at the left end
            // of the ellipse, so lobes has to be a whole number or the outline shows a step there.
            const double th = std::atan2(dy, dx);
            // Both waves run from -1 to 1, but phase differs in unit: whole periods for the
            // triangle wave, radians for the sine.
            const double wave = sharp ? 1 - 2 * tri(lobes * th / (2 * kPi) + phase) : std::sin(lobes * th + phase);
            return std::hypot(dx, dy) <= 1 + amp * wave;
        },
        Box{cx - rx * k, cy - ry * k, cx + rx * k, cy + ry * k});
}

// A rounded rectangle: |dx / rx|^4 + |dy / ry|^4 <= 1.
Shape roundedBox(double cx, double cy, double rx, double ry)
{
    // Squaring twice gives the fourth power and drops the sign, so no absolute value is needed.
    // Both radii must be above zero.
    return {[=](double x, double y) { return sq(sq((x - cx) / rx)) + sq(sq((y - cy) / ry)) <= 1; },
            Box{cx - rx, cy - ry, cx + rx, cy + ry}};
}

// The counterpart of above: f gives the height of an edge at x, and the side with the larger y is
// kept, the edge itself included.
Shape below(std::function<double(double)> f, Box box = {})
{
    return {[f = std::move(f)](double x, double y) { return y >= f(x); }, box};
}

// ---------------------------------------------------------------------------------------------
// The head, seen from the front. A turned head is the same model seen through a warp that
// pulls the middle of the face towards the viewer's left while the outline stays put.

Shape cranium()
{
    return ellipse(kCx, 47, 23, 27.5);
}

Shape face(bool turned)
{
    // Skull, jaw and chin as three overlapping ellipses. The chin ellipse reaches lowest, to y =
    // 73 + 9.8 = 82.8, which the neck shadow and the beards are fitted to.
    Shape f = cranium() | ellipse(kCx, 61, 19.5, 21.5) | ellipse(kCx, 73, 12, 9.8);
    if (turned) {
        // The back of the skull shows on the right.
        f = f | ellipse(kCx + 2.5, 46.5, 23, 26.5);
    }
    return f;
}

// Maps a point of the picture back to the point of the front view that shows there. With the full
// shift of 8.5, the picture's x = 41.5 gives X = -8.5, hence a = 0: the middle of the face appears
// 8.5 to the left. The shift fades to nothing at 31 from the middle line, and between y = 84 and
// 100, so the shoulders stay straight.
Pt unwarpTurn(double x, double y)
{
    constexpr double kReach = 31;
    const double d = 8.5 * (1 - smooth(84, 100, y));
    const double X = x - kCx;
    // Has to come before the division by k below, which is zero when d is zero.
    if (d <= 0 || std::abs(X) >= kReach) {
        return {x, y};
    }
    // Solves a - d (1 - a² / R²) = X for a, the inverse of the forward shift.
    const double k = d / sq(kReach);
    // The larger root of the quadratic. It is real and one-to-one while d stays under half of
    // kReach, 15.5; a stronger shift would fold the left side of the face over itself.
    const double a = (-1 + std::sqrt(1 + 4 * k * (d + X))) / (2 * k);
    return {kCx + a, y};
}

Col skinAt(double x, double y)
{
    // Distance from a light spot up and left of the face's centre; the skin goes from 1.05 times
    // its colour there to 0.83 times far from it.
    const double r = sq((x - 44) / 26) + sq((y - 44) / 33);
    Col c = darker(kSkin, 1.05 - 0.22 * smooth(0.25, 1.35, r));
    // Two soft round spots at mirrored places, 13 to either side of the middle, tinted red by at
    // most about 16 percent.
    const double cheeks = std::exp(-(sq(x - 37) + sq(y - 64.5)) / 20) + std::exp(-(sq(x - 63) + sq(y - 64.5)) / 20);
    c = mix(c, rgb(226, 120, 108), 0.16 * cheeks);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Hair

enum class Texture {
    Straight, // strands falling from the crown
    Wavy,     // strands that swing
    Curly,    // small curls
    Buzz,     // clipped short, the scalp showing through
    Braids,   // rows of braids from the forehead back
    Slick,    // combed straight back, shiny
};

struct Layer
{
    // Left implicit so that hairstyle can write a layer as a bare shape in braces, which then gets
    // straight strands and the head's hair colour.
    Layer(Shape s, Texture t = Texture::Straight, std::optional<Col> c = std::nullopt)
        : shape(std::move(s)), texture(t), colour(c)
    {
    }

    Shape shape;
    Texture texture;
    std::optional<Col> colour; // a band or a tie; hair colour when empty
};

// Layers are painted in list order, so a later one covers an earlier one. Empty lists are valid
// and mean a bald head.
struct Hair
{
    std::vector<Layer> back;   // behind the head and the neck
    std::vector<Layer> front;  // over the head
    Shape parting = nothing(); // a darker line drawn over the front hair
};

// The scalp a little bigger than the skull: vol is the hair's thickness.
Shape scalp(double vol)
{
    // Even with vol 0 this is larger than the cranium, with its top at y = 18.5 against 19.5, so
    // the skin does not show round the edge of the hair.
    return ellipse(kCx, 46.5, 24 + vol, 28 + vol);
}

// The edge of the hair over the face: y at the middle of the forehead (f), at the temples (t)
// and beside the ears (s).
std::function<double(double)> hairline(double f, double t, double s)
{
    // Captures by value, so the function can outlive this call. For (34, 40, 51) it gives 34
    // within 6 of the middle, 40 from 16 to 17, and 51 from 21 outwards.
    return [=](double x) {
        const double a = std::abs(x - kCx);
        return f + (t - f) * smooth(6, 16, a) + (s - t) * smooth(17, 21, a);
    };
}

// The basis of the short styles: the scalp ellipse cut off at the hairline, leaving the face free.
Shape cap(double vol, double f, double t, double s)
{
    return scalp(vol) & above(hairline(f, t, s));
}

// Each texture sets streak, a pattern of roughly -1 to 1; the shared code after the switch turns
// it into strands, shading and sheen. Buzz returns early and gets neither strands nor sheen.
Col hairAt(Col c, Texture t, double x, double y)
{
    double streak = 0;
    double sheenWidth = 3.5;
    double sheenStrength = 0.32;
    double scalp = 0; // how much of the scalp shows through
    switch (t) {
    case Texture::Straight:
        // Strands lie on rays through (50, 88). The angle jumps by a full turn on the middle line
        // above that point, and the factor 55 must stay a whole number so that the sine meets
        // itself there; otherwise a seam runs up the hair. The same holds for the 50 of the wavy
        // hair.
        streak = std::sin(std::atan2(x - kCx, y - 88) * 55 + 1.5 * noise(x, y, 4, 1));
        break;
    case Texture::Wavy:
        streak = std::sin(std::atan2(x - kCx, y - 88) * 50 + 0.9 * std::sin(y * 0.45) + 1.5 * noise(x, y, 4, 2));
        break;
    case Texture::Curly: {
        // A sine of the noise value draws bands along lines of equal noise, which close into small
        // rings.
        const double n = noise(x, y, 1.7, 3);
        streak = std::sin(n * 14);
        sheenStrength = 0.18;
        break;
    }
    case Texture::Buzz:
        // Picks a value per cell a third of a unit wide, so the hair's share over the skin varies
        // from dot to dot between 0.5 and 0.9.
        return mix(darker(kSkin, 0.9), c, 0.5 + 0.4 * hash01(int(std::floor(x * 3)), int(std::floor(y * 3)), 5));
    case Texture::Braids: {
        // The scalp shows in the partings between the rows.
        // Rows of braids running back over the head, so they draw together towards the crown.
        const double turns = std::atan2(x - kCx, y + 10) * 58 / (2 * kPi);
        // 1 along the middle of a braid and -1 halfway between two braids.
        const double across = std::cos(turns * 2 * kPi);
        // The number of the nearest braid, used to shift its plaits against its neighbours'. It
        // changes where across is -1, and there max(0, across) is 0, so the jump in the pattern
        // does not show.
        const double row = std::floor(turns + 0.5);
        const double along = std::sin(y * 2 * kPi / 3.2 + row * 1.7);
        streak = 0.6 * across + 0.5 * along * std::max(0.0, across);
        sheenStrength = 0.2;
        // The limits are given in falling order: the scalp begins to show at -0.45 and shows fully
        // from -0.8 down, the narrow gap between braids.
        scalp = smooth(-0.45, -0.8, across);
        break;
    }
    case Texture::Slick:
        // Lines of equal streak drop by 0.35 per unit away from the middle, the same on both
        // sides.
        streak = std::sin((y - 0.35 * std::abs(x - kCx)) * 2.2 + 3 * noise(x, y, 6, 4));
        sheenWidth = 5;
        sheenStrength = 0.5;
        break;
    }
    // Darkens downwards and to the right, in keeping with the light from the upper left in skinAt.
    const double shade = 1.02 - 0.3 * smooth(22, 100, y) - 0.1 * smooth(-15, 30, x - kCx);
    // Dark hair shows its strands by light, fair hair by shadow.
    const double lum = luminance(c);
    const double depth = lum < 80 ? 0.06 : 0.1;
    Col base = darker(c, std::max(0.0, shade * (1 + depth * streak)));
    // The sheen is a ring of radius 13 round (43, 32). It is strongest on the ring and falls to
    // about 37 percent of that at sheenWidth from it.
    const double sheen = std::exp(-sq((std::hypot(x - 43, y - 32) - 13) / sheenWidth)) * sheenStrength;
    const Col light = lum < 80 ? mix(c, rgb(150, 150, 165), 0.6) : lighter(c, 0.6);
    // The scalp is mixed in last so that the sheen does not lie over the partings. scalp stays 0
    // for textures other than Braids.
    return mix(mix(base, light, clamp01(sheen * (0.7 + 0.3 * streak))), darker(kSkin, 0.85), 0.8 * scalp);
}

// Hair hanging behind the head down to the given line, a little wider at the shoulders.
Shape hangingHair(double bottom)
{
    // The box runs from y = 44 to bottom: for 92 its centre is 68 and its half height 24. bottom
    // must be greater than 44, or the half height is no longer positive.
    return scalp(2.5) | roundedBox(kCx, (44 + bottom) / 2, 26.5, (bottom - 44) / 2);
}

// The hair of a hairstyle name; nothing for a name that is no hairstyle.
std::optional<Hair> hairstyle(std::string_view name)
{
    using T = Texture;
    // Stays empty for H1, which is a valid style without hair. An unknown name gives no value at
    // all, and drawHead tells the two apart by that.
    Hair h;
    if (name == "A1") { // short crop with a side parting
        h.front = {{cap(1.6, 34, 40, 51)}};
        h.parting = curve({40, 20.5}, {40, 24}, {39.5, 28}, {39, 32}, 0.5, 0.3);
    } else if (name == "A2") { // buzz cut
        h.front = {{cap(0.5, 33, 39, 50), T::Buzz}};
    } else if (name == "A3") { // short with a straight, jagged fringe
        const auto edge = [](double x) {
            const double a = std::abs(x - kCx);
            // Within 16 of the middle the edge is a row of teeth 3.2 wide between y = 40.5 and
            // 42.3; further out the ordinary hairline takes over.
            return a < 16 ? 40.5 + 1.8 * tri((x - kCx) / 3.2) : hairline(40, 42, 51)(x);
        };
        h.front = {{scalp(1.8) & above(edge)}};
    } else if (name == "B1") { // side parting, the fringe swept across
        h.front = {{cap(3, 36, 44, 57) | curve({62, 24}, {50, 26}, {40, 33}, {32.5, 44}, 5.5, 2.2)}};
        h.parting = curve({61, 19.5}, {61.5, 23}, {62, 26}, {62, 28}, 0.55, 0.3);
    } else if (name == "B2") { // curtains parted in the middle
        const auto edge = [](double x) {
            const double a = std::abs(x - kCx);
            // Rises from the parting at y = 30 to 44.25 near a = 15, close to the 44 at which the
            // side hairline carries on.
            return a < 15 ? 30 + 0.95 * a : hairline(44, 44, 62)(x);
        };
        h.front = {{scalp(3) & above(edge)}};
        h.parting = capsule({kCx, 18.5}, {kCx, 30}, 0.5, 0.4);
    } else if (name == "B3") { // slicked back, high forehead
        h.front = {{cap(1.4, 30.5, 36.5, 50), T::Slick}};
    } else if (name == "B4") { // quiff
        h.front = {{cap(2, 35, 41, 51) | ellipse(46, 23.5, 17.5, 9.5, -14)}};
    } else if (name == "B5") { // wavy, over the ears
        // The outline with its face opening is cut off below by a wave between y = 58.5 and 63.5,
        // which gives uneven ends over the ears.
        h.front = {{(blob(kCx, 45, 27, 30, 0.035, 16) & above(hairline(37, 43, 63))) -
                        below([](double x) { return 61 + 2.5 * std::sin(x * 0.9); }),
                    T::Wavy}};
    } else if (name == "B6") { // tousled, spiky fringe
        const auto edge = [](double x) {
            const double a = std::abs(x - kCx);
            // The quarter period puts the middle line halfway up a tooth, at 40.5, so the fringe
            // is not symmetrical.
            return a < 15 ? 38.5 + 4 * tri((x - kCx) / 4.5 + 0.25) : hairline(40, 42, 53)(x);
        };
        h.front = {{blob(kCx, 44, 26, 29.5, 0.07, 13, true) & above(edge)}};
    } else if (name == "C1") { // straight to the shoulders, parted in the middle
        h.back = {{hangingHair(92)}};
        h.front = {{scalp(2.5) & above(hairline(31, 39, 90))}};
        h.parting = capsule({kCx, 18.5}, {kCx, 28}, 0.5, 0.4);
    } else if (name == "C2") { // long and wavy
        // The rounded box gives the length and the blob cut with it gives the wavy edge.
        h.back = {{blob(kCx, 50, 28, 30, 0.03, 18) | (roundedBox(kCx, 78, 28, 30) & blob(kCx, 78, 29.5, 31, 0.04, 20)),
                   T::Wavy}};
        h.front = {{scalp(3) & above(hairline(33, 40, 106)) & region([](double x, double y) {
                        return std::abs(x - kCx) > 15.5 + 1.6 * std::sin(y * 0.5) || y < 48;
                    }),
                    T::Wavy}};
    } else if (name == "D1") { // ponytail
        // The tail lies behind the head, which covers its root; the red tie is a front layer of
        // its own, painted after the slicked hair.
        h.back = {{curve({69, 36}, {86, 40}, {90, 64}, {81, 88}, 6, 2.5)}};
        h.front = {{cap(1.2, 33, 39.5, 50), T::Slick},
                   {ellipse(71.5, 38, 2.2, 4.2, -20), T::Straight, rgb(210, 40, 48)}};
    } else if (name == "D2") { // bun on the top
        h.front = {{cap(1.2, 33, 39.5, 50) | circle(52, 16.5, 8.5), T::Slick},
                   {ellipse(51.5, 24.2, 6, 1.7, -4), T::Straight, rgb(210, 40, 48)}};
    } else if (name == "E1") { // short and curly
        h.front = {{blob(kCx, 44.5, 25.5, 29, 0.045, 24) &
                        above([](double x) { return hairline(36, 42, 52)(x) + 1.4 * std::abs(std::sin(x * 0.8)); }),
                    T::Curly}};
    } else if (name == "E2") { // afro
        // The same blob is used behind the head and in front of it, so the two outlines coincide.
        // Change both together.
        h.back = {{blob(kCx, 38, 33.5, 32, 0.025, 30), T::Curly}};
        h.front = {{blob(kCx, 38, 33.5, 32, 0.025, 30) & above(hairline(35, 42, 62)), T::Curly}};
    } else if (name == "F1") { // short twists
        std::vector<Shape> twists{cap(1.4, 35, 41, 51)};
        // Eleven twists fan out over the top from -165 to -15 degrees. As y grows downwards, -90
        // points straight up: i = 5 runs from (50, 20) to (50, 12).
        for (int i = 0; i <= 10; ++i) {
            const double th = (-165 + 15 * i) * kPi / 180;
            const double c = std::cos(th);
            const double s = std::sin(th);
            twists.push_back(capsule({kCx + 22 * c, 46 + 26 * s}, {kCx + 30 * c, 46 + 34 * s}, 2.3, 1.5));
        }
        h.front = {{unionAll(std::move(twists)), T::Curly}};
    } else if (name == "F2") { // long dreadlocks
        std::vector<Shape> behind;
        std::vector<Shape> beside;
        for (int i = 0; i < 13; ++i) {
            const double x0 = 25 + 4.2 * i;
            // Locks lean away from the middle line, more so the further out they start: one at x0
            // = 25 has a drift of -3 and ends at x = 19.
            const double drift = (x0 - kCx) * 0.12;
            const Shape lock =
                curve({x0, 34}, {x0 + drift, 55}, {x0 + 2 * drift - 1, 75}, {x0 + 2 * drift, 96}, 2.9, 2.1);
            (std::abs(x0 - kCx) > 18 ? beside : behind).push_back(lock);
        }
        // The split at 18 from the middle puts two locks on each side over the head (i = 0, 1, 11,
        // 12) and the other nine behind it, which keeps the face clear.
        h.back = {{unionAll(std::move(behind)), T::Curly}};
        h.front = {{cap(1.6, 34, 41, 50) | unionAll(std::move(beside)), T::Curly}};
    } else if (name == "F3") { // cornrows
        h.front = {{cap(0.9, 33, 39.5, 50), T::Braids}};
    } else if (name == "G1") { // mohawk
        // The clipped sides come first and the spiky crest is laid over them.
        h.front = {{cap(0.3, 34, 40, 50), T::Buzz},
                   {blob(kCx, 30, 9, 18, 0.12, 10, true) & above([](double) { return 36.0; })}};
    } else if (name == "H1") { // shaved bald
    } else if (name == "I1") { // receding at the temples
        const auto edge = [](double x) {
            const double a = std::abs(x - kCx);
            // A tuft reaches down to y = 32.5 in the middle, the line climbs to 26 between 10 and
            // 14 out, then drops to 51 beside the ears.
            return 32.5 - 6.5 * smooth(2, 10, a) + (51 - 26) * smooth(14, 21, a);
        };
        h.front = {{scalp(1.5) & above(edge)}};
    } else if (name == "I2") { // bald on top, hair round the sides
        // Keeps two side pieces between y = 26 and 53, more than 17 from the middle, then takes
        // out an ellipse so that their upper edge is rounded.
        h.front = {
            {(scalp(1.8) & rect(0, 26, 100, 53) & region([](double x, double) { return std::abs(x - kCx) > 17; })) -
             ellipse(kCx, 30, 21, 20)}};
    } else if (name == "I3") { // widow's peak, combed back
        const auto edge = [](double x) {
            const double a = std::abs(x - kCx);
            // The peak is at y = 40.5. The line is at 33 from 5 to 11 out, at 39 by 17 and at 50
            // by 21.
            return 40.5 - 7.5 * smooth(0, 5, a) + 6 * smooth(11, 17, a) + 11 * smooth(17, 21, a);
        };
        h.front = {{scalp(1.5) & above(edge), T::Slick}};
    } else if (name == "J1") { // mullet
        // The rectangle cuts away what lies left of x = 54, so the long hair shows on the right of
        // the neck.
        h.back = {{roundedBox(62, 68, 15, 25) & blob(62, 68, 16, 26, 0.05, 14) & rect(54, 40, 100, 100)}};
        h.front = {{cap(1.5, 35, 41, 51)}};
    } else if (name == "K1") { // flat top
        h.front = {
            {cap(0.5, 34, 40, 50), T::Buzz},
            {poly({{29, 37}, {28.5, 17}, {32, 11}, {68, 11}, {71.5, 17}, {71, 37}}) & above(hairline(34, 40, 50))}};
    } else if (name == "L1") { // bowl cut
        h.front = {{scalp(3.2) & above(hairline(44.5, 45, 49.5))}};
    } else if (name == "L2") { // long fringe over one eye
        // The lock sweeps from the right down to y = 59 on the left, past the eyes at 55.5.
        // Cutting it with a much enlarged scalp limits how far it stands out from the head.
        h.front = {{cap(2.6, 35, 42, 60) | (curve({63, 23}, {50, 29}, {39, 42}, {35.5, 59}, 8, 3) & scalp(12))}};
    } else if (name == "L3") { // spikes falling over the forehead
        std::vector<Shape> spikes{cap(2.2, 34, 41, 51)};
        // The bases are 8.4 wide but 6.5 apart, so neighbours overlap without gaps. The tips lean
        // outwards by up to 1.2 at the two ends.
        for (int i = 0; i < 5; ++i) {
            const double x = 37 + 6.5 * i;
            spikes.push_back(poly({{x - 4.2, 33}, {x + 4.2, 33}, {x + 0.6 * (i - 2), 46.5}}));
        }
        h.front = {{unionAll(std::move(spikes))}};
    } else if (name == "M1") { // undercut: clipped sides, long top swept over
        h.front = {
            {cap(0.4, 34, 40, 50), T::Buzz},
            {(ellipse(48, 25.5, 19.5, 10, -6) | curve({66, 24}, {56, 24}, {44, 28}, {35, 36.5}, 6, 2.5)) & scalp(5)}};
    } else if (name == "N1") { // long hair and a headband
        h.back = {{hangingHair(86)}};
        h.front = {{scalp(2.5) & above(hairline(29, 37, 84))},
                   {scalp(2.5) & region([](double x, double y) {
                        // Bends the band down towards the sides: 20 from the middle it lies 4.8
                        // lower. Its height stays 4.5.
                        const double c = 0.012 * sq(x - kCx);
                        return y > 30.5 + c && y < 35 + c;
                    }),
                    T::Straight, kTrim}};
    } else if (name == "O1") { // spiked up with gel
        std::vector<Shape> spikes{cap(1.5, 35, 41, 51)};
        // Nine triangles from -160 to -20 degrees, with their bases inside the cap so that the
        // roots are hidden. The base runs across the spike's direction: i = 4 has corners at x =
        // 54.2 and 45.8, y = 21, and its tip at (50, 10).
        for (int i = 0; i <= 8; ++i) {
            const double th = (-160 + 17.5 * i) * kPi / 180;
            const double c = std::cos(th);
            const double s = std::sin(th);
            const double side = 4.2;
            spikes.push_back(poly({{kCx + 20 * c - side * s, 45 + 24 * s + side * c},
                                   {kCx + 20 * c + side * s, 45 + 24 * s - side * c},
                                   {kCx + 33 * c, 45 + 35 * s}}));
        }
        h.front = {{unionAll(std::move(spikes))}};
    } else if (name == "P1") { // long curls
        h.back = {{blob(kCx, 62, 31, 39, 0.05, 22) & rect(0, 0, 100, 100), T::Curly}};
        h.front = {{blob(kCx, 45, 27.5, 30, 0.05, 22) & above(hairline(34, 41, 96)) &
                        region([](double x, double y) { return std::abs(x - kCx) > 16 || y < 50; }),
                    T::Curly}};
    } else {
        return std::nullopt;
    }
    return h;
}

// ---------------------------------------------------------------------------------------------
// Beards

// Where a full beard grows: below the cheeks, along the jaw up to the sideburns.
double cheekLine(double x)
{
    const double a = std::abs(x - kCx);
    // Gives 66.5 near the middle and 55 from 21 outwards, the smaller y being the higher place.
    return 66.5 - 11.5 * smooth(7, 21, a);
}

// Cut out of most beards. The beard is painted after the mouth, so without this hole it would
// cover the lips.
Shape mouth()
{
    return ellipse(kCx, 72.4, 5, 2);
}

Shape moustache()
{
    // Two curves, the upper and the lower edge. The points mirror each other in pairs, so a change
    // on one side needs the same on the other.
    return band({39.2, 75.5}, {41.5, 64.6}, {58.5, 64.6}, {60.8, 75.5}, {43.2, 72}, {46, 70.6}, {54, 70.6}, {56.8, 72});
}

Shape chinPatch()
{
    // The chin tuft plus a strip on either side of the mouth, which joins it to the moustache of
    // the goatee.
    return ellipse(kCx, 78.5, 6.6, 5.3) | bothSides(capsule({45.2, 71}, {45.8, 77}, 1.2, 1.4));
}

Shape fullBeard()
{
    // Built on the front view even for a turned head, because the canvas warp moves it along with
    // the face. The added ellipse lets the beard reach y = 86, below the chin.
    return ((face(false) | ellipse(kCx, 75, 15.5, 11)) & below(cheekLine)) - mouth();
}

Shape beardShape(Beard b)
{
    switch (b) {
    case Beard::None:
        return nothing();
    case Beard::Stubble:
        return (face(false) & below(cheekLine)) - mouth();
    case Beard::Moustache:
        return moustache();
    case Beard::Goatee:
        return (moustache() | chinPatch()) - mouth();
    case Beard::ChinStrap: {
        // The face shrunk to 84 percent round (50, 58), done by enlarging the tested point
        // instead. The chin's edge moves from 82.8 to about 78.8, which leaves a strap some 4
        // units wide there.
        const Shape inner =
            region([](double x, double y) { return face(false)(kCx + (x - kCx) / 0.84, 58 + (y - 58) / 0.84); });
        return ((face(false) - inner) & below([](double) { return 56.0; })) | ellipse(kCx, 79, 5, 3.6);
    }
    case Beard::Full:
        return fullBeard() | moustache();
    case Beard::Long:
        // The mouth is taken out last because the blob reaches up to about y = 68 and would fill
        // the hole again.
        return (fullBeard() | moustache() | blob(kCx, 84, 14.5, 16, 0.04, 14)) - mouth();
    }
    return nothing();
}

Col beardAt(Col c, double x, double y)
{
    // Mostly upright strands about 2.4 units apart (a full turn divided by 2.6), bent by the
    // noise.
    const double streak = std::sin(x * 2.6 + 4 * noise(x, y, 2.5, 9) + 0.1 * y);
    const double shade = 1.02 - 0.22 * smooth(60, 100, y) - 0.08 * smooth(-10, 25, x - kCx);
    const double depth = luminance(c) < 80 ? 0.1 : 0.09;
    Col out = darker(c, shade * (1 + depth * streak));
    if (luminance(c) < 80) {
        // A dark beard also gets grey on its lighter strands, as darkening alone would hardly show
        // there.
        out = mix(out, rgb(120, 120, 130), 0.12 * (1 + streak) / 2);
    }
    return out;
}

void drawBeard(Canvas& canvas, Beard b, Col c)
{
    const Shape s = beardShape(b);
    if (b == Beard::Stubble) {
        // Mixes the hair colour into the same skin colour the face was painted with, and draws no
        // outline, so the stubble has no hard edge. The hair's share grows from about 0.11 at the
        // cheek line to at most 0.58 from 4 units below it.
        canvas.paint(s, [c](double x, double y) {
            const double dots = hash01(int(std::floor(x * 3.2)), int(std::floor(y * 3.2)), 11);
            const double fade = smooth(0, 4, y - cheekLine(x));
            return mix(skinAt(x, y), c, (0.28 + 0.3 * dots) * (0.4 + 0.6 * fade));
        });
        return;
    }
    canvas.paint(
        s, [c](double x, double y) { return beardAt(c, x, y); }, 1, darker(c, 0.55), 0.55);
}

// ---------------------------------------------------------------------------------------------
// Face details

void drawEye(Canvas& canvas, double cx, Col brow, bool turned)
{
    const double y = 55.5;
    const Shape white = ellipse(cx, y, 4.3, 2.5);
    canvas.fill(white, rgb(246, 244, 238));
    const double look = turned ? -1.0 : 0.0; // the eyes follow the turn
    // Cut with the white so that the iris cannot spill over the lids.
    const Shape iris = circle(cx + 0.3 + look, y + 0.1, 2.0) & white;
    canvas.paint(iris, [cx, look](double x, double yy) {
        // 55.6 is the iris centre, y + 0.1, written out; it has to follow if y changes.
        return mix(kIris, darker(kIris, 0.6), smooth(0.2, 2.0, std::hypot(x - cx - 0.3 - look, yy - 55.6)));
    });
    canvas.fill(circle(cx + 0.3 + look, y + 0.1, 0.9), rgb(25, 18, 16));
    // The highlight is offset the same way in both eyes, up and to the right, as a reflection of
    // one light would be.
    canvas.fill(circle(cx + 0.9 + look, y - 0.6, 0.45), rgb(255, 255, 255));
    // Brow: thick at the inner end, the outer end a little lower.
    const double out = cx < kCx ? -1 : 1;
    canvas.fill(curve({cx + 5.2 * out, 49.8}, {cx + 2 * out, 47}, {cx - 2 * out, 47}, {cx - 5 * out, 49}, 0.6, 1.15),
                brow);
}

void drawNose(Canvas& canvas, bool turned)
{
    const Col shadow = darker(kSkin, 0.76);
    // The turned nose has its ridge line on the left and drawn more strongly; from the front it is
    // a faint shadow on the right.
    if (turned) {
        canvas.fill(curve({48.6, 55.5}, {48.2, 59.5}, {46.2, 63}, {47.6, 65.4}, 0.45, 0.6), shadow, 0.85);
    } else {
        canvas.fill(curve({52, 56}, {52.3, 60}, {53.6, 63}, {52.4, 65}, 0.45, 0.75), shadow, 0.6);
    }
    canvas.fill(curve({46.6, 64.4}, {48, 66.4}, {52, 66.4}, {53.4, 64.4}, 0.45, 0.45), shadow, 0.65);
    canvas.fill(ellipse(48, 65.3, 1.1, 0.6), darker(kSkin, 0.55), 0.55);
    canvas.fill(ellipse(52, 65.3, 1.1, 0.6), darker(kSkin, 0.55), 0.55);
    canvas.fill(ellipse(50.3, 63, 1.6, 1.1), lighter(kSkin, 0.35), 0.45);
}

void drawMouth(Canvas& canvas)
{
    canvas.fill(ellipse(kCx, 73.3, 4, 1.45), kLip, 0.75);
    canvas.fill(curve({44.8, 71.2}, {47.5, 72.2}, {52.5, 72.2}, {55.2, 71.2}, 0.55, 0.55), rgb(128, 58, 52));
    canvas.fill(ellipse(kCx, 73.6, 1.8, 0.5), lighter(kLip, 0.35), 0.6);
}

void drawEar(Canvas& canvas, double cx)
{
    canvas.paint(
        ellipse(cx, 56, 3.9, 6.9), [](double x, double y) { return darker(skinAt(x, y), 0.96); }, 1,
        darker(kSkin, 0.62), 0.6);
    // Points towards the face, which mirrors the inner fold for the other ear.
    const double side = cx < kCx ? 1 : -1;
    canvas.fill(
        curve({cx + side * 1.2, 51.5}, {cx - side * 1.6, 53}, {cx - side * 1.6, 58}, {cx + side * 0.6, 60.5}, 0.5, 0.4),
        darker(kSkin, 0.72), 0.8);
}

void drawLayers(Canvas& canvas, const std::vector<Layer>& layers, Col hair)
{
    for (const Layer& l : layers) {
        const Col c = l.colour.value_or(hair);
        // The edge of clipped hair is mixed with skin so that it looks softer than the dark line
        // round full hair.
        const Col line = l.texture == Texture::Buzz ? darker(mix(kSkin, c, 0.6), 0.7) : darker(c, 0.5);
        // A layer with a colour of its own is painted as plain cloth; its texture is ignored.
        if (l.colour) {
            canvas.paint(
                l.shape, [c](double, double y) { return darker(c, 1 - 0.15 * smooth(20, 60, y)); }, 1, darker(c, 0.6),
                0.5);
        } else {
            const Texture t = l.texture;
            canvas.paint(
                l.shape, [c, t](double x, double y) { return hairAt(c, t, x, y); }, 1, line, 0.6);
        }
    }
}

void drawBackground(Canvas& canvas)
{
    // The rectangle goes well past the 0 to 100 range of the drawing, so the margins are filled
    // too.
    canvas.paint(rect(-50, -50, 150, 180), [](double x, double y) {
        const Col top = rgb(206, 224, 240);
        const Col bottom = rgb(150, 184, 214);
        const Col c = mix(top, bottom, smooth(0, 130, y));
        const double glow = std::exp(-(sq(x - 50) + sq(y - 48)) / 1400);
        return mix(c, rgb(240, 246, 252), 0.55 * glow);
    });
}

void drawShoulders(Canvas& canvas)
{
    const Shape neck = poly({{38.5, 66}, {61.5, 66}, {62.5, 100}, {37.5, 100}});
    canvas.paint(
        neck, [](double x, double y) { return darker(skinAt(x, y), 0.86); }, 1, darker(kSkin, 0.6), 0.6);
    // The chin's shadow. The face is painted later and hides the part above the chin, which ends
    // at y = 82.8; the shadow reaches 86.
    canvas.fill(ellipse(kCx, 80.5, 13.5, 5.5) & neck, darker(kSkin, 0.62), 0.45);

    std::vector<Pt> body = bezier({-6, 112}, {2, 100}, {20, 95}, {37, 92.5});
    const std::vector<Pt> right = bezier({63, 92.5}, {80, 95}, {98, 100}, {106, 112});
    // The points have to go round the outline in order: left shoulder, right shoulder, then the
    // two bottom corners.
    body.insert(body.end(), right.begin(), right.end());
    body.push_back({106, 130});
    body.push_back({-6, 130});
    const Shape shirt = poly(std::move(body)) - poly({{38, 92}, {kCx, 107}, {62, 92}});
    canvas.paint(
        shirt,
        [](double x, double y) {
            const double light = 1.08 - 0.3 * smooth(90, 130, y) - 0.12 * smooth(0, 100, x);
            return darker(kShirt, light);
        },
        1, darker(kShirt, 0.55), 0.6);
    // Follows the V that was cut out of the shirt and covers its raw edge.
    const Shape collar = stroke({{37.2, 91.6}, {kCx, 107.5}, {62.8, 91.6}}, 1.9, 1.9);
    canvas.paint(
        collar, [](double, double y) { return darker(kTrim, 1 - 0.12 * smooth(92, 107, y)); }, 1, rgb(150, 150, 150),
        0.4);
}

} // namespace

bool drawHead(Canvas& canvas, const HeadLook& look)
{
    // Looked up before anything is painted, so an unknown name returns false with the canvas
    // untouched.
    const std::optional<Hair> found = hairstyle(look.hairstyle);
    if (!found) {
        return false;
    }
    const Hair& hair = *found;
    drawBackground(canvas);
    if (look.turned) {
        // Set after the background, which must not bend, and taken off again by unwarp before the
        // return. Whatever is painted in between is shifted with the face.
        canvas.warp(unwarpTurn, 9);
    }
    drawLayers(canvas, hair.back, look.hair);
    drawShoulders(canvas);
    // Turning to the viewer's left hides the left ear. The ears come before the face, which covers
    // their inner edge.
    if (!look.turned) {
        drawEar(canvas, 27.3);
    }
    drawEar(canvas, look.turned ? 71 : 72.7);
    canvas.paint(face(look.turned), skinAt, 1, darker(kSkin, 0.62), 0.6);

    // Very fair hair is darkened more for the brows, which would otherwise fade into the skin.
    const Col brow = luminance(look.hair) > 170 ? darker(look.hair, 0.72) : darker(look.hair, 0.9);
    drawEye(canvas, 41, brow, look.turned);
    drawEye(canvas, 59, brow, look.turned);
    drawNose(canvas, look.turned);
    drawMouth(canvas);
    drawBeard(canvas, look.beard, look.beardColour);

    // Comes after the face details and the beard, so that fringes fall over the brows and eyes and
    // the hair covers the ends of the sideburns.
    drawLayers(canvas, hair.front, look.hair);
    canvas.fill(hair.parting, darker(look.hair, 0.55), 0.8);
    canvas.unwarp();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Legs and boots

namespace {

struct Leg
{
    double dx = 0; // where the leg stands
    double dy = 0;
    double shade = 1; // the leg further back is a little darker
};

// Strings the pieces together in the order given. To form an outline, each must start where the
// last one left off, going round in one direction.
std::vector<Pt> joined(std::initializer_list<std::vector<Pt>> parts)
{
    std::vector<Pt> out;
    for (const std::vector<Pt>& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

void drawLeg(Canvas& canvas, const Leg& leg, Col boots)
{
    // Moves a point of the leg's own drawing to where the leg stands. The colour functions receive
    // canvas positions instead, which is why they add leg.dx or leg.dy to their limits.
    const auto P = [&leg](double x, double y) { return Pt{x + leg.dx, y + leg.dy}; };
    const auto shaded = [&leg](Col c) { return darker(c, leg.shade); };
    const Col ink = rgb(30, 30, 36);

    // Knee and shin above the sock.
    const Shape knee = poly(joined(
        {bezier(P(26, -4), P(27, 8), P(28.5, 16), P(29.5, 26)), bezier(P(46.5, 26), P(49, 14), P(50, 6), P(50, -4))}));
    // Painted first: the shorts then cover its upper end and the sock, which starts at y = 22,
    // covers its lower end at 26.
    canvas.paint(
        knee, [&](double x, double) { return shaded(darker(kSkin, 1.02 - 0.2 * smooth(leg.dx + 28, leg.dx + 50, x))); },
        1, shaded(darker(kSkin, 0.6)), 0.6);

    // Shorts.
    const Shape shorts = poly({P(21, -12), P(55, -12), P(53.5, 7), P(23, 9.5)});
    canvas.paint(
        shorts, [&](double x, double) { return shaded(darker(kTrim, 1 - 0.12 * smooth(leg.dx + 25, leg.dx + 55, x))); },
        1, shaded(rgb(150, 150, 156)), 0.6);

    // Sock: the shin in front, the calf swelling behind.
    const Shape sock = poly(joined({bezier(P(29, 22), P(30, 45), P(30.5, 70), P(31.5, 93)),
                                    bezier(P(43, 93), P(44, 75), P(52, 45), P(47.5, 22))}));
    const Col sockCol = rgb(24, 44, 112);
    // The sock runs down to y = 93 and the boot starts at 88, so the boot painted over it hides
    // the lower edge.
    canvas.paint(
        sock,
        [&](double x, double y) {
            const double light = 1.1 - 0.35 * smooth(leg.dx + 30, leg.dx + 50, x) - 0.1 * smooth(30, 90, y);
            // Counted from the leg's own position, so the ribs look the same on both legs.
            const double rib = 0.04 * std::sin((x - leg.dx) * 2.2);
            return shaded(darker(sockCol, light + rib));
        },
        1, shaded(darker(sockCol, 0.5)), 0.6);
    for (const double y : {27.0, 33.0}) {
        canvas.fill(sock & rect(0, y + leg.dy, 100, y + leg.dy + 2.6), shaded(kTrim));
    }

    // Boot, toe to the left.
    const Shape boot = poly(joined({bezier(P(30.5, 88), P(29, 96), P(21, 98), P(13, 100.5)),
                                    bezier(P(13, 100.5), P(8, 102), P(8, 108.5), P(14, 109)),
                                    bezier(P(14, 109), P(25, 109.5), P(38, 109.5), P(47, 108.5)),
                                    bezier(P(47, 108.5), P(48.5, 102), P(47, 95), P(44.5, 88))}));
    const double lum = luminance(boots);
    canvas.paint(
        boot,
        [&](double x, double y) {
            // The limits are reversed, so this is 1 at the ankle and 0 at the sole, and the boot
            // gets lighter upwards.
            const double top = smooth(leg.dy + 110, leg.dy + 90, y);
            Col c = darker(boots, 0.82 + 0.25 * top - 0.08 * smooth(leg.dx + 10, leg.dx + 48, x));
            // A gloss along the top of the foot.
            const double gloss = std::exp(-sq((y - leg.dy - (100 - 0.25 * (leg.dx + 30 - x))) / 1.6)) *
                                 smooth(leg.dx + 12, leg.dx + 20, x) * smooth(leg.dx + 40, leg.dx + 30, x);
            c = mix(c, rgb(255, 255, 255), (lum < 60 ? 0.35 : 0.45) * gloss);
            return shaded(c);
        },
        1, shaded(lum > 200 ? rgb(120, 120, 126) : ink), 0.65);

    // Sole and studs.
    const Col sole = lum < 60 ? rgb(200, 200, 204) : rgb(40, 40, 44);
    // Cutting with the boot lets the sole follow its rounded toe and heel.
    canvas.fill(boot & below([&](double) { return leg.dy + 107.2; }), shaded(sole));
    for (const double x : {15.5, 23.0, 36.5, 43.0}) {
        canvas.fill(poly({P(x - 1.6, 109), P(x + 1.6, 109), P(x + 1.1, 112.2), P(x - 1.1, 112.2)}), shaded(sole));
    }
    // A stripe on the side and the laces, in a colour that stands out from the boot.
    const Col accent = lum > 150 ? rgb(34, 34, 40) : rgb(246, 246, 246);
    canvas.fill(curve(P(42, 97), P(36, 99), P(28, 101.5), P(21, 106), 1.15, 0.6) & boot, shaded(accent));
    for (int i = 0; i < 3; ++i) {
        // Moves towards the toe and down the foot: the laces are centred near x = 28.5, 24.9 and
        // 21.3.
        const double x = 28.5 - 3.6 * i;
        const double y = 93 + 2.2 * i;
        canvas.fill(capsule(P(x - 1.6, y - 0.6), P(x + 1.6, y + 0.9), 0.55, 0.55) & boot, shaded(accent));
    }
}

} // namespace

void drawLegs(Canvas& canvas, Col boots)
{
    canvas.paint(rect(-50, -50, 150, 180), [](double x, double y) {
        if (y < 84) {
            return mix(rgb(208, 226, 238), rgb(168, 198, 220), smooth(-10, 84, y));
        }
        // Bands 9 units high, slightly slanted, alternate between full and 0.9 brightness: at x =
        // 50, y = 95 the number is floor(1.22) = 1, a darker band. Odd negative numbers give -1,
        // which is also not 0, so the pattern holds there too.
        const double stripe = std::fmod(std::floor((y - 84) / 9 + (x - 50) / 140), 2.0) == 0 ? 1.0 : 0.9;
        const Col grass = mix(rgb(98, 172, 78), rgb(58, 128, 48), smooth(84, 125, y));
        return darker(grass, stripe);
    });
    // Both ground shadows go down before the legs, so neither falls across a boot.
    canvas.fill(ellipse(61, 112.5, 24, 3.2), rgb(30, 70, 30), 0.35);
    canvas.fill(ellipse(31, 115.5, 24, 3.2), rgb(30, 70, 30), 0.35);
    // The leg further back is drawn first, slightly higher and darker, so the near one overlaps
    // it.
    drawLeg(canvas, Leg{35, -3, 0.86}, boots);
    drawLeg(canvas, Leg{3, 0, 1}, boots);
}

// ---------------------------------------------------------------------------------------------
// Icon

void drawIcon(Canvas& canvas, bool small)
{
    const Col navy = rgb(20, 40, 110);
    // Drawn on a grid of about 32 units, mirrored round x = 16: paired points add up to 32.
    const Shape shirt = poly({{10.5, 3},
                              {13, 4.5},
                              {16, 5.2},
                              {19, 4.5},
                              {21.5, 3},
                              {27.5, 6},
                              {31, 13},
                              {26.5, 15.5},
                              {24.5, 12.5},
                              {24.5, 29},
                              {7.5, 29},
                              {7.5, 12.5},
                              {5.5, 15.5},
                              {1, 13},
                              {4.5, 6}});
    // Two flat blues that meet at the middle line, with no gradient between them.
    canvas.paint(
        shirt, [](double x, double) { return x < 16 ? rgb(50, 110, 220) : rgb(35, 75, 170); }, 1, navy, 0.9);
    canvas.fill(stroke({{10.8, 3.4}, {13, 5}, {16, 6}, {19, 5}, {21.2, 3.4}}, 1.1, 1.1), kTrim);
    // White cuffs at the ends of the sleeves.
    canvas.fill(shirt & (capsule({1.6, 12.4}, {5.6, 14.8}, 1.5, 1.5) | capsule({30.4, 12.4}, {26.4, 14.8}, 1.5, 1.5)),
                kTrim);

    const Col black = rgb(20, 20, 20);
    // On the small icon the ball sits on whole pixels, which keeps its edge clean.
    const double bx = small ? 23 : 23.5;
    const double by = small ? 23 : 23.5;
    const Shape ball = circle(bx, by, small ? 7.8 : 7.6);
    // The small icon gets a line more than twice as thick, so that the ball still stands out when
    // shrunk.
    canvas.fillLined(ball, rgb(250, 250, 250), black, small ? 2.0 : 0.9);
    std::vector<Pt> pentagon;
    for (int i = 0; i < 5; ++i) {
        // The first corner points straight up and the others follow at steps of 72 degrees.
        const double th = (-90 + 72 * i) * kPi / 180;
        pentagon.push_back({bx + (small ? 2.8 : 2.9) * std::cos(th), by + (small ? 2.8 : 2.9) * std::sin(th)});
        // The patches round the rim sit opposite the pentagon's sides.
        const double rim = th + kPi / 5;
        if (!small) {
            // The centres lie just outside the ball's radius of 7.6, so the cut leaves the inner
            // part of each patch at the rim. The small icon goes without them.
            canvas.fill(circle(bx + 7.8 * std::cos(rim), by + 7.8 * std::sin(rim), 2.6) & ball, black);
        }
    }
    canvas.fill(poly(pentagon), black);
}

} // namespace rivlo::tools
