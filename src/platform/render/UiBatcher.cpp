#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

namespace {

// The alpha the groups of one object leave to it, given what the groups above leave.
float GroupAlpha(const RectTransform& rect, float above) {
    float a = above;
    float own = 1.0f;
    for (const CanvasGroup* g : rect.Groups()) {
        own *= g->alpha;
        if (g->ignoreParentGroups)
            a = 1.0f;
    }
    return a * own;
}

// A point of a rectangle (z 0) through a matrix whose last row is 0 0 0 1, as the
// canvases' are.
glm::vec3 Apply(const glm::mat4& m, glm::vec2 p) {
    return glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[3]);
}

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) {
    return a + (b - a) * t;
}

// Where the ray from the rectangle's centre at `angle` (radians, fractions of the
// rectangle as the unit square) leaves the square.
glm::vec2 SquareEdge(float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

}  // namespace

void UiBatcher::Build(UiSystem& ui, const UiView& view, UiMesh& out) {
    _out = &out;
    _view = &view;
    // Glyphs asked for while building may empty a full font page, which leaves the
    // coordinates taken before stale: build again on the fresh page (once is enough; a
    // frame whose text alone overflows a page loses the glyphs that do not fit).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const unsigned generation = _glyphs.Generation();
        out.Clear();
        BuildOnce(ui, view);
        if (_glyphs.Generation() == generation)
            break;
    }
    _out = nullptr;
    _view = nullptr;
}

void UiBatcher::BuildOnce(UiSystem& ui, const UiView& view) {
    const std::vector<Canvas*>& frontToBack = ui.CanvasesFrontToBack();
    if (view.hasCamera) {
        for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it) {
            if (!(*it)->IsScreenSpace())
                DrawCanvas(**it, true);
        }
    }
    for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it) {
        if ((*it)->IsScreenSpace())
            DrawCanvas(**it, false);
    }
}

void UiBatcher::DrawCanvas(const Canvas& canvas, bool world) {
    const GameObject& object = canvas.GetGameObject();
    const RectTransform* rect = RectTransform::Of(object);
    if (!rect || !object.ActiveInHierarchy())
        return;
    _world = world;
    Element e;
    e.matrix = canvas.RootMatrix();
    if (!world) {
        // Canvases measure in window units; the surface may hold more pixels than that.
        const glm::vec2 density = _view->pixelSize / glm::max(_view->windowSize, glm::vec2(1.0f));
        e.matrix = glm::scale(glm::mat4(1.0f), glm::vec3(density, 1.0f)) * e.matrix;
    }
    e.size = canvas.RootSize();
    e.pivot = canvas.RootPivot();
    e.alpha = CanvasGroup::AlphaOf(object);
    DrawTree(object, *rect, e);
}

void UiBatcher::DrawTree(const GameObject& object, const RectTransform& rect, const Element& e) {
    if (e.alpha > 0.0f) {
        for (const Graphic* g : rect.Graphics()) {
            // The exact type first: a cast through the hierarchy costs more than the
            // drawing of a plain rectangle.
            const std::type_info& type = typeid(*g);
            if (type == typeid(Image))
                DrawImage(static_cast<const Image&>(*g), e);
            else if (type == typeid(Text))
                DrawText(static_cast<const Text&>(*g), e);
            else if (const auto* image = dynamic_cast<const Image*>(g))
                DrawImage(*image, e);
            else if (const auto* text = dynamic_cast<const Text*>(g))
                DrawText(*text, e);
        }
    }
    for (const auto& child : object.Children()) {
        if (!child->ActiveInHierarchy())
            continue;
        const RectTransform* childRect = RectTransform::Of(*child);
        if (!childRect)
            continue;
        Element c;
        c.matrix = childRect->BelowParent(e.matrix, e.size, e.pivot);
        c.size = childRect->SizeIn(e.size);
        c.pivot = childRect->pivot;
        c.alpha = GroupAlpha(*childRect, e.alpha);
        DrawTree(*child, *childRect, c);
    }
}

std::uint32_t UiBatcher::Begin(int page) {
    std::vector<UiDraw>& draws = _out->draws;
    if (draws.empty() || draws.back().world != _world || (page >= 0 && draws.back().page != page)) {
        // A run of glyphs alone may take whatever page comes next.
        if (!draws.empty() && draws.back().world == _world && draws.back().page < 0) {
            draws.back().page = page;
        } else {
            UiDraw d;
            d.world = _world;
            d.page = page;
            d.firstIndex = static_cast<std::uint32_t>(_out->indices.size());
            draws.push_back(d);
        }
    }
    const auto base = static_cast<std::uint32_t>(_out->vertices.size());
    return base;
}

void UiBatcher::Quad(const glm::mat4& m, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
                     const glm::vec4& color, int page) {
    if (hi.x <= lo.x || hi.y <= lo.y)
        return;
    const std::uint32_t base = Begin(page);
    const float glyph = page < 0 ? 1.0f : 0.0f;
    // Rectangles are flat (z 0): the matrix's x and y axes and its origin place them.
    const glm::vec3 corner = Apply(m, lo);
    const glm::vec3 across = glm::vec3(m[0]) * (hi.x - lo.x);
    const glm::vec3 up = glm::vec3(m[1]) * (hi.y - lo.y);
    std::vector<UiVertex>& v = _out->vertices;
    v.push_back({corner, uvLo, color, glyph});
    v.push_back({corner + up, {uvLo.x, uvHi.y}, color, glyph});
    v.push_back({corner + across + up, uvHi, color, glyph});
    v.push_back({corner + across, {uvHi.x, uvLo.y}, color, glyph});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        _out->indices.push_back(base + i);
    _out->draws.back().indexCount += 6;
}

void UiBatcher::DrawImage(const Image& image, const Element& e) {
    glm::vec4 color = image.color * image.tint;
    color.a *= e.alpha;
    if (color.a <= 0.0f)
        return;
    const SpriteRegion* sprite = image.sprite.empty() ? nullptr : _sprites.Find(image.sprite);
    const SpriteRegion& region = sprite ? *sprite : _sprites.White();

    glm::vec2 lo = -e.pivot * e.size;
    glm::vec2 hi = lo + e.size;
    if (image.preserveAspect && sprite && image.type != ImageType::Sliced && sprite->size.x > 0 &&
        sprite->size.y > 0) {
        const glm::vec2 native(sprite->size);
        const float fit = std::min(e.size.x / native.x, e.size.y / native.y);
        const glm::vec2 shown = native * fit;
        lo += (e.size - shown) * 0.5f;
        hi = lo + shown;
    }
    const glm::vec2 uvLo = region.uvMin, uvHi = region.uvMax;

    if (image.type == ImageType::Sliced && sprite) {
        // Frame widths in rectangle units, shrunk evenly where the rectangle is smaller.
        const glm::vec4 b = glm::max(image.border, glm::vec4(0.0f));
        const glm::vec2 size = hi - lo;
        const float fx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
        const float fy = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
        const float xs[] = {lo.x, lo.x + b.x * fx, hi.x - b.z * fx, hi.x};
        const float ys[] = {lo.y, lo.y + b.y * fy, hi.y - b.w * fy, hi.y};
        const glm::vec2 px = (uvHi - uvLo) / glm::max(glm::vec2(sprite->size), glm::vec2(1.0f));
        const float us[] = {uvLo.x, uvLo.x + b.x * px.x, uvHi.x - b.z * px.x, uvHi.x};
        const float vs[] = {uvLo.y, uvLo.y + b.y * px.y, uvHi.y - b.w * px.y, uvHi.y};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x)
                Quad(e.matrix, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]},
                     {us[x + 1], vs[y + 1]}, color, region.page);
        }
        return;
    }
    if (image.type != ImageType::Filled) {
        Quad(e.matrix, lo, hi, uvLo, uvHi, color, region.page);
        return;
    }

    const float amount = std::min(image.fillAmount, 1.0f);
    if (!(amount > 0.0f))  // nothing, or not a number
        return;
    glm::vec2 from(0.0f), to(1.0f);  // the shown part, in fractions of the rectangle
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            (image.fillOrigin == 1 ? from.x : to.x) =
                image.fillOrigin == 1 ? 1.0f - amount : amount;
            break;
        case FillMethod::Vertical:
            (image.fillOrigin == 1 ? from.y : to.y) =
                image.fillOrigin == 1 ? 1.0f - amount : amount;
            break;
        case FillMethod::Radial360: {
            if (amount >= 1.0f)
                break;
            // A fan from the centre over the swept part of the square: the edge points
            // at both ends of the sweep and every corner in between.
            constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
            const float starts[] = {-0.25f, 0.0f, 0.25f, 0.5f};  // bottom, right, top, left
            const float start = starts[std::clamp(image.fillOrigin, 0, 3)] * kTurn;
            const float sweep = amount * kTurn;
            // Counter-clockwise from `begin` to `begin + sweep`.
            const float begin = image.fillClockwise ? start - sweep : start;
            std::vector<glm::vec2> points{SquareEdge(begin)};
            const float firstCorner = std::ceil((begin - kTurn / 8.0f) / (kTurn / 4.0f));
            for (float k = firstCorner;; k += 1.0f) {
                const float a = kTurn / 8.0f + k * kTurn / 4.0f;
                if (a >= begin + sweep)
                    break;
                if (a > begin)
                    points.push_back(SquareEdge(a));
            }
            points.push_back(SquareEdge(begin + sweep));
            const std::uint32_t base = Begin(region.page);
            auto put = [&](glm::vec2 f) {
                const glm::vec2 p = Lerp(lo, hi, f);
                _out->vertices.push_back({Apply(e.matrix, p), Lerp(uvLo, uvHi, f), color, 0.0f});
            };
            put(glm::vec2(0.5f));
            for (glm::vec2 f : points)
                put(f);
            for (std::uint32_t i = 1; i + 1 < points.size() + 1; ++i) {
                _out->indices.insert(_out->indices.end(), {base, base + i, base + i + 1});
                _out->draws.back().indexCount += 3;
            }
            return;
        }
    }
    Quad(e.matrix, Lerp(lo, hi, from), Lerp(lo, hi, to), Lerp(uvLo, uvHi, from),
         Lerp(uvLo, uvHi, to), color, region.page);
}

float UiBatcher::PixelsPerUnit(const glm::mat4& m) const {
    if (!_world)
        return std::max(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
    // How far one rectangle unit moves on screen at the rectangle's origin.
    auto project = [&](glm::vec2 p, bool& ok) {
        const glm::vec4 clip = _view->worldToClip * m * glm::vec4(p, 0.0f, 1.0f);
        ok = ok && clip.w > 1e-4f;
        return glm::vec2(clip) / std::max(clip.w, 1e-4f) * 0.5f * _view->pixelSize;
    };
    bool ok = true;
    const glm::vec2 o = project({0.0f, 0.0f}, ok);
    const glm::vec2 x = project({1.0f, 0.0f}, ok);
    const glm::vec2 y = project({0.0f, 1.0f}, ok);
    return ok ? std::max(glm::length(x - o), glm::length(y - o)) : 0.0f;
}

void UiBatcher::DrawText(const Text& text, const Element& e) {
    glm::vec4 color = text.color * text.tint;
    color.a *= e.alpha;
    if (color.a <= 0.0f || text.text.empty() || text.fontSize <= 0)
        return;
    const Font* font = text.GetFont();
    if (!font)
        return;
    const float fontSize = static_cast<float>(text.fontSize);
    const float perUnit = PixelsPerUnit(e.matrix);
    const int pixelSize = static_cast<int>(std::lround(fontSize * perUnit));
    if (pixelSize < 1)
        return;
    // Rectangle units per glyph pixel (the glyph's em is pixelSize pixels, fontSize units).
    const float unit = fontSize / static_cast<float>(pixelSize);
    const glm::mat4& m = e.matrix;
    // Unturned and unmirrored on the screen: glyphs go on whole pixels, 1:1 with the atlas.
    const bool snap = !_world && std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f &&
                      m[0][0] > 0.0f && m[1][1] > 0.0f;

    for (const PlacedLine& line : text.PlaceLines()) {
        float pen = 0.0f;
        const std::string& s = line.text;
        for (std::size_t i = 0; i < s.size();) {
            const char32_t cp = Font::DecodeUtf8(s, i);
            std::size_t peek = i;
            const char32_t next = i < s.size() ? Font::DecodeUtf8(s, peek) : 0;
            const glm::vec2 origin = line.origin + glm::vec2(pen, 0.0f);
            pen += font->Advance(cp, next, fontSize);
            const AtlasGlyph* g = _glyphs.Glyph(*font, pixelSize, cp);
            if (!g || g->size.x <= 0 || g->size.y <= 0)
                continue;
            if (snap) {
                const glm::vec2 at = glm::vec2(Apply(m, origin));
                const glm::vec2 base(std::round(at.x), std::round(at.y));
                const glm::vec2 lo(base.x + g->offset.x, base.y - g->offset.y - g->size.y);
                const glm::vec2 hi = lo + glm::vec2(g->size);
                Quad(glm::mat4(1.0f), lo, hi, {g->uvMin.x, g->uvMax.y}, {g->uvMax.x, g->uvMin.y},
                     color, -1);
            } else {
                const glm::vec2 lo =
                    origin + glm::vec2(g->offset.x, -g->offset.y - g->size.y) * unit;
                const glm::vec2 hi = lo + glm::vec2(g->size) * unit;
                Quad(m, lo, hi, {g->uvMin.x, g->uvMax.y}, {g->uvMax.x, g->uvMin.y}, color, -1);
            }
        }
    }
}

}  // namespace Platform
