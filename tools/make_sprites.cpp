// Draws the interface's sprites (button backgrounds, panels, switch parts, currency and
// star icons, arrows and small symbols) as flat, anti-aliased shapes and writes them as
// RGBA PNG files. Usage: make_sprites <outdir>. The output is deterministic, so the
// committed files in content/sprites can be regenerated and compared byte for byte.
//
// Shapes meant to be tinted by an image's colour (backgrounds, panels, the switch, the
// slider) are white; icons carry their own colours.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Color {
    float r, g, b, a;
};

constexpr Color kWhite{1, 1, 1, 1};

// A shape: its signed distance in pixels at a point (negative inside).
using Shape = std::function<float(float x, float y)>;

class Canvas {
public:
    Canvas(int w, int h) : _w(w), _h(h), _px(static_cast<std::size_t>(w * h * 4), 0.0f) {}

    int Width() const { return _w; }
    int Height() const { return _h; }

    // Paints the shape over what is there, with one pixel of smoothing at its edge.
    // Several samples a pixel would be smoother; the distance gives enough at these sizes.
    void Fill(const Shape& shape, Color c) {
        for (int y = 0; y < _h; ++y) {
            for (int x = 0; x < _w; ++x) {
                const float d = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
                if (cover <= 0.0f)
                    continue;
                float* p = &_px[static_cast<std::size_t>((y * _w + x) * 4)];
                const float outA = cover + p[3] * (1.0f - cover);
                for (int i = 0; i < 3; ++i) {
                    const float src = i == 0 ? c.r : i == 1 ? c.g : c.b;
                    p[i] = outA > 0.0f ? (src * cover + p[i] * p[3] * (1.0f - cover)) / outA : 0.0f;
                }
                p[3] = outA;
            }
        }
    }

    bool Write(const std::filesystem::path& file) const {
        std::vector<std::uint8_t> bytes(_px.size());
        for (std::size_t i = 0; i < _px.size(); ++i)
            bytes[i] =
                static_cast<std::uint8_t>(std::lround(std::clamp(_px[i], 0.0f, 1.0f) * 255.0f));
        return stbi_write_png(file.string().c_str(), _w, _h, 4, bytes.data(), _w * 4) != 0;
    }

private:
    int _w, _h;
    std::vector<float> _px;
};

// ---- distance functions (pixels; y grows downwards, as the image rows do) ----

Shape RoundedRect(float cx, float cy, float halfW, float halfH, float radius) {
    return [=](float x, float y) {
        const float qx = std::fabs(x - cx) - (halfW - radius);
        const float qy = std::fabs(y - cy) - (halfH - radius);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape Ring(float cx, float cy, float r, float halfThickness) {
    return
        [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - halfThickness; };
}

// A simple polygon (convex or not, either winding): the exact distance to its nearest
// edge, negative inside (crossing count), so shared edges of parts leave no seam.
Shape Polygon(std::vector<std::pair<float, float>> pts) {
    return [pts](float x, float y) {
        float best = 1e18f;
        bool inside = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const float ax = pts[j].first, ay = pts[j].second;
            const float bx = pts[i].first, by = pts[i].second;
            const float ex = bx - ax, ey = by - ay, px = x - ax, py = y - ay;
            const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            best = std::min(best, std::hypot(px - ex * t, py - ey * t));
            if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

// A thick line segment with round ends.
Shape Segment(float ax, float ay, float bx, float by, float halfThickness) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
        const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        return std::hypot(px - ex * t, py - ey * t) - halfThickness;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// A five-pointed star: ten corners, alternating between the outer and inner radius.
Shape Star(float cx, float cy, float outer, float inner) {
    std::vector<std::pair<float, float>> pts;
    for (int k = 0; k < 10; ++k) {
        const float r = k % 2 == 0 ? outer : inner;
        const float a =
            (36.0f * static_cast<float>(k) - 90.0f) * std::numbers::pi_v<float> / 180.0f;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return Polygon(pts);
}

// ---- the sprites ----

Canvas ButtonBackground() {
    Canvas c(256, 96);
    c.Fill(RoundedRect(128, 48, 126, 46, 30), kWhite);
    return c;
}

Canvas ButtonRound() {
    Canvas c(128, 128);
    c.Fill(Circle(64, 64, 62), kWhite);
    return c;
}

// Large, so that stretched over a screen's panel its corners stay round.
Canvas Panel() {
    Canvas c(512, 512);
    c.Fill(RoundedRect(256, 256, 254, 254, 40), kWhite);
    return c;
}

Canvas SwitchTrack() {
    Canvas c(200, 80);
    c.Fill(RoundedRect(100, 40, 98, 38, 38), kWhite);
    return c;
}

Canvas SwitchKnob() {
    Canvas c(64, 64);
    c.Fill(Circle(32, 32, 30), kWhite);
    return c;
}

Canvas SliderTrack() {
    Canvas c(256, 32);
    c.Fill(RoundedRect(128, 16, 126, 14, 14), kWhite);
    return c;
}

Canvas IconMoney() {
    Canvas c(96, 96);
    c.Fill(RoundedRect(48, 48, 44, 28, 8), {0.18f, 0.62f, 0.30f, 1});
    c.Fill(RoundedRect(48, 48, 38, 22, 5), {0.30f, 0.78f, 0.42f, 1});
    c.Fill(Circle(48, 48, 14), {0.18f, 0.62f, 0.30f, 1});
    c.Fill(Circle(48, 48, 9), {0.85f, 0.96f, 0.86f, 1});
    return c;
}

Canvas IconDiamond() {
    Canvas c(96, 96);
    c.Fill(Polygon({{48, 8}, {88, 40}, {48, 90}, {8, 40}}), {0.20f, 0.70f, 0.95f, 1});
    c.Fill(Polygon({{48, 8}, {68, 40}, {48, 90}, {28, 40}}), {0.55f, 0.88f, 1.0f, 1});
    c.Fill(Polygon({{28, 40}, {68, 40}, {48, 20}}), {0.85f, 0.97f, 1.0f, 1});
    return c;
}

Canvas IconStar(Color fill) {
    Canvas c(96, 96);
    c.Fill(Star(48, 51, 44, 19), fill);
    return c;
}

Canvas Arrow(bool right) {
    Canvas c(96, 96);
    const float tipX = right ? 66.0f : 30.0f, backX = right ? 36.0f : 60.0f;
    c.Fill(Union(Segment(backX, 20, tipX, 48, 8), Segment(tipX, 48, backX, 76, 8)), kWhite);
    return c;
}

Canvas IconPause() {
    Canvas c(96, 96);
    c.Fill(Union(RoundedRect(34, 48, 9, 30, 4), RoundedRect(62, 48, 9, 30, 4)), kWhite);
    return c;
}

Canvas IconPlay() {
    Canvas c(96, 96);
    c.Fill(Polygon({{30, 16}, {78, 48}, {30, 80}}), kWhite);
    return c;
}

Canvas IconRestart() {
    Canvas c(96, 96);
    // An open ring with an arrow head at its upper end.
    Shape ring = Subtract(Ring(48, 50, 28, 7), Polygon({{48, 50}, {96, 0}, {96, 40}}));
    c.Fill(Union(ring, Polygon({{66, 8}, {82, 34}, {54, 34}})), kWhite);
    return c;
}

Canvas IconSettings() {
    Canvas c(96, 96);
    Shape gear = Circle(48, 48, 28);
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 4.0f;
        const float x = 48 + 34 * std::cos(a), y = 48 + 34 * std::sin(a);
        gear = Union(gear, Segment(48, 48, x, y, 8));
    }
    c.Fill(Subtract(gear, Circle(48, 48, 12)), kWhite);
    return c;
}

Canvas IconClose() {
    Canvas c(96, 96);
    c.Fill(Union(Segment(26, 26, 70, 70, 8), Segment(70, 26, 26, 70, 8)), kWhite);
    return c;
}

// The shop's pieces: a frame around the selected slot, a padlock on locked ones, and one
// swatch per hero colour (a suit-shaped blob with a light rim, in its own colour).
Canvas SelectedFrame() {
    Canvas c(128, 128);
    c.Fill(Subtract(RoundedRect(64, 64, 62, 62, 20), RoundedRect(64, 64, 54, 54, 14)), kWhite);
    return c;
}

Canvas IconLock() {
    Canvas c(96, 96);
    c.Fill(Subtract(Ring(48, 38, 18, 6), RoundedRect(48, 56, 30, 10, 0)), kWhite);
    c.Fill(Subtract(RoundedRect(48, 62, 28, 22, 6), Circle(48, 60, 6)), kWhite);
    return c;
}

Canvas Swatch(Color fill) {
    Canvas c(128, 128);
    const Color rim{std::min(1.0f, fill.r * 0.6f + 0.4f), std::min(1.0f, fill.g * 0.6f + 0.4f),
                    std::min(1.0f, fill.b * 0.6f + 0.4f), 1};
    const Shape head = Circle(64, 34, 20);
    const Shape body = RoundedRect(64, 86, 34, 32, 16);
    c.Fill(Union(head, body), rim);
    c.Fill(Union(Circle(64, 34, 16), RoundedRect(64, 86, 30, 28, 13)), fill);
    c.Fill(Union(Segment(48, 30, 58, 36, 3), Segment(80, 30, 70, 36, 3)), kWhite);
    return c;
}

// The aim's crosshair: a ring broken at the four compass points, with ticks and a dot.
Canvas Crosshair() {
    Canvas c(96, 96);
    const Shape cut = Union(RoundedRect(48, 48, 48, 7, 0), RoundedRect(48, 48, 7, 48, 0));
    const Shape ring = Subtract(Ring(48, 48, 32, 4), cut);
    const Shape ticks = Union(Union(Segment(48, 4, 48, 20, 3.5f), Segment(48, 76, 48, 92, 3.5f)),
                              Union(Segment(4, 48, 20, 48, 3.5f), Segment(76, 48, 92, 48, 3.5f)));
    c.Fill(Union(Union(ring, ticks), Circle(48, 48, 5)), kWhite);
    return c;
}

// The marker over the chosen target: four corner brackets around a thin ring.
Canvas AimMarker() {
    Canvas c(128, 128);
    Shape corners = Segment(10, 10, 34, 10, 4);
    for (const auto& [ax, ay, bx, by] : std::vector<std::array<float, 4>>{{10, 10, 10, 34},
                                                                          {118, 10, 94, 10},
                                                                          {118, 10, 118, 34},
                                                                          {10, 118, 34, 118},
                                                                          {10, 118, 10, 94},
                                                                          {118, 118, 94, 118},
                                                                          {118, 118, 118, 94}})
        corners = Union(corners, Segment(ax, ay, bx, by, 4));
    c.Fill(Union(corners, Ring(64, 64, 30, 2.5f)), kWhite);
    return c;
}

// The web's splat where a leap's line lands: eight spokes, three rings of threads between
// them and a knot at the centre, white (the line's colour tints it).
Canvas WebSplat() {
    Canvas c(128, 128);
    constexpr int kSpokes = 8;
    auto point = [](int spoke, float r) {
        const float a = static_cast<float>(spoke) * 2.0f * std::numbers::pi_v<float> / kSpokes;
        return std::pair<float, float>{64.0f + r * std::cos(a), 64.0f + r * std::sin(a)};
    };
    Shape web = Circle(64, 64, 6);
    for (int i = 0; i < kSpokes; ++i) {
        const auto [x, y] = point(i, 60.0f);
        web = Union(web, Segment(64, 64, x, y, 2.2f));
        for (float r : {20.0f, 38.0f, 54.0f}) {
            const auto [ax, ay] = point(i, r);
            const auto [bx, by] = point(i + 1, r);
            web = Union(web, Segment(ax, ay, bx, by, 1.6f));
        }
    }
    c.Fill(web, kWhite);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <outdir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    stbi_write_png_compression_level = 9;

    const struct {
        const char* name;
        Canvas canvas;
    } sprites[] = {
        {"ButtonBackground", ButtonBackground()},
        {"ButtonRound", ButtonRound()},
        {"Panel", Panel()},
        {"SwitchTrack", SwitchTrack()},
        {"SwitchKnob", SwitchKnob()},
        {"SliderTrack", SliderTrack()},
        {"IconMoney", IconMoney()},
        {"IconDiamond", IconDiamond()},
        {"Star", IconStar({1.0f, 0.80f, 0.15f, 1})},
        {"StarEmpty", IconStar({0.45f, 0.45f, 0.50f, 1})},
        {"ArrowLeft", Arrow(false)},
        {"ArrowRight", Arrow(true)},
        {"IconPause", IconPause()},
        {"IconPlay", IconPlay()},
        {"IconRestart", IconRestart()},
        {"IconSettings", IconSettings()},
        {"IconClose", IconClose()},
        {"SelectedFrame", SelectedFrame()},
        {"IconLock", IconLock()},
        {"Crosshair", Crosshair()},
        {"AimMarker", AimMarker()},
        {"WebSplat", WebSplat()},
        {"SwatchGreen", Swatch({0.20f, 0.75f, 0.35f, 1})},
        {"SwatchRed", Swatch({0.85f, 0.20f, 0.20f, 1})},
        {"SwatchBlue", Swatch({0.20f, 0.35f, 0.85f, 1})},
        {"SwatchOrange", Swatch({0.95f, 0.55f, 0.15f, 1})},
        {"SwatchPurple", Swatch({0.55f, 0.25f, 0.75f, 1})},
        {"SwatchBlack", Swatch({0.10f, 0.10f, 0.12f, 1})},
        {"SwatchGold", Swatch({0.95f, 0.78f, 0.20f, 1})},
        {"SwatchWhite", Swatch({0.92f, 0.92f, 0.95f, 1})},
        {"SwatchPink", Swatch({0.95f, 0.45f, 0.70f, 1})},
        {"SwatchCyan", Swatch({0.20f, 0.80f, 0.85f, 1})},
    };

    int failures = 0;
    for (const auto& s : sprites) {
        const auto file = outDir / (std::string(s.name) + ".png");
        if (!s.canvas.Write(file)) {
            std::fprintf(stderr, "make_sprites: cannot write %s\n", file.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
