#pragma once
// FontAtlas: the glyphs text labels draw with, rasterised with stb_truetype at the pixel
// size they are shown at (so text stays crisp whatever the window's size) and packed into
// one single-channel texture page. Glyphs are added as text asks for them; when the page
// is full it is emptied and refilled from the glyphs asked for next, and its generation
// moves on so that whoever holds texture coordinates knows they are stale.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class Font;

// A rasterised glyph: its bitmap's box relative to the pen on the baseline (pixels, y
// down, as stb_truetype gives it) and where it lies in the page.
struct AtlasGlyph {
    glm::ivec2 offset{0};  // top-left of the bitmap from the pen
    glm::ivec2 size{0};    // 0 x 0 for a glyph with no ink (a space)
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

class FontAtlas {
public:
    explicit FontAtlas(int pageSize = 2048);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The glyph of `cp` in `font` at `pixelSize` pixels to the em (clamped to 1..512).
    // Null when the font's bytes cannot be read or the glyph is larger than a page.
    // May empty the page (see Generation).
    const AtlasGlyph* Glyph(const Font& font, int pixelSize, char32_t cp);

    int PageSize() const { return _size; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Moves on each time the page is emptied.
    unsigned Generation() const { return _generation; }
    std::size_t GlyphCount() const { return _glyphs.size(); }
    // The rows changed since the last call, as [first, last); false when none.
    bool TakeDirtyRows(int& first, int& last);

private:
    struct FontInfo;
    bool Place(glm::ivec2 size, glm::ivec2& at);
    void Empty();

    int _size;
    std::vector<std::uint8_t> _pixels;
    std::unordered_map<const Font*, std::unique_ptr<FontInfo>> _fonts;
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs;
    // Shelf packing: rows of glyphs, each as tall as its tallest glyph.
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    int _dirtyFirst = 0, _dirtyLast = 0;
    unsigned _generation = 0;
};

}  // namespace Platform
